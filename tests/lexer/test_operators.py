"""Operators and punctuation by longest match with fall-back, and the newline forms."""
import pytest

from conftest import lex, shape, spans

S = "SimpleIdentifier"

OPERATORS = {
    "+": "Plus", "+=": "PlusEq", "++": "PlusPlus", "+:": "PlusColon", "+/-": "PlusSlashMinus",
    "+%-": "PlusPercentMinus", "-": "Minus", "-=": "MinusEq", "--": "MinusMinus", "-:": "MinusColon",
    "->": "MinusGt", "->>": "MinusGtGt", "!": "Exclamation", "!=": "ExclEq", "!==": "ExclEqEq",
    "!=?": "ExclEqQuest", "?": "Quest", "~": "Tilde", "~&": "TildeAmp", "~|": "TildePipe", "~^": "TildeCaret",
    "&": "Amp", "&=": "AmpEq", "&&": "AmpAmp", "&&&": "AmpAmpAmp", "|": "Pipe", "|=": "PipeEq", "||": "PipePipe",
    "|->": "PipeMinusGt", "|=>": "PipeEqGt", "^": "Caret", "^~": "CaretTilde", "^=": "CaretEq", "*": "Star",
    "*=": "StarEq", "**": "StarStar", "*>": "StarGt", "/": "Slash", "/=": "SlashEq", "%": "Percent",
    "%=": "PercentEq", "=": "Eq", "==": "EqEq", "===": "EqEqEq", "==?": "EqEqQuest", "=>": "EqGt", "<": "Lt",
    "<=": "LtEq", "<<": "LtLt", "<<=": "LtLtEq", "<<<": "LtLtLt", "<<<=": "LtLtLtEq", "<->": "LtMinusGt",
    ">": "Gt", ">=": "GtEq", ">>": "GtGt", ">>=": "GtGtEq", ">>>": "GtGtGt", ">>>=": "GtGtGtEq", "(": "Paren",
    ")": "EParen", "[": "Bracket", "]": "EBracket", "{": "Brace", "}": "EBrace", ":": "Colon", "::": "ColonColon",
    ":=": "ColonEq", ":/": "ColonSlash", ";": "SColon", ",": "Comma", ".": "Period", "'": "Apost", "#": "Pound",
    "##": "PoundPound", "#-#": "PoundMinusPound", "#=#": "PoundEqPound", "$": "Dollar", "@": "At", "@@": "AtAt",
    "\\": "Bslash",
}


@pytest.mark.parametrize("text,kind", OPERATORS.items(), ids=list(OPERATORS))
def test_each_operator_alone_and_between_identifiers(text, kind):
    assert shape(lex(text)) == [kind]
    tokens = lex(f"a {text} b")
    assert shape(tokens) == [(S, "a"), kind, (S, "b")]
    assert spans(tokens)[1] == (2, 2 + len(text))


@pytest.mark.parametrize("src,expected", [
    ("#-x", ["Pound", "Minus", (S, "x")]),
    ("#=", ["Pound", "Eq"]),
    ("##1", ["PoundPound", ("UnsignedNumber", "1")]),
    ("<-", ["Lt", "Minus"]),
    ("-->", ["MinusMinus", "Gt"]),
    ("<=>", ["LtEq", "Gt"]),
    ("=>>", ["EqGt", "Gt"]),
    ("|-", ["Pipe", "Minus"]),
    ("@@@", ["AtAt", "At"]),
    (":::", ["ColonColon", "Colon"]),
    ("~~", ["Tilde", "Tilde"]),
    ("+/", ["Plus", "Slash"]),
    ("+%", ["Plus", "Percent"]),
    ("!=!", ["ExclEq", "Exclamation"]),
    ("<<<<", ["LtLtLt", "Lt"]),
    (">>>>=", ["GtGtGt", "GtEq"]),
    ("(*", ["Paren", "Star"]),
    ("*)", ["Star", "EParen"]),
    ("(**)", ["Paren", "StarStar", "EParen"]),
    ("'{", ["Apost", "Brace"]),
    (".*", ["Period", "Star"]),
    (".5", ["Period", ("UnsignedNumber", "5")]),
    ("+//x", ["Plus", ("OnelineComment", "x")]),
    ("+/*x*/", ["Plus", ("BlockComment", "x")]),
    ("+/-1", ["PlusSlashMinus", ("UnsignedNumber", "1")]),
    ("a <<<= b", [(S, "a"), "LtLtLtEq", (S, "b")]),
])
def test_longest_operator_then_fall_back(src, expected):
    assert shape(lex(src)) == expected


# A slash that opens a comment belongs to the comment, as in every C-family lexer; any other
# slash after a colon makes the dist weight operator.
@pytest.mark.parametrize("src,expected", [
    ("://x", ["Colon", ("OnelineComment", "x")]),
    (":/*x*/", ["Colon", ("BlockComment", "x")]),
    ("3'b000://round", [("BinaryNumber", "3'b000"), "Colon", ("OnelineComment", "round")]),
    ("b ://x\nc", [(S, "b"), "Colon", ("OnelineComment", "x"), "Newline", (S, "c")]),
    ("1:/2", [("UnsignedNumber", "1"), "ColonSlash", ("UnsignedNumber", "2")]),
    ("1 :/ /*w*/ 2", [("UnsignedNumber", "1"), "ColonSlash", ("BlockComment", "w"), ("UnsignedNumber", "2")]),
    (":/=", ["ColonSlash", "Eq"]),
    (":/", ["ColonSlash"]),
], ids=["oneline_comment", "block_comment", "after_a_case_label", "in_a_conditional", "weight", "weight_then_comment",
        "weight_then_eq", "weight_at_end"])
def test_colon_before_a_comment(src, expected):
    assert shape(lex(src)) == expected


@pytest.mark.parametrize("src,widths", [
    ("\n", [1]), ("\r\n", [2]), ("\r", [1]), ("\n\r", [1, 1]), ("\r\r", [1, 1]), ("\r\n\n", [2, 1]),
    ("\u0085", [2]), ("\u2028", [3]), ("\u2029", [3]),
], ids=["lf", "crlf", "cr", "lf-cr", "cr-cr", "crlf-lf", "nel", "ls", "ps"])
def test_newline_forms(src, widths):
    tokens = lex(src)
    assert shape(tokens) == ["Newline"] * len(widths)
    assert [e - s for s, e in spans(tokens)] == widths


def test_backslash_before_blank_or_newline_is_a_lone_backslash():
    assert shape(lex("\\ \\\n")) == ["Bslash", "Bslash", "Newline"]
