"""Random and mutated inputs: lexing never fails, and the invariant holds for every result."""
import pathlib

import pytest
from hypothesis import HealthCheck, given, settings, strategies as st

import kolva_python
from conftest import check_lexing, lex

SAMPLE = (pathlib.Path(__file__).resolve().parents[2] / "bench" / "sample.sv").read_text()

# Pieces that start, end or break tokens of every family.
FRAGMENTS = [
    "module", "endmodule", "a", "_x$", "``", "`", "`define", "`\\", "\\", "\\a", "$", "$setup", "1step", "1",
    "8'", "'", "'h", "'s", "b", "e", "E", "+", "-", ".", "_", "x", "z", "?", '"', '"""', '`"', '`"""', "//", "/*",
    "*/", "*", "/", "\n", "\r", "\r\n", " ", "\t", "\f", "\x0b", "\x00", "\x7f", "\u0085", "\u2028", "\u2029",
    "\u00e9", "\u00a0", "\U0001f600", "\ufeff", "<<<", ">>>=", "#-", "|=", "::", ":/", "@@", "(*",
]

sources = st.one_of(
    st.lists(st.sampled_from(FRAGMENTS), max_size=60).map("".join),
    st.text(max_size=200),
    st.binary(max_size=200).map(lambda b: b.decode("utf-8", "replace")),
)


def mutate(text, edits):
    for position, removed, inserted in edits:
        position %= len(text) + 1
        text = text[:position] + inserted + text[position + removed:]
    return text


edits = st.lists(st.tuples(st.integers(0, len(SAMPLE)), st.integers(0, 8), st.sampled_from(FRAGMENTS)),
                 min_size=1, max_size=20)

SETTINGS = settings(max_examples=400, deadline=None, suppress_health_check=[HealthCheck.too_slow])


@SETTINGS
@given(sources)
def test_random_text(src):
    lex(src)


@SETTINGS
@given(edits)
def test_mutated_sample(edit_list):
    lex(mutate(SAMPLE, edit_list))


@SETTINGS
@given(st.binary(min_size=1, max_size=100))
def test_invalid_utf8_through_surrogateescape(data):
    src = data.decode("utf-8", "surrogateescape")
    try:
        src.encode()
    except UnicodeEncodeError:
        with pytest.raises(UnicodeEncodeError) as e:
            kolva_python.lex(src, "f.sv")
        assert e.value.__notes__ == ["while processing 'src'"]
    else:
        check_lexing(src, kolva_python.lex(src, "f.sv"), "f.sv")


@pytest.mark.parametrize("src", [
    "a" * 1_000_000 + "\n",
    "x = 1;" * 200_000,
    '"' + "a" * 1_000_000,
    '"""' + "a\n" * 300_000,
    "/*" + " * " * 300_000,
    "`\"" + "`" * 500_000,
    "\\" * 500_000,
    "\x00" * 100_000,
    "\r" * 100_000,
], ids=["long-line", "many-statements", "unterminated-string", "unterminated-triple", "unterminated-comment",
        "backticks-in-preprocessor-string", "backslashes", "nul-bytes", "lone-crs"])
def test_large_inputs(src):
    lex(src)


def test_the_sample_lexes_without_errors():
    tokens = lex(SAMPLE, "sample.sv")
    assert not [t for t in tokens if type(t.token).__name__ == "Error"]
