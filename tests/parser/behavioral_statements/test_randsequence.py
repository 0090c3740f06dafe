"""Randsequence statements: productions with their types, ports, rules and weights, the elements
of a production list (items with arguments, code blocks, if-else, repeat, case) and rand join."""
import pytest

import trees
from statement_trees import (find, parses_on_a_small_stack, root, statement, statement_error, statement_source,
                             text)
from trees import contains_run, expectation_names, expects

# Nodes of other subsystems, and the identifiers under every production name.
CLOSED = frozenset({
    "CaseExpression", "CaseItemExpression", "DataDeclaration", "DataTypeOrVoid", "Expression", "Identifier",
    "IntegralNumber", "ListOfArguments", "PsIdentifier", "StatementOrNull", "TfPortList",
})

ITEM = "RsProductionItem(RsProductionIdentifier(Identifier))"
PROD = "RsProd(" + ITEM + ")"


def shape(node):
    return trees.shape(node, CLOSED)


def randsequence(src):
    """The randsequence statement of `initial src`."""
    return find(root(statement_source(src)), "RandsequenceStatement")


def productions(text_):
    return randsequence("randsequence () " + text_ + " endsequence").children


def production(text_):
    """The one production of a randsequence that holds `text_`."""
    (node,) = productions(text_)
    return node


def rule(text_):
    """The first rule of the production m : text_ ;"""
    return production("m : " + text_ + " ;").children[1]


def elements(text_):
    """The production list of the first rule of m : text_ ;"""
    return rule(text_).children[0].children


def found(err):
    return type(err.found).__name__ if err.found is not None else None


def fails_at(src, where, kind, *wanted):
    err = statement_error(src)
    source = statement_source(src)
    assert found(err) == kind, expectation_names(err)
    assert err.span.bytes.start == source.index(where, len("module m;\ninitial randsequence")), expectation_names(err)
    return expects(err, *wanted)


# ---- statements, productions and rules

def test_a_randsequence_is_a_statement_item():
    assert statement("randsequence () main : x ; endsequence").children[-1].children[0].name == "RandsequenceStatement"


@pytest.mark.parametrize(("src", "expected"), [
    ("randsequence () main : x y z ; endsequence",
     "RandsequenceStatement(RsProduction(RsProductionIdentifier(Identifier) RsRule(RsProductionList("
     + PROD + " " + PROD + " " + PROD + "))))"),
    ("randsequence (main) main : first | second := 2 ; first : x ; second : y ; endsequence",
     "RandsequenceStatement(RsProductionIdentifier(Identifier) RsProduction(RsProductionIdentifier(Identifier) "
     "RsRule(RsProductionList(" + PROD + ")) RsRule(RsProductionList(" + PROD + ") RsWeightSpecification("
     "IntegralNumber))) RsProduction(RsProductionIdentifier(Identifier) RsRule(RsProductionList(" + PROD + "))) "
     "RsProduction(RsProductionIdentifier(Identifier) RsRule(RsProductionList(" + PROD + "))))"),
], ids=["no_start", "start_and_three_productions"])
def test_statements(src, expected):
    assert shape(randsequence(src)) == expected


@pytest.mark.parametrize(("text_", "result_type", "name"), [
    ("int value : x ;", "int", "value"),
    ("void v : x ;", "void", "v"),
    ("t n : x ;", "t", "n"),
    ("bit [7:0] b : x ;", "bit [7:0]", "b"),
    ("n : x ;", None, "n"),
    ("p(int k) : x ;", None, "p"),
], ids=["int", "void", "type_name", "vector", "name_alone", "ports"])
def test_production_types(text_, result_type, name):
    src = statement_source("randsequence () " + text_ + " endsequence")
    node = production(text_)
    first = node.children[0]
    if result_type is None:
        assert first.name == "RsProductionIdentifier"
        assert text(src, first) == name
    else:
        assert first.name == "DataTypeOrVoid" and text(src, first) == result_type
        assert text(src, node.children[1]) == name


def test_a_production_with_a_port_list():
    src = statement_source("randsequence () p(int k, bit b) : x ; endsequence")
    node = production("p(int k, bit b) : x ;")
    assert [c.name for c in node.children] == ["RsProductionIdentifier", "TfPortList", "RsRule"]
    assert text(src, node.children[1]) == "int k, bit b"


