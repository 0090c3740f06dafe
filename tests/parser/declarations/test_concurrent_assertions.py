"""Concurrent assertion statements and items: assert, assume, cover and restrict property, cover
sequence and expect, with their clocking events, disable clauses and action blocks, in modules,
programs and procedural code."""
import pytest

from assertion_trees import (contains_run, error, find, find_all, module, module_item, program, root, shape, statement,
                             text)
from kolva_python import Expectation, Token

SPEC_P = "PropertySpec(PropertyExpr(SequenceExpr(ExpressionOrDist)))"


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("a1: assert property (p);",
         "AssertionItem(ConcurrentAssertionItem(BlockIdentifier(Identifier) ConcurrentAssertionStatement("
         "AssertPropertyStatement(%s ActionBlock))))" % SPEC_P),
        ("assume property (p) else begin end;",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(AssumePropertyStatement(%s "
         "ActionBlock))))" % SPEC_P),
        ("cover property (p) begin end",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(CoverPropertyStatement(%s "
         "StatementOrNull))))" % SPEC_P),
        ("cover sequence (s);",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(CoverSequenceStatement("
         "SequenceExpr(ExpressionOrDist) StatementOrNull))))"),
        ("cover sequence (@(posedge clk) disable iff (rst) a ##1 b);",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(CoverSequenceStatement(ClockingEvent "
         "ExpressionOrDist SequenceExpr(SequenceExpr(ExpressionOrDist) CycleDelayRange(ConstantPrimary) "
         "SequenceExpr(ExpressionOrDist)) StatementOrNull))))"),
        ("restrict property (p);",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(RestrictPropertyStatement(%s))))"
         % SPEC_P),
        ("assert property (@(posedge clk) disable iff (rst) a |-> b);",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(AssertPropertyStatement(PropertySpec("
         "ClockingEvent ExpressionOrDist PropertyExpr(SequenceExpr(ExpressionOrDist) PropertyExpr(SequenceExpr("
         "ExpressionOrDist)))) ActionBlock))))"),
        # After the clause, the clocking event belongs to the property: a clocked sequence.
        ("assert property (disable iff (rst) @(posedge clk) a);",
         "AssertionItem(ConcurrentAssertionItem(ConcurrentAssertionStatement(AssertPropertyStatement(PropertySpec("
         "ExpressionOrDist PropertyExpr(SequenceExpr(ClockingEvent SequenceExpr(ExpressionOrDist)))) "
         "ActionBlock))))"),
    ],
    ids=["labelled_assert", "assume_with_else", "cover_property", "cover_sequence", "cover_sequence_clocked",
         "restrict", "clock_and_clause", "clock_after_clause"],
)
def test_assertion_items(items, expected):
    assert shape(module_item(items)) == expected


@pytest.mark.parametrize(
    ("prop", "expected"),
    [
        ("@(posedge clk) x |=> y", "PropertyExpr(SequenceExpr(ClockingEvent SequenceExpr(ExpressionOrDist)) "
                                   "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        # The sequence fails at `not`, so the clocked property takes the whole.
        ("@(posedge clk) not x", "PropertyExpr(ClockingEvent PropertyExpr(PropertyExpr(SequenceExpr("
                                 "ExpressionOrDist))))"),
        ("@(posedge clk) a ##1 b", "PropertyExpr(SequenceExpr(ClockingEvent SequenceExpr(SequenceExpr("
                                   "ExpressionOrDist) CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist))))"),
    ],
    ids=["clocked_sequence_then_implication", "clocked_property", "clocked_sequence"],
)
def test_clocked_properties_after_the_clause(prop, expected):
    src = module("assert property (disable iff (rst) %s);" % prop)
    assert shape(find(root(src), "PropertySpec").children[1]) == expected


def test_spans_and_children():
    src = module("a1: assert property (p);")
    item = find(root(src), "ConcurrentAssertionItem")
    assert text(src, item) == "a1: assert property (p);"
    assert [c.name for c in item.children] == ["BlockIdentifier", "ConcurrentAssertionStatement"]
    src = module("restrict property (p);")
    assert text(src, find(root(src), "RestrictPropertyStatement")) == "restrict property (p);"


def test_in_programs_and_procedural_code():
    src = program("a1: assert property (p); my_chk inst(a);")
    items = find_all(root(src), "ConcurrentAssertionItem")
    assert [shape(i) for i in items] == [
        "ConcurrentAssertionItem(BlockIdentifier(Identifier) ConcurrentAssertionStatement(AssertPropertyStatement("
        "%s ActionBlock)))" % SPEC_P,
        "ConcurrentAssertionItem(CheckerInstantiation)"]
    assert shape(statement("assert property (p);")) == (
        "Statement(StatementItem(ProceduralAssertionStatement(ConcurrentAssertionStatement(AssertPropertyStatement("
        "%s ActionBlock)))))" % SPEC_P)
    assert shape(statement("expect (p) ;")) == (
        "Statement(StatementItem(ExpectPropertyStatement(%s ActionBlock)))" % SPEC_P)


def test_action_blocks_with_calls():
    src = module("assert property (@(posedge clk) disable iff (rst) a |-> b) else $error(\"x\");")
    block = find(root(src), "ActionBlock")
    assert text(src, block) == "else $error(\"x\");"
    src = module("cover sequence (s) $display(\"hit\");")
    assert [c.name for c in find(root(src), "CoverSequenceStatement").children] == ["SequenceExpr", "StatementOrNull"]


STATEMENT_KEYWORDS = [Expectation.Token(t) for t in
                      (Token.Assert(), Token.Assume(), Token.Cover(), Token.Cover(), Token.Restrict())]


@pytest.mark.parametrize(
    ("frame", "items", "found", "wanted"),
    [
        # A cover property statement takes a statement, not an action block.
        (module, "cover property (p) else begin end", "else", []),
        (module, "restrict property (p) endmodule", "endmodule", [Expectation.Token(Token.SColon())]),
        (lambda s: module("initial " + s), "expect property (p);", "property", [Expectation.Token(Token.Paren())]),
        (module, "cover (x);", "(", [Expectation.Token(Token.Property()), Expectation.Token(Token.Sequence())]),
        # The label is read, no statement follows, and the checker instantiation fails earlier.
        (program, "c1: my_chk inst(a);", "my_chk", STATEMENT_KEYWORDS),
        # The clause fails at `rst` and is noted; that failure lies furthest.
        (module, "assert property (disable iff rst a);", "rst", [Expectation.Token(Token.Paren())]),
        # The clocking event is not given back when no property follows it.
        (module, "assert property (@(posedge clk));", ")", [Expectation.Token(Token.Strong())]),
    ],
    ids=["cover_property_without_action_block", "restrict_needs_semicolon", "expect_without_property_keyword",
         "cover_needs_property_or_sequence", "labelled_checker_instantiation", "clause_needs_parentheses",
         "clock_needs_a_property"],
)
def test_errors(frame, items, found, wanted):
    src = frame(items)
    err = error(src)
    assert err.span.bytes.start == src.index(items) + items.rindex(found)
    assert contains_run(err.expected, wanted)
