"""Comments and the four string literal kinds: raw bodies, closers, and where an unterminated
one ends and lexing resumes."""
import pytest

from conftest import lex, shape, spans

S = "SimpleIdentifier"
STR = "StringLiteral"
PSTR = "PreprocessorStringLiteral"
TSTR = "TripleQuoteStringLiteral"
PTSTR = "PreprocessorTripleQuoteStringLiteral"


@pytest.mark.parametrize("src,expected", [
    ("// abc\nx", [("OnelineComment", " abc"), "Newline", (S, "x")]),
    ("// abc\rx", [("OnelineComment", " abc"), "Newline", (S, "x")]),
    ("//", [("OnelineComment", "")]),
    ("// a\u2028b\u0085c\u2029", [("OnelineComment", " a\u2028b\u0085c\u2029")]),
    ("// a \\\nx", [("OnelineComment", " a \\"), "Newline", (S, "x")]),
    ("// /* x", [("OnelineComment", " /* x")]),
    ("/**/", [("BlockComment", "")]),
    ("/* a /* b */ x */", [("BlockComment", " a /* b "), (S, "x"), "Star", "Slash"]),
    ("/* a **/", [("BlockComment", " a *")]),
    ("/* a\nb\r\n */", [("BlockComment", " a\nb\r\n ")]),
    ("/* // */x", [("BlockComment", " // "), (S, "x")]),
    # A macro text pastes a comment out of "/``*" and "*``/" (or "*/").
    ("/``* a *``/x", [("BlockComment", " a "), (S, "x")]),
    ("/``* a */x", [("BlockComment", " a "), (S, "x")]),
    ("/* a *``/ x */", [("BlockComment", " a *``/ x ")]),
    ("/``x", ["Slash", ("PreprocessorIdentifier", "``x")]),
], ids=repr)
def test_comments(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src", ["/*", "/*/", "/* a *", "/* a\n b", "/``* a *`/"], ids=repr)
def test_unterminated_block_comment_is_one_error_to_the_end(src):
    tokens = lex(src)
    assert shape(tokens) == ["Error"]
    assert spans(tokens) == [(0, len(src.encode()))]


@pytest.mark.parametrize("src,expected", [
    ('""', [(STR, "")]),
    ('"abc"', [(STR, "abc")]),
    ('"a\\"b"', [(STR, 'a\\"b')]),
    ('"\\\\"x', [(STR, "\\\\"), (S, "x")]),
    ('"\\101\\x41\\n"', [(STR, "\\101\\x41\\n")]),
    ('"a\\\nb"', [(STR, "a\\\nb")]),
    ('"a\\\r\nb"', [(STR, "a\\\r\nb")]),
    ('"a\\\u2028b"', [(STR, "a\\\u2028b")]),
    ('"\t\x01\x7f\u00e9"', [(STR, "\t\x01\x7f\u00e9")]),
    ('""""""', [(TSTR, "")]),
    ('"""a\nb"c""d"""', [(TSTR, 'a\nb"c""d')]),
    ('""""a"""', [(TSTR, '"a')]),
    ('"""a\\"""b"""', [(TSTR, 'a\\"""b')]),
    ('`"`"', [(PSTR, "")]),
    ('`"a"b`"', [(PSTR, 'a"b')]),
    ('`"a`b`"', [(PSTR, "a`b")]),
    ('`"a`\\`"b`"', [(PSTR, 'a`\\`"b')]),
    ('`"a\\\nb`"', [(PSTR, "a\\\nb")]),
    ('`"""`"""', [(PTSTR, "")]),
    ('`"""a""b`"c`""d`"""', [(PTSTR, 'a""b`"c`""d')]),
    ('`""`"', [(PSTR, '"')]),
], ids=repr)
def test_string_literals(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src,expected,error_end", [
    ('"ab\ncd"', ["Error", "Newline", (S, "cd"), "Error"], 3),
    ('"ab\rcd', ["Error", "Newline", (S, "cd")], 3),
    ('"ab\u2028', ["Error", "Newline"], 3),
    ('"\\\t"', ["Error", "Bslash", "Error"], 1),
    ('"ab\\\u00e9"', ["Error", "Bslash", "Error", "Error"], 3),
    ('"ab\\', ["Error", "Bslash"], 3),
    ('"ab', ["Error"], 3),
    ('"""a\\\nb"""', ["Error", "Bslash", "Newline", (S, "b"), "Error"], 4),
    ('"""a\\\x00', ["Error", "Bslash", "Error"], 4),
    ('"""a""', ["Error"], 6),
    ('"""a""""', [(TSTR, "a"), "Error"], 7),
    ('`"a\nb', ["Error", "Newline", (S, "b")], 3),
    ('`"a\\\x01`"', ["Error", "Bslash", "Error", "Error"], 3),
    ('`"a"', ["Error"], 4),
    ('`"""a\n', ["Error", "Newline"], 5),
    ('`"""a\\\n`"""', [(PTSTR, "a\\\n")], None),
    ('`"""a`"', ["Error"], 7),
], ids=repr)
def test_unterminated_string_literals(src, expected, error_end):
    tokens = lex(src)
    assert shape(tokens) == expected
    if error_end is not None:
        assert spans(tokens)[0] == (0, error_end)
