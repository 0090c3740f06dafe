"""Class items: properties with their qualifiers, constant properties, class constraints, nested
classes, parameters and empty items, and the items a class body refuses."""
import pytest

from class_trees import spelled_items
from trees import error, expects, find, find_all, root, text

CONSTANT = "ClassItem(ClassProperty(%s))"


@pytest.mark.parametrize(("items", "spelled"), [
    ("int x;", "ClassItem(ClassProperty(DataDeclaration<int x;>))"),
    ("(* foo *) rand bit [7:0] data;",
     "ClassItem(AttributeInstance<(* foo *)> ClassProperty(PropertyQualifier(RandomQualifier<rand>) "
     "DataDeclaration<bit [7:0] data;>))"),
    ("const static int x = 1;",
     CONSTANT % "ClassItemQualifier<static> DataType<int> ConstIdentifier<x> ConstantExpression<1>"),
    ("const int x;", CONSTANT % "DataType<int> ConstIdentifier<x>"),
    ("static const int x = 1;",
     CONSTANT % "PropertyQualifier(ClassItemQualifier<static>) DataDeclaration<const int x = 1;>"),
    ("rand const int x;", CONSTANT % "PropertyQualifier(RandomQualifier<rand>) DataDeclaration<const int x;>"),
    ("const int a = 1, b = 2;", CONSTANT % "DataDeclaration<const int a = 1, b = 2;>"),
    ("const static int a = 1, b = 2;", CONSTANT % "DataDeclaration<const static int a = 1, b = 2;>"),
    ("rand rand randc int x;",
     CONSTANT % "PropertyQualifier(RandomQualifier<rand>) PropertyQualifier(RandomQualifier<rand>) "
                "PropertyQualifier(RandomQualifier<randc>) DataDeclaration<int x;>"),
    ("randc protected local int x;",
     CONSTANT % "PropertyQualifier(RandomQualifier<randc>) PropertyQualifier(ClassItemQualifier<protected>) "
                "PropertyQualifier(ClassItemQualifier<local>) DataDeclaration<int x;>"),
    ("static int x;", CONSTANT % "PropertyQualifier(ClassItemQualifier<static>) DataDeclaration<int x;>"),
    ("automatic int x;", CONSTANT % "DataDeclaration<automatic int x;>"),
    ("typedef int T;", CONSTANT % "DataDeclaration<typedef int T;>"),
    ("import p::*;", CONSTANT % "DataDeclaration<import p::*;>"),
    ("virtual bus_if vif;", CONSTANT % "DataDeclaration<virtual bus_if vif;>"),
    ("my_item item = new(\"item\");", CONSTANT % "DataDeclaration<my_item item = new(\"item\");>"),
    # A constant may start as a new object, qualifiers after const and all, as UVM writes it.
    ("const local pool p = new(\"p\");",
     CONSTANT % "ClassItemQualifier<local> DataType<pool> ConstIdentifier<p> ClassNew(ListOfArguments<\"p\">)"),
    ("const static protected pool p = new;",
     CONSTANT % "ClassItemQualifier<static> ClassItemQualifier<protected> DataType<pool> ConstIdentifier<p> "
                "ClassNew<new>"),
    ("const pool p = new(\"p\");", CONSTANT % "DataDeclaration<const pool p = new(\"p\");>"),
    ("static task t(); endtask",
     "ClassItem(ClassMethod(MethodQualifier(ClassItemQualifier<static>) TaskDeclaration<task t(); endtask>))"),
    ("constraint c1 { x > 0; }",
     "ClassItem(ClassConstraint(ConstraintDeclaration(ConstraintIdentifier<c1> ConstraintBlock(ConstraintBlockItem("
     "ConstraintExpression(ExpressionOrDist(Expression<x > 0>)))))))"),
    ("extern constraint c1;",
     "ClassItem(ClassConstraint(ConstraintPrototype(ConstraintPrototypeQualifier<extern> ConstraintIdentifier<c1>)))"),
    ("constraint c1;", "ClassItem(ClassConstraint(ConstraintPrototype(ConstraintIdentifier<c1>)))"),
    ("class Inner; endclass", "ClassItem(ClassDeclaration(ClassIdentifier<Inner>))"),
    ("virtual class Inner; endclass", "ClassItem(ClassDeclaration(ClassIdentifier<Inner>))"),
    ("interface class IC; endclass", "ClassItem(InterfaceClassDeclaration(ClassIdentifier<IC>))"),
    ("(* mark *) class Inner; endclass",
     "ClassItem(AttributeInstance<(* mark *)> ClassDeclaration(ClassIdentifier<Inner>))"),
    ("localparam int N = 4;", "ClassItem(LocalParameterDeclaration<localparam int N = 4>)"),
    ("parameter int P = 2;", "ClassItem(ParameterDeclaration<parameter int P = 2>)"),
    (";", "ClassItem<;>"),
], ids=["property", "attributed_random_property", "constant", "constant_without_initializer",
        "qualifier_before_const", "random_before_const", "two_constants", "constants_with_lifetime",
        "repeated_qualifiers", "every_qualifier", "static_is_a_qualifier",
        "automatic_is_a_lifetime", "typedef", "import", "virtual_interface", "class_handle", "constant_new_object",
        "constant_new_object_of_two_qualifiers", "constant_new_object_without_qualifiers", "static_task",
        "constraint_declaration", "extern_constraint_prototype", "constraint_prototype", "nested_class",
        "nested_virtual_class", "nested_interface_class", "attributed_nested_class", "local_parameter", "parameter",
        "empty_item"])
def test_class_items(items, spelled):
    assert spelled_items(items) == [spelled]


def test_a_class_body_holds_its_items_in_order():
    assert spelled_items("int a; ; localparam int N = 1; function void f(); endfunction") == [
        "ClassItem(ClassProperty(DataDeclaration<int a;>))", "ClassItem<;>",
        "ClassItem(LocalParameterDeclaration<localparam int N = 1>)",
        "ClassItem(ClassMethod(FunctionDeclaration<function void f(); endfunction>))"]


def test_a_static_constant_keeps_its_lifetime_in_the_declaration():
    src = "class C; const static int a = 1, b = 2; endclass"
    assert find(find(root(src), "DataDeclaration"), "Lifetime")


@pytest.mark.parametrize(("items", "rest", "wanted"), [
    ("const rand int x;", "rand", ["Static", "Protected", "Local"]),
    ("(* foo *) localparam int N = 4;", "localparam", ["Rand", "Randc", "Static", "Protected", "Local", "Const"]),
    ("(* foo *) ;", ";", ["Rand", "Const"]),
    ("int x", "endclass", ["SColon"]),
    ("rand task t(); endtask", "task", ["Rand", "Randc", "Static", "Protected", "Local"]),
    ("static extern constraint c1;", "extern", ["Constraint"]),
    # A data declaration of an implicit type needs var, constant or not.
    ("const x = 1;", "; endclass", []),
], ids=["random_after_const", "attributed_parameter", "attributed_empty_item", "property_without_semicolon",
        "random_task", "qualifier_before_extern", "constant_of_implicit_type"])
def test_class_item_failures(items, rest, wanted):
    src = "class C; %s endclass" % items
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)


def test_a_property_of_a_class_of_the_built_in_package():
    # std is a keyword of its own, for std::randomize, and names the built-in package as well.
    src = "class C; std::semaphore lock; std::mailbox #(int) box; endclass"
    assert [text(src, n) for n in find_all(root(src), "PackageIdentifier")] == ["std", "std"]
