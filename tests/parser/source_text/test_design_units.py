"""Whole files of design units from Python: preprocessed, parsed, and converted into nodes."""
import pytest

import kolva_python
from kolva_python import Expectation, ParserResult, PreprocessorResult, Token


def parse(src, file_name="top.sv"):
    preprocessed = kolva_python.preprocess(src, file_name, [], [])
    assert isinstance(preprocessed, PreprocessorResult.Ok)
    return kolva_python.parse_from_preprocess(preprocessed.tokens)


def shape(node):
    """A node as its name with its children's shapes in parentheses."""
    children = node.children
    return node.name + ("(" + " ".join(shape(c) for c in children) + ")" if children else "")


def at(node, *path):
    for name in path:
        node = next(c for c in node.children if c.name == name)
    return node


@pytest.mark.parametrize(
    ("src", "path", "expected"),
    [
        ("", (), "SourceText"),
        ("`timescale 1ns / 1ps\nmodule m; endmodule", ("Description",),
         "Description(ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword "
         "ModuleIdentifier(Identifier)))))"),
        ("module m(a); input a; endmodule", ("Description", "ModuleDeclaration"),
         "ModuleDeclaration(ModuleDeclarationNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(Identifier) "
         "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(Identifier) ConstantSelect(ConstantBitSelect)))))) "
         "ModuleItem(PortDeclaration(InputDeclaration(NetPortType(DataTypeOrImplicit(ImplicitDataType)) "
         "ListOfPortIdentifiers(PortIdentifier(Identifier)))))))"),
        ("interface i(.*); endinterface", ("Description", "InterfaceDeclaration"),
         "InterfaceDeclaration(InterfaceDeclarationWildcard(InterfaceIdentifier(Identifier)))"),
        ("program automatic p; endprogram", ("Description", "ProgramDeclaration", "ProgramDeclarationAnsi"),
         "ProgramDeclarationAnsi(ProgramAnsiHeader(Lifetime ProgramIdentifier(Identifier)))"),
        ("package p; timeunit 1ns; endpackage", ("Description", "PackageDeclaration"),
         "PackageDeclaration(PackageIdentifier(Identifier) TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))"),
        ("config c; design lib.top; endconfig", ("Description", "ConfigDeclaration"),
         "ConfigDeclaration(ConfigIdentifier(Identifier) DesignStatement(LibraryIdentifier(Identifier) "
         "CellIdentifier(Identifier)))"),
    ],
    ids=["empty", "timescale_then_module", "non_ansi", "wildcard", "lifetime",
         "package_time_units", "configuration"],
)
def test_trees(src, path, expected):
    result = parse(src)
    assert isinstance(result, ParserResult.Ok)
    assert shape(at(result.root, *path)) == expected


def test_spans_run_from_the_first_token_to_the_last():
    src = "// header\nmodule m #(W = 8); endmodule : m\n"
    result = parse(src)
    module = at(result.root, "Description", "ModuleDeclaration")
    assert (module.span.file, module.span.bytes.start, module.span.bytes.end) == ("top.sv", 10, 42)
    parameters = at(module, "ModuleDeclarationAnsi", "ModuleAnsiHeader", "ParameterPortList")
    assert src[parameters.span.bytes.start:parameters.span.bytes.end] == "#(W = 8)"


@pytest.mark.parametrize(
    ("src", "found", "start", "expected"),
    [
        ("module m; int x endmodule", Token.Endmodule(), 16, Expectation.Token(Token.SColon())),
        ("module m; endmodule :", None, 21, Expectation.Label("an identifier")),
        ("config cfg design top; endconfig", Token.Design(), 11, Expectation.Token(Token.SColon())),
        # An extern declaration has a header, and no header takes the wildcard port list.
        ("extern interface i(.*);", Token.Star(), 20, Expectation.Label("an identifier")),
    ],
    ids=["error_where_the_item_stopped", "label_without_name", "configuration_without_semicolon",
         "extern_wildcard"],
)
def test_errors(src, found, start, expected):
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr)
    error = result.error
    assert error.found == found
    assert error.span.bytes.start == start
    assert error.expected[-1] == expected


def test_bind_directives_in_a_module_and_at_the_top():
    src = "module top; bind m : u1 chk u(.a(x), .*); endmodule\nbind top.u1 p::chk c(a);\n"
    result = kolva_python.parse(src, "top.sv", [], [])
    assert isinstance(result, ParserResult.Ok)
    item = at(result.root, "Description", "ModuleDeclaration", "ModuleDeclarationAnsi", "NonPortModuleItem",
              "ModuleOrGenerateItem", "ModuleCommonItem", "BindDirective")
    assert [c.name for c in item.children] == ["BindTargetScope", "BindTargetInstanceList", "BindInstantiation"]
    assert shape(at(item, "BindInstantiation", "ProgramInstantiation", "HierarchicalInstance",
                    "ListOfPortConnections")) == (
        "ListOfPortConnections(NamedPortConnection(PortIdentifier(Identifier) Expression(Primary("
        "ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect)))) "
        "NamedPortConnection)")
    directive = at(result.root.children[1], "DescriptionBindDirective", "BindDirective")
    assert src[directive.span.bytes.start:directive.span.bytes.end] == "bind top.u1 p::chk c(a);"
    assert [c.name for c in at(directive, "BindInstantiation").children] == ["CheckerInstantiation"]
