"""The Python face of the preprocessor: Define, PreprocessorError, PreprocessorResult and the
argument rules of preprocess and preprocess_from_lex."""
import pathlib
import re

import pytest

import kolva_python as kp
from pp_helpers import MAIN, tokens

KINDS = [
    "Endif", "NoEndif", "Elsif", "Else", "EndKeywords", "NoEndKeywords", "InvalidDefineParameter",
    "InvalidDefineArgument", "InvalidVersionSpecifier", "IncompleteDirective", "IncompleteDefine",
    "UndefinedMacro", "DuplicateMacroParameter", "NoDefaultAfterDefault", "NoMacroArguments",
    "TooManyMacroArguments", "MissingMacroArgument", "InvalidIdentifierFormation", "InvalidRelativeTimescales",
    "IncompleteMacroWithToken", "Include", "IncludeDepth", "VerboseError", "NotPreviouslyDefinedMacro",
    "RedefinedMacro",
]


@pytest.fixture
def span():
    return kp.lex("abc", "s.sv")[0].span


# ---- Define -------------------------------------------------------------------------------------

def test_define_empty_and_define_text():
    empty, text = kp.define_empty("A"), kp.define_text("A", "")
    assert (empty.name, empty.body, text.body) == ("A", None, [])
    assert empty != text
    assert kp.define_text("A", "1") == kp.define_text("A", "1")
    assert kp.define_text("not an identifier", "x").name == "not an identifier"


def test_define_text_body_is_the_whole_lexer_output():
    body = kp.define_text("A", "1\n// c").body
    assert [type(t.token).__name__ for t in body] == ["UnsignedNumber", "Newline", "OnelineComment"]
    assert [(t.span.file, t.span.bytes.start, t.span.bytes.end) for t in body] == [("", 0, 1), ("", 1, 2), ("", 2, 6)]
    with pytest.raises(OSError):
        body[0].span.text


def test_define_properties_copy():
    d = kp.define_text("A", "1")
    body = d.body
    assert body == d.body and body is not d.body
    body[0].token = kp.Token.Plus()
    assert d.body[0].token == kp.Token.UnsignedNumber("1")
    tokens_ = kp.lex("x y", "f")
    d.body = tokens_
    tokens_.pop()
    assert len(d.body) == 2
    d.name, d.body = "B", None
    assert (d.name, d.body) == ("B", None)


@pytest.mark.parametrize("value, message", [
    ("x", "Can't extract `str` to `Vec`"),
    ([1], "'int' object is not an instance of 'SpannedToken'"),
    (iter([]), "'list_iterator' object is not an instance of 'Sequence'"),
])
def test_define_body_setter_refuses(value, message):
    d = kp.define_empty("A")
    with pytest.raises(TypeError, match=message) as e:
        d.body = value
    assert e.value.__notes__ == ["while processing 'body'"]
    assert d.body is None


def test_define_class_rules():
    d = kp.define_empty("A")
    with pytest.raises(AttributeError, match="property has no deleter"):
        del d.name
    with pytest.raises(TypeError, match="cannot create 'kolva_python.Define' instances"):
        kp.Define()
    with pytest.raises(TypeError):
        hash(d)
    with pytest.raises(TypeError):
        d < d
    assert (d == 1, d != 1) == (False, True)
    assert kp.define_text.__text_signature__ == "(name, text)"
    assert kp.define_empty.__doc__ == "Create a [`Define`] for a name with no replacement text"


def test_caller_defines_are_object_like_and_drop_line_breaks():
    assert tokens("`A", [kp.define_text("A", "1\n2")]) == "1 2"
    assert tokens("`F(x)", [kp.define_text("F", "f")]) == "f ( x )"


@pytest.mark.parametrize("length", [1, 62, 63, 64, 100000])
def test_texts_of_every_length_cross_into_the_core_and_back(length):
    # Lexed, handed back to the preprocessor, in a caller's define, and parsed from Python's tokens.
    name, string, body = "n" * length, "s" * length, "b" * length
    src = f'module m; wire {name}; initial $display("{string}", `L); endmodule\n'
    defines = [kp.define_text("L", body)]
    result = kp.preprocess(src, MAIN, [], defines)
    texts = [t.token.text for t in result.tokens if hasattr(t.token, "text")]
    assert texts == ["m", name, "$display", string, body]
    assert kp.preprocess_from_lex(kp.lex(src, MAIN), [], defines).tokens == result.tokens
    parsed = kp.parse_from_preprocess(result.tokens)
    assert type(parsed) is kp.ParserResult.Ok and parsed == kp.parse(src, MAIN, [], defines)