@pytest.mark.parametrize(("text_", "expected"), [
    ("a : b := 3 { cnt++; } ;", "RsRule(RsProductionList(" + PROD + ") RsWeightSpecification(IntegralNumber) "
                                "RsCodeBlock(StatementOrNull))"),
    ("a : { cnt++; } b := 3 ;", "RsRule(RsProductionList(RsProd(RsCodeBlock(StatementOrNull)) " + PROD + ") "
                                "RsWeightSpecification(IntegralNumber))"),
    ("a : b := w ;", "RsRule(RsProductionList(" + PROD + ") RsWeightSpecification(PsIdentifier))"),
    ("a : b := p::w ;", "RsRule(RsProductionList(" + PROD + ") RsWeightSpecification(PsIdentifier))"),
    ("a : b := (w + 1) ;", "RsRule(RsProductionList(" + PROD + ") RsWeightSpecification(Expression))"),
    ("a : rand join (0.5) x y z ;", "RsRule(RsProductionList(Expression " + ITEM + " " + ITEM + " " + ITEM + "))"),
    ("a : rand join x y ;", "RsRule(RsProductionList(" + ITEM + " " + ITEM + "))"),
    ("a : rand join x(1) y ;",
     "RsRule(RsProductionList(RsProductionItem(RsProductionIdentifier(Identifier) ListOfArguments) " + ITEM + "))"),
], ids=["weight_and_code_block", "code_block_element_then_weight", "weight_name", "scoped_weight_name",
        "parenthesised_weight", "rand_join_with_count", "rand_join", "rand_join_with_arguments"])
def test_rules(text_, expected):
    assert shape(production(text_).children[1]) == expected


def test_rules_of_a_production_and_their_weights():
    node = production("a : b | d := 2 | e ;")
    rules = node.children[1:]
    assert [len(r.children) for r in rules] == [1, 2, 1]


@pytest.mark.parametrize(("block", "declarations", "statements"), [
    ("{ int k; k++; }", 1, 1),
    ("{ }", 0, 0),
    ("{ int a; int b; a = b; b++; ; }", 2, 3),
], ids=["declaration_and_statement", "empty", "two_of_each"])
def test_code_blocks(block, declarations, statements):
    (element,) = elements(block)
    code = element.children[0]
    names = [c.name for c in code.children]
    assert names == ["DataDeclaration"] * declarations + ["StatementOrNull"] * statements


@pytest.mark.parametrize(("src", "where", "kind", "wanted"), [
    # The type is dropped because : follows it, and int is no name.
    ("randsequence () int : x ; endsequence", ": x", "Colon", ["an identifier"]),
    ("randsequence () a : rand join x ; endsequence", "; endsequence", "SColon", ["an identifier"]),
    ("randsequence () a : b := 1.5 ; endsequence", "1.5", "FixedPointNumber",
     ["an integral number", "an identifier", "Paren"]),
    ("randsequence () a : ; endsequence", "; endsequence", "SColon", ["an identifier", "Brace", "If", "Repeat",
                                                                       "Case", "Rand"]),
    ("randsequence () endsequence", "endsequence", "Endsequence", ["an identifier"]),
    ("randsequence () a : b endsequence", "endsequence", "Endsequence", ["SColon"]),
    ("randsequence () a : { k++; int m; } ; endsequence", "m;", "SimpleIdentifier", []),
    ("randsequence main : x ; endsequence", "main", "SimpleIdentifier", ["Paren"]),
    ("randsequence () a : b ;", None, None, ["Endsequence"]),
], ids=["type_without_name", "rand_join_of_one", "real_weight", "empty_rule", "no_production",
        "rule_without_semicolon", "declaration_after_statement", "start_without_parentheses", "no_endsequence"])
def test_production_errors(src, where, kind, wanted):
    if where is None:
        err = statement_error(src)
        assert err.found is not None
        expects(err, *wanted)
    else:
        fails_at(src, where, kind, *wanted)


# ---- production items, if-else and repeat

@pytest.mark.parametrize(("text_", "expected"), [
    ("a", [PROD]),
    ("a()", ["RsProd(RsProductionItem(RsProductionIdentifier(Identifier) ListOfArguments))"]),
    ("a(1, 2) b", ["RsProd(RsProductionItem(RsProductionIdentifier(Identifier) ListOfArguments))", PROD]),
    ("if (cond) a else b", ["RsProd(RsIfElse(Expression " + ITEM + " " + ITEM + "))"]),
    ("if (cond) a(1) else b(2)",
     ["RsProd(RsIfElse(Expression RsProductionItem(RsProductionIdentifier(Identifier) ListOfArguments) "
      "RsProductionItem(RsProductionIdentifier(Identifier) ListOfArguments)))"]),
    ("if (cond) a b", ["RsProd(RsIfElse(Expression " + ITEM + "))", PROD]),
    ("repeat (3) a", ["RsProd(RsRepeat(Expression " + ITEM + "))"]),
    ("repeat (n) a(1)", ["RsProd(RsRepeat(Expression RsProductionItem(RsProductionIdentifier(Identifier) "
                         "ListOfArguments)))"]),
    ("{ x = 1; }", ["RsProd(RsCodeBlock(StatementOrNull))"]),
], ids=["item", "empty_arguments", "arguments_then_item", "if_else", "if_else_with_arguments", "if_without_else",
        "repeat", "repeat_with_arguments", "code_block"])
def test_production_list_elements(text_, expected):
    assert [shape(e) for e in elements(text_)] == expected


@pytest.mark.parametrize(("arguments", "count"), [("a()", 0), ("a(1, 2)", 2), ("a(x)", 1)],
                         ids=["empty", "two", "one"])
def test_arguments_of_a_production_item(arguments, count):
    src = statement_source("randsequence () m : " + arguments + " ; endsequence")
    (element,) = elements(arguments)
    listed = element.children[0].children[1]
    assert listed.name == "ListOfArguments"
    assert len(listed.children) == count


