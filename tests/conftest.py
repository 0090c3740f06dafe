"""Shared helpers of the Python test suite."""
import functools
import hashlib
import inspect
import os
import pathlib
import shutil
import threading

import pytest

import kolva_python
import shared_corpus

SANITIZED = os.environ.get("KOLVA_SANITIZED") == "1"
# The -O0 build with the fast pass checked, several times slower per call than a release build.
UNOPTIMISED = os.environ.get("KOLVA_UNOPTIMISED") == "1"

BLANKS = b" \t\f"
LINE_TERMINATORS = {b"\n", b"\r\n", b"\r", "\u0085".encode(), "\u2028".encode(), "\u2029".encode()}

# What surrounds the text of the text-carrying kinds in the source.
BYTE_ORDER_MARK = "\ufeff".encode()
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
    boundaries, only blanks (and a byte order mark at the start) left uncovered, and every token
    spelled by the bytes it covers."""
    data = src.encode()
    position = len(BYTE_ORDER_MARK) if data.startswith(BYTE_ORDER_MARK) else 0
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


def on_small_stack(work, size=256 * 1024):
    """work() run on a thread with `size` bytes of stack, as a user's thread may have: its
    result, or its exception raised again here."""
    outcome = {}

    def run():
        try:
            outcome["value"] = work()
        except BaseException as e:
            outcome["error"] = e

    previous = threading.stack_size(size)
    try:
        thread = threading.Thread(target=run)
        thread.start()
    finally:
        threading.stack_size(previous)
    thread.join()
    if "error" in outcome:
        raise outcome["error"]
    return outcome["value"]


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


# ---- every source the session parses, for the C++ differential check of the parser's modes

BUILD = pathlib.Path(kolva_python.__file__).resolve().parent.parent
RECORDED = BUILD / "recorded-inputs"
# The C++ tests of the build the module comes from; an installed module records nothing.
CPP_TESTS = BUILD / "tests" / "kolva_tests"


def _keep(seen, key_text, files):
    """Writes `files` (suffix to bytes) once per distinct `key_text`."""
    key = hashlib.sha1(key_text).hexdigest()
    if key not in seen:
        seen.add(key)
        for suffix, data in files.items():
            (RECORDED / f"{key}{suffix}").write_bytes(data)


def _encoded(text):
    return text.encode("utf-8", "surrogatepass")


def _recording(function, record):
    """`function` that first hands its arguments to `record`, which keeps what is new under the
    build; whatever goes wrong there, the call itself runs as it would."""
    seen = set()
    signature = inspect.signature(function)

    @functools.wraps(function)
    def recorded(*args, **kwargs):
        try:
            record(seen, signature.bind(*args, **kwargs).arguments)
        except Exception:
            pass
        return function(*args, **kwargs)

    recorded.__text_signature__ = function.__text_signature__
    return recorded


# The C++ differential test checks the shared corpus, file by file with mutations, itself.
CORPUS_PART = os.sep + os.path.join("shared", "corpus") + os.sep


def _of_the_corpus(file_name, include_paths):
    return any(CORPUS_PART in os.fspath(p) for p in [file_name, *include_paths])


def _record_source(seen, arguments):
    # A source with its include directories; calls with defines are left out, since the check
    # preprocesses without them, and so are the corpus's files and their variations.
    src, include_paths = arguments["src"], arguments["include_paths"]
    if (isinstance(src, str) and not isinstance(include_paths, str) and not list(arguments["defines"])
            and not _of_the_corpus(arguments["file_name"], include_paths)):
        paths = "".join(os.fspath(p) + "\n" for p in include_paths)
        _keep(seen, _encoded(src + "\0" + paths), {".sv": _encoded(src), ".paths": _encoded(paths)})


def _record_tokens(seen, arguments):
    # Tokens handed over from Python: kind, range, file and text of each, their parents left out.
    tokens = arguments["tokens"]
    if not isinstance(tokens, (list, tuple)):
        return
    out = bytearray()
    for t in tokens:
        text = _encoded(getattr(t.token, "text", ""))
        file = _encoded(t.span.file)
        out += f"{type(t.token).__name__} {t.span.bytes.start} {t.span.bytes.end} {len(file)} {len(text)}\n".encode()
        out += file + text + b"\n"
    _keep(seen, bytes(out), {".tokens": bytes(out)})


@pytest.fixture(scope="session")
def recorded_inputs():
    """The C++ test program of this build and the directory of the sources the session parsed."""
    return CPP_TESTS, RECORDED


def pytest_sessionstart(session):
    if not CPP_TESTS.exists():
        return
    shutil.rmtree(RECORDED, ignore_errors=True)
    RECORDED.mkdir(parents=True, exist_ok=True)
    kolva_python.parse = _recording(kolva_python.parse, _record_source)
    kolva_python.parse_from_preprocess = _recording(kolva_python.parse_from_preprocess, _record_tokens)


def pytest_collection_modifyitems(session, config, items):
    # The check of the recorded sources runs once every other test has parsed its own.
    items.sort(key=lambda item: item.get_closest_marker("after_all_parses") is not None)


def pytest_configure(config):
    config.addinivalue_line("markers", "after_all_parses: runs after every other test of the session")


def _skipped_for_the_corpus(report):
    return isinstance(report.longrepr, tuple) and report.longrepr[2].endswith(shared_corpus.ABSENT)


def pytest_terminal_summary(terminalreporter):
    # Otherwise only the count of skipped tests tells that a whole part of the suite did not run.
    files = sorted({report.nodeid.split("::")[0] for report in terminalreporter.stats.get("skipped", [])
                    if _skipped_for_the_corpus(report)})
    if files:
        terminalreporter.write_line(f"{shared_corpus.ABSENT}: skipped the tests over it in {', '.join(files)}")
