"""Macro use: actual arguments, their pairing with formals and defaults, and their errors."""
import pytest

from pp_helpers import errors, kinds, tokens

M2 = "`define M(a, b=2) [a|b]\n"
N2 = "`define N(a, b) [a|b]\n"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define A x\n`A(1)", "x ( 1 )", id="object-like leaves parentheses"),
    pytest.param(M2 + "`M(1)", "[ 1 | 2 ]", id="trailing default"),
    pytest.param(M2 + "`M(1, )", "[ 1 | 2 ]", id="empty argument takes the default"),
    pytest.param(M2 + "`M( )", "[ | 2 ]", id="empty first argument"),
    pytest.param("`define F(a=5) <a>\n`F()", "< 5 >", id="empty parentheses take the single default"),
    pytest.param("`define F(a) <a>\n`F((1,2))", "< ( 1 , 2 ) >", id="comma inside parentheses"),
    pytest.param(N2 + "`N([1,2], {3,4})", "[ [ 1 , 2 ] | { 3 , 4 } ]", id="brackets and braces"),
    pytest.param(N2 + "`N(1,\n2)", "[ 1 | 2 ]", id="arguments over two lines"),
    pytest.param(N2 + "`N\n(1, 2)", "[ 1 | 2 ]", id="line break before parenthesis"),
    pytest.param(N2 + "`define P 1, 2\n`N(`P)", "[ 1 | 2 ]", id="expansion comma splits arguments"),
    pytest.param(N2 + "`N(/* c */ 1, 2 // d\n)", "[ 1 | 2 ]", id="comments dropped"),
    pytest.param(N2 + "`N(\\ ,, 2)", "[ \\ , | 2 ]", id="escaped comma stays"),
    pytest.param("`define I(x) x\n`I(`I(`I(7)))", "7", id="nested uses in arguments"),
])
def test_uses(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`U x", [("UndefinedMacro", "U", "`U")], id="undefined"),
    pytest.param(N2 + "`N", [("NoMacroArguments", "N", "N", "`N")], id="input ends"),
    pytest.param(N2 + "`N x", [("NoMacroArguments", "N", "N", "`N")], id="no parenthesis"),
    pytest.param(N2 + "`N /* c */ (1, 2)", [("NoMacroArguments", "N", "N", "`N")], id="comment before parenthesis"),
    pytest.param(N2 + "`N(1)", [("MissingMacroArgument", "N", "`N", "b")], id="missing"),
    pytest.param(N2 + "`N(1, 2, 3)", [("TooManyMacroArguments", "N", "N", "`N", 2, 3)], id="too many"),
    pytest.param(N2 + "`N(1, ]", [("IncompleteMacroWithToken", "]", "]")], id="closer with none open"),
    pytest.param(N2 + "`N([1), 2)", [("IncompleteMacroWithToken", ")", ")")], id="mismatched closer"),
    pytest.param(N2 + "`N(1,", [("IncompleteDirective", "(")], id="input ends in arguments"),
])
def test_use_errors(src, expected):
    assert errors(src) == expected


# The examples of IEEE 1800-2017 22.5.1: a default may stand before a formal without one.
MACRO1 = '`define MACRO1(a=5,b="B",c) $display(a,,b,,c);\n'
MACRO2 = '`define MACRO2(a=5, b, c="C") $display(a,,b,,c);\n'
MACRO3 = '`define MACRO3(a=5, b=0, c="C") $display(a,,b,,c);\n'


