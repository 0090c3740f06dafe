"""Macro definition: "`define" headers, bodies and their errors, and "`undef"."""
import pytest

import kolva_python as kp
from pp_helpers import errors, show_token, tokens


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define A\n`A x", "x", id="empty body at line end"),
    pytest.param("`define A", "", id="empty body at input end"),
    pytest.param("`define A // note\n`A x", "x", id="comment dropped from body"),
    pytest.param("`define A /* c */ (x) x\n`A", "( x ) x", id="comment after name makes it object-like"),
    pytest.param("`define F(x) [x]\n`F(1)", "[ 1 ]", id="function-like"),
    pytest.param("`define F (x) [x]\n`F(1)", "( x ) [ x ] ( 1 )", id="blank before parenthesis begins the body"),
    pytest.param("`define A 1 \\\n 2\n`A", "1 2", id="continued body"),
    pytest.param("`define A a \\ b\n`A", "a \\ b", id="backslash keeps the next token"),
    pytest.param("`define F(a=,b=()) [a|b]\n`F()", "[ | ( ) ]", id="empty default and bracketed default"),
    pytest.param("`define F(a, \\\nb) a+b\n`F(1,2)", "1 + 2", id="formal list continued after comma"),
    pytest.param("`define F(\na) a\n`F(3)", "3", id="line break after parenthesis passed over"),
    pytest.param("`define F(a=1,\nb=2) a+b\n`F(3)", "3 + 2", id="line break after default comma passed over"),
    pytest.param("`define F(a \\\n)\n`F(3) x", "x", id="continued before closing parenthesis"),
    pytest.param("`define F(x, a=f(1,2)) a\n`F(0)", "f ( 1 , 2 )", id="comma inside default brackets"),
    pytest.param("`define F(a=1,b) [a|b]\n`F(,2)", "[ 1 | 2 ]", id="default then none"),
    pytest.param("`define F(a=f(1,2),b) a b\n`F(,3)", "f ( 1 , 2 ) 3", id="bracketed default then none"),
    pytest.param("`define D `define X 5\n`D\n`X", "5", id="directive in body runs when expanded"),
    pytest.param("`define A 1\n`define A 2\n`A", "2", id="redefinition replaces"),
    pytest.param("`define \\esc$ 7\n`\\esc$ ", "7", id="escaped name"),
    pytest.param("`define F(a,b,c,d,e,f,g,h,i,j) j a\n`F(1,2,3,4,5,6,7,8,9,10)", "10 1", id="ten formals"),
])
def test_definitions(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define", [("IncompleteDirective", "`define")], id="no name"),
    pytest.param("`define 1 x", [("VerboseError", ("1", ["a preprocessor macro name"], "1"))], id="number as name"),
    pytest.param("`define `A x", [("VerboseError", ("`A", ["a preprocessor macro name"], "`A"))],
                 id="macro use as name"),
    pytest.param("`define F()", [("InvalidDefineParameter", ")", ")")], id="empty formal list"),
    pytest.param("`define F(a,)", [("InvalidDefineParameter", ")", ")")], id="trailing comma"),
    pytest.param("`define F(input)", [("InvalidDefineParameter", "input", "input")], id="keyword formal"),
    pytest.param("`define F(\\a )", [("InvalidDefineParameter", "\\a", "\\a")], id="escaped formal"),
    pytest.param("`define F(a,a)", [("DuplicateMacroParameter", "F", "a", "a", "a")], id="duplicate"),
    pytest.param("`define F(a,b,c,d,e,f,g,h,h)", [("DuplicateMacroParameter", "F", "h", "h", "h")],
                 id="ninth duplicates eighth"),
    pytest.param("`define F(a,b,c,d,e,f,g,h,i,a)", [("DuplicateMacroParameter", "F", "a", "a", "a")],
                 id="tenth duplicates first"),
    pytest.param("`define F(a,b,c,d,e,f,g,h,i,j,k,j)", [("DuplicateMacroParameter", "F", "j", "j", "j")],
                 id="twelfth duplicates tenth"),
    pytest.param("`define F(a b)", [("InvalidDefineArgument", "b", "b")], id="no separator"),
    pytest.param("`define F(a\n", [("IncompleteDefine", "newline", "\n")], id="line ends after formal"),
    pytest.param("`define F(a,\n", [("IncompleteDefine", ",", ",")], id="line ends after comma"),
    pytest.param("`define F(a=1\n", [("IncompleteDefine", "(", "(")], id="line ends in default"),
    pytest.param("`define F(a", [("IncompleteDefine", "(", "(")], id="input ends after formal"),
    pytest.param("`define F(a=1", [("IncompleteDefine", "(", "(")], id="input ends in default"),
    pytest.param("`define F(a \\\n", [("IncompleteDirective", "(")], id="input ends after continuation"),
    pytest.param("`define F(a=1]) x", [("IncompleteMacroWithToken", "]", "]")], id="unmatched bracket"),
    pytest.param("`define F(a=`U) a\n`F(1)\n`F()", [("UndefinedMacro", "U", "`U")], id="default expanded where taken"),
])
def test_definition_errors(src, expected):
    assert errors(src) == expected


