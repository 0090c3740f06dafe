"""Delay, event and cycle-delay controls, event expressions, and the wait, disable,
event-trigger and jump statements."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (ASSIGN, NONBLOCKING, contains_run, find, item, module, parses_on_a_small_stack, root,
                             shape, statement, statement_error, statement_source, text)
from trees import expectation_names


def control(src):
    return find(statement(src), "ProceduralTimingControlStatement")


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("@(posedge clk) q <= d;", "ProceduralTimingControlStatement(ProceduralTimingControl(EventControl("
                                   "ClockingEvent(EventExpression(EdgeIdentifier Expression)))) " + NONBLOCKING + ")"),
        ("#5;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl(DelayValue)) StatementOrNull)"),
        ("@(ev);", "ProceduralTimingControlStatement(ProceduralTimingControl(EventControl(ClockingEvent("
                   "EventExpression(Expression)))) StatementOrNull)"),
        ("#(5) x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl("
                        "MintypmaxExpression)) " + ASSIGN + ")"),
        ("#(1:2:3) x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl("
                            "MintypmaxExpression)) " + ASSIGN + ")"),
        ("#d x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl(DelayValue)) "
                      + ASSIGN + ")"),
        ("#1step x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl(DelayValue)) "
                          + ASSIGN + ")"),
        # A time literal after `#` is the delay value.
        ("#10ns x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(DelayControl(DelayValue)) "
                         + ASSIGN + ")"),
        ("##2 x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(CycleDelay(IntegralNumber)) "
                       + ASSIGN + ")"),
        ("##n x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(CycleDelay(Identifier)) "
                       + ASSIGN + ")"),
        ("##(n+1) x = 1;", "ProceduralTimingControlStatement(ProceduralTimingControl(CycleDelay(Expression)) "
                           + ASSIGN + ")"),
    ],
    ids=["event", "delay_null", "event_null", "parenthesized_delay", "min_typ_max_delay", "named_delay",
         "one_step", "time_literal", "cycle_delay_number", "cycle_delay_name", "cycle_delay_expression"],
)
def test_procedural_timing_controls(src, expected):
    assert shape(control(src)) == expected


@pytest.mark.parametrize(
    ("src", "delay"),
    [("#10ns x = 1;", "10ns"), ("#1.5us x = 1;", "1.5us"), ("#5 x = 1;", "5")],
    ids=["ns", "real_us", "number"],
)
def test_delay_values(src, delay):
    assert text(statement_source(src), find(control(src), "DelayValue")) == delay


@pytest.mark.parametrize(
    ("src", "written"),
    [("always @* y = a;", "@*"), ("always @(*) y = a;", "@(*)"), ("always @ ( * ) y = a;", "@ ( * )")],
    ids=["at_star", "at_paren_star", "blanks"],
)
def test_implicit_event_controls(src, written):
    node = find(item(src), "EventControl")
    assert shape(node) == "EventControl"
    assert text(module(src), node) == written


@pytest.mark.parametrize(
    ("src", "found", "where", "run"),
    [
        ("##n.m x = 1;", Token.Period(), ".m", []),
        ("a = repeat (3) #5 b;", Token.Pound(), "#5", [Token.At()] * 5),
        (") ;", Token.EParen(), ")", [Token.Pound()] * 2 + [Token.At()] * 5 + [Token.PoundPound()] * 3),
        ("## ;", Token.SColon(), ";", []),
        ("# ;", Token.SColon(), ";", [Token.Paren()]),
        ("@ ;", Token.SColon(), ";", [Token.Paren(), Token.Star()]),
    ],
    ids=["cycle_delay_takes_one_name", "repeat_then_delay", "no_control", "cycle_delay_without_value",
         "delay_without_value", "event_without_event"],
)
def test_control_errors(src, found, where, run):
    err = statement_error(src)
    assert err.found == found
    assert err.span.bytes.start == statement_source(src).index(where, len("module m;\ninitial "))
    assert contains_run(err.expected, [Expectation.Token(t) for t in run])


def test_a_cycle_delay_without_value_expects_a_number_a_name_or_parentheses():
    err = statement_error("## ;")
    labels = [e for e in err.expected if e in (Expectation.Label("an integral number"),
                                                 Expectation.Label("an identifier"),
                                                 Expectation.Token(Token.Paren()))]
    assert labels[-3:] == [Expectation.Label("an integral number"), Expectation.Label("an identifier"),
                           Expectation.Token(Token.Paren())]


def event(src):
    """The clocking event of `@src ;`."""
    return find(statement("@" + src + " ;"), "ClockingEvent")


def event_text(node, src):
    return text(statement_source("@" + src + " ;"), node)


OPERAND = "EventExpression(Expression)"
EDGE = "EventExpression(EdgeIdentifier Expression)"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("(posedge clk)", "ClockingEvent(" + EDGE + ")"),
        ("(posedge clk or negedge rst_n)", "ClockingEvent(EventExpression(" + EDGE + " " + EDGE + "))"),
        ("(posedge clk, negedge rst_n)", "ClockingEvent(EventExpression(" + EDGE + " " + EDGE + "))"),
        ("(edge x)", "ClockingEvent(" + EDGE + ")"),
        ("(a or b, d)", "ClockingEvent(EventExpression(" + OPERAND + " EventExpression(" + OPERAND + " " + OPERAND
         + ")))"),
        ("(a, b or d)", "ClockingEvent(EventExpression(" + OPERAND + " EventExpression(" + OPERAND + " " + OPERAND
         + ")))"),
        ("((a or b) or d)", "ClockingEvent(EventExpression(EventExpression(EventExpression(" + OPERAND + " "
         + OPERAND + ")) " + OPERAND + "))"),
        ("(posedge clk iff en)", "ClockingEvent(EventExpression(EdgeIdentifier Expression Expression))"),
        ("(a iff b or d)", "ClockingEvent(EventExpression(EventExpression(Expression Expression) " + OPERAND + "))"),
        ("clk", "ClockingEvent(PsIdentifier)"),
        (" clk", "ClockingEvent(PsIdentifier)"),
        ("p::clk", "ClockingEvent(PsIdentifier)"),
        ("$root.top.clk", "ClockingEvent(HierarchicalIdentifier)"),
        ("vif.cb", "ClockingEvent(HierarchicalIdentifier)"),
        ("a[0].b", "ClockingEvent(HierarchicalIdentifier)"),
        ("(x)", "ClockingEvent(" + OPERAND + ")"),
        ("(a.b[2])", "ClockingEvent(" + OPERAND + ")"),
        ("((a))", "ClockingEvent(EventExpression(" + OPERAND + "))"),
    ],
    ids=["posedge", "or", "comma", "edge", "or_then_comma", "comma_then_or", "parenthesized_left", "iff",
         "iff_guards_one_operand", "name", "blank_after_at", "package_scoped_name", "root_name",
         "hierarchical_name", "hierarchical_name_with_select", "expression", "expression_with_selects",
         "parenthesized"],
)
def test_clocking_events(src, expected):
    assert shape(event(src)) == expected


@pytest.mark.parametrize(
    ("src", "path", "written"),
    [
        ("(posedge clk)", ("EdgeIdentifier",), "posedge"),
        ("(negedge rst_n)", ("EdgeIdentifier",), "negedge"),
        ("(edge x)", ("EdgeIdentifier",), "edge"),
        ("(a or b, d)", (0, 1), "b, d"),
        ("(a, b or d)", (0, 1), "b or d"),
        ("(a iff b or d)", (0, 0), "a iff b"),
        ("(x)", (0,), "x"),
        ("p::clk", ("PsIdentifier",), "p::clk"),
        ("vif.cb", ("HierarchicalIdentifier",), "vif.cb"),
    ],
    ids=["posedge", "negedge", "edge", "comma_on_the_right", "or_on_the_right", "guarded_operand",
         "operand_span", "package_scope", "hierarchical"],
)
def test_clocking_event_parts(src, path, written):
    node = event(src)
    for step in path:
        node = node.children[step] if isinstance(step, int) else find(node, step)
    assert event_text(node, src) == written


@pytest.mark.parametrize(
    ("src", "found", "where", "expectation"),
    [
        ("@(a or b", Token.Endmodule(), "endmodule", Token.EParen()),
        # The list gives `or` back; its three tries at an operand note the edge they missed.
        ("@(a or ) ;", Token.EParen(), ")", Token.Posedge()),
    ],
    ids=["unclosed", "or_without_operand"],
)
def test_clocking_event_errors(src, found, where, expectation):
    err = statement_error(src)
    assert err.found == found
    assert err.span.bytes.start == statement_source(src).index(where, len("module m;\ninitial "))
    assert Expectation.Token(expectation) in err.expected


def event_operands(src):
    """The operands of the event expression of `@src ;`, left to right."""
    node = event(src).children[0]
    operands = []
    while len(node.children) == 2 and node.children[1].name == "EventExpression":
        operands.append(node.children[0])
        node = node.children[1]
    return [(shape(n), event_text(n, src)) for n in operands + [node]]


@pytest.mark.parametrize(
    ("src", "operands"),
    [
        ("((a+b)==d)", [(OPERAND, "(a+b)==d")]),
        ("(e or (a+b) == d, f)", [(OPERAND, "e"), (OPERAND, "(a+b) == d"), (OPERAND, "f")]),
        ("((a) iff en)", [("EventExpression(Expression Expression)", "(a) iff en")]),
        ("((a) ? b : c or d)", [(OPERAND, "(a) ? b : c"), (OPERAND, "d")]),
        # Where the parenthesised form is followed by what the list takes, it stands.
        ("((a) or b)", [("EventExpression(" + OPERAND + ")", "(a)"), (OPERAND, "b")]),
        ("(((a+b)==d) or e)", [(OPERAND, "((a+b)==d)"), (OPERAND, "e")]),
    ],
    ids=["operator_after_parentheses", "after_or_and_before_comma", "guard_after_parentheses",
         "conditional_after_parentheses", "parentheses_before_or", "expression_in_parentheses"],
)
def test_an_operand_going_on_after_its_parentheses_is_the_whole_expression(src, operands):
    assert event_operands(src) == operands


@pytest.mark.parametrize(
    ("src", "where"),
    [("@((a+b)==) ;", "=="), ("@((a) b) ;", "b)")],
    ids=["operator_without_operand", "no_operator"],
)
def test_an_operand_that_cannot_go_on_after_its_parentheses_ends_there(src, where):
    err = statement_error(src)
    assert err.span.bytes.start == statement_source(src).index(where)
    assert set(expectation_names(err)) == {"EParen"}


def test_missing_operands_note_their_edge_once_a_try():
    err = statement_error("@(a or ) ;")
    assert err.expected.count(Expectation.Token(Token.Posedge())) == 3


def test_a_select_after_the_last_name_of_an_event_needs_parentheses():
    # A hierarchical name has no select after its last name.
    statement_error("@a.b[0] disable fork;")


def test_a_sensitivity_list_of_10000_signals():
    src = module("always @(" + " or ".join("s%d" % i for i in range(10000)) + ") disable fork;")
    events = find(root(src), "ClockingEvent")
    depth = 0
    node = events.children[0]
    while len(node.children) == 2 and node.children[1].name == "EventExpression":
        depth += 1
        node = node.children[1]
    assert depth == 9999


def test_a_comma_sensitivity_list_of_10000_signals():
    src = module("always @(" + ", ".join("posedge s%d" % i for i in range(10000)) + ") disable fork;")
    assert find(root(src), "AlwaysConstruct")


def test_event_expressions_nested_200_deep():
    src = statement_source("@(" + "(" * 200 + "a or b" + ")" * 200 + ") disable fork;")
    assert parses_on_a_small_stack(src) == "Ok"


@pytest.mark.parametrize(
    ("src", "expected", "written"),
    [
        ("wait fork;", "WaitStatement", "wait fork;"),
        ("wait (done) ;", "WaitStatement(Expression StatementOrNull)", "wait (done) ;"),
        ("wait (a && b) x = 1;", "WaitStatement(Expression " + ASSIGN + ")", "wait (a && b) x = 1;"),
        ("wait_order (a, dut.ev, d) ;", "WaitStatement(HierarchicalIdentifier HierarchicalIdentifier "
                                        "HierarchicalIdentifier ActionBlock(StatementOrNull))",
         "wait_order (a, dut.ev, d) ;"),
        ("wait_order (a) else -> miss;", "WaitStatement(HierarchicalIdentifier ActionBlock(StatementOrNull("
                                         "Statement(StatementItem(EventTrigger(HierarchicalEventIdentifier("
                                         "HierarchicalIdentifier) NonrangeSelect))))))",
         "wait_order (a) else -> miss;"),
        ("wait_order (a, b) x = 1; else y = 2;", "WaitStatement(HierarchicalIdentifier HierarchicalIdentifier "
                                                 "ActionBlock(Statement(StatementItem(BlockingAssignment("
                                                 "OperatorAssignment(VariableLvalue AssignmentOperator "
                                                 "Expression)))) " + ASSIGN + "))",
         "wait_order (a, b) x = 1; else y = 2;"),
        ("disable blk;", "DisableStatement(HierarchicalTaskIdentifier(HierarchicalIdentifier))", "disable blk;"),
        ("disable top.t;", "DisableStatement(HierarchicalTaskIdentifier(HierarchicalIdentifier))", "disable top.t;"),
        ("disable fork;", "DisableStatement", "disable fork;"),
        ("-> ev;", "EventTrigger(HierarchicalEventIdentifier(HierarchicalIdentifier) NonrangeSelect)", "-> ev;"),
        ("-> top.ev;", "EventTrigger(HierarchicalEventIdentifier(HierarchicalIdentifier) NonrangeSelect)",
         "-> top.ev;"),
        ("-> evs[2];", "EventTrigger(HierarchicalEventIdentifier(HierarchicalIdentifier) NonrangeSelect)",
         "-> evs[2];"),
        ("->> ev;", "EventTrigger(HierarchicalEventIdentifier(HierarchicalIdentifier) NonrangeSelect)", "->> ev;"),
        ("->> #5 ev;", "EventTrigger(DelayOrEventControl(DelayControl(DelayValue)) HierarchicalEventIdentifier("
                       "HierarchicalIdentifier) NonrangeSelect)", "->> #5 ev;"),
        ("->> @(posedge clk) ev;", "EventTrigger(DelayOrEventControl(EventControl(ClockingEvent(EventExpression("
                                   "EdgeIdentifier Expression)))) HierarchicalEventIdentifier(HierarchicalIdentifier) "
                                   "NonrangeSelect)", "->> @(posedge clk) ev;"),
        ("->> repeat (2) @(clk) ev;", "EventTrigger(DelayOrEventControl(Expression EventControl(ClockingEvent("
                                      "EventExpression(Expression)))) HierarchicalEventIdentifier("
                                      "HierarchicalIdentifier) NonrangeSelect)", "->> repeat (2) @(clk) ev;"),
        ("return;", "JumpStatement", "return;"),
        ("return a + b;", "JumpStatement(Expression)", "return a + b;"),
        ("break;", "JumpStatement", "break;"),
        ("continue;", "JumpStatement", "continue;"),
    ],
    ids=["wait_fork", "wait_null", "wait_statement", "wait_order", "wait_order_else", "wait_order_both",
         "disable", "disable_path", "disable_fork", "trigger", "trigger_path", "trigger_select",
         "nonblocking_trigger", "trigger_delay", "trigger_event", "trigger_repeat", "return", "return_value",
         "break", "continue"],
)
def test_wait_disable_trigger_and_jump(src, expected, written):
    node = statement(src).children[-1].children[0]
    assert shape(node) == expected
    assert text(statement_source(src), node) == written


@pytest.mark.parametrize(
    ("src", "path", "written"),
    [("-> top.ev;", "HierarchicalEventIdentifier", "top.ev"), ("-> evs[2];", "NonrangeSelect", "[2]")],
    ids=["path_in_the_name", "select_after_the_name"],
)
def test_event_trigger_names(src, path, written):
    assert text(statement_source(src), find(statement(src), path)) == written


@pytest.mark.parametrize(
    ("src", "found", "where", "run"),
    [
        ("wait x;", None, "x;", [Token.Fork(), Token.Paren()]),
        ("wait_order ()", Token.EParen(), ")", []),
        ("disable ;", Token.SColon(), ";", []),
        ("return a b;", None, "b;", [Token.SColon()]),
    ],
    ids=["wait_without_condition", "wait_order_without_events", "disable_without_name", "return_two_values"],
)
def test_statement_errors(src, found, where, run):
    err = statement_error(src)
    if found is not None:
        assert err.found == found
    assert err.span.bytes.start == statement_source(src).index(where, len("module m;\ninitial "))
    assert contains_run(err.expected, [Expectation.Token(t) for t in run])


def test_disable_without_name_expects_two_names_and_fork():
    err = statement_error("disable ;")
    run = [Expectation.Label("an identifier"), Expectation.Label("an identifier"), Expectation.Token(Token.Fork())]
    assert contains_run([e for e in err.expected if e in run], run)
