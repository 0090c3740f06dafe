"""Macro use: actual arguments, their pairing with formals and defaults, and their errors."""
import pytest

from pp_helpers import errors, tokens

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


def test_tokens_after_an_undefined_macro_are_processed():
    assert errors("`U `define A\n`A `V") == [("UndefinedMacro", "U", "`U"), ("UndefinedMacro", "V", "`V")]


def test_long_argument_lists_and_deep_argument_nesting():
    count = 2000
    formals = ", ".join(f"a{i}" for i in range(count))
    actuals = ", ".join(str(i) for i in range(count))
    assert tokens(f"`define F({formals}) a{count - 1}\n`F({actuals})") == str(count - 1)
    depth = 200
    assert tokens("`define I(x) x\n" + "`I(" * depth + "7" + ")" * depth) == "7"
