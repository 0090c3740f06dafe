"""Shared helpers of the Python test suite."""
import os

import pytest

import kolva_python

SANITIZED = os.environ.get("KOLVA_SANITIZED") == "1"

BLANKS = b" \t\f"
LINE_TERMINATORS = {b"\n", b"\r\n", b"\r", "\u0085".encode(), "\u2028".encode(), "\u2029".encode()}

# What surrounds the text of the text-carrying kinds in the source.
DELIMITERS = {
    "OnelineComment": (b"//", b""),
    "BlockComment": (b"/*", b"*/"),
    "TextMacro": (b"`", b""),
    "StringLiteral": (b'"', b'"'),
    "PreprocessorStringLiteral": (b'`"', b'`"'),
    "TripleQuoteStringLiteral": (b'"""', b'"""'),
    "PreprocessorTripleQuoteStringLiteral": (b'`"""', b'`"""'),
}


@pytest.fixture(scope="session")
def module_path():
    return kolva_python.__file__


def check_lexing(src, tokens, file_name):
    """The lexing invariant: spans in order, non-overlapping and inside the text, on character
    boundaries, only blanks left uncovered, and every token spelled by the bytes it covers."""
    data = src.encode()
    position = 0
    for t in tokens:
        span = t.span
        start, end = span.bytes.start, span.bytes.end
        assert span.file == file_name
        assert position <= start < end <= len(data), (position, start, end)
        assert data[position:start].strip(BLANKS) == b"", data[position:start]
        covered = data[start:end]
        covered.decode()
        name = type(t.token).__name__
        if name == "Error":
            pass
        elif name == "Newline":
            assert covered in LINE_TERMINATORS
        elif name == "Comma":
            assert covered == b","
        elif hasattr(t.token, "text"):
            opener, closer = DELIMITERS.get(name, (b"", b""))
            text = t.token.text.encode()
            if name == "BlockComment" and covered.startswith(b"/``*"):  # pasted in a macro text
                assert covered in (b"/``*" + text + b"*/", b"/``*" + text + b"*``/")
            else:
                assert covered == opener + text + closer
        else:
            assert covered == str(t.token).encode()
        position = end
    assert data[position:].strip(BLANKS) == b""


def lex(src, file_name="t.sv"):
    """lex() with the invariant checked on its result."""
    tokens = kolva_python.lex(src, file_name)
    check_lexing(src, tokens, file_name)
    return tokens


def shape(tokens):
    """Each token as its kind name, or (name, text) for the kinds that carry text."""
    return [(type(t.token).__name__, t.token.text) if hasattr(t.token, "text") else type(t.token).__name__
            for t in tokens]


def spans(tokens):
    return [(t.span.bytes.start, t.span.bytes.end) for t in tokens]


# ---- nodes and parse errors: Python code gets them only by parsing ----------------------------

def _make_node(name, *children):
    result = kolva_python.parse_from_preprocess([])
    assert isinstance(result, kolva_python.ParserResult.Ok)
    made = result.root
    made.name = name
    made.children = list(children)
    return made


def _parse_error(src, file_name="top.sv"):
    result = kolva_python.parse_from_preprocess(kolva_python.lex(src, file_name))
    assert isinstance(result, kolva_python.ParserResult.ParserErr)
    return result.error


@pytest.fixture
def make_node():
    """A new node of a name and children, with the empty span of an empty parse."""
    return _make_node


@pytest.fixture
def tree():
    """R with the children P and Q, where P has the one child S."""
    return _make_node("R", _make_node("P", _make_node("S")), _make_node("Q"))


@pytest.fixture
def parse_error():
    """The error of parsing the tokens of a text that never parses."""
    return _parse_error


@pytest.fixture
def error():
    """The error of a parse that fails at its one token."""
    return _parse_error("endmodule")