@pytest.mark.parametrize(("text_", "where", "kind", "wanted"), [
    # The argument group is given up at (, where the list stops; its noted ) lies at 2.
    ("a(1 2)", "2)", "UnsignedNumber", ["EParen"]),
    # The else part is given up at ;, where its production item was expected.
    ("if (cond) a else", "; endsequence", "SColon", ["an identifier"]),
    ("if (cond) { x = 1; }", "{ x", "Brace", ["an identifier"]),
    ("if cond a", "cond", "SimpleIdentifier", ["Paren"]),
    ("repeat (3) { x = 1; }", "{ x", "Brace", ["an identifier"]),
    ("repeat 3 a", "3 a", "UnsignedNumber", ["Paren"]),
], ids=["arguments_without_comma", "else_without_item", "if_with_code_block", "if_without_parentheses",
        "repeat_of_a_code_block", "repeat_without_parentheses"])
def test_production_item_errors(text_, where, kind, wanted):
    fails_at("randsequence () m : " + text_ + " ; endsequence", where, kind, *wanted)


# ---- case

@pytest.mark.parametrize(("text_", "expected"), [
    ("case (sel) 0 : a ; 1, 2 : b ; default : d ; endcase",
     "RsCase(CaseExpression RsCaseItem(CaseItemExpression " + ITEM + ") RsCaseItem(CaseItemExpression "
     "CaseItemExpression " + ITEM + ") RsCaseItem(" + ITEM + "))"),
    ("case (sel) default d ; endcase", "RsCase(CaseExpression RsCaseItem(" + ITEM + "))"),
    ("case (sel) 0 : f(5) ; endcase",
     "RsCase(CaseExpression RsCaseItem(CaseItemExpression RsProductionItem(RsProductionIdentifier(Identifier) "
     "ListOfArguments)))"),
    ("case (sel + 1) k + 1 : a ; endcase", "RsCase(CaseExpression RsCaseItem(CaseItemExpression " + ITEM + "))"),
    ("case (sel) default : a ; default : b ; endcase",
     "RsCase(CaseExpression RsCaseItem(" + ITEM + ") RsCaseItem(" + ITEM + "))"),
], ids=["three_items", "default_without_colon", "item_with_arguments", "whole_expressions", "two_defaults"])
def test_case_elements(text_, expected):
    (element,) = elements(text_)
    assert shape(element.children[0]) == expected


def test_a_case_element_then_an_item():
    assert [e.children[0].name for e in elements("case (s) 0 : a ; endcase y")] == ["RsCase", "RsProductionItem"]


def test_spans_of_case_items():
    src = statement_source("randsequence () m : case (s) 0, 1 : a ; default b ; endcase ; endsequence")
    (element,) = elements("case (s) 0, 1 : a ; default b ; endcase")
    items = element.children[0].children[1:]
    assert [text(src, i) for i in items] == ["0, 1 : a ;", "default b ;"]


@pytest.mark.parametrize(("text_", "where", "kind", "wanted"), [
    ("case (sel) endcase", "endcase", "Endcase", ["Default"]),
    ("case (sel) 0 : a b ; endcase", "b ;", "SimpleIdentifier", ["SColon"]),
    ("case (sel) 0 : { x++; } ; endcase", "{ x", "Brace", ["an identifier"]),
    # Only case opens a case element.
    ("casez (sel) 0 : a ; endcase", "casez", "Casez", ["an identifier", "Brace", "If", "Repeat", "Case", "Rand"]),
    ("case (sel) 0 a ; endcase", "a ;", "SimpleIdentifier", ["Comma", "Colon"]),
], ids=["no_items", "two_production_items", "code_block_item", "casez", "item_without_colon"])
def test_case_errors(text_, where, kind, wanted):
    fails_at("randsequence () m : " + text_ + " ; endsequence", where, kind, *wanted)


def test_a_case_item_that_does_not_begin_expects_default_first():
    err = statement_error("randsequence () m : case (sel) ; endcase ; endsequence")
    got = expectation_names(err)
    assert "Default" in got and got.index("Default") < got.index("Paren")


# ---- scale

def test_a_randsequence_of_100000_productions():
    text_ = "".join("p%d : a b | c := 2 ;\n" % i for i in range(100000))
    assert len(productions(text_)) == 100000


def test_a_production_list_of_100000_items():
    assert len(elements(" ".join("x%d" % i for i in range(100000)))) == 100000


def test_randsequences_nested_200_deep_in_code_blocks():
    src = "randsequence () m : { " * 200 + "x = 1;" + " } ; endsequence" * 200
    assert parses_on_a_small_stack(statement_source(src)) == "Ok"


def test_randsequences_nested_past_the_limit_end_cleanly_on_a_small_stack():
    src = "randsequence () m : { " * 2000 + "x = 1;" + " } ; endsequence" * 2000
    assert parses_on_a_small_stack(statement_source(src)) == "ParserErr"
    assert contains_run(expectation_names(statement_error(src)), ["less deeply nested code"])
