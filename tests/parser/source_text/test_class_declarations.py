"""Class and interface class declarations: their headers, extends and implements lists, the
arguments handed to the base class, end labels, and where the declarations stand."""
import pytest

from class_trees import class_of, spell
from trees import at, error, expects, find, root, text

PACKAGE_ITEM = ("Description", "DescriptionPackageItem", "PackageItem", "PackageOrGenerateItemDeclaration")


@pytest.mark.parametrize(("src", "path"), [
    ("class C; endclass", PACKAGE_ITEM + ("ClassDeclaration",)),
    ("interface class C; endclass", PACKAGE_ITEM + ("InterfaceClassDeclaration",)),
    ("package p; class C; endclass endpackage",
     ("Description", "PackageDeclaration", "PackageItem", "PackageOrGenerateItemDeclaration", "ClassDeclaration")),
    ("module m; class C; endclass endmodule",
     ("Description", "ModuleDeclaration", "ModuleDeclarationAnsi", "NonPortModuleItem", "ModuleOrGenerateItem",
      "ModuleCommonItem", "ModuleOrGenerateItemDeclaration", "PackageOrGenerateItemDeclaration", "ClassDeclaration")),
    ("program p; interface class C; endclass endprogram",
     ("Description", "ProgramDeclaration", "ProgramDeclarationAnsi", "NonPortProgramItem",
      "ModuleOrGenerateItemDeclaration", "PackageOrGenerateItemDeclaration", "InterfaceClassDeclaration")),
    ("program; class C; endclass endprogram",
     ("Description", "DescriptionPackageItem", "PackageItem", "AnonymousProgram", "AnonymousProgramItem",
      "ClassDeclaration")),
    ("program; interface class C; endclass endprogram",
     ("Description", "DescriptionPackageItem", "PackageItem", "AnonymousProgram", "AnonymousProgramItem",
      "InterfaceClassDeclaration")),
    ("class O; class C; endclass endclass", PACKAGE_ITEM + ("ClassDeclaration", "ClassItem", "ClassDeclaration")),
], ids=["top_level", "interface_class_top_level", "package", "module", "program", "anonymous_program",
        "interface_class_in_anonymous_program", "nested"])
def test_where_class_declarations_stand(src, path):
    assert at(root(src), *path)


@pytest.mark.parametrize(("src", "spelled"), [
    ("class Pkt; endclass", "ClassDeclaration(ClassIdentifier<Pkt>)"),
    ("virtual class Pkt; endclass : Pkt", "ClassDeclaration(ClassIdentifier<Pkt> ClassIdentifier<Pkt>)"),
    ("class Pkt; endclass : Other", "ClassDeclaration(ClassIdentifier<Pkt> ClassIdentifier<Other>)"),
    ("class :final Pkt; endclass", "ClassDeclaration(FinalSpecifier<:final> ClassIdentifier<Pkt>)"),
    ("class Pkt #(type T = int) extends Base #(T); endclass",
     "ClassDeclaration(ClassIdentifier<Pkt> ParameterPortList<#(type T = int)> ClassType<Base #(T)>)"),
    ("class Sub extends Base(); endclass",
     "ClassDeclaration(ClassIdentifier<Sub> ClassType<Base> ClassDeclarationExtensionArguments(ListOfArguments<>))"),
    ("class Sub extends Base(1, 2); endclass",
     "ClassDeclaration(ClassIdentifier<Sub> ClassType<Base> ClassDeclarationExtensionArguments("
     "ListOfArguments<1, 2>))"),
    ("class Sub extends Base(.x(1)); endclass",
     "ClassDeclaration(ClassIdentifier<Sub> ClassType<Base> ClassDeclarationExtensionArguments("
     "ListOfArguments<.x(1)>))"),
    ("class Sub extends Base(default); endclass",
     "ClassDeclaration(ClassIdentifier<Sub> ClassType<Base> ClassDeclarationExtensionArguments<default>)"),
    ("class Sub extends uvm_pkg::Base #(8); endclass",
     "ClassDeclaration(ClassIdentifier<Sub> ClassType<uvm_pkg::Base #(8)>)"),
    ("class Sub implements I1, I2; endclass",
     "ClassDeclaration(ClassIdentifier<Sub> InterfaceClassType<I1> InterfaceClassType<I2>)"),
    ("virtual class Sub #(int W = 8) extends Base implements I1 #(W); int x; endclass : Sub",
     "ClassDeclaration(ClassIdentifier<Sub> ParameterPortList<#(int W = 8)> ClassType<Base> "
     "InterfaceClassType<I1 #(W)> ClassItem(ClassProperty(DataDeclaration<int x;>)) ClassIdentifier<Sub>)"),
], ids=["plain", "virtual_with_label", "other_label", "final", "parameters_and_extends", "empty_arguments",
        "ordered_arguments", "named_arguments", "default_argument", "scoped_base", "implements", "everything"])
