"""Property expressions: the operand forms, the infix operators with their binding powers, the
implication and followed-by operators after a sequence, and the conditional, temporal and abort
forms with their case items. Each property is the body of a property declaration."""
import pytest

from assertion_trees import error_offset, find_all, grouping, property_error, property_expr, shape, text
from kolva_python import Expectation, Token


@pytest.mark.parametrize(
    ("prop", "expected"),
    [
        ("x |-> y |-> z", "{x |-> {y |-> z}}"),
        ("x or y", "[x or y]"),
        ("x and y", "[x and y]"),
        ("x and not y", "{x and {not y}}"),
        ("not x or y", "{{not x} or y}"),
        ("nexttime x and y", "{{nexttime x} and y}"),
        ("always x or y", "{always [x or y]}"),
        ("s_eventually x |-> y", "{s_eventually {x |-> y}}"),
        ("x until y iff z", "{x until {y iff z}}"),
        ("x iff y until z", "{{x iff y} until z}"),
        ("x implies y implies z", "{x implies {y implies z}}"),
        ("strong(x) or strong(y) or strong(z)", "{{{strong(x)} or {strong(y)}} or {strong(z)}}"),
        ("x iff y iff z", "{x iff {y iff z}}"),
        ("x |-> y until z", "{x |-> {y until z}}"),
        ("x #-# y |=> z", "{x #-# {y |=> z}}"),
        ("x #=# y", "{x #=# y}"),
        ("x s_until y s_until_with z", "{x s_until {y s_until_with z}}"),
        ("x until_with y or z", "{x until_with [y or z]}"),
        ("strong(x ##1 y)", "{strong([x ##1 y])}"),
        ("weak(x)", "{weak(x)}"),
        ("(x |-> y)", "{({x |-> y})}"),
        ("(x)", "(x)"),
        ("not not x", "{not {not x}}"),
        ("x and (y |-> z) or w", "{{x and {({y |-> z})}} or w}"),
        # A delayed sequence ends before an `or` or `and` whose right side is a property, which the
        # property takes: the sequence operators bind more tightly.
        ("a |-> ##[0:2] b or (not c)", "{a |-> {[##[0:2] b] or {({not c})}}}"),
        ("a ##1 b and not d", "{[a ##1 b] and {not d}}"),
        ("a |-> b ##1 c or (not d)", "{a |-> {[b ##1 c] or {({not d})}}}"),
        ("a ##1 b or c or (not d)", "{[a ##1 [b or c]] or {({not d})}}"),
    ],
    ids=["implication_groups_right", "sequence_or", "sequence_and", "and_of_a_property", "not_binds_tightly",
         "nexttime_binds_tightly", "always_reaches_far", "s_eventually_over_implication", "iff_over_until",
         "until_over_iff", "implies_groups_right", "or_groups_left", "iff_groups_right", "until_in_consequent",
         "followed_by_then_implication", "non_overlapping_followed_by", "until_family", "until_with_a_sequence_or",
         "strong", "weak", "parenthesized_property", "parenthesized_expression", "not_twice", "mixed",
         "leading_delay_then_property_or", "delayed_sequence_then_property_and", "delay_in_a_consequent",
         "sequence_or_then_property_or"],
)
def test_operators_group_by_binding_power(prop, expected):
    node, src = property_expr(prop)
    assert grouping(node, src) == expected


