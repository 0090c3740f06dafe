"""Variable lvalues, reached from expressions through increment and decrement, and net lvalues,
reached through continuous assignments."""
import pytest

from trees import at, brief, find, root, shape
from kolva_python import Token
from test_expressions import EXPRESSION, error, expression_source, tree

LVALUE = EXPRESSION + ("IncOrDecExpression", "VariableLvalue")


@pytest.mark.parametrize(("text", "expected"), [
    ("a++", "a"),
    ("this.x++", "SelectionVariableLvalue(this x)"),
    ("super.x++", "SelectionVariableLvalue(super x)"),
    ("this.super.x++", "SelectionVariableLvalue(this.super x)"),
    ("p::x++", "SelectionVariableLvalue(p x)"),
    ("$unit::x++", "SelectionVariableLvalue($unit:: x)"),
    ("a.b[2].m[1:0]++", "SelectionVariableLvalue(HierarchicalIdentifier(a b 2 m) ConstantRange(1 0))"),
    ("{a, b[0], {x, y}}++", "NestedVariableLvalue(a SelectionVariableLvalue(b 0) NestedVariableLvalue(x y))"),
    ("{a}--", "a"),
    ("'{a, b}++", "AssignmentPatternVariableLvalue(a b)"),
    ("int'{a, b}++", "AssignmentVariableLvalue(int AssignmentPatternVariableLvalue(a b))"),
    ("'{a, '{b, c}}++", "AssignmentPatternVariableLvalue(a AssignmentPatternVariableLvalue(b c))"),
    ("{>>{a, b}}++", "StreamingConcatenation(>> StreamConcatenation(a b))"),
    ("++{a, b}", "NestedVariableLvalue(a b)"),
], ids=["name", "this", "super", "this_super", "package_scope", "unit_scope", "path_and_selects", "nested",
        "nested_of_one", "assignment_pattern", "typed_assignment_pattern", "nested_assignment_pattern", "streaming",
        "prefix_nested"])
def test_variable_lvalue_trees(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, LVALUE)) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("a++", "VariableLvalue(SelectionVariableLvalue(HierarchicalVariableIdentifier(HierarchicalIdentifier(Identifier)) "
            "Select(BitSelect)))"),
    ("this.x++", "VariableLvalue(SelectionVariableLvalue(ImplicitClassHandleOrPackageScope(ImplicitClassHandle) "
                 "HierarchicalVariableIdentifier(HierarchicalIdentifier(Identifier)) Select(BitSelect)))"),
    ("p::x++", "VariableLvalue(SelectionVariableLvalue(ImplicitClassHandleOrPackageScope(PackageScope(PackageIdentifier("
               "Identifier))) HierarchicalVariableIdentifier(HierarchicalIdentifier(Identifier)) Select(BitSelect)))"),
    ("'{a}++", "VariableLvalue(AssignmentVariableLvalue(AssignmentPatternVariableLvalue(VariableLvalue("
               "SelectionVariableLvalue(HierarchicalVariableIdentifier(HierarchicalIdentifier(Identifier)) "
               "Select(BitSelect))))))"),
], ids=["name", "this", "package_scope", "assignment_pattern"])
def test_variable_lvalue_node_names(text, expected):
    assert shape(tree(expression_source(text), LVALUE)) == expected


@pytest.mark.parametrize(("text", "lvalue"), [("this.x++", "this.x"), ("p::n[3]++", "p::n[3]"), ("{a, b}++", "{a, b}")])
def test_an_lvalue_spans_its_prefix_and_its_selects(text, lvalue):
    src = expression_source(text)
    node = tree(src, LVALUE)
    assert src[node.span.bytes.start:node.span.bytes.end] == lvalue


@pytest.mark.parametrize(("text", "found"), [
    ("T'{a, b}++", Token.PlusPlus()),
    ("{a, }++", Token.EBrace()),
    ("{}++", Token.PlusPlus()),
    ("p::++", Token.PlusPlus()),
], ids=["typed_by_a_name", "trailing_comma", "empty_braces", "scope_without_name"])
def test_variable_lvalue_failures(text, found):
    assert error(expression_source(text)).found == found


# A queue's slice, with $ in its bounds, is a variable lvalue as well.
@pytest.mark.parametrize(("statement", "expected"), [
    ("q[1:$] = x;", "SelectionVariableLvalue(q ConstantRange(1 $))"),
    ("q[0:$-1] <= x;", "SelectionVariableLvalue(q ConstantRange(0 ConstantExpression($ - 1)))"),
], ids=["blocking", "nonblocking"])
def test_a_queue_slice_is_a_variable_lvalue(statement, expected):
    src = "module m; initial %s endmodule" % statement
    assert brief(src, find(root(src), "VariableLvalue")) == expected