# ---- PreprocessorError --------------------------------------------------------------------------

def test_variant_classes_follow_the_kind_order():
    variants = [name for name in vars(kp.PreprocessorError) if name[0].isupper()]
    assert variants == KINDS
    for name in KINDS:
        cls = getattr(kp.PreprocessorError, name)
        assert (cls.__qualname__, cls.__name__, cls.__module__) == (f"PreprocessorError.{name}", name, "kolva_python")
        assert issubclass(cls, kp.PreprocessorError)
    assert kp.PreprocessorError.Else.Elsif is kp.PreprocessorError.Elsif


def test_fields_and_pattern_matching(span):
    assert kp.PreprocessorError.Include.__match_args__ == ("include_path", "include_path_span", "read_err")
    assert kp.PreprocessorError.TooManyMacroArguments.__match_args__ == (
        "macro_name", "define_span", "use_span", "expected", "found")
    error = kp.PreprocessorError.TooManyMacroArguments("M", span, span, 2, 3)
    match error:
        case kp.PreprocessorError.TooManyMacroArguments(name, _, _, expected, found):
            assert (name, expected, found) == ("M", 2, 3)
    assert kp.PreprocessorError.TooManyMacroArguments("M", span, span, 2**64 - 1, 0).expected == 2**64 - 1
    assert kp.PreprocessorError.Else(else_span=span).else_span == span
    assert kp.PreprocessorError.NoEndif(kp.Token.Plus(), span).cond_token == kp.Token.Plus()


def test_equality_is_by_kind_and_fields(span):
    E = kp.PreprocessorError
    assert E.Else(span) != E.Elsif(span)
    assert E.InvalidDefineParameter(kp.Token.Plus(), span) != E.InvalidDefineArgument(kp.Token.Plus(), span)
    assert E.Else(span) == E.Else(span)
    assert E.Else(span) != span
    verbose = kp.preprocess("`line x", MAIN, [], []).errors[0].err
    wrapped = E.VerboseError(verbose)
    assert wrapped.err == verbose and wrapped != verbose


@pytest.mark.parametrize("make, exception, message", [
    (lambda s: kp.PreprocessorError(), TypeError, "cannot create 'kolva_python.PreprocessorError' instances"),
    (lambda s: kp.PreprocessorError.Else(), TypeError, "Else.__new__() missing 1 required positional argument"),
    (lambda s: kp.PreprocessorError.UndefinedMacro(b"A", s), TypeError, "'bytes' object is not an instance of 'str'"),
    (lambda s: kp.PreprocessorError.TooManyMacroArguments("M", s, s, -1, 3), OverflowError, "negative"),
    (lambda s: kp.PreprocessorError.Else(s, s), TypeError, "takes 1 positional arguments but 2 were given"),
])
def test_variant_constructor_refusals(span, make, exception, message):
    with pytest.raises(exception, match=re.escape(message)):
        make(span)


def test_fields_are_copies(span):
    error = kp.PreprocessorError.Else(span)
    read = error.else_span
    read.file = "other"
    assert error.else_span == span
    with pytest.raises(AttributeError):
        error.else_span = span


def test_include_read_error_text():
    [error] = kp.preprocess('`include "none"', MAIN, [], []).errors
    assert error.read_err == "entity not found"


# ---- PreprocessorResult -------------------------------------------------------------------------

def test_result_classes():
    R = kp.PreprocessorResult
    assert R.Ok([]) == R.Ok(tokens=[]) and R.Ok([]) != R.Err([])
    assert R.Ok.__qualname__ == "PreprocessorResult.Ok" and R.Err.__match_args__ == ("errors",)
    ok = kp.preprocess("a", MAIN, [], [])
    assert isinstance(ok, R.Ok) and ok.Ok is R.Ok
    assert ok.tokens == ok.tokens and ok.tokens is not ok.tokens
    assert R.Ok(ok.tokens) == ok
    with pytest.raises(TypeError, match="cannot create 'kolva_python.PreprocessorResult' instances"):
        R()
    with pytest.raises(TypeError, match="Can't extract `str` to `Vec`"):
        R.Err("x")
    with pytest.raises(TypeError, match="'Token.AtAt' object is not an instance of 'PreprocessorError'"):
        R.Err([kp.Token.AtAt()])
    with pytest.raises(TypeError):
        type("Sub", (R.Ok,), {})


# ---- preprocess and preprocess_from_lex ---------------------------------------------------------

