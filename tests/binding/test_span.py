"""Span and Bytes as lex hands them out: copies, setters, equality, and reading a span's text."""
import os
import subprocess
import sys

import pytest

import kolva_python
from kolva_python import Bytes, Span, lex


def span_of(src="module m;", file_name="a.sv", index=0):
    return lex(src, file_name)[index].span


def test_class_docs():
    assert Span.__doc__ == ("A wrapper around [`kolva_syntax::Span`], providing a location in the\n"
                            "source code where a [`Node`] was found")
    assert Span.file.__doc__ == "The source file"
    assert Span.bytes.__doc__ == "The byte-span within the source file"
    assert Bytes.start.__doc__ == "The start of the byte-span (inclusive)"
    assert Bytes.end.__doc__ == "The end of the byte-span (exclusive)"


def test_bytes_reads_are_copies():
    span = span_of(index=1)
    b = span.bytes
    b.start = 3
    assert span.bytes.start == 7
    span.bytes = b
    assert (span.bytes.start, span.bytes.end) == (3, 8)
    b.start = 5
    assert span.bytes.start == 3
    assert span.bytes is not span.bytes and span.bytes == span.bytes


def test_setters():
    span = span_of()
    span.file = "b.sv"
    assert span.file == "b.sv"
    b = span.bytes
    b.end = 2**64 - 1
    b.start = True
    assert (b.start, b.end) == (1, 2**64 - 1)

    class Index:
        def __index__(self):
            return 9

    b.start = Index()
    assert b.start == 9


@pytest.mark.parametrize("obj,prop,value,error,message", [
    ("span", "file", 1, TypeError, "'int' object is not an instance of 'str'"),
    ("span", "file", None, TypeError, "'None' is not an instance of 'str'"),
    ("span", "file", "\ud800", UnicodeEncodeError, None),
    ("span", "bytes", (0, 1), TypeError, "'tuple' object is not an instance of 'Bytes'"),
    ("span", "bytes", "span", TypeError, "'Span' object is not an instance of 'Bytes'"),
    ("bytes", "start", -1, OverflowError, None),
    ("bytes", "end", 2**64, OverflowError, None),
    ("bytes", "start", 1.5, TypeError, None),
    ("bytes", "end", "3", TypeError, None),
], ids=repr)
def test_refused_assignments_leave_the_value(obj, prop, value, error, message):
    span = span_of()
    target = span if obj == "span" else span.bytes
    value = span if value == "span" else value
    before = getattr(target, prop)
    with pytest.raises(error) as e:
        setattr(target, prop, value)
    if message is not None:
        assert str(e.value) == message
    assert e.value.__notes__ == [f"while processing '{prop}'"]
    assert getattr(target, prop) == before


@pytest.mark.parametrize("obj,prop", [("span", "file"), ("span", "bytes"), ("span", "text"), ("bytes", "start"),
                                      ("bytes", "end")])
def test_deleting_a_property(obj, prop):
    span = span_of()
    target = span if obj == "span" else span.bytes
    with pytest.raises(AttributeError) as e:
        delattr(target, prop)
    if prop != "text":
        assert str(e.value) == "property has no deleter"


def test_text_is_read_only():
    with pytest.raises(AttributeError):
        span_of().text = "x"


def test_equality_and_no_ordering():
    a, b = span_of(), span_of()
    assert a == b and not (a != b)
    assert span_of(file_name="b.sv") != a
    assert span_of(index=1) != a
    for x in [a, a.bytes]:
        assert (x == 1) is False and (x != 1) is True
        assert (x == "a.sv") is False
        with pytest.raises(TypeError):
            x < x
        with pytest.raises(TypeError):
            x <= x
        with pytest.raises(TypeError):
            hash(x)
    assert (a == a.bytes) is False
    assert a.bytes == b.bytes
    moved = span_of()
    moved.bytes = span_of(index=1).bytes
    assert moved == span_of(index=1)


@pytest.fixture
def source(tmp_path):
    path = tmp_path / "top.sv"
    path.write_bytes("module m; // \u00e9\n".encode())
    return path


def text_of(path, start, end):
    span = span_of("x", str(path))
    b = span.bytes
    b.start, b.end = start, end
    span.bytes = b
    return span.text


def test_text_of_lexed_tokens(source):
    src = source.read_text()
    tokens = lex(src, str(source))
    assert [t.span.text for t in tokens] == ["module", "m", ";", "// \u00e9", "\n"]


