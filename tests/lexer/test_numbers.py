"""Number literals: unsigned, real, scientific, based (white space and comments allowed between the
size and the apostrophe and between the base and the value) and unbased unsized, with fall-back
where a continuation does not complete, and the special name 1step."""
import pytest

import kolva_python
from conftest import lex, shape

S = "SimpleIdentifier"
U = "UnsignedNumber"
F = "FixedPointNumber"
X = "ScientificNumber"
B = "BinaryNumber"
O = "OctalNumber"
D = "DecimalNumber"
H = "HexNumber"
L = "UnbasedUnsizedLiteral"


@pytest.mark.parametrize("src,kind", [
    ("0", U), ("09", U), ("12345678901234567890", U), ("1__", U), ("1_000_000", U),
    ("1.5", F), ("1_.5", F), ("1__.2__", F), ("0.0", F),
    ("1e3", X), ("1E-3", X), ("1e+3", X), ("1.5e3", X), ("1_0e1_0", X), ("2.5E-0_1", X),
    ("'b1", B), ("'B0", B), ("8'sb1", B), ("8'Sb1", B), ("8'sB1", B), ("4'b1x0z?_", B), ("'b1_", B), ("0'b1", B),
    ("'o7", O), ("12'O7_x?z", O),
    ("'sh1f", H), ("16'hdead_beef", H), ("1_6'hff", H), ("'hxZ?aF", H),
    ("8'SD1", D), ("'d0_9", D), ("'dx_", D), ("8'dz_", D), ("'DX", D), ("'dZ__", D), ("16'sd?", D), ("'d?_", D),
    ("'0", L), ("'1", L), ("'x", L), ("'X", L), ("'z", L), ("'Z", L), ("'?", L),
])
def test_single_number_tokens(src, kind):
    assert shape(lex(src)) == [(kind, src)]


@pytest.mark.parametrize("src,expected", [
    ("1ns", [(U, "1"), (S, "ns")]),
    ("1.5ns", [(F, "1.5"), (S, "ns")]),
    ("10step", [(U, "10"), (S, "step")]),
    ("1.", [(U, "1"), "Period"]),
    (".5", ["Period", (U, "5")]),
    ("1.e3", [(U, "1"), "Period", (S, "e3")]),
    ("1e", [(U, "1"), (S, "e")]),
    ("1.5e+", [(F, "1.5"), (S, "e"), "Plus"]),
    ("1e_3", [(U, "1"), (S, "e_3")]),
    ("1._5", [(U, "1"), "Period", (S, "_5")]),
    ("_1", [(S, "_1")]),
    ("1.5'b1", [(F, "1.5"), (B, "'b1")]),
    ("4'b12", [(B, "4'b1"), (U, "2")]),
    ("3'b101abc", [(B, "3'b101"), (S, "abc")]),
    ("'b_1", ["Apost", (S, "b_1")]),
    ("8's", [(U, "8"), "Apost", (S, "s")]),
    ("8'{", [(U, "8"), "Apost", "Brace"]),
    ("8'0", [(U, "8"), (L, "'0")]),
    ("'O8", ["Apost", (S, "O8")]),
    ("3'o9", [(U, "3"), "Apost", (S, "o9")]),
    ("3'hg", [(U, "3"), "Apost", (S, "hg")]),
    ("'d_", ["Apost", (S, "d_")]),
    ("8'd1x", [(D, "8'd1"), (S, "x")]),
    ("'dx1", [(D, "'dx"), (U, "1")]),
    ("'d?1", [(D, "'d?"), (U, "1")]),
    ("'01", [(L, "'0"), (U, "1")]),
    ("'2", ["Apost", (U, "2")]),
    ("'1x", [(L, "'1"), (S, "x")]),
    ("'s0", ["Apost", (S, "s0")]),
    ("'", ["Apost"]),
    ("8'", [(U, "8"), "Apost"]),
    ("8's", [(U, "8"), "Apost", (S, "s")]),
    ("8'sh", [(U, "8"), "Apost", (S, "sh")]),
])
def test_number_fall_back(src, expected):
    assert shape(lex(src)) == expected


