"""Block item declarations at the head of a function body, and where they stop."""
import pytest

from trees import error, expects, find, root, shapes

FRAME = "module m; function void f(); %s endfunction endmodule"
OPAQUE = ("DataDeclaration", "LocalParameterDeclaration", "ParameterDeclaration", "LetDeclaration",
          "AttributeInstance", "FunctionStatementOrNull")


def body(src):
    return find(root(FRAME % src), "FunctionBodyDeclaration")


@pytest.mark.parametrize(
    ("src", "items"),
    [
        ("int a; logic [3:0] b = 4'h3;",
         ["BlockItemDeclaration(DataDeclaration)", "BlockItemDeclaration(DataDeclaration)"]),
        ("(* keep *) int a;", ["BlockItemDeclaration(AttributeInstance DataDeclaration)"]),
        ("localparam int W = 8;", ["BlockItemDeclaration(LocalParameterDeclaration)"]),
        ("parameter P = 2;", ["BlockItemDeclaration(ParameterDeclaration)"]),
        ("localparam int W = 8; int y;",
         ["BlockItemDeclaration(LocalParameterDeclaration)", "BlockItemDeclaration(DataDeclaration)"]),
        ("let max(a, b) = a > b ? a : b;", ["BlockItemDeclaration(LetDeclaration)"]),
        ("int x; return;", ["BlockItemDeclaration(DataDeclaration)", "FunctionStatementOrNull"]),
        ("(* mark *) return;", ["FunctionStatementOrNull"]),
        # Without var an implicit type declares nothing: the line is a statement.
        ("int x; x = 1;", ["BlockItemDeclaration(DataDeclaration)", "FunctionStatementOrNull"]),
        ("(* mark *) x = 1;", ["FunctionStatementOrNull"]),
        ("", []),
    ],
    ids=["two_data", "attribute", "localparam", "parameter", "localparam_then_data", "let",
         "declaration_then_statement", "attributed_statement", "assignment_after_declaration",
         "attributed_assignment", "empty"],
)
def test_items(src, items):
    got = [s for s in shapes(body(src), OPAQUE)
           if s.startswith(("BlockItemDeclaration", "FunctionStatementOrNull"))]
    assert got == items


def test_the_semicolon_of_a_local_parameter_is_its_own():
    src = FRAME % "localparam int W = 8;"
    item = find(root(src), "BlockItemDeclaration")
    assert src.encode()[item.span.bytes.start:item.span.bytes.end] == b"localparam int W = 8;"


def test_a_missing_semicolon_is_reported_at_the_next_declaration():
    err = error(FRAME % "localparam int W = 8 int y;")
    assert type(err.found).__name__ == "Int"
    expects(err, "SColon")


def test_a_declaration_after_a_statement_ends_the_body():
    # The statements stop before int; read as a statement, int begins an assignment pattern
    # lvalue that wants ' after it, which lies further than the missing endfunction.
    err = error(FRAME % "int a; return; int b;")
    assert type(err.found).__name__ == "SimpleIdentifier"
    expects(err, "Apost")
