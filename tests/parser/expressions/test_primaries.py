"""Primaries, constant primaries, casts, selects, class qualifiers and time literals."""
import pytest

from trees import at, brief, find, find_all, parse, root, shape, text
from kolva_python import ParserResult
from kolva_python import Expectation, Token
from test_expressions import EXPRESSION, PARAMETER, error, expression_source, parameter_source, tree

PRIMARY = EXPRESSION + ("Primary",)


@pytest.mark.parametrize(("text", "expected"), [
    ("a", "Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect))"),
    ("f(1)", "Primary(FunctionSubroutineCall(SubroutineCall(TfCall(PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier("
             "HierarchicalIdentifier(Identifier))) ListOfArguments(Expression(Primary(PrimaryLiteral(Number(IntegralNumber("
             "DecimalNumber(UnsignedNumber)))))))))))"),
    ("T'(a)", "Primary(Cast(CastingType(SimpleType(PsTypeIdentifier(TypeIdentifier(Identifier)))) Expression(Primary("
              "ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect)))))"),
    ("10ns", "Primary(PrimaryLiteral(TimeLiteral(UnsignedNumber TimeUnit)))"),
    # Written without a blank: "1.5 ps" is a number and then a name, which a primary does not take.
    ("1.5ps", "Primary(PrimaryLiteral(TimeLiteral(FixedPointNumber TimeUnit)))"),
    ("10", "Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))"),
    ("'0", "Primary(PrimaryLiteral(UnbasedUnsizedLiteral))"),
    ('"s"', "Primary(PrimaryLiteral(StringLiteral(QuotedString)))"),
    ("this", "Primary"),
    ("$", "Primary"),
    ("null", "Primary"),
    ("this.a", "Primary(ClassQualifierOrPackageScope(ClassQualifier(ImplicitClassHandleOrClassScope(ImplicitClassHandle))) "
               "HierarchicalIdentifier(Identifier) Select(BitSelect))"),
    ("local::a", "Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect))"),
    ("p::a", "Primary(ClassQualifierOrPackageScope(ClassQualifier(ImplicitClassHandleOrClassScope(ClassScope(ClassType("
             "PsClassIdentifier(ClassIdentifier(Identifier))))))) HierarchicalIdentifier(Identifier) Select(BitSelect))"),
], ids=["name", "call", "cast", "time_literal", "fixed_point_time_literal", "number", "unsized_literal", "string",
        "this", "dollar", "null", "this_member", "local_member", "class_scope"])
def test_primary_node_names(text, expected):
    assert shape(tree(expression_source(text), PRIMARY)) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("a.b", "HierarchicalIdentifier(a b)"),
    ("a[1][2]", "Primary(a BitSelect(1 2))"),
    ("a[3:0]", "Primary(a ConstantRange(3 0))"),
    ("a[i][3:0]", "Primary(a Select(i ConstantRange(3 0)))"),
    ("a[i +: 4]", "Primary(a IndexedRange(i 4))"),
    ("a[i -: 4]", "Primary(a IndexedRange(i 4))"),
    ("s.f[1].g[2]", "Primary(HierarchicalIdentifier(s f 1 g) 2)"),
    ("s.g[3:0]", "Primary(HierarchicalIdentifier(s g) ConstantRange(3 0))"),
    ("f(1)[0]", "Primary(TfCall(f 1) 0)"),
    ("T'{a, b}", "AssignmentPatternExpression(T AssignmentPattern(a b))"),
    ("8'(a)", "Cast(8 a)"),
    ("'{a, b}", "AssignmentPattern(a b)"),
    ("(a:b:d)", "MintypmaxExpression(a b d)"),
    ("int'(x)", "Cast(int x)"),
    ("signed'(x)", "Cast(signed x)"),
    ("string'(x)", "Cast(string x)"),
    ("const'(x)", "Cast(const x)"),
    ("(W+1)'(x)", "Cast(ConstantExpression(W + 1) x)"),
    ("type(int)'(x)", "Cast(int x)"),
    ("this.super.a", "Primary(this.super a)"),
    ("Cls#(8)::a", "Primary(ClassType(Cls 8) a)"),
], ids=["hierarchical_name", "bit_selects", "part_select", "bit_then_part_select", "indexed_up", "indexed_down",
        "path_with_selects", "path_then_part_select", "call_with_range", "typed_assignment_pattern", "number_cast",
        "assignment_pattern", "mintypmax", "keyword_cast", "signing_cast", "string_cast", "const_cast",
        "parenthesised_cast", "type_reference_cast", "this_super", "parameterised_class_scope"])
