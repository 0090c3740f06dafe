"""Macro body substitution: formals, pasted identifiers, macro strings, expansion spans, and the
bounds on macros that expand into themselves."""
import pytest

import kolva_python as kp
from pp_helpers import errors, kinds, run, spanned, tokens

NEST = "a macro expansion nested at most 256 deep"
BUDGET = "a macro expansion within the expansion budget"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define D(a) a a\n`D(1)", "1 1", id="formal used twice"),
    pytest.param("`define D(a) <a a>\n`D()", "< >", id="empty argument leaves nothing"),
    pytest.param("`define F(a, b) a\n`F(b, 1)", "b", id="formal names in arguments stay"),
    pytest.param("`define P(x) a``x``b\n`P(1)", "a1b", id="paste a number"),
    pytest.param("`define P(x) a``x``b\n`P(begin)", "abeginb", id="paste a keyword by its text"),
    pytest.param("`define P(x) a``x``b\n`P()", "ab", id="paste an empty argument"),
    pytest.param("`define P(x) x``_q\n`P(\\s )", "\\s_q", id="paste an escaped identifier"),
    pytest.param("`define Q a``b\n`Q", "ab", id="paste without formals"),
    pytest.param("`define P(x) a``x\n`P(`\"s`\")", "a s", id="paste a macro string by its source text, read again"),
    pytest.param("`define S(x) `\"x is max`\"\n`S(1)", '"1 is max"', id="string formal not inside words"),
    pytest.param("`define S(x) `\"[x]`\"\n`S(\"hi\")", '"["hi"]"', id="string literal argument keeps quotes"),
    pytest.param("`define S(x) `\"none`\"\n`S(1 2)", '"none"', id="unused long argument"),
    pytest.param("`define S(x) `\"x`\"\n`S(1 2)", '"1 2"', id="string two tokens"),
    pytest.param("`define P(x) a``x\n`P(1 2)", "a1 2", id="paste two tokens, read again"),
    pytest.param("`define S(ab, a) `\"ab a`\"\n`S(X, Y)", '"X Y"', id="formals applied in list order"),
    pytest.param("`define E\n`define S `\"a`E.b`\"\n`S", '"a.b"', id="empty define in string"),
    pytest.param("`define W 8\n`define S `\"w=`W`\"\n`S", '"w=8"', id="define in string"),
    pytest.param("`define A 1\n`define AB 2\n`define S `\"`AB`\"\n`S", '"2"', id="define names as whole names"),
    pytest.param("`define E é\n`define S `\"<`E>`\"\n`S", '"<é>"', id="error token in string by its source text"),
    pytest.param("`define T `\"\"\"a\\\nb`\"\"\"\n`T", '"""a\nb"""', id="continued triple-quoted string"),
    pytest.param("`define T(x) `\"\"\"<x>`\"\"\"\n`T(\"s\")", '"""<"s">"""', id="triple-quoted string"),
])
def test_substitution(src, expected):
    assert tokens(src) == expected


# A "``" delimits tokens anywhere in a macro text: axi's flat-port macros begin a name with one,
# and common_cells' register macros paste a comment out of "/``*" and "*``/".
@pytest.mark.parametrize("src, expected", [
    pytest.param("`define C(pat) .``pat``_valid(v)\n`C(slv)", ". slv_valid ( v )", id="name pasted to a dot"),
    pytest.param("`define C(pat) .``pat(v)\n`C(slv)", ". slv ( v )", id="formal pasted to a dot"),
    pytest.param("`define F(q, c) /``* sync_set_reset `\"c`\" *``/ q <= 0;\n`F(a, clr)", "a <= 0 ;",
                 id="pasted comment"),
    pytest.param("`define F(q) /``* a \\\n b *``/ \\\n q\n`F(x)", "x", id="pasted comment over continued lines"),
    pytest.param("`define F(VAR) foreach(VAR `` [i]) ;\n`F(q)", "foreach ( q [ i ] ) ;", id="pasting nothing"),
])
def test_pasting_at_a_token_start(src, expected):
    assert tokens(src) == expected


