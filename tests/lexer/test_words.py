"""Keywords, reserved names, simple, pasted and escaped identifiers, directives, text macros and
system names."""
import pytest

import kolva_python
from conftest import lex, shape, spans

S = "SimpleIdentifier"
P = "PreprocessorIdentifier"
E = "EscapedIdentifier"
M = "TextMacro"


def word_kinds():
    """Every keyword and reserved name that looks like a word, with its text."""
    for name, cls in vars(kolva_python.Token).items():
        if isinstance(cls, type) and issubclass(cls, kolva_python.Token) and not hasattr(cls, "text"):
            text = str(cls())
            if (text[0].isalpha() or text[0] == "_") and name not in ("Error", "Comma", "Newline"):
                yield text, name


WORDS = dict(word_kinds())


def test_there_are_254_literal_words():
    assert len(WORDS) == 254


@pytest.mark.parametrize("text,kind", WORDS.items(), ids=list(WORDS))
def test_each_literal_word_and_longer_words(text, kind):
    assert shape(lex(text)) == [kind]
    for tail in ["a", "Z", "0", "_", "$"]:
        longer = text + tail
        assert shape(lex(longer)) == [WORDS.get(longer, (S, longer))]


@pytest.mark.parametrize("src,expected", [
    ("Module", [(S, "Module")]),
    ("MODULE", [(S, "MODULE")]),
    ("Std", [(S, "Std")]),
    ("pathpulse$", [(S, "pathpulse$")]),
    ("PATHPULSE", [(S, "PATHPULSE")]),
    ("PATHPULSE$$", [(S, "PATHPULSE$$")]),
    ("PATHPULSE$a$b", [(S, "PATHPULSE$a$b")]),
    ("modu", [(S, "modu")]),
    ("s_until_wit", [(S, "s_until_wit")]),
    ("tri tri0 trireg", ["Tri", "Tri0", "Trireg"]),
    ("a$b _ __FILE__ a1$_Z", [(S, "a$b"), (S, "_"), (S, "__FILE__"), (S, "a1$_Z")]),
    ("1a", [("UnsignedNumber", "1"), (S, "a")]),
    ("std::randomize", ["Std", "ColonColon", "Randomize"]),
    ("option.per_instance", ["Option", "Period", (S, "per_instance")]),
    ("begin:end", ["Begin", "Colon", "End"]),
    ("module\n", ["Module", "Newline"]),
    ("module\u00e9", ["Module", "Error"]),
    ("modul\u00e9", [(S, "modul"), "Error"]),
    ("a`b", [(S, "a"), (M, "b")]),
    ("a`", [(S, "a"), "Error"]),
], ids=repr)
def test_word_boundaries(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src,expected", [
    ("a``b", [(P, "a``b")]),
    ("a``", [(P, "a``")]),
    ("a````", [(P, "a````")]),
    ("a````b", [(P, "a````b")]),
    ("a``b``", [(P, "a``b``")]),
    ("a``b``c", [(P, "a``b``c")]),
    ("a$``b", [(P, "a$``b")]),
    ("_``", [(P, "_``")]),
    ("begin``end", [(P, "begin``end")]),
    ("endmodule``", [(P, "endmodule``")]),
    ("a``1", [(P, "a``1")]),
    ("a``1_x", [(P, "a``1_x")]),
    ("a``$b", [(P, "a``"), ("SystemTfIdentifier", "$b")]),
    ("a```b", [(P, "a``"), (M, "b")]),
    ("a``b`", [(P, "a``b"), "Error"]),
    ("a`` b", [(P, "a``"), (S, "b")]),
    ("a``\\b", [(P, "a``"), (E, "\\b")]),
    # A "``" delimits tokens anywhere in a macro text, so a pasted identifier may begin with one.
    ("x ``y", [(S, "x"), (P, "``y")]),
    (".``pat``_id", ["Period", (P, "``pat``_id")]),
    ("``a``", [(P, "``a``")]),
    ("``1", [(P, "``1")]),
    ("x `` [i]", [(S, "x"), (P, "``"), "Bracket", (S, "i"), "EBracket"]),
    ("```b", [(P, "``"), (M, "b")]),
], ids=repr)
def test_pasted_identifiers(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src,expected", [
    ("\\abc def", [(E, "\\abc"), (S, "def")]),
    ("\\abc", [(E, "\\abc")]),
    ("\\a;b \\(a) \\a,b \\\\ \\1", [(E, "\\a;b"), (E, "\\(a)"), (E, "\\a,b"), (E, "\\\\"), (E, "\\1")]),
    ("\\begin \\`define \\a``b", [(E, "\\begin"), (E, "\\`define"), (E, "\\a``b")]),
    ("\\a\x00", [(E, "\\a"), "Error"]),
    ("\\a\x7f", [(E, "\\a"), "Error"]),
    ("\\a\x0bb", [(E, "\\a"), "Error", (S, "b")]),
    ("\\a\u00e9", [(E, "\\a"), "Error"]),
    ("\\ x", ["Bslash", (S, "x")]),
    ("\\\t", ["Bslash"]),
    ("\\\n", ["Bslash", "Newline"]),
    ("\\\u00e9", ["Bslash", "Error"]),
    ("\\", ["Bslash"]),
], ids=repr)
def test_escaped_identifiers(src, expected):
    assert shape(lex(src)) == expected


