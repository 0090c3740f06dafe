"""Expressions, constant expressions and their mintypmax, parameter and range forms, from whole
files: operators bind and group by their powers, and every form keeps the tree its production gives."""
import pytest

from kolva_python import Expectation, Token
from trees import at, brief, error, find, root, shape, text, walk

DECLARATION = ("Description", "PackageDeclaration", "PackageItem", "PackageOrGenerateItemDeclaration")
EXPRESSION = DECLARATION + ("DataDeclaration", "ListOfVariableDeclAssignments", "VariableDeclAssignment", "Expression")
PARAMETER = DECLARATION + ("ParameterDeclaration", "ListOfParamAssignments", "ParamAssignment",
                           "ConstantParamExpression")


def expression_source(text):
    return f"package p; int x = {text}; endpackage"


def parameter_source(text):
    return f"package p; parameter P = {text}; endpackage"


def tree(src, path):
    return at(root(src), *path)


@pytest.mark.parametrize(("text", "expected"), [
    ("1 + 2 * 3", "Expression(1 + Expression(2 * 3))"),
    ("a - b - g", "Expression(Expression(a - b) - g)"),
    ("a ** b ** g", "Expression(Expression(a ** b) ** g)"),
    ("a -> b -> g", "Expression(a -> Expression(b -> g))"),
    ("a <-> b -> g", "Expression(a <-> Expression(b -> g))"),
    ("-a ** b", "Expression(Expression(- a) ** b)"),
    ("-(-a)", "Expression(- Expression(- a))"),
    ("a && b || c && d", "Expression(Expression(a && b) || Expression(c && d))"),
    ("a<<<b", "Expression(a <<< b)"),
    ("a ? b : g ? d : e", "ConditionalExpression(a b ConditionalExpression(g d e))"),
    ("a ? b : g -> d", "Expression(ConditionalExpression(a b g) -> d)"),
    ("a -> b ? g : d", "Expression(a -> ConditionalExpression(b g d))"),
    ("a || b ? g : d", "ConditionalExpression(Expression(a || b) g d)"),
    ("a ? b ? c : d : e", "ConditionalExpression(a ConditionalExpression(b c d) e)"),
    ("a inside {b, [g:d]}", "InsideExpression(a RangeList(b ValueRange(g d)))"),
    ("a + b inside {g}", "InsideExpression(Expression(a + b) g)"),
    ("a == b inside {g}", "Expression(a == InsideExpression(b g))"),
    ("a inside {b} == g", "Expression(InsideExpression(a b) == g)"),
    ("a inside {[1:$], [$:0]}", "InsideExpression(a RangeList(1 0))"),
    ("a matches p &&& e ? x : y", "ConditionalExpression(CondPredicate(CondPattern(a p) e) x y)"),
    ("a &&& b matches q ? x : y", "ConditionalExpression(CondPredicate(a CondPattern(b q)) x y)"),
    ("a &&& b ? g : d ? e : f", "ConditionalExpression(CondPredicate(a b) g ConditionalExpression(d e f))"),
    ("a &&& b || c ? x : y", "ConditionalExpression(CondPredicate(a Expression(b || c)) x y)"),
    ("a matches .v &&& v > 0 ? v : 0", "ConditionalExpression(CondPredicate(CondPattern(a v) Expression(v > 0)) v 0)"),
    ("(a = b)", "OperatorAssignment(a = b)"),
    ("(a <<<= 2)", "OperatorAssignment(a <<<= 2)"),
    ("++a", "IncOrDecExpression(++ a)"),
    ("a++ + 1", "Expression(IncOrDecExpression(a ++) + 1)"),
    ("--s.f[0]", "IncOrDecExpression(-- SelectionVariableLvalue(HierarchicalIdentifier(s f) 0))"),
    ("tagged T x", "TaggedUnionExpression(T x)"),
    ("tagged T (a + b)", "TaggedUnionExpression(T Expression(a + b))"),
    ("a + (* w *) b", "Expression(a + w b)"),
    ("a ? (* w *) b : g", "ConditionalExpression(a w b g)"),
    ("~&a | ^~b", "Expression(Expression(~& a) | Expression(^~ b))"),
    ("a ? b ://x\n g", "ConditionalExpression(a b g)"),
    ("a ? b :/*x*/ g", "ConditionalExpression(a b g)"),
], ids=["precedence", "left_grouping", "power_groups_left", "implication_groups_right", "equivalence",
        "unary_takes_a_primary", "unary_of_a_parenthesis", "logical", "arithmetic_shift", "conditional_chain",
        "implication_after_a_conditional", "conditional_after_an_implication", "logical_condition",
        "conditional_if_true", "inside", "inside_after_addition", "equality_over_inside", "inside_before_equality",
        "inside_with_dollars", "matches_then_item", "item_with_pattern", "conditional_after_items",
        "item_at_nine_takes_or", "binding_pattern", "operator_assignment", "compound_assignment", "prefix_increment",
        "postfix_increment", "decrement_of_a_member", "tagged", "tagged_parenthesis", "attribute_after_operator",
        "attribute_after_quest", "reduction_operators", "colon_before_a_comment", "colon_before_a_block_comment"])
