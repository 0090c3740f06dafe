"""Input nested more deeply than the calling thread's stack can follow ends in a clean error,
whatever the thread: here threads of 256 KiB, where the nesting limits of the main thread used
to overflow the stack."""
import pytest

import kolva_python as kp
from conftest import on_small_stack

TOO_DEEP = "less deeply nested code"
DEPTH = 20_000


def nested(before, open_, middle, close, after, depth=DEPTH):
    return before + open_ * depth + middle + close * depth + after + "\n"


GRAMMAR = [
    pytest.param(nested("module m; localparam p = ", "(", "1", ")", "; endmodule"), id="parentheses"),
    pytest.param(nested("module m; localparam p = ", "1 ? ", "2", " : 3", "; endmodule"), id="conditional operators"),
    pytest.param(nested("module m; localparam p = ", "- (* a = ", "1", " *) 1", "; endmodule"), id="attribute values"),
    pytest.param(nested("", "module m; ", "", "endmodule ", ""), id="modules"),
    pytest.param(nested("", "checker c; ", "", "endchecker ", ""), id="checkers"),
    pytest.param(nested("bind t n #(", "c#(", "int", ")::t", ") i();"), id="class parameters"),
]


@pytest.mark.parametrize("src", GRAMMAR)
def test_the_parser_cuts(src):
    result = on_small_stack(lambda: kp.parse(src, "deep.sv", [], []))
    assert isinstance(result, kp.ParserResult.ParserErr)
    assert [e.label for e in result.error.expected] == [TOO_DEEP]


def test_the_parser_cuts_tokens_from_python():
    tokens = kp.preprocess(nested("module m; localparam p = ", "(", "1", ")", "; endmodule"), "deep.sv", [], []).tokens
    result = on_small_stack(lambda: kp.parse_from_preprocess(tokens))
    assert [e.label for e in result.error.expected] == [TOO_DEEP]


def default_chain(depth):
    """D1 to D<depth>, each defaulting its formal to a use of the one before."""
    text = "`define D0 1\n"
    for i in range(1, depth + 1):
        text += f"`define D{i}(x=`D{i - 1}{'()' if i > 1 else ''}) x\n"
    return text + f"`D{depth}()\n"


PREPROCESSOR = [
    pytest.param(nested("`define M(x) x\n", "`M(", "1", ")", ""), id="macro arguments"),
    pytest.param(default_chain(300), id="macro defaults"),
    pytest.param(nested("`ifdef ", "(", "A", ")", "\n`endif"), id="condition parentheses"),
    pytest.param(nested("`ifdef (", "!", "A", "", ")\n`endif"), id="condition negations"),
]


@pytest.mark.parametrize("src", PREPROCESSOR)
@pytest.mark.parametrize("call", ["preprocess", "preprocess_from_lex", "parse"])
def test_the_preprocessor_stops(src, call):
    def work():
        if call == "preprocess_from_lex":
            return kp.preprocess_from_lex(kp.lex(src, "deep.sv"), [], [])
        return getattr(kp, call)(src, "deep.sv", [], [])

    # A condition's level takes a few hundred bytes: on a larger stack the preprocessor's own limit
    # of 256 levels and the stack's would meet, and which came first would hang on where the
    # thread's stack starts.
    result = on_small_stack(work, size=64 * 1024)
    assert isinstance(result, (kp.PreprocessorResult.Err, kp.ParserResult.PreprocessorErr))
    error = result.errors[0]
    assert isinstance(error, kp.PreprocessorError.VerboseError)
    assert [e.label for e in error.err.expected] == [TOO_DEEP]


def test_includes_stop(tmp_path):
    for i in range(60):
        (tmp_path / f"f{i}.svh").write_text(f'`include "f{i + 1}.svh"\nwire w{i};\n')
    result = on_small_stack(lambda: kp.preprocess('`include "f0.svh"\n', "deep.sv", [str(tmp_path)], []))
    assert [type(e).__name__ for e in result.errors] == ["IncludeDepth"]