@pytest.mark.parametrize("start,end,text", [(0, 0, ""), (3, 3, ""), (100, 100, ""), (0, 6, "module"),
                                            (13, 15, "\u00e9")])
def test_text_ranges(source, start, end, text):
    assert text_of(source, start, end) == text


@pytest.mark.parametrize("start,end,message", [
    (100, 101, "failed to fill whole buffer"),
    (0, 100, "failed to fill whole buffer"),
    (13, 14, "incomplete utf-8 byte sequence from index 0"),
    (14, 15, "invalid utf-8 sequence of 1 bytes from index 0"),
    (0, 2**64 - 1, "failed to fill whole buffer"),
    (2**64 - 2, 2**64 - 1, "failed to fill whole buffer"),
], ids=repr)
def test_text_errors(source, start, end, message):
    with pytest.raises(OSError) as e:
        text_of(source, start, end)
    assert type(e.value) is OSError
    assert e.value.args == (message,)


def test_text_of_a_missing_file_even_for_an_empty_range(tmp_path):
    for start, end in [(0, 0), (0, 1)]:
        with pytest.raises(OSError) as e:
            text_of(tmp_path / "missing.sv", start, end)
        assert e.value.args == ("No such file or directory (os error 2)",)


@pytest.mark.parametrize("start,end,text", [(0, 0, ""), (7, 7, ""), (0, 1, None)])
def test_text_of_a_span_of_no_file(start, end, text):
    # The spans of absent parts name no file and cover nothing: their text is empty, not an error.
    if text is not None:
        assert text_of("", start, end) == text
        return
    with pytest.raises(OSError) as e:
        text_of("", start, end)
    assert e.value.args == ("No such file or directory (os error 2)",)


def test_text_with_a_nul_in_the_file_name():
    with pytest.raises(OSError) as e:
        text_of("a\x00b.sv", 0, 1)
    assert e.value.args == ("file name contained an unexpected NUL byte",)


def test_text_of_a_range_ending_before_its_start(source):
    with pytest.raises(OSError):
        text_of(source, 5, 2)


def test_text_of_a_directory(tmp_path):
    with pytest.raises(OSError) as e:
        text_of(tmp_path, 0, 1)
    assert e.value.args == ("Is a directory (os error 21)",)


# Spans of what tells no size, read by a child process: a read that waited would fail the test by
# its timeout rather than hang the suite.
TEXT_OF = """
import sys
from kolva_python import lex
span = lex("x", sys.argv[1])[0].span
b = span.bytes
b.start, b.end = int(sys.argv[2]), int(sys.argv[3])
span.bytes = b
try:
    print(repr(span.text))
except OSError as e:
    print(e.args)
"""
FILL = "('failed to fill whole buffer',)"


@pytest.mark.parametrize("path, start, end, outcome", [
    pytest.param("/proc/version", 0, 5, "'Linux'", id="proc file"),
    pytest.param("/proc/version", 6, 13, "'version'", id="proc file inside"),
    pytest.param("/proc/version", 0, 2**20, FILL, id="proc file past its end"),
    pytest.param("/dev/null", 0, 4, FILL, id="/dev/null"),
    pytest.param("/dev/zero", 0, 4, repr("\0" * 4), id="endless device"),
    pytest.param("/dev/zero", 0, 2**45, "('Cannot allocate memory (os error 12)',)", id="endless device, no memory"),
    pytest.param("pipe", 0, 0, "''", id="fifo, empty range"),
    pytest.param("pipe", 0, 4, FILL, id="fifo without writer"),
    pytest.param("pipe", 2, 4, "('Illegal seek (os error 29)',)", id="fifo from inside"),
])
def test_text_of_what_tells_no_size(tmp_path, path, start, end, outcome):
    if path == "pipe":
        path = str(tmp_path / "pipe.sv")
        os.mkfifo(path)
    if not os.path.exists(path):
        pytest.skip(f"{path} is not there")
    done = subprocess.run([sys.executable, "-c", TEXT_OF, path, str(start), str(end)], capture_output=True,
                          text=True, timeout=60, check=True)
    assert done.stdout.strip() == outcome


def test_text_follows_the_file(source):
    span = span_of("x", str(source))
    assert span.text == "m"
    source.write_text("z")
    assert span.text == "z"