def test_expression_trees(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, EXPRESSION)) == expected


NAME = "Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect))"


@pytest.mark.parametrize(("text", "expected"), [
    ("(a)", f"Expression(Primary(MintypmaxExpression(Expression({NAME}))))"),
    ("(a = b)", "Expression(OperatorAssignment(VariableLvalue(SelectionVariableLvalue(HierarchicalVariableIdentifier("
                "HierarchicalIdentifier(Identifier)) Select(BitSelect))) AssignmentOperator Expression(" + NAME + ")))"),
    ("tagged T", "Expression(TaggedUnionExpression(MemberIdentifier(Identifier)))"),
    ("a++", "Expression(IncOrDecExpression(VariableLvalue(SelectionVariableLvalue(HierarchicalVariableIdentifier("
            "HierarchicalIdentifier(Identifier)) Select(BitSelect))) IncOrDecOperator))"),
    ("a ? b : c", f"Expression(ConditionalExpression(CondPredicate(ExpressionOrCondPattern(Expression({NAME}))) "
                  f"Expression({NAME}) Expression({NAME})))"),
], ids=["parenthesis", "parenthesised_assignment", "tagged_without_primary", "postfix", "conditional"])
def test_expression_node_names(text, expected):
    assert shape(tree(expression_source(text), EXPRESSION)) == expected


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("a ? b", Token.SColon(), Expectation.Token(Token.Colon())),
    ("a inside b", Token.SimpleIdentifier("b"), Expectation.Token(Token.Brace())),
    ("a matches p", Token.SColon(), Expectation.Token(Token.Quest())),
    ("a +", Token.SColon(), Expectation.Label("an identifier")),
    ("- -a", Token.Minus(), Expectation.Label("an identifier")),
    ("a ? b : c ?", Token.SColon(), Expectation.Label("an identifier")),
], ids=["conditional_without_colon", "inside_without_brace", "matches_without_quest", "operator_without_operand",
        "unary_of_a_unary", "dangling_quest"])
def test_expression_failures(text, found, expected):
    failure = error(expression_source(text))
    assert failure.found == found
    assert expected in failure.expected


def test_an_operator_once_taken_is_not_given_back():
    # The expression is not shortened to a: the missing operand is what the parse reports.
    src = expression_source("a +")
    assert error(src).span.bytes.start == src.index("+") + 1


def test_a_loop_that_stops_notes_nothing():
    src = expression_source("1 2")
    failure = error(src)
    assert failure.found == Token.UnsignedNumber("2")
    assert Expectation.Token(Token.Plus()) not in failure.expected


@pytest.mark.parametrize(("text", "expected"), [
    ("1 + 2 * 3", "ConstantExpression(1 + ConstantExpression(2 * 3))"),
    ("8 - 4 - 2", "ConstantExpression(ConstantExpression(8 - 4) - 2)"),
    ("2 ** 3 ** 2", "ConstantExpression(ConstantExpression(2 ** 3) ** 2)"),
    ("a -> b -> c", "ConstantExpression(a -> ConstantExpression(b -> c))"),
    ("-a ** 2", "ConstantExpression(ConstantExpression(- a) ** 2)"),
    ("-(-1)", "ConstantExpression(- ConstantExpression(- 1))"),
    ("a ? b : c ? d : e", "ConstantExpression(a b ConstantExpression(c d e))"),
    ("a || b ? c : d", "ConstantExpression(ConstantExpression(a || b) c d)"),
    ("a -> b ? c : d", "ConstantExpression(a -> ConstantExpression(b c d))"),
    ("a + (* w *) b", "ConstantExpression(a + w b)"),
    ("a ? (* w *) b : c", "ConstantExpression(a w b c)"),
    ("(1:2:3)", "ConstantMintypmaxExpression(1 2 3)"),
    ("pkg::WIDTH - 1", "ConstantExpression(PsOrHierarchicalTfIdentifier(pkg WIDTH) - 1)"),
    ("$clog2(N) + 1", "ConstantExpression(SystemTfCall($clog2 N) + 1)"),
    ("W[3][2]", "ConstantPrimary(W ConstantBitSelect(3 2))"),
    ("{a, b}[3:0]", "ConstantPrimary(ConstantConcatenation(a b) ConstantRange(3 0))"),
    ("{a, b}[i +: 2]", "ConstantPrimary(ConstantConcatenation(a b) ConstantIndexedRange(i 2))"),
], ids=["precedence", "left_grouping", "power_groups_left", "implication_groups_right", "unary_takes_a_primary",
        "unary_of_a_parenthesis", "conditional_chain", "logical_condition", "conditional_after_an_implication",
        "attribute_after_operator", "attribute_after_quest", "mintypmax", "package_scoped_name", "system_call",
        "parameter_with_selects", "concatenation_with_range", "concatenation_with_indexed_range"])
