"""parse and parse_from_preprocess: arguments, outcomes, and the tokens handed over from Python."""
import pathlib

import pytest

import kolva_python
from kolva_python import ParserResult, Token


def test_signature_and_doc():
    f = kolva_python.parse_from_preprocess
    assert f.__text_signature__ == "(tokens)"
    first, second = f.__doc__.split("\n\n")
    assert first == "Same as [`parse`], but operates on the output of [`preprocess`]"
    assert second.startswith("Comparitively, this incurs overhead from copying data between")
    assert len(second.splitlines()) == 3


@pytest.mark.parametrize("tokens", [[], ()], ids=["list", "tuple"])
def test_no_tokens_parse_to_an_empty_source_text(tokens):
    result = kolva_python.parse_from_preprocess(tokens=tokens)
    assert type(result) is ParserResult.Ok
    assert result.root.name == "SourceText"
    assert result.root.children == []


def test_a_failure_names_the_token_found_and_its_span():
    result = kolva_python.parse_from_preprocess(kolva_python.lex("  endmodule", "top.sv"))
    assert type(result) is ParserResult.ParserErr
    error = result.error
    assert error.found == Token.Endmodule()
    assert (error.span.file, error.span.bytes.start, error.span.bytes.end) == ("top.sv", 2, 11)


def test_tokens_reach_the_parser_unfiltered():
    # Directives, comments and newlines are tokens like any other here: nothing preprocesses them.
    tokens = kolva_python.lex("// note\n`define A 1\n", "top.sv")
    result = kolva_python.parse_from_preprocess(tokens)
    assert type(result) is ParserResult.ParserErr
    assert result.error.found == tokens[0].token


def test_spans_keep_the_names_given_from_python():
    tokens = kolva_python.lex("endmodule", "top.sv")
    span = tokens[0].span
    span.file = "/no/such/dir/made_up.sv"
    tokens[0].span = span
    result = kolva_python.parse_from_preprocess(tokens)
    assert result.error.span == span


def test_tokens_changed_from_python_are_parsed_as_changed():
    tokens = kolva_python.lex("endmodule", "top.sv")
    tokens[0].token = Token.Endprogram()
    assert kolva_python.parse_from_preprocess(tokens).error.found == Token.Endprogram()



# Tokens of the main file, of an included file, of nested expansions with arguments in both.
ROUND_TRIP_HEADER = "`define WIDE(n) [n-1:0]\n`define PORT(d, n) d logic `WIDE(n) p_``n\nmodule m(`PORT(input, 4));\n"
ROUND_TRIP_MAIN = "`include \"inc.svh\"\n  `define BODY(v) assign w = v;\n  wire `WIDE(2) w;\n  `BODY(p_4[1:0])\nendmodule\n"


def test_tokens_cross_into_python_and_back_with_their_spans_whole(tmp_path):
    (tmp_path / "inc.svh").write_text(ROUND_TRIP_HEADER)
    path = str(tmp_path / "top.sv")
    whole = kolva_python.parse(ROUND_TRIP_MAIN, path, [tmp_path], [])
    assert type(whole) is ParserResult.Ok
    tokens = kolva_python.preprocess(ROUND_TRIP_MAIN, path, [tmp_path], []).tokens
    assert kolva_python.preprocess_from_lex(kolva_python.lex(ROUND_TRIP_MAIN, path), [tmp_path], []).tokens == tokens
    again = kolva_python.parse_from_preprocess(tokens)
    assert again == whole
    # Span equality takes in the expansion and include chains.
    assert [(n.name, n.span) for n in again.root] == [(n.name, n.span) for n in whole.root]
    assert {"top.sv", "inc.svh"} <= {pathlib.Path(n.span.file).name for n in whole.root}

# The tokens from Python come without the text between them, so the spans tell whether a unit
# touches its number: it begins where the number ends, in one file or one macro body.
@pytest.mark.parametrize("src", [
    "module m; initial #1ns s = a; endmodule\n",
    "module m; initial #1 s = a; endmodule\n",
    "module m; initial #1 ns x = 1; endmodule\n",
    "`define T #1ns\nmodule m; initial `T x = 1; endmodule\n",
    "`define T #1 ns\nmodule m; initial `T x = 1; endmodule\n",
    "`define U ns\nmodule m; initial #5`U x = 1; endmodule\n",
    "`define A(a) a\nmodule m; initial #`A(1ns) x = 1; endmodule\n",
    "`define P(n) n``ns\nmodule m; initial #`P(5) x = 1; endmodule\n",
], ids=["touching", "delay_then_s", "blank", "in_a_body", "blank_in_a_body", "unit_from_a_macro", "in_an_argument",
        "pasted"])