def test_primary_trees(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, PRIMARY)) == expected


@pytest.mark.parametrize(("text", "path", "expected"), [
    ("a", "Primary/Select", "Select(BitSelect)"),
    ("{a}[1]", "Primary", "Primary(Concatenation(Expression(Primary(ClassQualifierOrPackageScope(ClassQualifier) "
                          "HierarchicalIdentifier(Identifier) Select(BitSelect)))) RangeExpression(Expression(Primary("
                          "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))))"),
    ("{a}[1:0]", "Primary/RangeExpression", "RangeExpression(PartSelectRange(ConstantRange(ConstantExpression("
                                            "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                                            "UnsignedNumber)))))) ConstantExpression(ConstantPrimary(PrimaryLiteral("
                                            "Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))))"),
], ids=["empty_select", "range_of_one_expression", "range_of_a_part_select"])
def test_select_node_names(text, path, expected):
    assert shape(at(tree(expression_source(text), EXPRESSION), *path.split("/"))) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("int'(X)", "ConstantCast(int X)"),
    ("T'(1)", "ConstantCast(T 1)"),
    ("T'{1, 2}", "AssignmentPatternExpression(T AssignmentPattern(1 2))"),
    ("'{1, 2}", "AssignmentPattern(1 2)"),
    ("type(int)'(X)", "ConstantCast(int X)"),
    ("(MIN:TYP:MAX)", "ConstantMintypmaxExpression(MIN TYP MAX)"),
    ("{}", "{}"),
], ids=["keyword_cast", "name_cast", "typed_assignment_pattern", "assignment_pattern",
        "type_reference_cast", "mintypmax", "empty"])
def test_constant_primary_trees(text, expected):
    src = parameter_source(text)
    assert brief(src, tree(src, PARAMETER)) == expected


@pytest.mark.parametrize(("text", "found", "expected"), [
    # A keyword type is a casting type: the cast fails where its ' is missing.
    ("(int + 1)", Token.Plus(), Expectation.Token(Token.Apost())),
    ("", Token.SColon(), Expectation.Token(Token.Null())),
], ids=["keyword_type_alone", "nothing"])
def test_constant_primary_failures(text, found, expected):
    failure = error(parameter_source(text))
    assert failure.found == found
    assert expected in failure.expected


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("10 NS", Token.SimpleIdentifier("NS"), Expectation.Token(Token.SColon())),
    ("a.", Token.SColon(), Expectation.Label("an identifier")),
    ("a[1", Token.SColon(), Expectation.Token(Token.EBracket())),
    ("a[3:]", Token.EBracket(), Expectation.Label("an identifier")),
    ("a[3:0][1]", Token.Bracket(), Expectation.Token(Token.SColon())),
    # bit is no assignment pattern type: the cast reads it and wants ( after the '.
    ("bit'{1, 0}", Token.Brace(), Expectation.Token(Token.Paren())),
    ("int'(x", Token.SColon(), Expectation.Token(Token.EParen())),
], ids=["unit_spelled_otherwise", "member_without_name", "unclosed_bit_select", "part_select_without_bound",
        "part_select_ends_the_select", "vector_type_before_a_pattern", "unclosed_cast"])
def test_primary_failures(text, found, expected):
    failure = error(expression_source(text))
    assert failure.found == found
    assert expected in failure.expected


def test_a_type_reference_is_a_constant_primary():
    node = tree(parameter_source("type(int)"), PARAMETER)
    assert shape(node) == ("ConstantParamExpression(ConstantMintypmaxExpression(ConstantExpression(ConstantPrimary("
                           "TypeReference(DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType)))))))")


def module(items):
    return "module m;\n%s\nendmodule\n" % items


CLOCKING = "clocking cb @(posedge clk);\n%s\nendclocking"