def test_constant_expression_trees(text, expected):
    src = parameter_source(text)
    assert brief(src, tree(src, PARAMETER)) == expected


# A name read as a constant primary is a function call without arguments (no symbol table says
# otherwise); with one range it keeps that reading, with a second select it is a parameter.
NUMBER = "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))"
HIERARCHICAL_CALL = ("ConstantFunctionCall(FunctionSubroutineCall(SubroutineCall(TfCall(PsOrHierarchicalTfIdentifier("
                     "HierarchicalTfIdentifier(HierarchicalIdentifier(Identifier)))))))")


@pytest.mark.parametrize(("text", "expected"), [
    ("WIDTH", f"ConstantPrimary({HIERARCHICAL_CALL})"),
    ("pkg::WIDTH", "ConstantPrimary(ConstantFunctionCall(FunctionSubroutineCall(SubroutineCall(TfCall("
                   "PsOrHierarchicalTfIdentifier(PackageScope(PackageIdentifier(Identifier)) TfIdentifier(Identifier)))))))"),
    ("WIDTH[3]", f"ConstantPrimary({HIERARCHICAL_CALL} ConstantRangeExpression({NUMBER}))"),
    ("W[3][2]", f"ConstantPrimary(PsParameterIdentifier(ParameterIdentifier(Identifier)) ConstantSelect(ConstantBitSelect("
                f"{NUMBER} {NUMBER})))"),
    ("null", "ConstantPrimary"),
], ids=["plain_name", "package_scoped_name", "name_with_a_range", "name_with_two_selects", "null"])
def test_constant_primary_node_names(text, expected):
    node = tree(parameter_source(text), PARAMETER + ("ConstantMintypmaxExpression", "ConstantExpression", "ConstantPrimary"))
    assert shape(node) == expected


def test_a_lone_dollar_is_the_parameter_value_of_its_own():
    assert shape(tree(parameter_source("$"), PARAMETER)) == "ConstantParamExpression"


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("- -1", Token.Minus(), Expectation.Token(Token.Null())),
    # Numbers: a name would be read by the data type, the parameter's other value.
    ("1 +", Token.SColon(), Expectation.Token(Token.Null())),
    ("1 ? 2", Token.SColon(), Expectation.Token(Token.Colon())),
    ("(1", Token.SColon(), Expectation.Token(Token.EParen())),
], ids=["unary_of_a_unary", "operator_without_operand", "conditional_without_colon", "unclosed_mintypmax"])
def test_constant_expression_failures(text, found, expected):
    failure = error(parameter_source(text))
    assert failure.found == found
    assert expected in failure.expected


@pytest.mark.parametrize(("text", "expected"), [
    ("N inside {1, 2}", "ConstantInsideExpression(N RangeList(1 2))"),
    ("(N inside {1, 2})", "ConstantInsideExpression(N RangeList(1 2))"),
    ("!(W inside {32, 64})", "ConstantExpression(! ConstantInsideExpression(W RangeList(32 64)))"),
    ("a + b inside {c}", "ConstantInsideExpression(ConstantExpression(a + b) c)"),
    ("a < b inside {c}", "ConstantInsideExpression(ConstantExpression(a < b) c)"),
    ("a == b inside {c}", "ConstantExpression(a == ConstantInsideExpression(b c))"),
    ("a inside {b} == c", "ConstantExpression(ConstantInsideExpression(a b) == c)"),
    ("a inside {[1:3], 5} ? 1 : 2", "ConstantExpression(ConstantInsideExpression(a RangeList(ValueRange(1 3) 5)) 1 2)"),
], ids=["inside", "parenthesized", "negated", "inside_after_addition", "inside_groups_left_with_relations",
        "equality_over_inside", "inside_before_equality", "condition_of_a_conditional"])
