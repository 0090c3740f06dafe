"""Procedural blocks and assignments: initial, always and final constructs; blocking,
operator, nonblocking and procedural continuous assignments."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (CALL, NONBLOCKING, contains_run, error, find, item, module, root, shape, statement,
                             statement_error, statement_source, text)

POSEDGE = "ClockingEvent(EventExpression(EdgeIdentifier Expression))"


@pytest.mark.parametrize(
    ("src", "keyword", "expected"),
    [
        ("initial ;", None, "InitialConstruct(StatementOrNull)"),
        ("initial begin end", None, "InitialConstruct(StatementOrNull(Statement(StatementItem(SeqBlock))))"),
        ("always @(posedge clk) q <= d;", "always",
         "AlwaysConstruct(AlwaysKeyword Statement(StatementItem(ProceduralTimingControlStatement("
         "ProceduralTimingControl(EventControl(" + POSEDGE + ")) " + NONBLOCKING + "))))"),
        ("always_ff @(posedge clk) q <= d;", "always_ff",
         "AlwaysConstruct(AlwaysKeyword Statement(StatementItem(ProceduralTimingControlStatement("
         "ProceduralTimingControl(EventControl(" + POSEDGE + ")) " + NONBLOCKING + "))))"),
        ("always_latch if (en) f;", "always_latch",
         "AlwaysConstruct(AlwaysKeyword Statement(StatementItem(ConditionalStatement(CondPredicate("
         "ExpressionOrCondPattern(Expression)) " + CALL + "))))"),
        ("always_comb y = a & b;", "always_comb",
         "AlwaysConstruct(AlwaysKeyword Statement(StatementItem(BlockingAssignment(OperatorAssignment("
         "VariableLvalue AssignmentOperator Expression)))))"),
        ("final $display(count);", None,
         "FinalConstruct(FunctionStatement(Statement(StatementItem(SubroutineCallStatement(SubroutineCall)))))"),
        ("final begin end", None, "FinalConstruct(FunctionStatement(Statement(StatementItem(SeqBlock))))"),
    ],
    ids=["initial_null", "initial_block", "always", "always_ff", "always_latch", "always_comb", "final",
         "final_block"],
)
def test_procedural_blocks(src, keyword, expected):
    construct = item(src)
    assert shape(construct) == expected
    if keyword is not None:
        assert text(module(src), construct.children[0]) == keyword


@pytest.mark.parametrize("src", ["always ;", "final ;"], ids=["always", "final"])
def test_procedural_blocks_that_want_a_statement(src):
    source = module(src)
    err = error(source)
    assert err.found == Token.SColon()
    assert err.span.bytes.start == source.index(";", source.index(src))


POSEDGE_CONTROL = "DelayOrEventControl(EventControl(" + POSEDGE + "))"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("a = #5 b;", "BlockingAssignment(VariableLvalue DelayOrEventControl(DelayControl(DelayValue)) Expression)"),
        ("a = @(posedge clk) b;", "BlockingAssignment(VariableLvalue " + POSEDGE_CONTROL + " Expression)"),
        ("a = repeat (2) @(posedge clk) b;",
         "BlockingAssignment(VariableLvalue DelayOrEventControl(Expression EventControl(" + POSEDGE + ")) Expression)"),
        ("a = b;", "BlockingAssignment(OperatorAssignment(VariableLvalue AssignmentOperator Expression))"),
        ("{a, b} = v;", "BlockingAssignment(OperatorAssignment(VariableLvalue AssignmentOperator Expression))"),
        ("a[3:0] = b;", "BlockingAssignment(OperatorAssignment(VariableLvalue AssignmentOperator Expression))"),
        ("arr = new[4];", "BlockingAssignment(NonrangeVariableLvalue DynamicArrayNew)"),
        ("arr[2] = new[4](old);", "BlockingAssignment(NonrangeVariableLvalue DynamicArrayNew)"),
        ("this.arr = new[4];", "BlockingAssignment(NonrangeVariableLvalue DynamicArrayNew)"),
        ("obj = new;", "BlockingAssignment(HierarchicalVariableIdentifier(HierarchicalIdentifier) Select ClassNew)"),
        ("obj = new(1, 2);",
         "BlockingAssignment(HierarchicalVariableIdentifier(HierarchicalIdentifier) Select ClassNew)"),
        ("this.obj = new(1);", "BlockingAssignment(ImplicitClassHandleOrClassScopeOrPackageScope("
                               "ImplicitClassHandle) HierarchicalVariableIdentifier(HierarchicalIdentifier) Select "
                               "ClassNew)"),
        ("Pkt::obj = new;", "BlockingAssignment(ImplicitClassHandleOrClassScopeOrPackageScope(ClassScope) "
                            "HierarchicalVariableIdentifier(HierarchicalIdentifier) Select ClassNew)"),
        ("$unit::obj = new;", "BlockingAssignment(ImplicitClassHandleOrClassScopeOrPackageScope(PackageScope) "
                              "HierarchicalVariableIdentifier(HierarchicalIdentifier) Select ClassNew)"),
        ("i++;", "BlockingAssignment(IncOrDecExpression)"),
        ("i--;", "BlockingAssignment(IncOrDecExpression)"),
        ("++i;", "BlockingAssignment(IncOrDecExpression)"),
    ],
    ids=["delay", "event", "repeat", "operator", "concatenation", "part_select", "dynamic_array",
         "dynamic_array_with_initial_value", "dynamic_array_of_this", "class_new", "class_new_arguments",
         "class_new_of_this", "class_new_in_class_scope", "class_new_in_unit", "postfix_increment",
         "postfix_decrement", "prefix_increment"],
)
def test_blocking_assignments(src, expected):
    assert shape(find(statement(src), "BlockingAssignment")) == expected


OPERATORS = ["=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "<<<=", ">>>="]


@pytest.mark.parametrize("operator", OPERATORS)
def test_assignment_operators(operator):
    src = "a " + operator + " 2;"
    assert text(statement_source(src), find(statement(src), "AssignmentOperator")) == operator


def test_the_assignment_operators_are_expected_in_their_order():
    err = statement_error("a 1;")
    assert err.found == Token.UnsignedNumber("1")
    operators = [Expectation.Token(getattr(Token, name)()) for name in (
        "Eq", "PlusEq", "MinusEq", "StarEq", "SlashEq", "PercentEq", "AmpEq", "PipeEq", "CaretEq", "LtLtEq",
        "GtGtEq", "LtLtLtEq", "GtGtGtEq")]
    assert contains_run(err.expected, operators)


def test_an_assignment_without_a_value():
    src = "a = ;"
    err = statement_error(src)
    assert err.found == Token.SColon()
    assert err.span.bytes.start == statement_source(src).index(";", len("module m;\ninitial "))


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("a <= b;", "NonblockingAssignment(VariableLvalue Expression)"),
        ("a <= #2 b;", "NonblockingAssignment(VariableLvalue DelayOrEventControl(DelayControl(DelayValue)) Expression)"),
        ("a <= @(posedge clk) b;", "NonblockingAssignment(VariableLvalue " + POSEDGE_CONTROL + " Expression)"),
        ("a <= repeat (3) @(posedge clk) b;",
         "NonblockingAssignment(VariableLvalue DelayOrEventControl(Expression EventControl(" + POSEDGE
         + ")) Expression)"),
        ("cb.data <= x;", "NonblockingAssignment(VariableLvalue Expression)"),
    ],
    ids=["plain", "delay", "event", "repeat", "clocking_variable"],
)
def test_nonblocking_assignments(src, expected):
    assert shape(find(statement(src), "NonblockingAssignment")) == expected


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("assign a = b;", "ProceduralContinuousAssignment(VariableAssignment(VariableLvalue Expression))"),
        ("assign {a, b} = v;", "ProceduralContinuousAssignment(VariableAssignment(VariableLvalue Expression))"),
        ("deassign a;", "ProceduralContinuousAssignment(VariableLvalue)"),
        ("force a = 1;", "ProceduralContinuousAssignment(VariableAssignment(VariableLvalue Expression))"),
        ("force n[0] = 1'b1;", "ProceduralContinuousAssignment(VariableAssignment(VariableLvalue Expression))"),
        ("release a;", "ProceduralContinuousAssignment(VariableLvalue)"),
    ],
    ids=["assign", "assign_concatenation", "deassign", "force", "force_select", "release"],
)
def test_procedural_continuous_assignments(src, expected):
    assignment = find(statement(src), "ProceduralContinuousAssignment")
    assert shape(assignment) == expected
    assert text(statement_source(src), assignment) == src[:-1]


def test_force_wants_an_assignment():
    src = "force a;"
    err = statement_error(src)
    assert err.found == Token.SColon()
    # The variable and the net form each stop there.
    assert err.expected.count(Expectation.Token(Token.Eq())) >= 2


def test_the_keyword_led_assignments_are_expected_in_their_order():
    err = statement_error(") ;")
    assert err.found == Token.EParen()
    keywords = [Expectation.Token(t) for t in (Token.Assign(), Token.Deassign(), Token.Force(), Token.Force(),
                                               Token.Release(), Token.Release())]
    assert contains_run(err.expected, keywords)


@pytest.mark.parametrize(
    ("src", "path"),
    [
        ("program p; initial begin end final begin end endprogram", ["InitialConstruct", "FinalConstruct"]),
        ("program p; (* keep *) initial ; endprogram", ["InitialConstruct"]),
        ("interface i; always_comb begin end initial ; endinterface", ["AlwaysConstruct", "InitialConstruct"]),
        ("checker c; initial ; always @(posedge clk) begin end final begin end endchecker",
         ["InitialConstruct", "AlwaysConstruct", "FinalConstruct"]),
    ],
    ids=["program", "attributed_program_item", "interface", "checker"],
)
def test_procedural_blocks_in_other_bodies(src, path):
    tree = root(src)
    for name in path:
        assert find(tree, name)
