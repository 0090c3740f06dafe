"""Assignment patterns, patterns after matches, and assignment-pattern lvalues, reached from
expressions."""
import pytest

from kolva_python import Expectation, Token
from trees import at, brief, error, find_all, root, shape

EXPRESSION = ("Description", "PackageDeclaration", "PackageItem", "PackageOrGenerateItemDeclaration", "DataDeclaration",
              "ListOfVariableDeclAssignments", "VariableDeclAssignment", "Expression")


def source(text):
    return f"package p; int x = {text}; endpackage"


def expression(text):
    src = source(text)
    return src, at(root(src), *EXPRESSION)


def failure(text):
    return error(source(text))


@pytest.mark.parametrize(("text", "expected"), [
    ("'{1, 2, 3}", "AssignmentPattern(1 2 3)"),
    ("'{x: 1, y: 2}", "AssignmentPattern(x 1 y 2)"),
    ("'{default: 0}", "AssignmentPattern(default 0)"),
    ("'{int: 0, default: 1}", "AssignmentPattern(int 0 default 1)"),
    ("'{0: a, 1: b}", "AssignmentPattern(0 a 1 b)"),
    ("'{x: 1, 0: 2}", "AssignmentPattern(x 1 0 2)"),
    ("'{2{a, b}}", "AssignmentPattern(2 a b)"),
    ("'{N{a}}", "AssignmentPattern(N a)"),
    ("'{'{1, 2}, '{3, 4}}", "AssignmentPattern(AssignmentPattern(1 2) AssignmentPattern(3 4))"),
    ("'{x: s ? 1 : 2}", "AssignmentPattern(x ConditionalExpression(s 1 2))"),
    ("'{s ? 1 : 2 : v}", "AssignmentPattern(ConstantExpression(s 1 2) v)"),
    ("T'{1, 2}", "AssignmentPatternExpression(T AssignmentPattern(1 2))"),
    ("int'{1, 2}", "AssignmentPatternExpression(int AssignmentPattern(1 2))"),
    ("p::T'{1, 2}", "AssignmentPatternExpression(PsTypeIdentifier(p T) AssignmentPattern(1 2))"),
    # An empty pattern gives an empty queue or array (UVM's package returns '{}).
    ("'{}", "'{}"),
    ("T'{}", "AssignmentPatternExpression(T '{})"),
    ("'{'{}, '{1}}", "AssignmentPattern('{} 1)"),
], ids=["list", "structure", "default", "type_key", "array", "mixed_keys_are_array_keys", "replication",
        "replication_by_a_name", "nested", "structure_conditional_value", "array_conditional_key", "typed_by_a_name",
        "typed_by_a_keyword", "typed_by_a_scoped_name", "empty", "typed_empty", "empty_inside"])
def test_assignment_pattern_trees(text, expected):
    src, node = expression(text)
    assert brief(src, node) == expected


@pytest.mark.parametrize(("text", "path", "expected"), [
    ("'{x: 1}", "AssignmentPattern/StructurePatternKey", "StructurePatternKey(MemberIdentifier(Identifier))"),
    ("'{default: 1}", "AssignmentPattern/StructurePatternKey", "StructurePatternKey(AssignmentPatternKey)"),
    ("'{int: 1}", "AssignmentPattern/StructurePatternKey",
     "StructurePatternKey(AssignmentPatternKey(SimpleType(IntegerType(IntegerAtomType))))"),
    ("'{default: b, 0: a}", "AssignmentPattern/ArrayPatternKey", "ArrayPatternKey(AssignmentPatternKey)"),
    ("'{x: 1, 0: 2}", "AssignmentPattern/ArrayPatternKey", "ArrayPatternKey(ConstantExpression(ConstantPrimary("
                                                           "ConstantFunctionCall(FunctionSubroutineCall(SubroutineCall("
                                                           "TfCall(PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier("
                                                           "HierarchicalIdentifier(Identifier))))))))))"),
    ("int'{1}", "AssignmentPatternExpressionType", "AssignmentPatternExpressionType(IntegerAtomType)"),
    ("T'{1}", "AssignmentPatternExpressionType",
     "AssignmentPatternExpressionType(PsTypeIdentifier(TypeIdentifier(Identifier)))"),
    ("type(v)'{1}", "AssignmentPatternExpressionType",
     "AssignmentPatternExpressionType(TypeReference(Expression(Primary(ClassQualifierOrPackageScope(ClassQualifier) "
     "HierarchicalIdentifier(Identifier) Select(BitSelect)))))"),
    ("'{local::T: 0}", "AssignmentPattern/StructurePatternKey",
     "StructurePatternKey(AssignmentPatternKey(SimpleType(PsTypeIdentifier(PsTypeIdentifierScope TypeIdentifier("
     "Identifier)))))"),
], ids=["member_key", "default_key", "type_key", "array_default_key", "identifier_as_array_key", "keyword_type",
        "name_type", "type_reference", "local_type_key"])
def test_assignment_pattern_node_names(text, path, expected):
    _, node = expression(text)
    assert shape(at(node, "Primary", "AssignmentPatternExpression", *path.split("/"))) == expected


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("'{a b}", Token.SimpleIdentifier("b"), Expectation.Token(Token.EBrace())),
    ("'{a, b", Token.SColon(), Expectation.Token(Token.EBrace())),
    ("'{,}", Token.Comma(), Expectation.Token(Token.EBrace())),
], ids=["elements_without_comma", "unclosed", "empty_with_a_comma"])
def test_assignment_pattern_failures(text, found, expected):
    error = failure(text)
    assert error.found == found
    assert expected in error.expected