# The joined text gives the tokens it gives in a file, whatever stood on either side of the "``".
@pytest.mark.parametrize("src, expected, expected_kinds", [
    pytest.param("`define P(x,y) x``y\n`P(a,b)", "ab", ["SimpleIdentifier"], id="identifier"),
    pytest.param("`define P(x,y) x``y\n`P(1,2)", "12", ["UnsignedNumber"], id="number"),
    pytest.param("`define P t``1 t``1_x\n`P", "t1 t1_x", ["SimpleIdentifier"] * 2, id="digit after the pair"),
    pytest.param("`define P(v) 1'b``v\n`P(0)", "1'b0", ["BinaryNumber"], id="value of a based number"),
    pytest.param("`define P(v) 8'sh``v\n`P(ff)", "8'shff", ["HexNumber"], id="signed based number"),
    pytest.param("`define P(v) 'd``v\n`P(7)", "'d7", ["DecimalNumber"], id="unsized based number"),
    pytest.param("`define P(w) w``'b0\n`P(4)", "4'b0", ["BinaryNumber"], id="size of a based number"),
    pytest.param("`define P(v) 1 'b``v\n`P(0)", "1'b0", ["BinaryNumber"], id="size apart from the apostrophe"),
])
def test_pasted_text_is_lexed_afresh(src, expected, expected_kinds):
    assert tokens(src) == expected
    assert kinds(src) == expected_kinds


# A joined text that spells a keyword is that keyword, as the text is in a file, under the keyword
# standard in force; a keyword's text before the "``" is text like any other.
@pytest.mark.parametrize("src, expected, expected_kinds", [
    pytest.param("`define A(s) always``s begin end\n`A(_comb)", "always_comb begin end",
                 ["AlwaysComb", "Begin", "End"], id="always_comb"),
    pytest.param("`define A(s) always``s\n`A(_ff)", "always_ff", ["AlwaysFf"], id="always_ff"),
    pytest.param("`define A always``_latch\n`A", "always_latch", ["AlwaysLatch"], id="without formals"),
    pytest.param("`define A(k) end``k\n`A(module)", "endmodule", ["Endmodule"], id="keyword pasted to a keyword"),
    pytest.param("`define A(s) sam``s\n`A(ple)", "sample", ["Sample"], id="reserved name"),
    pytest.param("`define A(s) always``s\n`begin_keywords \"1364-2005\"\n`A(_comb)\n`end_keywords",
                 "always_comb", ["SimpleIdentifier"], id="keyword an older standard does not reserve"),
])
def test_pasted_keywords(src, expected, expected_kinds):
    assert tokens(src) == expected
    assert kinds(src) == expected_kinds


# A "``" with nothing on one side joins nothing; a string literal pasted is its text with its quotes,
# and the joined text gives the tokens it lexes to.
@pytest.mark.parametrize("src, expected, expected_kinds", [
    pytest.param('`define A(v) initial s = ``v;\n`A("")', 'initial s = "" ;',
                 ["Initial", "SimpleIdentifier", "Eq", "StringLiteral", "SColon"], id="empty string"),
    pytest.param('`define A(v, ext = "") s = ``ext;\n`A(1)', 's = "" ;', ["SimpleIdentifier", "Eq", "StringLiteral",
                                                                        "SColon"], id="default empty string"),
    pytest.param("`define A(v) s = ``v;\n`A()", "s = ;", ["SimpleIdentifier", "Eq", "SColon"], id="empty argument"),
    pytest.param('`define A(v) v``\n`A("x")', '"x"', ["StringLiteral"], id="nothing after the pair"),
    pytest.param('`define P(x) a``x\n`P("s")', 'a "s"', ["SimpleIdentifier", "StringLiteral"],
                 id="name and string"),
    pytest.param('`define P(x) a``x\n`P(a "s")', 'aa "s"', ["SimpleIdentifier", "StringLiteral"],
                 id="string literal among tokens"),
    pytest.param('`define P(x) x``_q\n`P("s")', '"s" _q', ["StringLiteral", "SimpleIdentifier"],
                 id="string before a name"),
    pytest.param('`define P(x) ``x\n`P("""t""")', '"""t"""', ["TripleQuoteStringLiteral"], id="triple-quoted"),
])
def test_pasted_strings(src, expected, expected_kinds):
    assert tokens(src) == expected
    assert kinds(src) == expected_kinds


# The shape of riscv-dv's vector instruction macros, whose defaults are braces and an empty string.
DEFINE_VA_INSTR = """\
`define DEFINE_VA_INSTR(instr_n, instr_format, vav = {}, ext = "") \\
  class riscv_``instr_n``_instr; \\
    function new(); format = ``instr_format; allowed_va_variants = ``vav; sub_extension = ``ext; endfunction \\
  endclass
"""


@pytest.mark.parametrize("use, variants, extension", [
    pytest.param("`DEFINE_VA_INSTR(VADD_V, VA_FORMAT)", "{ }", '""', id="defaults"),
    pytest.param('`DEFINE_VA_INSTR(VAMOADD_V, VA_FORMAT, {WV, VV}, "zvamo")', "{ WV , VV }", '"zvamo"',
                 id="given"),
])
def test_riscv_dv_instruction_macro(use, variants, extension):
    name = use[use.index("(") + 1:use.index(",")]
    assert tokens(DEFINE_VA_INSTR + use) == (
        f"class riscv_{name}_instr ; function new ( ) ; format = VA_FORMAT ; allowed_va_variants = {variants} ; "
        f"sub_extension = {extension} ; endfunction endclass")


