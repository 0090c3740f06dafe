"""SpannedToken and the lex function: conversions, copies, setters, equality and argument errors."""
import pytest

import kolva_python
from kolva_python import SpannedToken, Token, lex


@pytest.fixture
def tokens():
    return lex("module m;\n1", "a.sv")


def test_class_facts():
    assert SpannedToken.__doc__ == "A source file [`Token`] with an associated [`Span`]"
    with pytest.raises(TypeError) as e:
        SpannedToken()
    assert str(e.value) == "cannot create 'kolva_python.SpannedToken' instances"
    with pytest.raises(TypeError):
        type("Sub", (SpannedToken,), {})


def test_lex_results(tokens):
    assert type(tokens) is list
    assert [type(t) for t in tokens] == [SpannedToken] * 5
    assert [t.token for t in tokens] == [Token.Module(), Token.SimpleIdentifier("m"), Token.SColon(), Token.Newline(),
                                         Token.UnsignedNumber("1")]
    assert [str(t) for t in tokens] == ["module", "identifier 'm'", ";", "newline", "number '1' "]
    assert lex("", "a.sv") == []


def test_getters_copy(tokens):
    t = tokens[1]
    assert t.token is not t.token and t.token == t.token
    span = t.span
    moved = span.bytes
    moved.start = 100
    span.bytes = moved
    assert t.span.bytes.start == 7
    t.span = span
    assert t.span.bytes.start == 100
    span.file = "other.sv"
    assert t.span.file == "a.sv" and t.span != span


def test_token_setter(tokens):
    t = tokens[1]
    t.token = Token.Plus()
    assert str(t) == "+" and t.token == Token.Plus()
    for bad, name in [("x", "str"), (None, None), (tokens[0], "SpannedToken")]:
        with pytest.raises(TypeError) as e:
            t.token = bad
        expected = "'None' is not an instance of 'Token'" if bad is None else f"'{name}' object is not an instance of 'Token'"
        assert str(e.value) == expected
        assert e.value.__notes__ == ["while processing 'token'"]
    with pytest.raises(TypeError) as e:
        t.span = Token.Plus()
    assert str(e.value) == "'Token.Plus' object is not an instance of 'Span'"
    assert e.value.__notes__ == ["while processing 'span'"]
    assert t.token == Token.Plus()
    for prop in ["token", "span"]:
        with pytest.raises(AttributeError) as e:
            delattr(t, prop)
        assert str(e.value) == "property has no deleter"


def test_tokens_of_one_text_share_nothing_visible():
    a, b = lex("m m", "a.sv")
    kept = b.token
    a.token = Token.SimpleIdentifier("n")
    b.token = Token.Plus()
    assert a.token.text == "n" and kept.text == "m" and kept == Token.SimpleIdentifier("m")


def test_equality():
    a = lex("module m;", "a.sv")
    assert a == lex("module m;", "a.sv")
    assert a != lex("module m;", "b.sv")
    assert lex("m", "a.sv") != lex("n", "a.sv")
    moved = lex("m", "a.sv")[0]
    moved.token = Token.Module()
    assert moved != lex("module", "a.sv")[0]
    assert (a[0] == 1) is False and (a[0] != 1) is True
    assert (a[0] == a[0].token) is False
    with pytest.raises(TypeError):
        a[0] < a[1]
    with pytest.raises(TypeError):
        hash(a[0])


def test_error_tokens_carry_no_text():
    [t] = lex("\x01", "a.sv")
    assert type(t.token) is Token.Error and str(t) == "a lexer error"
    assert not hasattr(t.token, "text")


def test_lex_signature():
    assert lex.__text_signature__ == "(src, file_name)"
    assert lex.__doc__ == "Separate a source file into syntactic tokens"
    assert lex.__module__ == "kolva_python"
    assert lex(src="a", file_name="f") == lex("a", "f")
    assert kolva_python.__all__[0] == "lex"


@pytest.mark.parametrize("args,kwargs,error,message,notes", [
    ((1, "f"), {}, TypeError, "'int' object is not an instance of 'str'", ["while processing 'src'"]),
    ((None, "f"), {}, TypeError, "'None' is not an instance of 'str'", ["while processing 'src'"]),
    (("a", b"f"), {}, TypeError, "'bytes' object is not an instance of 'str'", ["while processing 'file_name'"]),
    ((1, 2), {}, TypeError, "'int' object is not an instance of 'str'", ["while processing 'src'"]),
    (("\ud800", "f"), {}, UnicodeEncodeError, None, ["while processing 'src'"]),
    (("a", "\udcff"), {}, UnicodeEncodeError, None, ["while processing 'file_name'"]),
    (("a",), {}, TypeError, "lex() missing 1 required positional argument: 'file_name'", None),
    ((), {}, TypeError, "lex() missing 2 required positional arguments: 'src' and 'file_name'", None),
    (("a", "f", "g"), {}, TypeError, "lex() takes 2 positional arguments but 3 were given", None),
    (("a",), {"src": "b"}, TypeError, "lex() got multiple values for argument 'src'", None),
    (("a", "f"), {"x": 1}, TypeError, "lex() got an unexpected keyword argument 'x'", None),
], ids=range(11))
def test_lex_refusals(args, kwargs, error, message, notes):
    with pytest.raises(error) as e:
        lex(*args, **kwargs)
    if message is not None:
        assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == notes


def test_a_str_subclass_is_accepted():
    class Text(str):
        pass

    assert lex(Text("a b"), Text("f")) == lex("a b", "f")