def test_class_declarations(src, spelled):
    assert spell(src, class_of(src)) == spelled


def test_a_virtual_class_spans_its_keyword():
    src = "virtual class Pkt; endclass"
    assert text(src, class_of(src)) == src


def test_empty_base_arguments_span_nothing():
    src = "class Sub extends Base(); endclass"
    arguments = find(class_of(src), "ClassDeclarationExtensionArguments")
    assert (arguments.span.file, arguments.children[0].span.file) == ("", "")


@pytest.mark.parametrize(("src", "rest", "wanted"), [
    ("class automatic Pkt; endclass", "automatic", ["an identifier"]),
    ("class Pkt x", "x", ["Pound", "Extends", "Implements", "SColon"]),
    ("class Sub extends Base(default, 1); endclass", ", 1)", ["EParen"]),
    ("class Sub implements I1, ; endclass", "; endclass", ["an identifier"]),
    ("class Sub implements I1 extends Base; endclass", "extends Base", ["SColon"]),
    ("class Sub extends ; endclass", "; endclass", ["an identifier"]),
    ("class C; int x endclass", "endclass", ["SColon"]),
    ("package p; class C; endclass : endpackage", "endpackage", ["an identifier"]),
], ids=["lifetime", "header_without_semicolon", "default_among_arguments", "trailing_comma", "implements_first",
        "extends_without_base", "item_without_semicolon", "label_without_name"])
def test_class_declaration_failures(src, rest, wanted):
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)


@pytest.mark.parametrize(("src", "spelled"), [
    ("interface class Ifc; endclass", "InterfaceClassDeclaration(ClassIdentifier<Ifc>)"),
    ("interface class Ifc #(type T = int) extends Base1, Base2 #(T); endclass : Ifc",
     "InterfaceClassDeclaration(ClassIdentifier<Ifc> ParameterPortList<#(type T = int)> InterfaceClassType<Base1> "
     "InterfaceClassType<Base2 #(T)> ClassIdentifier<Ifc>)"),
    ("interface class Ifc; pure virtual function int get(int x); endclass",
     "InterfaceClassDeclaration(ClassIdentifier<Ifc> InterfaceClassItem(InterfaceClassMethod(MethodPrototype("
     "FunctionPrototype<function int get(int x)>))))"),
    ("interface class Ifc; (* mark *) pure virtual task run(); endclass",
     "InterfaceClassDeclaration(ClassIdentifier<Ifc> InterfaceClassItem(AttributeInstance<(* mark *)> "
     "InterfaceClassMethod(MethodPrototype(TaskPrototype<task run()>))))"),
    ("interface class Ifc; typedef int word; localparam int N = 4; parameter int M = 2; ; endclass",
     "InterfaceClassDeclaration(ClassIdentifier<Ifc> InterfaceClassItem(TypeDeclaration<typedef int word;>) "
     "InterfaceClassItem(LocalParameterDeclaration<localparam int N = 4>) "
     "InterfaceClassItem(ParameterDeclaration<parameter int M = 2>) InterfaceClassItem<;>)"),
], ids=["plain", "parameters_extends_label", "method", "attributed_method", "type_parameters_and_empty_item"])
def test_interface_class_declarations(src, spelled):
    assert spell(src, find(root(src), "InterfaceClassDeclaration")) == spelled


def test_a_parameter_item_spans_its_semicolon():
    src = "interface class Ifc; localparam int N = 4; endclass"
    assert text(src, find(root(src), "InterfaceClassItem")) == "localparam int N = 4;"


@pytest.mark.parametrize(("src", "rest", "wanted"), [
    ("interface class Ifc; virtual function void f(); endclass", "virtual", ["Endclass", "Pure"]),
    ("interface class Ifc; (* mark *) typedef int word; endclass", "typedef", ["Pure"]),
    ("interface class Ifc; int x; endclass", "int x", ["Endclass", "Typedef", "Pure", "Localparam"]),
    ("interface class Ifc implements Base1; endclass", "implements", ["SColon", "Extends"]),
    ("interface class Ifc extends ; endclass", "; endclass", ["an identifier"]),
    ("interface class Ifc; pure virtual function void f() endclass", "endclass", ["SColon"]),
], ids=["method_without_pure", "attributes_before_a_type", "data_declaration", "implements",
        "extends_without_type", "method_without_semicolon"])
def test_interface_class_failures(src, rest, wanted):
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)