@pytest.mark.parametrize("src, expected", [
    pytest.param(MACRO1 + "`MACRO1 ( , 2, 3 )", "$display ( 5 , , 2 , , 3 ) ;", id="MACRO1 a omitted"),
    pytest.param(MACRO1 + "`MACRO1 ( 1 , , 3 )", '$display ( 1 , , "B" , , 3 ) ;', id="MACRO1 b omitted"),
    pytest.param(MACRO1 + "`MACRO1 ( , 2, )", "$display ( 5 , , 2 , , ) ;", id="MACRO1 c omitted, no default"),
    pytest.param(MACRO2 + "`MACRO2 (1, , 3)", "$display ( 1 , , , , 3 ) ;", id="MACRO2 b empty, no default"),
    pytest.param(MACRO2 + "`MACRO2 (, 2, )", '$display ( 5 , , 2 , , "C" ) ;', id="MACRO2 a and c omitted"),
    pytest.param(MACRO3 + "`MACRO3 ( 1 )", '$display ( 1 , , 0 , , "C" ) ;', id="MACRO3 b and c left out"),
    pytest.param(MACRO3 + "`MACRO3 ( )", '$display ( 5 , , 0 , , "C" ) ;', id="MACRO3 all defaults"),
    pytest.param("`define F(clk=`CLK) @(posedge clk)\n`define CLK clk_i\n`F()", "@ ( posedge clk_i )",
                 id="default names a macro defined later"),
    pytest.param("`define P 1, 2\n`define F(a=`P) [a]\n`F()", "[ 1 , 2 ]", id="default expands to a comma"),
    pytest.param("`define W 8\n`define S(a=`W) `\"a`\"\n`S()", '"8"', id="expanded default in a macro string"),
])
def test_defaults_of_ieee_examples(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param(MACRO1 + "`MACRO1 ( 1 )", [("MissingMacroArgument", "MACRO1", "`MACRO1", "c")], id="MACRO1 c left out"),
    pytest.param(MACRO1 + "`MACRO1 ( )", [("MissingMacroArgument", "MACRO1", "`MACRO1", "c")], id="MACRO1 empty"),
    pytest.param(MACRO2 + "`MACRO2 (1)", [("MissingMacroArgument", "MACRO2", "`MACRO2", "b")], id="MACRO2 b left out"),
    pytest.param(MACRO3 + "`MACRO3", [("NoMacroArguments", "MACRO3", "MACRO3", "`MACRO3")], id="MACRO3 no parentheses"),
    pytest.param(MACRO3 + "`MACRO3(1, 2, 3, 4)", [("TooManyMacroArguments", "MACRO3", "MACRO3", "`MACRO3", 3, 4)],
                 id="MACRO3 too many"),
])
def test_defaults_of_ieee_examples_errors(src, expected):
    assert errors(src) == expected


def test_tokens_after_an_undefined_macro_are_processed():
    assert errors("`U `define A\n`A `V") == [("UndefinedMacro", "U", "`U"), ("UndefinedMacro", "V", "`V")]


def test_long_argument_lists_and_deep_argument_nesting():
    count = 2000
    formals = ", ".join(f"a{i}" for i in range(count))
    actuals = ", ".join(str(i) for i in range(count))
    assert tokens(f"`define F({formals}) a{count - 1}\n`F({actuals})") == str(count - 1)
    depth = 200
    assert tokens("`define I(x) x\n" + "`I(" * depth + "7" + ")" * depth) == "7"


# A use whose name a paste completes is looked up once the paste is made, and reads its own
# arguments from the body after it and, where the body ends first, from the text after the use.
LOG = "`define LOG(SEV, m) `dv_``SEV(m)\n`define dv_info(x) <info x>\n"


@pytest.mark.parametrize("src, expected", [
    pytest.param(LOG + '`LOG(info, "x")', '< info "x" >', id="name completed by a formal"),
    pytest.param("`define m_int_resize(a, n) r(a, n)\n`define F(TYPE, ARG) `m_``TYPE``_resize(ARG, 2)\n`F(int, q)",
                 "r ( q , 2 )", id="formal inside the name"),
    pytest.param("`define CALL(n) `m_``n\n`define m_foo(a) f(a)\n`CALL(foo)(2)", "f ( 2 )",
                 id="arguments after the use"),
    pytest.param("`define P `a``b\n`define ab AB\n`P", "AB", id="no formal"),
    pytest.param("`define G(T) `uvm_pack_``T(x)\n`define uvm_pack_int(v) pk(v)\n`G(int)", "pk ( x )",
                 id="uvm pack"),
])
def test_macro_names_completed_by_pasting(src, expected):
    assert tokens(src) == expected


def test_an_undefined_pasted_name_is_named_whole():
    assert errors(LOG + '`LOG(warn, "x")') == [("UndefinedMacro", "dv_warn", "`LOG")]


# A size and a based value from different texts make one number, as they do where written
# together; a cast or an assignment pattern after a size stays as it is.
@pytest.mark.parametrize("src, expected, expected_kinds", [
    pytest.param("`define W 8\n`W'hff", "8'hff", ["HexNumber"], id="size from a macro"),
    pytest.param("`define W 8\n`W 'h ff", "8'h ff", ["HexNumber"], id="apart"),
    pytest.param("`define V 'b1\n4`V", "4'b1", ["BinaryNumber"], id="value from a macro"),
    pytest.param("`define W(n) n\n`W(16)'sd5", "16'sd5", ["DecimalNumber"], id="size from an argument"),
    pytest.param("`define W 8\n`W'(x)", "8 ' ( x )", ["UnsignedNumber", "Apost", "Paren", "SimpleIdentifier", "EParen"],
                 id="cast"),
    pytest.param("`define W 8\n`W'0", "8 '0", ["UnsignedNumber", "UnbasedUnsizedLiteral"], id="unbased unsized"),
])
def test_a_size_joins_the_based_value_after_it(src, expected, expected_kinds):
    assert tokens(src) == expected
    assert kinds(src) == expected_kinds
