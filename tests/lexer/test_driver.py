"""The scanner as a whole: blanks, the start state's errors, spans in UTF-8 bytes."""
import pytest

from conftest import lex, shape, spans

S = "SimpleIdentifier"


@pytest.mark.parametrize("src", ["", " ", "\t\f \t", " " * 10000], ids=["empty", "space", "blanks", "long-run"])
def test_blanks_only_give_no_tokens(src):
    assert lex(src) == []


def test_blanks_separate_without_tokens():
    tokens = lex("  a \t\fb  ")
    assert shape(tokens) == [(S, "a"), (S, "b")]
    assert spans(tokens) == [(2, 3), (6, 7)]


RUNS = [" " * k for k in range(1, 18)] + [" " * 7 + "\t" + " " * 9, "\t" + " " * 8, " " * 9 + "\f "]


@pytest.mark.parametrize("run", RUNS, ids=[repr(r) for r in RUNS])
@pytest.mark.parametrize("after", ["", ";", " " * 8 + "cd"], ids=["at-the-end", "then-a-byte", "then-more"])
def test_a_run_of_blanks_of_any_length_separates_two_names(run, after):
    src = "a" + run + "b" + after
    tokens = lex(src)
    assert shape(tokens)[:2] == [(S, "a"), (S, "b")]
    assert spans(tokens)[:2] == [(0, 1), (1 + len(run), 2 + len(run))]


@pytest.mark.parametrize("length", range(1, 20))
@pytest.mark.parametrize("after", ["", ";", " x"], ids=["at-the-end", "then-a-byte", "then-a-name"])
def test_a_name_of_any_length_ends_at_its_last_name_byte(length, after):
    name = "a1_$Bc9dEf_gH$ij2Kl"[:length]
    assert shape(lex(name + after))[0] == (S, name)


@pytest.mark.parametrize("char", ["\x0b", "\x00", "\x01", "\x1f", "\x7f", "\u00e9", "\u00a0", "\u2027", "\U0001f600",
                                  "\ufeff"],
                         ids=["vt", "nul", "soh", "us", "del", "e-acute", "nbsp", "u2027", "emoji", "bom"])
def test_an_unmatched_character_is_one_error_over_all_its_bytes(char):
    tokens = lex(f"a{char}b")
    width = len(char.encode())
    assert shape(tokens) == [(S, "a"), "Error", (S, "b")]
    assert spans(tokens) == [(0, 1), (1, 1 + width), (1 + width, 2 + width)]


@pytest.mark.parametrize("src, expected, expected_spans", [
    ("\ufeffmodule", ["Module"], [(3, 9)]),
    ("\ufeff \tm\n", [(S, "m"), "Newline"], [(5, 6), (6, 7)]),
    ("\ufeff", [], []),
    ("\ufeff\ufeffm", ["Error", (S, "m")], [(3, 6), (6, 7)]),
    (" \ufeffm", ["Error", (S, "m")], [(1, 4), (4, 5)]),
    ("a\n\ufeffb", [(S, "a"), "Newline", "Error", (S, "b")], [(0, 1), (1, 2), (2, 5), (5, 6)]),
], ids=["first", "then-blanks", "alone", "twice", "after-a-blank", "at-a-line-start"])
def test_a_byte_order_mark_is_passed_over_only_as_the_first_character(src, expected, expected_spans):
    tokens = lex(src)
    assert shape(tokens) == expected
    assert spans(tokens) == expected_spans


def test_module_line_spans():
    tokens = lex("module m;\n", "a.sv")
    assert shape(tokens) == ["Module", (S, "m"), "SColon", "Newline"]
    assert spans(tokens) == [(0, 6), (7, 8), (8, 9), (9, 10)]
    assert all(t.span.file == "a.sv" for t in tokens)


def test_offsets_count_utf8_bytes():
    tokens = lex("// \u00e9\n")
    assert shape(tokens) == [("OnelineComment", " \u00e9"), "Newline"]
    assert spans(tokens) == [(0, 5), (5, 6)]


def test_directives_macros_and_comments_stay_in_the_stream():
    tokens = lex("`define A 1 // one\n`A")
    assert shape(tokens) == ["DirDefine", (S, "A"), ("UnsignedNumber", "1"), ("OnelineComment", " one"), "Newline",
                             ("TextMacro", "A")]


def test_lexing_goes_on_after_every_error():
    tokens = lex("\x01\x02`\\ x")
    assert shape(tokens) == ["Error", "Error", "Error", (S, "x")]
    assert spans(tokens) == [(0, 1), (1, 2), (2, 4), (5, 6)]