# A time literal is a number followed without a blank by its unit, both of one text: one file, or
# one macro body or actual argument. Elsewhere the unit's spelling is a name of its own, so a delay
# may be followed by a signal named s or us. Each source gives the texts of its time literals, or
# None where it is refused.
@pytest.mark.parametrize(("src", "literals"), [
    (module("initial #1 s = a;"), []),
    (module("initial #2 us <= 0;"), []),
    (module("assign #1 s = a;"), []),
    (module("initial #1ns s = a;"), ["1ns"]),
    (module("initial #1.5us x = 1;"), ["1.5us"]),
    (module("initial #1_0ps x = 1;"), ["1_0ps"]),
    (module("initial #1 ns;"), []),
    (module("initial x = 1ns;"), ["1ns"]),
    (module("localparam time T = 5ns;"), ["5ns"]),
    (module("initial #(1ns) x = 1;"), ["1ns"]),
    (module(CLOCKING % "input #1 s;\noutput posedge #1 s;"), []),
    (module(CLOCKING % "input #1ns x;\noutput posedge #1ps y;"), ["1ns", "1ps"]),
    (module(CLOCKING % "default input #1ns output #2ns;"), ["1ns", "2ns"]),
    ("timeunit 1ns / 1ps;\n" + module(""), ["1ns", "1ps"]),
    (module("timeunit 1ns;\ntimeprecision 1ps;"), ["1ns", "1ps"]),
    ("`timescale 1 ns / 1 ps\n" + module(""), []),
    ("`timescale 1ns/1ps\n" + module(""), []),
    ("`define D 1\n" + module("initial #`D ns;"), []),
    ("`define T #1ns\n" + module("initial `T x = 1;"), ["`T"]),
    ("`define A(a) a\n" + module("initial #`A(1ns) x = 1;"), ["`A"]),
    ("`define P(n) n``ns\n" + module("initial #`P(5) x = 1;"), ["`P"]),
    ("`define P(u) 1n``u\n" + module("initial #`P(s) x = 1;"), ["`P"]),
    ("`define P(u) 5``u\n" + module("initial #`P(ns) x = 1;"), ["`P"]),
    (module("timeunit 1 ns;"), None),
    ("timeprecision 1 ps;\n" + module(""), None),
    ("timeunit 1ns / 1 ps;\n" + module(""), None),
    (module("initial #1 ns x = 1;"), None),
    (module("initial x = 1 ns;"), None),
    (module("localparam time T = 5 ns;"), None),
    (module("initial #(1 ns) x = 1;"), None),
    (module(CLOCKING % "input #1 ns x;"), None),
    (module(CLOCKING % "output posedge #1 s x;"), None),
    (module(CLOCKING % "default input #1 ns output #2 ns;"), None),
    ("`define U ns\n" + module("initial #5`U x = 1;"), None),
    ("`define D 5\n" + module("initial #`D ns x = 1;"), None),
    ("`define A(a) a\n" + module("initial #`A(1 ns) x = 1;"), None),
    ("`define N(a) 1a\n" + module("initial #`N(ns) x = 1;"), None),
], ids=["delay_then_s", "delay_then_us", "assign_delay_then_s", "delay", "fixed_point_delay", "underscores",
        "delay_then_statement_ns", "expression", "parameter", "parenthesised_delay", "skews_then_s", "skews",
        "default_skews", "timeunit_and_precision", "timeunit_then_timeprecision", "timescale_with_blanks",
        "timescale_without_blanks", "macro_number_then_statement_ns", "macro_body", "macro_argument", "pasted_unit",
        "unit_completed_by_a_paste", "unit_pasted_to_a_number",
        "timeunit_with_blank", "timeprecision_with_blank", "precision_with_blank", "delay_with_blank",
        "expression_with_blank", "parameter_with_blank", "parenthesised_with_blank", "skew_with_blank",
        "edge_skew_then_s_and_a_name", "default_skews_with_blanks", "unit_from_a_macro", "number_from_a_macro",
        "argument_with_blank", "unit_from_an_argument"])
def test_a_time_unit_touches_its_number(src, literals):
    result = parse(src)
    if literals is None:
        assert isinstance(result, ParserResult.ParserErr), src
    else:
        assert isinstance(result, ParserResult.Ok), src
        assert [text(src, n) for n in find_all(result.root, "TimeLiteral")] == literals


