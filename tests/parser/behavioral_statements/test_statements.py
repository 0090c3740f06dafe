"""Statements: labels, attribute instances, the nineteen statement items in their order, and
the null statement."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (CALL, error, find, item, module, root, shape, statement, statement_error,
                             statement_source, text)


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("a = b;", "Statement(StatementItem(BlockingAssignment(OperatorAssignment(VariableLvalue "
                   "AssignmentOperator Expression))))"),
        ("l1: a <= b;", "Statement(BlockIdentifier(Identifier) StatementItem(NonblockingAssignment("
                        "VariableLvalue Expression)))"),
        ("(* keep *) f();", "Statement(AttributeInstance StatementItem(SubroutineCallStatement(SubroutineCall)))"),
        ("l1: (* keep *) f();", "Statement(BlockIdentifier(Identifier) AttributeInstance "
                                "StatementItem(SubroutineCallStatement(SubroutineCall)))"),
        ("i++;", "Statement(StatementItem(BlockingAssignment(IncOrDecExpression)))"),
        ("--i;", "Statement(StatementItem(BlockingAssignment(IncOrDecExpression)))"),
        ("assign a = b;", "Statement(StatementItem(ProceduralContinuousAssignment(VariableAssignment("
                          "VariableLvalue Expression))))"),
        ("cb.x <= y;", "Statement(StatementItem(NonblockingAssignment(VariableLvalue Expression)))"),
        ("cb.x <= ##1 y;", "Statement(StatementItem(ClockingDrive(ClockvarExpression(Clockvar("
                           "HierarchicalIdentifier) Select) CycleDelay(IntegralNumber) Expression)))"),
        ("foo;", "Statement(StatementItem(SubroutineCallStatement(SubroutineCall)))"),
        ("#5 x = 1;", "Statement(StatementItem(ProceduralTimingControlStatement(ProceduralTimingControl("
                      "DelayControl(DelayValue)) StatementOrNull(Statement(StatementItem(BlockingAssignment("
                      "OperatorAssignment(VariableLvalue AssignmentOperator Expression))))))))"),
        ("begin end", "Statement(StatementItem(SeqBlock))"),
        ("fork join", "Statement(StatementItem(ParBlock(JoinKeyword)))"),
        ("l1: begin : b1 end", "Statement(BlockIdentifier(Identifier) StatementItem(SeqBlock("
                               "BlockIdentifier(Identifier))))"),
        ("if (a) f;", "Statement(StatementItem(ConditionalStatement(CondPredicate(ExpressionOrCondPattern("
                      "Expression)) " + CALL + ")))"),
        ("case (a) 1: f; endcase", "Statement(StatementItem(CaseStatement(CaseKeyword CaseExpression("
                                   "Expression) CaseItem(CaseItemExpression(Expression) " + CALL + "))))"),
        ("disable fork;", "Statement(StatementItem(DisableStatement))"),
        ("-> ev;", "Statement(StatementItem(EventTrigger(HierarchicalEventIdentifier(HierarchicalIdentifier) "
                   "NonrangeSelect)))"),
        ("forever f;", "Statement(StatementItem(LoopStatement(" + CALL + ")))"),
        ("return;", "Statement(StatementItem(JumpStatement))"),
        ("wait fork;", "Statement(StatementItem(WaitStatement))"),
        ("randcase 1: f; endcase", "Statement(StatementItem(RandcaseStatement(RandcaseItem(Expression "
                                   + CALL + "))))"),
    ],
    ids=["blocking", "labelled_nonblocking", "attributed_call", "label_then_attribute", "increment",
         "prefix_decrement", "procedural_assign", "drive_without_delay_is_nonblocking", "clocking_drive",
         "task_without_arguments", "delay", "seq_block", "par_block", "label_and_block_name", "conditional",
         "case", "disable", "event_trigger", "loop", "jump", "wait", "randcase"],
)
def test_statement_items(src, expected):
    assert shape(statement(src)) == expected


def test_the_statement_item_holds_the_semicolon_of_a_paired_form():
    src = statement_source("l1: a = b;")
    label = find(root(src), "Statement")
    assert text(src, label) == "l1: a = b;"
    assert text(src, find(label, "StatementItem")) == "a = b;"
    assert text(src, find(label, "BlockingAssignment")) == "a = b"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("initial ;", "InitialConstruct(StatementOrNull)"),
        ("initial (* keep *) ;", "InitialConstruct(StatementOrNull(AttributeInstance))"),
    ],
    ids=["null", "attributed_null"],
)
def test_null_statements(src, expected):
    assert shape(item(src)) == expected


@pytest.mark.parametrize(
    ("src", "found", "where", "expectation"),
    [
        # A label cannot stand in front of a null statement.
        ("l1: ;", Token.SColon(), ";", None),
        # The label comes first: after the attributes, `l1` is read as a call that wants `;`.
        ("(* keep *) l1: f();", Token.Colon(), ":", Expectation.Token(Token.SColon())),
        ("begin a = b end", Token.End(), "end", Expectation.Token(Token.SColon())),
        ("begin f() end", Token.End(), "end", Expectation.Token(Token.SColon())),
    ],
    ids=["labelled_null", "attribute_before_label", "assignment_without_semicolon",
         "call_without_semicolon"],
)
def test_statement_errors(src, found, where, expectation):
    err = statement_error(src)
    source = statement_source(src)
    assert err.found == found
    assert err.span.bytes.start == source.index(where, len("module m;\ninitial "))
    if expectation is not None:
        assert expectation in err.expected


def test_an_always_construct_wants_a_statement_not_a_null_one():
    src = module("always ;")
    err = error(src)
    assert err.found == Token.SColon()
    assert err.span.bytes.start == src.index(";", src.index("always"))


@pytest.mark.parametrize(
    ("src", "item"),
    [
        # The call form reads `chk` and wants ; at `inst`; the checker instantiation comes later.
        ("chk inst(a);", "ProceduralAssertionStatement"),
        ("assert (a) x = 1;", "ProceduralAssertionStatement"),
        ("expect (a) x = 1;", "ExpectPropertyStatement"),
    ],
    ids=["checker_instantiation", "immediate_assertion", "expect"],
)
def test_assertion_statement_items(src, item):
    assert [c.name for c in statement(src).children[-1].children] == [item]