@pytest.mark.parametrize("argument, rest", [
    pytest.param("slv . w", "_strb", id="periods apart"),
    pytest.param("req . aw.prot", "", id="periods apart and touching"),
    pytest.param("dst.default", "", id="keyword after a period"),
    pytest.param("dst.", "priority", id="keyword pasted after a period"),
    pytest.param("a b", "_c", id="names apart"),
    pytest.param("x .", "1", id="number after a period"),
    pytest.param("p.q", "::r", id="scope after a path"),
])
def test_pasted_text_reads_as_the_text_written(argument, rest):
    src = f"`define P(x, y) x``y\n`P({argument}, {rest})"
    assert tokens(src) == tokens(argument + rest)
    assert kinds(src) == kinds(argument + rest)


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define m_foo FOO\n`define M(T) `m_``T\n`M(foo)", "FOO", id="macro use"),
    pytest.param("`define Y\n`define M(T) `un``T\n`M(def) Y\n`ifdef Y yes `else no `endif", "no", id="directive"),
])
def test_pasted_macro_name_is_carried_out(src, expected):
    assert tokens(src) == expected


def test_single_comma_stands_as_a_comma_in_a_string():
    assert tokens("`define S `\"x`C`\"\n`S", [kp.define_text("C", ",")]) == '"x,"'


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define P(x) a``x\n`P(é)", [("InvalidIdentifierFormation", "x", "é")], id="paste an error token"),
    pytest.param("`define W 8 9\n`define S `\"`W`\"\n`S", [("InvalidIdentifierFormation", "W", "8")],
                 id="string names a two-token define"),
    pytest.param("`define F(x) x\n`define S `\"`F`\"\n`S", [("NoMacroArguments", "F", "F", '`"`F`"')],
                 id="string names a function-like macro"),
])
def test_substitution_errors(src, expected):
    assert errors(src) == expected


# The shape of axi's assignment macros: a path, a separator and a field name pasted together.
AXI_TO = "`define TO(lhs, sep) lhs``sep``id\n"
ID, DOT = "SimpleIdentifier", "Period"


@pytest.mark.parametrize("src, expected, expected_kinds", [
    pytest.param("`define F(x) x``_id\n`F(dst.aw)", "dst . aw_id", [ID, DOT, ID], id="dotted argument"),
    pytest.param(AXI_TO + "`TO(dst.aw, _)", "dst . aw_id", [ID, DOT, ID], id="axi dotted path"),
    pytest.param(AXI_TO + "`TO(aw_struct, .)", "aw_struct . id", [ID, DOT, ID], id="axi dot as separator"),
    pytest.param("`define P(x) x``_q\n`P($foo)", "$foo_q", ["SystemTfIdentifier"], id="begins with dollar"),
    pytest.param("`define P(x) x``_q\n`P(\\s )", "\\s_q", ["EscapedIdentifier"], id="holds a backslash"),
    pytest.param("`define P(x,y) x``y\n`P(begin,end)", "beginend", [ID], id="keyword text stays one identifier"),
    pytest.param("`define P(x,y) x``y\n`P(,)", "", [], id="nothing pasted"),
    pytest.param("`define msg(x,y) `\"x: `\\`\"y`\\`\"`\"\n`msg(left side,right side)",
                 '"left side: \\"right side\\""', ["StringLiteral"], id="IEEE msg example"),
    pytest.param("`define S(x) `\"x`\"\n`S(a+ b)", '"a+ b"', ["StringLiteral"], id="touching and apart"),
    pytest.param('`define S(x) `\"x`\"\n`S("a" b)', '""a" b"', ["StringLiteral"], id="string literal among tokens"),
    pytest.param("`define AB a.b\n`define S(x) `\"x`\"\n`S(`AB)", '"a . b"', ["StringLiteral"],
                 id="tokens of one expansion stand apart"),
])
def test_arguments_of_several_tokens(src, expected, expected_kinds):
    assert tokens(src) == expected
    assert kinds(src) == expected_kinds


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define P(x) a``x\n`P(\\ /*c*/)", [("InvalidIdentifierFormation", "x", "/*c*/")],
                 id="comment kept by a backslash"),
    pytest.param("`define P(x) a``x\n`P(\\ // c\n)", [("InvalidIdentifierFormation", "x", "// c")],
                 id="line comment kept by a backslash"),
    pytest.param("`define P(x) a``x\n`P(\\ `m)", [("InvalidIdentifierFormation", "x", "`m")],
                 id="macro use kept by a backslash"),
    pytest.param("`define P(x,y) x``y\n`P(/,/)", [("InvalidIdentifierFormation", "x", "/")],
                 id="pasted text reads as a comment"),
    pytest.param("`define P(x,y) x``y\n`P(,é)", [("InvalidIdentifierFormation", "x", "x``y")],
                 id="first formal pasted is empty"),
    pytest.param("`define S(x) `\"x`\"\n`S(a a``b)", [("InvalidIdentifierFormation", "x", "a``b")],
                 id="pasted identifier among tokens in a string"),
])
def test_arguments_of_several_tokens_errors(src, expected):
    assert errors(src) == expected