# A casting type that names a parameter with selects is a constant primary: the name that the
# simple type reads first stops before the selects.
@pytest.mark.parametrize(("src", "cast", "expected"), [
    (expression_source("CVA6Cfg.XLEN'(x)"), "Cast", ["Cast(ConstantPrimary(CVA6Cfg XLEN) x)"]),
    (expression_source("P.W'(b)"), "Cast", ["Cast(ConstantPrimary(P W) b)"]),
    (expression_source("p.a[1]'(x)"), "Cast", ["Cast(ConstantPrimary(p ConstantSelect(a 1)) x)"]),
    (expression_source("a[1]'(x)"), "Cast", ["Cast(ConstantPrimary(a 1) x)"]),
    (expression_source("a.b[1].c'(x)"), "Cast", ["Cast(ConstantPrimary(a ConstantSelect(b 1 c)) x)"]),
    (expression_source("p::c.w[1:0]'(x)"), "Cast",
     ["Cast(ConstantPrimary(PsParameterIdentifier(p c) ConstantSelect(w ConstantRange(1 0))) x)"]),
    (expression_source("pkg::W'(x)"), "Cast", ["Cast(PsTypeIdentifier(pkg W) x)"]),
    (parameter_source("CVA6Cfg.XLEN'(x)"), "ConstantCast", ["ConstantCast(ConstantPrimary(CVA6Cfg XLEN) x)"]),
    ("module m; sub #(.W(P.W'(b))) u(.a(P.W'(b))); endmodule", "Cast", ["Cast(ConstantPrimary(P W) b)"] * 2),
], ids=["member", "short_member", "member_and_bit_select", "bit_select", "member_chain", "scoped_parameter",
        "scoped_type_name", "constant_cast", "parameter_value_and_port_connection"])
def test_casts_to_the_size_of_a_selected_parameter(src, cast, expected):
    assert [brief(src, node) for node in find_all(root(src), cast)] == expected


def test_a_selected_parameter_casting_type_is_a_parameter_with_its_constant_select():
    node = at(tree(expression_source("p.a[1]'(x)"), PRIMARY), "Cast", "CastingType")
    assert shape(node) == ("CastingType(ConstantPrimary(PsParameterIdentifier(ParameterIdentifier(Identifier)) "
                           "ConstantSelect(MemberIdentifier(Identifier) ConstantBitSelect(ConstantExpression("
                           "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))))))")


# An assignment pattern has no type with selects, and a parameter's select begins with its member
# chain: the cast refuses these where the simple type left them, at the '.
@pytest.mark.parametrize("text", ["blk.N'{1, 2}", "g[0].N'(x)", "P.W.'(x)"],
                         ids=["pattern_typed_by_a_path", "generate_block_path", "member_without_name"])
def test_casts_typed_by_other_paths_are_refused(text):
    src = expression_source(text)
    failure = error(src)
    assert (failure.found, failure.span.bytes.start) == (Token.Apost(), src.index("'"))


# $, a queue's last index, is an operand of a part-select's bounds: a constant primary of its own.
@pytest.mark.parametrize(("text", "expected"), [
    ("q[1:$]", "Primary(q ConstantRange(1 $))"),
    ("q[0:$-1]", "Primary(q ConstantRange(0 ConstantExpression($ - 1)))"),
    ("q[$-2:$]", "Primary(q ConstantRange(ConstantExpression($ - 2) $))"),
    ("{q[0:1], 10, q[2:$]}", "Concatenation(Primary(q ConstantRange(0 1)) 10 Primary(q ConstantRange(2 $)))"),
    ("q[($-1):$]", "Primary(q ConstantRange(ConstantExpression($ - 1) $))"),
    ("q[1:c ? 0 : $]", "Primary(q ConstantRange(1 ConstantExpression(c 0 $)))"),
    ("s.q[i][1:$]", "Primary(HierarchicalIdentifier(s q) Select(i ConstantRange(1 $)))"),
    ("{a, b}[1:$]", "Primary(Concatenation(a b) ConstantRange(1 $))"),
    ("q[$]", "Primary(q $)"),
    ("q[$-1]", "Primary(q Expression($ - 1))"),
    ("q[$-1+:2]", "Primary(q IndexedRange(Expression($ - 1) 2))"),
], ids=["to_the_last", "all_but_the_last", "the_last_three", "insertion", "parenthesised_bound",
        "conditional_bound", "member_select", "concatenation_range", "last_element", "next_to_last",
        "indexed_from_the_end"])