# The directive names are predefined and may not be redefined; other names stay definable.
DIRECTIVES = ["__FILE__", "__LINE__", "begin_keywords", "celldefine", "default_nettype", "define", "else",
              "elsif", "end_keywords", "endcelldefine", "endif", "ifdef", "ifndef", "include", "line",
              "nounconnected_drive", "pragma", "resetall", "timescale", "unconnected_drive", "undef", "undefineall"]


@pytest.mark.parametrize("name", DIRECTIVES)
def test_a_directive_name_is_no_macro_name(name):
    assert errors(f'`define {name} "x"\nq') == [("InvalidDefineParameter", name, name)]


@pytest.mark.parametrize("name", ["protect", "define_x", "Define", "timescales"])
def test_names_beside_the_directive_names_stay_definable(name):
    assert tokens(f"`define {name} x\n`{name}") == "x"


# The reserved names that are no keywords name macros and formals like any identifier.
RESERVED_NAMES = ["sample", "option", "type_option", "std", "randomize", "PATHPULSE$"]


@pytest.mark.parametrize("name", RESERVED_NAMES)
def test_a_reserved_name_that_is_no_keyword_names_a_macro(name):
    assert tokens(f"`define {name} 1\n`{name}") == "1"
    assert tokens(f"`define F({name}, b={name}) [{name}|b]\n`F(2)") == f"[ 2 | {name} ]"
    assert tokens(f"`define {name}\n`undef {name}\n`ifdef {name} yes `else no `endif") == "no"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define begin 1", [("VerboseError", ("begin", ["a preprocessor macro name"], "begin"))],
                 id="keyword as name"),
    pytest.param("`define F(covergroup) x", [("InvalidDefineParameter", "covergroup", "covergroup")],
                 id="keyword as formal"),
    pytest.param("`undef end", [("VerboseError", ("end", ["a preprocessor macro name"], "end"))],
                 id="keyword undefined"),
])
def test_keywords_stay_refused_as_macro_names(src, expected):
    assert errors(src) == expected


# Each line a body continues ends the directive that stands on it, as it would at the use.
DEFIF = "`define DEFIF(A, C) \\\n  `ifndef A \\\n    `define C \\\n  `endif\n"