def test_a_unit_touches_its_number_in_tokens_from_python(src):
    whole = kolva_python.parse(src, "top.sv", [], [])
    assert kolva_python.parse_from_preprocess(kolva_python.preprocess(src, "top.sv", [], []).tokens) == whole
    lexed = kolva_python.lex(src, "top.sv")
    assert kolva_python.parse_from_preprocess(kolva_python.preprocess_from_lex(lexed, [], []).tokens) == whole


# Every token of an actual argument stands at the formal it replaces, so the spans cannot tell a
# blank between two of them, nor an argument from a name written in the body. A unit there reads
# as touching, which "`A(1ns)" needs; so these two, which parse() refuses, parse here.
@pytest.mark.parametrize("src", [
    "`define A(a) a\nmodule m; initial #`A(1 ns) x = 1; endmodule\n",
    "`define N(a) 1a\nmodule m; initial #`N(ns) x = 1; endmodule\n",
], ids=["blank_in_an_argument", "unit_from_an_argument"])
def test_tokens_at_one_formal_touch(src):
    assert type(kolva_python.parse(src, "top.sv", [], [])) is ParserResult.ParserErr
    tokens = kolva_python.preprocess(src, "top.sv", [], []).tokens
    assert type(kolva_python.parse_from_preprocess(tokens)) is ParserResult.Ok


@pytest.mark.parametrize(("body", "outcome"), [("#1ns", ParserResult.Ok), ("#1 ns", ParserResult.ParserErr)],
                         ids=["touching", "blank"])
def test_a_unit_touches_its_number_in_a_callers_define(body, outcome):
    result = kolva_python.parse("module m; initial `T x = 1; endmodule\n", "top.sv", [],
                                [kolva_python.define_text("T", body)])
    assert type(result) is outcome


# A pragma is read with the rest of its line as a comment: the tree is the one of the text with
# those bytes blanked. Each case gives the text and the part of it to blank.
PRAGMA_LINES = [
    ("`pragma translate_off\nmodule m; endmodule\n`pragma translate_on\n",
     ["`pragma translate_off", "`pragma translate_on"]),
    ("module m; wire a; `pragma foo bar baz\nwire b; endmodule\n", ["`pragma foo bar baz"]),
    ("module m; `pragma protect begin\r\nendmodule\n", ["`pragma protect begin"]),
    ("module m; endmodule `pragma foo", ["`pragma foo"]),
    ("`define M wire w;\nmodule n; `pragma keep `M\nendmodule\n", ["`pragma keep `M"]),
    ("`define P `pragma protect x\nmodule n; `P\nendmodule\n", ["`P\n"]),
    ("`define P(a) `pragma a\nmodule n; `P(x) wire w;\nendmodule\n", ["`P(x) wire w;"]),
    ("`pragma x\nmodule m; wire; endmodule\n", ["`pragma x"]),
]
PRAGMA_IDS = ["lines_of_their_own", "after_items", "crlf", "at_the_end", "macro_use_on_the_line", "from_a_macro",
              "macro_use_runs_to_the_end_of_its_line", "error_after_a_pragma"]


def blanked(src, parts):
    for part in parts:
        at = src.rindex(part)
        src = src[:at] + "".join(c if c in "\r\n" else " " for c in part) + src[at + len(part):]
    return src


def outline_of(result):
    if type(result) is ParserResult.Ok:
        return [(n.name, n.span) for n in result.root]
    return result.error


@pytest.mark.parametrize(("src", "parts"), PRAGMA_LINES, ids=PRAGMA_IDS)
def test_a_pragma_line_reads_as_a_comment(src, parts):
    assert "`pragma" in src
    result = kolva_python.parse(src, "top.sv", [], [])
    assert outline_of(result) == outline_of(kolva_python.parse(blanked(src, parts), "top.sv", [], []))
    assert (type(result) is ParserResult.Ok) == ("wire;" not in src)


@pytest.mark.parametrize(("src", "parts"), PRAGMA_LINES, ids=PRAGMA_IDS)
def test_a_pragma_line_reads_as_a_comment_from_the_file_named(src, parts, tmp_path):
    # The caller's tokens come without their texts: the file their spans name is read.
    path = tmp_path / "top.sv"
    path.write_text(src, newline="")
    tokens = kolva_python.preprocess(src, str(path), [], []).tokens
    assert kolva_python.parse_from_preprocess(tokens) == kolva_python.parse(src, str(path), [], [])


def test_a_pragma_whose_file_cannot_be_read_stays_for_the_parser():
    tokens = kolva_python.preprocess("`pragma translate_off\nmodule m; endmodule\n", "/no/such/top.sv", [], []).tokens
    result = kolva_python.parse_from_preprocess(tokens)
    assert type(result) is ParserResult.ParserErr
    assert result.error.found == Token.DirPragma()