def test_constant_inside_binds_as_in_expressions(text, expected):
    src = parameter_source(text)
    assert brief(src, tree(src, PARAMETER)) == expected


def test_the_constant_inside_holds_its_expression_and_range_list():
    src = parameter_source("N inside {[1:3]}")
    node = find(root(src), "ConstantInsideExpression")
    assert [c.name for c in node.children] == ["ConstantExpression", "RangeList"]
    assert brief(src, node) == "ConstantInsideExpression(N ValueRange(1 3))"


@pytest.mark.parametrize(("src", "holder"), [
    ("module m; if (!(W inside {32, 64})) begin : g end endmodule", "IfGenerateConstruct"),
    ("module m; localparam bit B = (N inside {1, 2}); endmodule", "LocalParameterDeclaration"),
    ("module m; logic [(N inside {1, 2}) ? 3 : 4:0] x; endmodule", "PackedDimension"),
    ("module m; case (N inside {1}) 1: begin end endcase endmodule", "CaseGenerateConstruct"),
    ("module m; enum {A = N inside {1}} e; endmodule", "EnumNameDeclaration"),
], ids=["generate_condition", "local_parameter", "packed_dimension", "generate_case", "enum_value"])
def test_a_constant_inside_where_constants_stand(src, holder):
    find(find(root(src), holder), "ConstantInsideExpression")


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("1 inside 1", Token.UnsignedNumber("1"), Expectation.Token(Token.Brace())),
    ("1 inside {}", Token.EBrace(), Expectation.Label("an identifier")),
    ("1 inside {1", Token.SColon(), Expectation.Token(Token.EBrace())),
], ids=["no_brace", "no_range", "unclosed"])
def test_a_constant_inside_once_taken_needs_its_range_list(text, found, expected):
    failure = error(parameter_source(text))
    assert failure.found == found
    assert expected in failure.expected


# A select that names a path or a net has always read its index as an expression where the
# index held an inside; it still does, and the trees stay the ones of a select of expressions.
@pytest.mark.parametrize(("src", "kept", "absent"), [
    ("module m; initial x = a[y inside {1}].b; endmodule", "MethodCall", "ConstantInsideExpression"),
    ("module m; initial x = a[(y inside {1})].b[0]; endmodule", "InsideExpression", "ConstantInsideExpression"),
    ("module m; initial a[x inside {1}].b(); endmodule", "InsideExpression", "ConstantInsideExpression"),
    ("module m; assign a[x inside {1}] = b; endmodule", "VariableLvalue", "NetLvalue"),
    ("module m; initial force a[x inside {1}] = b; endmodule", "VariableLvalue", "NetLvalue"),
    ("module m; foo u (a[x inside {1}], b); endmodule", "ModuleInstantiation", "UdpInstantiation"),
], ids=["path_or_method", "parenthesized_index", "method_call_statement", "continuous_assignment", "force",
        "instance_connections"])
def test_an_inside_in_a_select_keeps_its_reading(src, kept, absent):
    tree_ = root(src)
    find(tree_, kept)
    assert not any(n.name == absent for n in walk(tree_))


def test_a_path_whose_index_calls_a_function_with_an_inside_stays_a_path():
    src = "module m; initial x = a[f(y inside {1})].b; endmodule"
    assert text(src, find(find(root(src), "Primary"), "HierarchicalIdentifier")) == "a[f(y inside {1})].b"


@pytest.mark.parametrize("src", [
    "module m; initial a[x inside {1}].b = 1; endmodule",
    "module m; defparam a[x inside {1}].P = 1; endmodule",
    "module m; alias a[x inside {1}] = b; endmodule",
], ids=["path_as_a_target", "defparam_path", "net_alias"])
def test_a_path_or_net_select_takes_no_constant_inside(src):
    error(src)


@pytest.mark.parametrize(("text", "expected"), [
    ("#(int)", "ParamExpression(DataType(IntegerAtomType))"),
    ("#(T)", f"ParamExpression(MintypmaxExpression(Expression({NAME})))"),
    ("#(logic [3:0])", "ParamExpression(DataType(IntegerVectorType PackedDimension(ConstantRange(ConstantExpression("
                       "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))) "
                       "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                       "UnsignedNumber))))))))))"),
    ("#(.N($))", "ParamExpression(MintypmaxExpression(Expression(Primary)))"),
], ids=["keyword_type", "name_is_an_expression", "vector_type", "dollar_is_a_primary"])
def test_parameter_values(text, expected):
    src = f"module m; bind t c {text} u(); endmodule"
    assert shape(find(root(src), "ParamExpression")) == expected