def test_a_typed_pattern_spans_its_type():
    src, node = expression("T'{1, 2}")
    pattern = at(node, "Primary", "AssignmentPatternExpression")
    assert src[pattern.span.bytes.start:pattern.span.bytes.end] == "T'{1, 2}"


@pytest.mark.parametrize(("pattern", "expected"), [
    (".*", "Pattern"),
    (". *", "Pattern"),
    (".v", "Pattern(VariableIdentifier(Identifier))"),
    ("(.v)", "Pattern(Pattern(VariableIdentifier(Identifier)))"),
    ("5", "Pattern(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
          "UnsignedNumber)))))))"),
    ("(1:2:3)", "Pattern(ConstantExpression(ConstantPrimary(ConstantMintypmaxExpression(ConstantExpression("
                "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))) "
                "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))) "
                "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                "UnsignedNumber))))))))))"),
    ("tagged Valid", "Pattern(MemberIdentifier(Identifier))"),
    ("tagged Valid .n", "Pattern(MemberIdentifier(Identifier) Pattern(VariableIdentifier(Identifier)))"),
    ("'{.x, 2}", "Pattern(Pattern(VariableIdentifier(Identifier)) Pattern(ConstantExpression(ConstantPrimary("
                 "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))))"),
    ("'{a: .x, b: 2}", "Pattern(MemberIdentifier(Identifier) Pattern(VariableIdentifier(Identifier)) MemberIdentifier("
                       "Identifier) Pattern(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber("
                       "DecimalNumber(UnsignedNumber))))))))"),
], ids=["wildcard", "wildcard_with_a_blank", "binding", "parenthesised", "constant", "parenthesised_mintypmax",
        "tagged", "tagged_binding", "positional_list", "member_list"])
def test_pattern_node_names(pattern, expected):
    _, node = expression(f"v matches {pattern} ? 1 : 0")
    assert shape(at(node, "ConditionalExpression", "CondPredicate", "ExpressionOrCondPattern", "CondPattern", "Pattern")) == \
        expected


@pytest.mark.parametrize(("text", "expected"), [
    ("x matches a || b ? 1 : 0", "ConditionalExpression(CondPattern(x ConstantExpression(a || b)) 1 0)"),
    ("x matches (1 ? 2 : 3) ? 1 : 0", "ConditionalExpression(CondPattern(x ConstantExpression(1 2 3)) 1 0)"),
    ("x matches '{1, 2} ? 1 : 0", "ConditionalExpression(CondPattern(x AssignmentPattern(1 2)) 1 0)"),
], ids=["or_is_part_of_the_pattern", "parenthesised_pattern_takes_a_conditional",
        "constant_list_is_a_constant_pattern"])
def test_patterns_after_matches(text, expected):
    src, node = expression(text)
    assert brief(src, node) == expected


@pytest.mark.parametrize(("text", "found"), [
    ("x matches .v", Token.SColon()),
    ("x matches . ? 1 : 0", Token.Quest()),
    ("x matches 1 -> y ? 1 : 0", Token.MinusGt()),
], ids=["without_quest", "dot_alone", "pattern_ends_before_implication"])
def test_pattern_failures(text, found):
    assert failure(text).found == found


def patterns(src):
    """Each pattern of a source in pre-order: the name of its first child and its text."""
    return [(p.children[0].name, src[p.span.bytes.start:p.span.bytes.end]) for p in find_all(root(src), "Pattern")]


@pytest.mark.parametrize(("src", "expected"), [
    (source("v matches (a) + 1 ? 1 : 0"), [("ConstantExpression", "(a) + 1")]),
    ("module m; initial if (v matches (a) * (b) &&& c) y = 1; endmodule", [("ConstantExpression", "(a) * (b)")]),
    ("module m; initial case (v) matches (a) ? 1 : 2: y = 1; endcase endmodule",
     [("ConstantExpression", "(a) ? 1 : 2")]),
    (source("v matches '{(a) + 1, .b} ? 1 : 0"),
     [("Pattern", "'{(a) + 1, .b}"), ("ConstantExpression", "(a) + 1"), ("VariableIdentifier", ".b")]),
    # Where the parenthesised pattern is all there is, or inside parentheses or after a member,
    # the grammar's order stands.
    (source("v matches (a) ? 1 : 0"), [("Pattern", "(a)"), ("ConstantExpression", "a")]),
    (source("v matches ((a) + 1) ? 1 : 0"), [("ConstantExpression", "((a) + 1)")]),
    (source("v matches tagged T (a) ? 1 : 0"),
     [("MemberIdentifier", "tagged T (a)"), ("Pattern", "(a)"), ("ConstantExpression", "a")]),
], ids=["after_matches", "in_a_condition", "in_a_case_item", "in_a_list", "parenthesised_alone",
        "inside_parentheses", "after_a_member"])
def test_a_parenthesised_beginning_that_an_operator_follows_is_a_constant_pattern(src, expected):
    assert patterns(src) == expected


@pytest.mark.parametrize("text", ["v matches (a) + ? 1 : 0", "v matches tagged T (a) + 1 ? 1 : 0"],
                         ids=["operator_without_operand", "after_a_member"])
def test_a_parenthesised_pattern_that_cannot_go_on_ends_before_the_operator(text):
    err = failure(text)
    assert err.found == Token.Plus()
    assert err.span.bytes.start == source(text).index("+")
    assert [e.token for e in err.expected] == [Token.AmpAmpAmp(), Token.Quest()] * 2