@pytest.mark.parametrize(
    ("prop", "expected"),
    [
        ("x |-> y", "PropertyExpr(SequenceExpr(ExpressionOrDist) PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("strong(x)", "PropertyExpr(SequenceExpr(ExpressionOrDist))"),
        ("x until y", "PropertyExpr(PropertyExpr(SequenceExpr(ExpressionOrDist)) "
                      "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("(x |-> y)", "PropertyExpr(PropertyExpr(SequenceExpr(ExpressionOrDist) "
                      "PropertyExpr(SequenceExpr(ExpressionOrDist))))"),
        # The sequence reads the name, arguments and all, as an expression: a call.
        ("p(x, y)", "PropertyExpr(SequenceExpr(ExpressionOrDist))"),
        ("nexttime [2] x", "PropertyExpr(ConstantExpression PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("always [1:$] x", "PropertyExpr(CycleDelayConstRangeExpression(ConstantExpression) "
                           "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("always [2:5] x", "PropertyExpr(CycleDelayConstRangeExpression(ConstantExpression ConstantExpression) "
                           "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("s_always [1:3] x", "PropertyExpr(ConstantRange PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("eventually [1:3] x", "PropertyExpr(ConstantRange PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("s_eventually [1:3] x", "PropertyExpr(CycleDelayConstRangeExpression(ConstantExpression ConstantExpression) "
                                 "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("accept_on (a) x", "PropertyExpr(ExpressionOrDist PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("if (a) x else y", "PropertyExpr(ExpressionOrDist PropertyExpr(SequenceExpr(ExpressionOrDist)) "
                            "PropertyExpr(SequenceExpr(ExpressionOrDist)))"),
        ("case (s) 0, 1: p; default q; endcase",
         "PropertyExpr(ExpressionOrDist PropertyCaseItem(ExpressionOrDist ExpressionOrDist "
         "PropertyExpr(SequenceExpr(ExpressionOrDist))) PropertyCaseItem(PropertyExpr(SequenceExpr(ExpressionOrDist))))"),
    ],
    ids=["implication", "strong", "until", "parenthesized", "name_with_arguments", "nexttime_indexed",
         "always_open_range", "always_bounded_range", "s_always", "eventually", "s_eventually_ranged", "accept_on",
         "if_else", "case"],
)
def test_trees(prop, expected):
    node, _ = property_expr(prop)
    assert shape(node) == expected


@pytest.mark.parametrize(
    ("prop", "expected"),
    [
        ("if (a) if (b) p else q", "{if (a) {if (b) p else q}}"),
        ("if (a) b |-> q else r", "{if (a) {b |-> q} else r}"),
        ("if (a) p or q", "{if (a) [p or q]}"),
        ("nexttime a until b", "{{nexttime a} until b}"),
        ("always a until b", "{always {a until b}}"),
        ("nexttime a or b", "{{nexttime a} or b}"),
        ("nexttime a ##1 b", "{nexttime [a ##1 b]}"),
        ("nexttime a intersect b", "{nexttime [a intersect b]}"),
        ("nexttime always p or q", "{nexttime {always [p or q]}}"),
        ("nexttime if (a) p else q", "{nexttime {if (a) p else q}}"),
        ("s_nexttime [2] p", "{s_nexttime [2] p}"),
        ("accept_on (a) p or q", "{accept_on (a) [p or q]}"),
        ("reject_on (a) p until q", "{reject_on (a) {p until q}}"),
        ("sync_accept_on (a) p", "{sync_accept_on (a) p}"),
        ("sync_reject_on (a) p implies q", "{sync_reject_on (a) {p implies q}}"),
        ("s_always [1:3] p or q", "{s_always [1:3] [p or q]}"),
        ("case (s) 0: a |-> b; endcase", "{case (s) 0: {a |-> b}; endcase}"),
    ],
    ids=["dangling_else", "implication_in_then", "then_reaches_far", "nexttime_ends_at_until", "always_reaches_until",
         "nexttime_ends_at_or", "nexttime_keeps_a_delay", "nexttime_keeps_intersect", "nexttime_of_always",
         "nexttime_of_if", "s_nexttime_indexed", "accept_on_reaches_far", "reject_on", "sync_accept_on",
         "sync_reject_on", "s_always_reaches_far", "case_item_runs_to_semicolon"],
)
def test_keyword_forms(prop, expected):
    node, src = property_expr(prop)
    assert grouping(node, src) == expected


def test_if_without_else_and_case_items():
    node, src = property_expr("if (a) p")
    assert len(node.children) == 2
    node, src = property_expr("case (s) 0, 1: p; default: q; default r; endcase")
    items = [c for c in node.children if c.name == "PropertyCaseItem"]
    assert [text(src, i) for i in items] == ["0, 1: p;", "default: q;", "default r;"]
    assert [shape(i) for i in items][1:] == ["PropertyCaseItem(PropertyExpr(SequenceExpr(ExpressionOrDist)))"] * 2


INSTANCE = "PropertyInstance(PsOrHierarchicalPropertyIdentifier(HierarchicalPropertyIdentifier(HierarchicalIdentifier)) %s)"


# Where the sequence reads the name alone, since a call's arguments are expressions, the name
# and arguments are read again as a property instance, whose arguments are properties.
@pytest.mark.parametrize(
    ("prop", "grouped", "arguments"),
    [
        ("p(a |-> b)", "p({a |-> b})", "PropertyListOfArguments(PropertyActualArg(PropertyExpr(SequenceExpr("
                                       "ExpressionOrDist) PropertyExpr(SequenceExpr(ExpressionOrDist)))))"),
        ("p(not x)", "p({not x})", "PropertyListOfArguments(PropertyActualArg(PropertyExpr(PropertyExpr("
                                   "SequenceExpr(ExpressionOrDist)))))"),
        ("p(a ##1 b, c)", "p([a ##1 b], c)", "PropertyListOfArguments(PropertyActualArg(PropertyExpr(SequenceExpr("
                                             "SequenceExpr(ExpressionOrDist) CycleDelayRange(ConstantPrimary) "
                                             "SequenceExpr(ExpressionOrDist)))) PropertyActualArg(PropertyExpr("
                                             "SequenceExpr(ExpressionOrDist))))"),
        ("p(.x(a |=> b))", "p(.x({a |=> b}))", "PropertyListOfArguments(Identifier PropertyActualArg(PropertyExpr("
                                               "SequenceExpr(ExpressionOrDist) PropertyExpr(SequenceExpr("
                                               "ExpressionOrDist)))))"),
    ],
    ids=["implication", "negation", "delayed_sequence_and_name", "named_argument"],
)
def test_a_property_instance_with_property_arguments(prop, grouped, arguments):
    node, src = property_expr(prop)
    assert grouping(node, src) == grouped
    assert shape(node) == "PropertyExpr(%s)" % (INSTANCE % arguments)


@pytest.mark.parametrize(("prop", "grouped"), [
    ("not p(a |-> b)", "{not p({a |-> b})}"),
    ("p(a |-> b) and q", "{p({a |-> b}) and q}"),
    ("p(x, y)", "p(x, y)"),
], ids=["operand_of_not", "operand_of_and", "expression_arguments_stay_a_call"])
def test_a_property_instance_is_an_operand(prop, grouped):
    node, src = property_expr(prop)
    assert grouping(node, src) == grouped


def test_a_property_instance_only_where_the_sequence_fails_after_the_name():
    # `within not x` is no sequence, so the name is read again as a property instance and the
    # rest is left to the declaration; the furthest failure is where the sequence stopped.
    err = property_error("p within not x")
    assert error_offset(err, "p within not x") == len("p within ")


def test_spans():
    node, src = property_expr("not x until y")
    assert text(src, node.children[0]) == "not x"
    node, src = property_expr("(x |-> y) and z")
    assert [text(src, c) for c in node.children] == ["(x |-> y)", "z"]


KEYWORDS = [Token.Strong(), Token.Weak(), Token.Paren(), Token.Not(), Token.If(), Token.Case(), Token.Nexttime(),
            Token.SNexttime(), Token.Always(), Token.SAlways(), Token.Eventually(), Token.SEventually(),
            Token.AcceptOn(), Token.RejectOn(), Token.SyncAcceptOn(), Token.SyncRejectOn()]


def contains_run(expected, run):
    return any(expected[i:i + len(run)] == run for i in range(len(expected) - len(run) + 1))


@pytest.mark.parametrize(
    ("prop", "found", "wanted"),
    [
        # After a taken operator there is no fallback: the right operand's failure is the result.
        ("x until )", ")", [Expectation.Token(t) for t in KEYWORDS]),
        # Nor after an implication.
        ("x |-> )", ")", [Expectation.Token(t) for t in KEYWORDS]),
        # Implications follow a sequence only, and at a minimum of 4 or less.
        ("not x |-> y", "|->", []),
        ("nexttime a |-> b", "|->", []),
        ("x until y |-> z", "|->", []),
        ("strong(x |-> y)", "|->", [Expectation.Token(Token.EParen())]),
        ("s_always p", "p", [Expectation.Token(Token.Bracket())]),
        ("eventually p", "p", [Expectation.Token(Token.Bracket())]),
        # The bracket part is given back whole, and no operand begins at [.
        ("always [2] p", "]", [Expectation.Token(Token.Colon()), Expectation.Token(Token.Colon())]),
        ("case (s) endcase", "endcase", [Expectation.Token(Token.Default())]),
        ("case (s) 0: p endcase", "endcase", [Expectation.Token(Token.SColon())]),
        ("first_match a", "a", [Expectation.Token(Token.Paren())]),
        # An argument list that no property instance reads either is undone: the error stands
        # where the call's arguments stopped.
        ("p(a |-> )", "|->", [Expectation.Token(Token.EParen())]),
        # A property instance is no sequence: no implication follows it.
        ("p(not x) |-> y", "|->", []),
    ],
    ids=["no_fallback_after_until", "implication_notes_its_right_side", "not_then_implication",
         "nexttime_then_implication", "until_then_implication", "strong_takes_a_sequence", "s_always_needs_a_range",
         "eventually_needs_a_range", "always_range_needs_a_colon", "case_needs_an_item", "case_item_needs_a_semicolon",
         "first_match_needs_parentheses", "arguments_of_no_instance", "no_implication_after_an_instance"],
)
def test_errors(prop, found, wanted):
    err = property_error(prop)
    assert error_offset(err, prop) == prop.rindex(found)
    assert contains_run(err.expected, wanted)


def test_no_property_begins_here():
    # The expectations of the 19 operand forms at one token, in try order.
    err = property_error(")")
    assert contains_run(err.expected, [Expectation.Token(t) for t in KEYWORDS])
    position = err.expected.index(Expectation.Token(Token.Strong()))
    assert Expectation.Label("an identifier") in err.expected[position:]


def test_implications_and_until_chains_are_taken_at_every_level():
    chain = " |-> ".join("x%d" % i for i in range(50))
    node, src = property_expr(chain)
    assert len(find_all(node, "PropertyExpr")) == 50