# $, a queue's last item, indexes a path before a member select, as q[i].f does (OpenTitan's I2C
# sequences write txn[$].data_ack_q[$] = ACK).
@pytest.mark.parametrize(("statement", "target", "expected"), [
    ("q[$].f = 1;", "VariableLvalue", "HierarchicalIdentifier(q $ f)"),
    ("q[$-1].f = 1;", "VariableLvalue", "HierarchicalIdentifier(q ConstantExpression($ - 1) f)"),
    ("txn[$].data_ack_q[$] = ACK;", "VariableLvalue",
     "SelectionVariableLvalue(HierarchicalIdentifier(txn $ data_ack_q) $)"),
    ("q[$].f <= 1;", "VariableLvalue", "HierarchicalIdentifier(q $ f)"),
    ("q[$].f++;", "VariableLvalue", "HierarchicalIdentifier(q $ f)"),
    ("q[$].f += 1;", "VariableLvalue", "HierarchicalIdentifier(q $ f)"),
    ("{q[$].f, x} = y;", "NestedVariableLvalue", "NestedVariableLvalue(HierarchicalIdentifier(q $ f) x)"),
    ("a.q[$].f = 1;", "VariableLvalue", "HierarchicalIdentifier(a q $ f)"),
    ("this.q[$][0].f = 1;", "VariableLvalue",
     "SelectionVariableLvalue(this HierarchicalIdentifier(q ConstantBitSelect($ 0) f))"),
    ("q[$].d = new[4];", "NonrangeVariableLvalue", "HierarchicalIdentifier(q $ d)"),
    ("q[$].o = new;", "HierarchicalVariableIdentifier", "HierarchicalIdentifier(q $ o)"),
], ids=["blocking", "last_but_one", "opentitan", "nonblocking", "increment", "operator", "nested", "path", "this",
        "dynamic_array_new", "class_new"])
def test_dollar_indexes_a_path_before_a_member(statement, target, expected):
    src = "module m; initial begin %s end endmodule" % statement
    assert brief(src, find(root(src), target)) == expected


@pytest.mark.parametrize(("statement", "found"), [
    ("$ = 1;", Token.Eq()),
    ("$.f = 1;", Token.Eq()),
    ("q.$ = 1;", Token.Dollar()),
    ("q[$].$ = 1;", Token.Period()),
], ids=["alone", "as_the_name", "as_a_member", "member_after_the_index"])
def test_dollar_stands_only_where_a_select_may(statement, found):
    assert error("module m; initial begin %s end endmodule" % statement).found == found


def assignment_source(lvalue):
    return "module m; assign %s = c; endmodule" % lvalue


def net_lvalue(src):
    return at(find(root(src), "NetAssignment"), "NetLvalue")


NET = "SelectionNetLvalue(PsOrHierarchicalNetIdentifier(HierarchicalNetIdentifier(HierarchicalIdentifier({}))) " \
      "ConstantSelect(ConstantBitSelect))"


@pytest.mark.parametrize(("text", "expected"), [
    ("a", "NetLvalue(" + NET.format("Identifier") + ")"),
    ("p::n", "NetLvalue(SelectionNetLvalue(PsOrHierarchicalNetIdentifier(PackageScope(PackageIdentifier(Identifier)) "
             "NetIdentifier(Identifier)) ConstantSelect(ConstantBitSelect)))"),
    ("$root.top.n", "NetLvalue(" + NET.format("Identifier ConstantBitSelect Identifier") + ")"),
    ("{a, {x, y}}", "NetLvalue(NestedNetLvalue(NetLvalue(" + NET.format("Identifier") + ") NetLvalue(NestedNetLvalue("
                    "NetLvalue(" + NET.format("Identifier") + ") NetLvalue(" + NET.format("Identifier") + ")))))"),
    ("int'{a}", "NetLvalue(AssignmentNetLvalue(AssignmentPatternExpressionType(IntegerAtomType) "
                "AssignmentPatternNetLvalue(NetLvalue(" + NET.format("Identifier") + "))))"),
], ids=["name", "package_scoped", "root_path", "nested", "assignment_pattern"])
def test_net_lvalue_node_names(text, expected):
    assert shape(net_lvalue(assignment_source(text))) == expected


@pytest.mark.parametrize(("text", "lvalue"), [("a[3:0]", "a[3:0]"), ("{a, b[1]}", "{a, b[1]}"), ("'{a, b}", "'{a, b}")])
def test_a_net_lvalue_spans_its_text(text, lvalue):
    src = assignment_source(text)
    node = net_lvalue(src)
    assert src[node.span.bytes.start:node.span.bytes.end] == lvalue


@pytest.mark.parametrize(("text", "found"), [
    # A typed pattern of a name is read as the name, and the apostrophe then stops the assignment.
    ("T'{a, b}", Token.Apost()),
    ("{}", Token.EBrace()),
], ids=["typed_by_a_name", "empty_braces"])
def test_net_lvalue_failures(text, found):
    assert error(assignment_source(text)).found == found