def test_very_long_identifiers_are_one_token():
    for src in ["a" * 100_000, "\\" + "!" * 100_000, "a``" * 30_000]:
        assert len(lex(src)) == 1


DIRECTIVES = ["__FILE__", "__LINE__", "begin_keywords", "celldefine", "default_nettype", "define", "else", "elsif",
              "end_keywords", "endcelldefine", "endif", "ifdef", "ifndef", "include", "line", "nounconnected_drive",
              "pragma", "resetall", "timescale", "unconnected_drive", "undef", "undefineall"]


@pytest.mark.parametrize("name", DIRECTIVES)
def test_each_directive_and_longer_names(name):
    [token] = lex("`" + name)
    assert str(token.token) == "`" + name
    assert type(token.token).__name__.startswith("Dir")
    for tail in ["x", "1", "$", "_"]:
        assert shape(lex("`" + name + tail)) == [(M, name + tail)]


@pytest.mark.parametrize("src,expected", [
    ("`DEFINE", [(M, "DEFINE")]),
    ("`Define", [(M, "Define")]),
    ("`undefine `undefineal", [(M, "undefine"), (M, "undefineal")]),
    ("`__FILE `__FILE__x", [(M, "__FILE"), (M, "__FILE__x")]),
    ("`ifdef(", ["DirIfdef", "Paren"]),
    ("`timescale1ns/1ps", [(M, "timescale1ns"), "Slash", ("UnsignedNumber", "1"), (S, "ps")]),
    ("`timescale 1ns", ["DirTimescale", ("UnsignedNumber", "1"), (S, "ns")]),
    ("`a$", [(M, "a$")]),
    ("`\\bus+index", [(M, "\\bus+index")]),
    ("`\\`\"", [(M, "\\`\"")]),
    ("`a``b", [(M, "a"), (P, "``b")]),
], ids=repr)
def test_text_macros(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src,expected,widths", [
    ("`", ["Error"], [1]),
    ("`1", ["Error", ("UnsignedNumber", "1")], [1, 1]),
    ("`$a", ["Error", ("SystemTfIdentifier", "$a")], [1, 2]),
    ("` define", ["Error", (S, "define")], [1, 6]),
    ("`\\ ", ["Error"], [2]),
    ("`\\", ["Error"], [2]),
    ("`\\\n", ["Error", "Newline"], [2, 1]),
    ("`\u00e9", ["Error", "Error"], [1, 2]),
], ids=repr)
def test_backtick_errors(src, expected, widths):
    tokens = lex(src)
    assert shape(tokens) == expected
    assert [e - s for s, e in spans(tokens)] == widths


DOLLAR_NAMES = ["setup", "hold", "setuphold", "recovery", "removal", "recrem", "skew", "timeskew", "fullskew",
                "period", "width", "nochange", "root", "unit", "fatal", "error", "warning", "info"]


@pytest.mark.parametrize("name", DOLLAR_NAMES)
def test_each_dollar_name_and_longer_names(name):
    [token] = lex("$" + name)
    assert type(token.token).__name__ == "Dollar" + name.capitalize()
    for longer in ["$" + name + "x", "$" + name + "_", "$" + name.upper()]:
        assert shape(lex(longer)) == [("SystemTfIdentifier", longer)]


FIXED_TEXTS = set(WORDS) | {"`" + name for name in DIRECTIVES} | {"$" + name for name in DOLLAR_NAMES}


@pytest.mark.parametrize("text", sorted(FIXED_TEXTS))
def test_a_name_one_byte_off_a_fixed_word_is_another_name(text):
    """A byte changed anywhere, the first, one in the middle of a long word or the last, makes a
    name of the same length that is no fixed word, unless it spells another."""
    for i in range(1 if text[0] in "`$" else 0, len(text)):
        changed = text[:i] + ("q" if text[i] != "q" else "k") + text[i + 1:]
        [token] = lex(changed)
        if changed in FIXED_TEXTS:
            assert str(token.token) == changed
        else:
            assert token.token.text == changed.lstrip("`")


@pytest.mark.parametrize("src,expected", [
    ("$ x", ["Dollar", (S, "x")]),
    ("$", ["Dollar"]),
    ("$1 $_ $$ $a$", [("SystemTfIdentifier", t) for t in ["$1", "$_", "$$", "$a$"]]),
    ("$display(", [("SystemTfIdentifier", "$display"), "Paren"]),
    ("$root.top", ["DollarRoot", "Period", (S, "top")]),
    ("$unit::x", ["DollarUnit", "ColonColon", (S, "x")]),
    ("stdx sample_x", [(S, "stdx"), (S, "sample_x")]),
], ids=repr)
def test_dollar_names_and_reserved_names(src, expected):
    assert shape(lex(src)) == expected