# IEEE's own examples are 5 'D 3 and 32 'h 12ab_f001: blanks, line ends and comments may stand
# between the size and the apostrophe and between the base and the value, whatever the value's
# first digit, and the token takes them in.
@pytest.mark.parametrize("src,kind", [
    ("4'd 15", D), ("64'h 0000_0000_8000_0000", H), ("2'b 00", B), ("'o\t7", O), ("8'sh \t 0f", H),
    ("'h 0ff", H), ("'b  1x?", B), ("7'h c", H), ("32'h bb67_ae85", H), ("'h x", H), ("1 'b x", B),
    ("8 'hff", H), ("8 'h 1f", H), ("4'b\n01", B), ("4'b\r\n01", B), ("8\n'hff", H), ("4'b /* c */ 01", B),
    ("4'b // c\n 01", B), ("8 /* w */ 'd 3", D), ("4'b\f01", B), ("'d x", D), ("16'sd ?", D),
], ids=["decimal", "hex_with_underscores", "binary", "tab", "signed_spaces_and_tab", "hex_letters_after_a_digit",
        "binary_unknown_digits_after_a_digit", "hex_letter", "hex_letters_first", "unsized_x", "size_apart_x",
        "size_apart", "size_and_value_apart", "line_end", "crlf", "line_end_after_the_size", "block_comment",
        "line_comment", "comment_after_the_size", "form_feed", "decimal_x", "decimal_question_mark"])
def test_white_space_inside_a_based_number(src, kind):
    assert shape(lex(src)) == [(kind, src)]


@pytest.mark.parametrize("src,expected", [
    ("4'b 2", [(U, "4"), "Apost", (S, "b"), (U, "2")]),
    ("'d 1x", [(D, "'d 1"), (S, "x")]),
    ("8'h cg", [(H, "8'h c"), (S, "g")]),
    ("4's d1", [(U, "4"), "Apost", (S, "s"), (S, "d1")]),
    ("8 '(x)", [(U, "8"), "Apost", "Paren", (S, "x"), "EParen"]),
    ("8 '{1}", [(U, "8"), "Apost", "Brace", (U, "1"), "EBrace"]),
    ("8 'h;", [(U, "8"), "Apost", (S, "h"), "SColon"]),
    ("4'b /* c", [(U, "4"), "Apost", (S, "b"), "Error"]),
], ids=["no_digit_of_the_base", "digits_end_as_without_blanks", "value_ends_at_its_last_digit",
        "blank_after_the_sign", "cast", "assignment_pattern", "no_value", "unterminated_comment"])
def test_white_space_before_anything_but_a_value_ends_the_number(src, expected):
    assert shape(lex(src)) == expected


def test_a_formal_in_the_value_place_is_part_of_the_number():
    # 4'b x is the number 4'bx, so a formal named x is no name there, as in 4'bx.
    result = kolva_python.preprocess("`define B(x) 4'b x\n`B(1)", "t.sv", [], [])
    assert shape(result.tokens) == [(B, "4'b x")]


@pytest.mark.parametrize("src,expected", [
    ("1step", ["OneStep"]),
    ("1stepx", ["OneStep", (S, "x")]),
    ("1step1", ["OneStep", (U, "1")]),
    ("#1step", ["Pound", "OneStep"]),
    ("1s", [(U, "1"), (S, "s")]),
    ("1st", [(U, "1"), (S, "st")]),
    ("1ste", [(U, "1"), (S, "ste")]),
    ("11step", [(U, "11"), (S, "step")]),
    ("01step", [(U, "01"), (S, "step")]),
    ("1_step", [(U, "1_"), (S, "step")]),
    ("1STEP", [(U, "1"), (S, "STEP")]),
])
def test_one_step(src, expected):
    assert shape(lex(src)) == expected


def test_huge_numbers_are_single_tokens():
    for src in ["9" * 200_000, "1" * 100_000 + "." + "2" * 100_000, "'h" + "f" * 200_000, "64'b" + "01_" * 50_000]:
        assert len(lex(src)) == 1