@pytest.mark.parametrize("src, expected", [
    pytest.param("`define S(x) `\"max x`\"\n`S(7)", '"max 7"', id="formal as a whole word"),
    pytest.param("`define S(x) `\"$x x$ x`\"\n`S(1)", '"$x x$ 1"', id="dollar continues a word"),
    pytest.param("`define IMP(SFX, imp) `\"uvm_blocking_master_imp``SFX`\"\n`IMP(_foo, x)",
                 '"uvm_blocking_master_imp_foo"', id="UVM imp name"),
    pytest.param("`define S(x) `\"a``x``b`\"\n`S(1)", '"a1b"', id="formal between delimiters"),
    pytest.param("`define S `\"a``b`\"\n`S", '"ab"', id="delimiter removed"),
    pytest.param("`define Q `\"say `\\`\"hi`\\`\"`\"\n`Q", '"say \\"hi\\""', id="escaped quote"),
    pytest.param("`define T(x) `\"\"\"x `\\`\" maxx`\"\"\"\n`T(1)", '"""1 \\" maxx"""', id="triple-quoted"),
    pytest.param("`define A 1\n`define AB 2\n`define S `\"`AB`A`\"\n`S", '"21"', id="longer macro name first"),
    pytest.param("`define E\n`define S `\"a`Eb`\"\n`S", '"a`Eb"', id="macro name inside a longer name stays"),
    pytest.param("`define W 8\n`define S(x) `\"x``W`\"\n`S(1)", '"1W"', id="delimiter is no macro use"),
    pytest.param("`define S `\"a\\tb`\"\n`S", '"a\\tb"', id="other escapes pass on"),
])
def test_macro_strings(src, expected):
    assert tokens(src) == expected


def test_expanded_tokens_stand_at_the_outermost_use():
    src = "`define B z\n`define A [`B]\nq `A"
    assert spanned(src) == [("q", "q"), ("[", "`A"), ("z", "`A"), ("]", "`A")]


def test_expansion_chain_records_the_body_position():
    def z_span(src):
        return run(src).tokens[0].span

    # The same use at the same place, the body token written one byte later.
    near, far, same = z_span("`define A z \n`A"), z_span("`define A  z\n`A"), z_span("`define A z \n`A")
    assert near.bytes.start == far.bytes.start
    assert near != far
    assert near == same
    assert near != kp.lex("`define A z \n`A", "main.sv")[-1].span


def test_argument_tokens_take_the_formals_place():
    one_place = run("`define D(a) a\n`D(1 2)").tokens
    assert one_place[0].span == one_place[1].span
    two_places = run("`define D(a) a a\n`D(1)").tokens
    assert two_places[0].span != two_places[1].span


@pytest.mark.parametrize("src, defines, label", [
    pytest.param("`define A `A\n`A x\ny", [], NEST, id="direct"),
    pytest.param("`define A `B\n`define B `A\n`A x\ny", [], NEST, id="mutual"),
    pytest.param("`A x\ny", [kp.define_text("A", "`A")], NEST, id="caller define without locations"),
    pytest.param("`define B(x) `B(`B(x))\n`B(1) x\ny", [], NEST, id="through arguments"),
    pytest.param("`define M(a=`M()) a\n`M() x\ny", [], NEST, id="through a default"),
    pytest.param("`define A0 x\n" + "".join(f"`define A{i} `A{i - 1} `A{i - 1}\n" for i in range(1, 25))
                 + "`A24 x\ny", [], BUDGET, id="exponential"),
])
def test_self_expanding_macros_end_with_an_error(src, defines, label):
    result = run(src, defines)
    assert isinstance(result, kp.PreprocessorResult.Err)
    [error] = result.errors
    assert isinstance(error, kp.PreprocessorError.VerboseError)
    assert [e.label for e in error.err.expected] == [label]
    # The rest of the line is dropped with the runaway expansion; the next line is processed.
    assert error.err.span.bytes.end < len(src.encode())


def test_deep_but_finite_nesting_expands():
    src = "`define M0 x\n" + "".join(f"`define M{i} [`M{i - 1}]\n" for i in range(1, 200)) + "`M199"
    assert tokens(src) == "[ " * 199 + "x" + " ]" * 199