def test_a_pragma_in_an_included_file_runs_to_the_end_of_its_own_line(tmp_path):
    (tmp_path / "inc.svh").write_text("`pragma protect begin\nwire a;\n")
    src = "module m;\n`include \"inc.svh\" wire b;\nendmodule\n"
    result = kolva_python.parse(src, str(tmp_path / "top.sv"), [tmp_path], [])
    assert type(result) is ParserResult.Ok
    nets = [(pathlib.Path(n.span.file).name, n.span.bytes.start) for n in result.root if n.name == "NetDeclaration"]
    assert nets == [("inc.svh", 22), ("top.sv", 29)]


def test_a_pragma_from_a_macro_takes_what_follows_the_use_on_its_line():
    result = kolva_python.parse("`define P `pragma x\nmodule n; `P endmodule\n", "top.sv", [], [])
    assert type(result) is ParserResult.ParserErr
    assert result.error.found is None


@pytest.mark.parametrize(
    ("args", "message", "note"),
    [
        (("endmodule",), "Can't extract `str` to `Vec`", "tokens"),
        ((iter([]),), "'list_iterator' object is not an instance of 'Sequence'", "tokens"),
        (([1],), "'int' object is not an instance of 'SpannedToken'", "tokens"),
        (([], []), "parse_from_preprocess() takes 1 positional arguments but 2 were given", None),
        ((), "parse_from_preprocess() missing 1 required positional argument: 'tokens'", None),
    ],
)
def test_argument_refusals(args, message, note):
    with pytest.raises(TypeError) as e:
        kolva_python.parse_from_preprocess(*args)
    assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


def test_each_call_is_independent():
    first = kolva_python.parse_from_preprocess(kolva_python.lex("endmodule", "a.sv"))
    second = kolva_python.parse_from_preprocess(kolva_python.lex("endmodule", "a.sv"))
    assert first == second and first is not second


# ---- parse: preprocess, then parse ---------------------------------------------------------------

def test_parse_signature_and_doc():
    assert kolva_python.parse.__text_signature__ == "(src, file_name, include_paths, defines)"
    assert kolva_python.parse.__doc__ == "Parse the token stream into a concrete syntax tree"


def test_parse_by_keyword_is_parse_by_position():
    by_keyword = kolva_python.parse(defines=[], include_paths=[], file_name="top.sv", src="endmodule")
    assert by_keyword == kolva_python.parse("endmodule", "top.sv", [], [])


def test_a_failed_preprocess_gives_every_recorded_error_warnings_included():
    result = kolva_python.parse("`undef A\n`ifdef B\n", "top.sv", [], [])
    assert type(result) is ParserResult.PreprocessorErr
    assert [type(e).__name__ for e in result.errors] == ["NotPreviouslyDefinedMacro", "NoEndif"]


def test_warnings_of_a_successful_preprocess_reach_nobody():
    assert type(kolva_python.parse("`undef A\n", "top.sv", [], [])) is ParserResult.Ok


def test_parse_is_preprocess_then_parse_from_preprocess(tmp_path):
    (tmp_path / "inc.svh").write_text("endmodule\n")
    src = "`define M `include \"inc.svh\"\n`M\n"
    path = tmp_path / "top.sv"
    whole = kolva_python.parse(src, str(path), [tmp_path], [])
    tokens = kolva_python.preprocess(src, str(path), [tmp_path], []).tokens
    assert type(whole) is ParserResult.ParserErr
    assert whole == kolva_python.parse_from_preprocess(tokens)


@pytest.mark.parametrize(
    ("args", "message", "note"),
    [
        ((1, "f", [], []), "'int' object is not an instance of 'str'", "src"),
        (("", None, [], []), "'None' is not an instance of 'str'", "file_name"),
        (("", "f", "dir", []), "Can't extract `str` to `Vec`", "include_paths"),
        (("", "f", [], [1]), "'int' object is not an instance of 'Define'", "defines"),
        (("",), "parse() missing 3 required positional arguments: 'file_name', 'include_paths', and 'defines'",
         None),
    ],
)
def test_parse_argument_refusals(args, message, note):
    with pytest.raises(TypeError) as e:
        kolva_python.parse(*args)
    assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


def test_a_refused_argument_stops_before_later_ones_are_read():
    class Exploding:
        def __len__(self):
            raise AssertionError("read")

        def __getitem__(self, i):
            raise AssertionError("read")

    with pytest.raises(TypeError):
        kolva_python.parse(1, "f", [], Exploding())


def test_a_sequence_claiming_an_enormous_length_is_read_as_it_is():
    class Boastful:
        def __len__(self):
            return 2**62

        def __getitem__(self, i):
            raise IndexError

    assert type(kolva_python.parse("", "f", Boastful(), [])) is ParserResult.Ok