def test_queue_slices(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, EXPRESSION)) == expected


def test_the_last_index_of_a_slice_is_a_constant_primary_of_its_own():
    src = expression_source("q[0:$-1]")
    bound = find(root(src), "ConstantRange").children[1]
    assert shape(bound) == ("ConstantExpression(ConstantExpression(ConstantPrimary) BinaryOperator ConstantExpression("
                            "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))")
    dollar = bound.children[0].children[0]
    assert (dollar.name, text(src, dollar)) == ("ConstantPrimary", "$")


# $ stands in the bounds of a range alone: not as the width of an indexed part-select, which is a
# constant, nor in the selects of a constant primary.
@pytest.mark.parametrize(("src", "found"), [
    (expression_source("q[0+:$]"), Token.EBracket()),
    (expression_source("q[1:$:2]"), Token.Colon()),
    (expression_source("q[c ? $ : 1 : $]"), Token.Colon()),
    (parameter_source("q[1:$]"), Token.EBracket()),
], ids=["indexed_width", "three_bounds", "conditional_if_true", "constant_select"])
def test_queue_slice_failures(src, found):
    assert error(src).found == found


# Procedural code compares types as constant expressions do: two type references, each then a
# primary of its own, under an equality or case equality.
@pytest.mark.parametrize(("src", "node", "expected"), [
    (expression_source("type(T) == type(logic [7:0])"), "Expression",
     "Expression(T == DataType(logic ConstantRange(7 0)))"),
    (expression_source("type(T) != type(int) && type(a) === type(b)"), "Expression",
     "Expression(Expression(T != int) && Expression(a === b))"),
    (expression_source("type(T) !== type(int) ? 1 : 0"), "Expression",
     "ConditionalExpression(Expression(T !== int) 1 0)"),
    ("module m; initial if (type(T) == type(int)) x = 1; endmodule", "CondPredicate", "Expression(T == int)"),
    ("module m; initial if (!(type(T) == type(int))) x = 1; endmodule", "CondPredicate",
     "Expression(! Expression(T == int))"),
    ("module m; if (type(T) == type(int)) begin end endmodule", "IfGenerateConstruct",
     "IfGenerateConstruct(ConstantExpression(T == int) begin end)"),
], ids=["equality", "inequality_and_case_equality", "case_inequality_as_condition", "if_statement",
        "negated_in_parentheses", "generate_if"])
def test_type_comparisons(src, node, expected):
    assert brief(src, find(root(src), node)) == expected


def test_compared_types_are_primaries():
    assert shape(tree(expression_source("type(T) == type(int)"), EXPRESSION)) == (
        "Expression(Expression(Primary(TypeReference(Expression(Primary(ClassQualifierOrPackageScope(ClassQualifier) "
        "HierarchicalIdentifier(Identifier) Select(BitSelect)))))) BinaryOperator Expression(Primary(TypeReference("
        "DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType))))))")


# A type reference is an operand only where it is compared with another: alone, against a value,
# under another operator or before one that would take it, it fails where the cast wanted its '.
@pytest.mark.parametrize(("text", "found", "where"), [
    ("type(T)", Token.SColon(), ";"),
    ("type(T) == x", Token.EqEq(), "=="),
    ("x == type(T)", Token.SColon(), ";"),
    ("type(T) ==? type(int)", Token.EqEqQuest(), "==?"),
    ("type(T) == type(int) + 1", Token.EqEq(), "=="),
], ids=["alone", "against_a_value", "after_a_value", "wildcard_equality", "before_an_operator"])
def test_type_comparison_failures(text, found, where):
    src = expression_source(text)
    failure = error(src)
    assert (failure.found, failure.span.bytes.start) == (found, src.index(where, src.index(text)))
    assert Expectation.Token(Token.Apost()) in failure.expected
