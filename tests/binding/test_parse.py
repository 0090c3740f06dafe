"""parse and parse_from_preprocess: arguments, outcomes, and the tokens handed over from Python."""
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