@pytest.mark.parametrize("args, message, note", [
    (("a", MAIN, "dir", []), "Can't extract `str` to `Vec`", "include_paths"),
    (("a", MAIN, [b"dir"], []), "'bytes' object is not an instance of 'str'", "include_paths"),
    (("a", MAIN, (p for p in []), []), "'generator' object is not an instance of 'Sequence'", "include_paths"),
    (("a", MAIN, [], [1]), "'int' object is not an instance of 'Define'", "defines"),
    (("a", MAIN, [], "AB"), "Can't extract `str` to `Vec`", "defines"),
    ((1, MAIN, [], []), "'int' object is not an instance of 'str'", "src"),
    ((None, MAIN, [], []), "'None' is not an instance of 'str'", "src"),
])
def test_preprocess_argument_refusals(args, message, note):
    with pytest.raises(TypeError, match=message) as e:
        kp.preprocess(*args)
    assert e.value.__notes__ == [f"while processing '{note}'"]


def test_preprocess_arguments_by_keyword_and_as_any_sequence(tmp_path):
    (tmp_path / "a.svh").write_text("a")
    by_keyword = kp.preprocess(defines=(), include_paths=(pathlib.Path(tmp_path),), file_name=MAIN,
                               src='`include "a.svh"')
    assert by_keyword == kp.preprocess('`include "a.svh"', MAIN, [str(tmp_path)], [])
    assert isinstance(kp.preprocess("", MAIN, range(0), []), kp.PreprocessorResult.Ok)
    with pytest.raises(TypeError, match="missing 3 required positional arguments: 'file_name', 'include_paths', "
                                        "and 'defines'"):
        kp.preprocess("a")
    assert kp.preprocess.__text_signature__ == "(src, file_name, include_paths, defines)"
    assert kp.preprocess_from_lex.__text_signature__ == "(tokens, include_paths, defines)"


def test_preprocess_from_lex_refuses_non_tokens():
    with pytest.raises(TypeError, match="'int' object is not an instance of 'SpannedToken'") as e:
        kp.preprocess_from_lex([1], [], [])
    assert e.value.__notes__ == ["while processing 'tokens'"]


def test_preprocessed_tokens_round_trip_with_their_parents(tmp_path):
    (tmp_path / "a.svh").write_text("`define M(x) [x]\n`M(a)\n")
    first = kp.preprocess('`include "a.svh"\n`M(b)', MAIN, [str(tmp_path)], []).tokens
    again = kp.preprocess_from_lex(first, [], [])
    assert again.tokens == first


@pytest.mark.parametrize("start, end", [(10**18, 10**18 + 5), (7, 2), (2**64 - 1, 0)])
def test_caller_spans_out_of_range_get_defined_results(start, end):
    toks = kp.lex("`__LINE__ `include <a.svh>\nx", MAIN)
    for t in toks:
        s = t.span
        b = s.bytes
        b.start, b.end = start, end
        s.bytes = b
        t.span = s
    result = kp.preprocess_from_lex(toks, [], [])
    [error] = result.errors
    assert isinstance(error, kp.PreprocessorError.VerboseError)
    assert [e.label for e in error.err.expected] == ["an include path"]


@pytest.mark.parametrize("by", [2**32 - 3, 2**32, 2**40 + 7])
def test_caller_spans_past_four_gib_stay_exact_through_expansions(by):
    src = "`define M(x) [x] x\n`M(a) b"
    plain = kp.preprocess_from_lex(kp.lex(src, MAIN), [], []).tokens
    toks = kp.lex(src, MAIN)
    for t in toks:
        s = t.span
        b = s.bytes
        b.start, b.end = b.start + by, b.end + by
        s.bytes = b
        t.span = s
    far = kp.preprocess_from_lex(toks, [], []).tokens
    assert [t.token for t in far] == [t.token for t in plain]
    assert [(t.span.bytes.start, t.span.bytes.end) for t in far] == [
        (t.span.bytes.start + by, t.span.bytes.end + by) for t in plain]
    assert len(far) == 5


def test_angle_bracket_include_among_caller_tokens(tmp_path):
    (tmp_path / "a.svh").write_text("found")
    # The characters between the brackets are unknown when the main text was not given.
    result = kp.preprocess_from_lex(kp.lex("`include <a.svh>", MAIN), [str(tmp_path)], [])
    assert isinstance(result.errors[0], kp.PreprocessorError.VerboseError)
    assert kp.preprocess_from_lex(kp.lex('`include "a.svh"', MAIN), [str(tmp_path)], []).tokens[0].token.text == "found"


def test_calls_share_nothing():
    assert isinstance(kp.preprocess("`define A 1\n`A", MAIN, [], []), kp.PreprocessorResult.Ok)
    assert isinstance(kp.preprocess("`A", MAIN, [], []), kp.PreprocessorResult.Err)