@pytest.mark.parametrize("src, expected", [
    pytest.param(DEFIF + "`DEFIF(X, Y)\n`ifdef Y yes `else no `endif", "yes", id="defines when undefined"),
    pytest.param(DEFIF + "`define X\n`DEFIF(X, Y)\n`ifdef Y yes `else no `endif", "no", id="leaves when defined"),
    pytest.param("`define D(N, V) \\\n  `define N V \\\n  after\n`D(W, 8)\n`W", "after 8",
                 id="a body line ends the definition on it"),
    pytest.param("`define D(N) `define N 1 // c \\\n  after\n`D(W)\n`W", "after 1", id="continued by a comment"),
    pytest.param("`define A a \\\n b\n`A", "a b", id="a body without directives"),
    pytest.param("`define D(N) `define N 1\n`D(W) x\n`W", "1 x", id="last line runs on to the use's line"),
])
def test_directives_on_the_lines_of_a_body(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define A (x) x\n`A", "( x ) x", id="blank before parenthesis: object-like"),
    pytest.param("`define A(x) x\n`A(1)", "1", id="no blank: function-like"),
    pytest.param("`define MASK (1<<0)\n`MASK", "( 1 << 0 )", id="mask"),
    pytest.param("`define B0 (1<<0)\n`define B1 (1<<1)\n`define ALL (`B0|`B1)\n`ALL", "( ( 1 << 0 ) | ( 1 << 1 ) )",
                 id="mask of masks"),
    pytest.param("`define \\E (x) x\n`\\E (1)", "1", id="escaped name keeps its formal list"),
    pytest.param("`define D `define X(a) [a]\n`D\n`X(1)", "[ 1 ]", id="expanded, no blank"),
    pytest.param("`define D `define X (a) [a]\n`D\n`X", "( a ) [ a ]", id="expanded, blank"),
    pytest.param("`define M(n) `define n(a) [a]\n`M(Y)\n`Y(2)", "[ 2 ]", id="name from an argument"),
])
def test_a_formal_list_follows_the_name_directly(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define A (x) x\n`A", "( x ) x", id="blank"),
    pytest.param("`define A(x) x\n`A(1)", "1", id="no blank"),
])
def test_a_formal_list_follows_the_name_in_caller_tokens(src, expected):
    result = kp.preprocess_from_lex(kp.lex(src, "main.sv"), [], [])
    assert " ".join(show_token(t.token) for t in result.tokens) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define note(x) x;\n`define F(a) \\\n  `note(a) // keep a \\\n  b = a;\n`F(1)", "1 ; b = 1 ;",
                 id="UVM shape"),
    pytest.param("`define W 8 // width \\\n+ 1\n`W", "8 + 1", id="object-like body"),
    pytest.param("`define W 8 // width \\\r\n+ 1\r\n`W", "8 + 1", id="carriage return and line feed"),
    pytest.param("`define F( // list \\\n a) a\n`F(3)", "3", id="after parenthesis"),
    pytest.param("`define F(a, // first \\\n b) a+b\n`F(1,2)", "1 + 2", id="after comma"),
    pytest.param("`define F(a // a \\\n , b) a b\n`F(1,2)", "1 2", id="after formal"),
    pytest.param("`define F(a=1 // one \\\n , b=2) a b\n`F()", "1 2", id="inside default"),
    pytest.param("`define W 8 // width \\ \n+ 1\n`W", "+ 1 8", id="blank after backslash ends the line"),
    pytest.param("// note \\\nx", "x", id="outside define nothing changes"),
])
def test_a_comment_ending_in_backslash_continues_the_define(src, expected):
    assert tokens(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define F(a // note\n, b)", [("IncompleteDefine", " note", "// note")], id="plain comment after formal"),
    pytest.param("`define F(// c\n a) a", [("InvalidDefineParameter", " c", "// c")], id="plain comment for formal"),
    pytest.param("`define F(a, // c \\", [("InvalidDefineParameter", " c \\", "// c \\")],
                 id="input ends after the comment"),
])
def test_other_comments_in_the_formal_list_still_fail(src, expected):
    assert errors(src) == expected


def test_failed_header_skips_its_line_only():
    assert errors("`define F(a,a) `U\n`V") == [
        ("DuplicateMacroParameter", "F", "a", "a", "a"),
        ("UndefinedMacro", "V", "`V"),
    ]


def test_failed_redefinition_leaves_name_undefined():
    src = "`define A 1\n`define A(a\n\n`A"
    assert errors(src) == [
        ("RedefinedMacro", "A", "A", "A"),
        ("IncompleteDefine", "newline", "\n"),
        ("UndefinedMacro", "A", "`A"),
    ]


def test_undef_removes_every_caller_define_of_the_name():
    defines = [kp.define_text("A", "1"), kp.define_text("A", "2")]
    assert tokens("`A", defines) == "1"
    assert errors("`undef A\n`undef A\n`A", defines) == [
        ("NotPreviouslyDefinedMacro", "A", "A"),
        ("UndefinedMacro", "A", "`A"),
    ]


def test_many_undefs_keep_the_living_definitions():
    # Enough removals among the definitions that stay that the table compacts, with two caller
    # defines of one name chained on through it.
    defines = [kp.define_text("B", "1"), kp.define_text("B", "2")]
    kept = range(0, 200, 3)
    src = ("".join(f"`define A{i} {i}\n" for i in range(200)) +
           "".join(f"`undef A{i}\n" for i in range(200) if i % 3) +
           "`define A1 again\n" + " ".join(f"`A{i}" for i in kept) + " `A1 `B")
    assert tokens(src, defines) == " ".join(map(str, kept)) + " again 1"
    assert errors(src.replace("`B", "\n`undef B\n`B"), defines) == [("UndefinedMacro", "B", "`B")]


@pytest.mark.parametrize("src, expected", [
    pytest.param("`undef", [("IncompleteDirective", "`undef")], id="no name"),
    pytest.param("`define A 1\n`undef `A", [("VerboseError", ("`A", ["a preprocessor macro name"], "`A"))],
                 id="macro use not expanded"),
])
def test_undef_errors(src, expected):
    assert errors(src) == expected


def test_undef_of_unknown_name_is_only_a_warning():
    assert tokens("`undef A\nx") == "x"
