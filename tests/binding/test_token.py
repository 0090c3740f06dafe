"""The Token class and its 397 variant classes: names, constructors, fields, text forms, equality."""
import pytest

import kolva_python
from kolva_python import Token

VARIANTS = [(name, cls) for name, cls in vars(Token).items() if isinstance(cls, type) and issubclass(cls, Token)]
TEXT_KINDS = [
    "OnelineComment", "BlockComment", "UnsignedNumber", "FixedPointNumber", "BinaryNumber", "OctalNumber",
    "DecimalNumber", "HexNumber", "ScientificNumber", "UnbasedUnsizedLiteral", "SystemTfIdentifier",
    "SimpleIdentifier", "EscapedIdentifier", "PreprocessorIdentifier", "TextMacro", "StringLiteral",
    "PreprocessorStringLiteral", "TripleQuoteStringLiteral", "PreprocessorTripleQuoteStringLiteral",
]


def test_397_variants_in_kind_order():
    names = [name for name, _ in VARIANTS]
    assert len(names) == 397
    assert names[0] == "Error" and names[1] == "Always" and names[248] == "Soft"
    assert names[249] == "DirUnderscoreFile" and names[271] == "Plus" and names[351] == "Bslash"
    assert names[352] == "Std" and names[376] == "DollarInfo" and names[377:396] == TEXT_KINDS
    assert names[396] == "Newline"


@pytest.mark.parametrize("name,cls", VARIANTS, ids=[n for n, _ in VARIANTS])
def test_variant_class_shape(name, cls):
    assert cls.__name__ == name
    assert cls.__qualname__ == f"Token.{name}"
    assert cls.__module__ == "kolva_python"
    assert cls.__bases__ == (Token,)
    assert repr(cls) == f"<class 'kolva_python.Token.{name}'>"
    if name in TEXT_KINDS:
        assert cls.__match_args__ == ("text",)
        assert cls.__text_signature__ == "(text)"
        token = cls("x")
        assert token.text == "x"
    else:
        assert cls.__match_args__ == ()
        assert cls.__text_signature__ == "()"
        token = cls()
        assert len(token) == 0 and not token
    assert type(token) is cls and isinstance(token, Token)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def test_base_class():
    assert Token.__doc__ == "A wrapper around [`kolva_parser::Token`]"
    with pytest.raises(TypeError) as e:
        Token()
    assert str(e.value) == "cannot create 'kolva_python.Token' instances"
    assert Token.Plus is Token.Plus
    for member in ["__match_args__", "__len__", "__getitem__", "__hash__"]:
        assert getattr(Token, member, None) is None
    assert Token.Plus.Minus is Token.Minus and Token.Plus().Minus is Token.Minus


@pytest.mark.parametrize("token,text", [
    (Token.Always(), "always"), (Token.DirDefine(), "`define"), (Token.DirUnderscoreFile(), "`__FILE__"),
    (Token.Comma(), "a comma"), (Token.Error(), "a lexer error"), (Token.Newline(), "newline"),
    (Token.Bslash(), "\\"), (Token.PathpulseDollar(), "PATHPULSE$"), (Token.OneStep(), "1step"),
    (Token.DollarSetup(), "$setup"), (Token.LtLtLtEq(), "<<<="),
    (Token.OnelineComment(""), "comment ''"), (Token.BlockComment(" x "), "block comment ' x '"),
    (Token.UnsignedNumber("42"), "number '42' "), (Token.FixedPointNumber("1.5"), "real number '1.5' "),
    (Token.ScientificNumber("1.5"), "real number '1.5' "), (Token.BinaryNumber("'b1"), "binary number ''b1' "),
    (Token.OctalNumber("'o7"), "octal number ''o7' "), (Token.DecimalNumber("'d9"), "decimal number ''d9' "),
    (Token.HexNumber("'hf"), "hexadecimal number ''hf' "), (Token.UnbasedUnsizedLiteral("'0"), "unsized literal ''0' "),
    (Token.SystemTfIdentifier("$display"), "$display"), (Token.SimpleIdentifier("foo"), "identifier 'foo'"),
    (Token.SimpleIdentifier("a'b"), "identifier 'a'b'"), (Token.EscapedIdentifier("\\a"), "escaped identifier '\\a'"),
    (Token.PreprocessorIdentifier("a``b"), "preprocessor identifier 'a``b'"), (Token.TextMacro("W"), "text macro 'W'"),
    (Token.StringLiteral("abc"), 'string "abc"'), (Token.PreprocessorStringLiteral("a"), 'preprocessor string `"a`"'),
    (Token.TripleQuoteStringLiteral(""), 'string """"""'),
    (Token.PreprocessorTripleQuoteStringLiteral("a"), 'preprocessor string `"""a`"""'),
], ids=repr)
def test_text_forms(token, text):
    assert str(token) == text


@pytest.mark.parametrize("a,b,equal", [
    (Token.SimpleIdentifier("a"), Token.SimpleIdentifier("a"), True),
    (Token.SimpleIdentifier("a"), Token.SimpleIdentifier("A"), False),
    (Token.SimpleIdentifier("a"), Token.SimpleIdentifier("ab"), False),
    (Token.SimpleIdentifier("a"), Token.EscapedIdentifier("a"), False),
    (Token.DollarSetup(), Token.SystemTfIdentifier("$setup"), False),
    (Token.FixedPointNumber("1.5"), Token.ScientificNumber("1.5"), False),
    (Token.Plus(), Token.Plus(), True),
    (Token.Plus(), Token.Minus(), False),
], ids=repr)
def test_equality(a, b, equal):
    assert (a == b) is equal and (a != b) is not equal
    assert a is not b


def test_other_operands_and_orderings():
    assert (Token.Plus() == "+") is False and (Token.Plus() != "+") is True
    with pytest.raises(TypeError):
        Token.Plus() < Token.Minus()
    with pytest.raises(TypeError):
        hash(Token.Plus())
    with pytest.raises(TypeError):
        {Token.SimpleIdentifier("a")}


def test_text_constructor_and_property():
    class Text(str):
        pass

    for text in ["", "a\x00b", "\u00e9\U0001f600", "1 + 2"]:
        assert Token.SimpleIdentifier(text=text).text == text
    read = Token.SimpleIdentifier(Text("sub")).text
    assert type(read) is str and read == "sub"
    assert Token.UnsignedNumber("abc").text == "abc"
    assert Token.SimpleIdentifier("")
    token = Token.SimpleIdentifier("a")
    with pytest.raises(AttributeError):
        token.text = "b"
    with pytest.raises(AttributeError):
        token.other = 1
    assert token.text == "a"
    with pytest.raises(TypeError):
        len(token)
    with pytest.raises(TypeError):
        token[0]


@pytest.mark.parametrize("call,error,message,notes", [
    (lambda: Token.SimpleIdentifier(5), TypeError, "'int' object is not an instance of 'str'", ["while processing 'text'"]),
    (lambda: Token.SimpleIdentifier(None), TypeError, "'None' is not an instance of 'str'", ["while processing 'text'"]),
    (lambda: Token.SimpleIdentifier(Token.AtAt()), TypeError, "'Token.AtAt' object is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: Token.SimpleIdentifier(), TypeError,
     "SimpleIdentifier.__new__() missing 1 required positional argument: 'text'", None),
    (lambda: Token.SimpleIdentifier("a", text="b"), TypeError,
     "SimpleIdentifier.__new__() got multiple values for argument 'text'", None),
    (lambda: Token.SimpleIdentifier("a", "b"), TypeError,
     "SimpleIdentifier.__new__() takes 1 positional arguments but 2 were given", None),
    (lambda: Token.SimpleIdentifier(txt="a"), TypeError,
     "SimpleIdentifier.__new__() got an unexpected keyword argument 'txt'", None),
    (lambda: Token.AtAt(1), TypeError, "AtAt.__new__() takes 0 positional arguments but 1 was given", None),
    (lambda: Token.AtAt(1, 2), TypeError, "AtAt.__new__() takes 0 positional arguments but 2 were given", None),
    (lambda: Token.AtAt(text="a"), TypeError, "AtAt.__new__() got an unexpected keyword argument 'text'", None),
    (lambda: Token.Error()[0], IndexError, "tuple index out of range", None),
    (lambda: Token.Error()[5], IndexError, "tuple index out of range", None),
    (lambda: Token.Error()[-1], OverflowError, None, ["while processing 'idx'"]),
    (lambda: Token.Error()["a"], TypeError, None, ["while processing 'idx'"]),
    (lambda: Token.Error()[1.0], TypeError, None, ["while processing 'idx'"]),
], ids=range(15))
def test_refusals(call, error, message, notes):
    with pytest.raises(error) as e:
        call()
    if message is not None:
        assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == notes


def test_lone_surrogate_text_is_refused_naming_the_argument():
    with pytest.raises(UnicodeEncodeError) as e:
        Token.SimpleIdentifier("\ud800")
    assert e.value.__notes__ == ["while processing 'text'"]


def test_structural_pattern_matching():
    match Token.SimpleIdentifier("foo"):
        case Token.SimpleIdentifier(name):
            assert name == "foo"
        case _:
            pytest.fail("no match")
    match Token.AtAt():
        case Token.AtAt():
            pass
        case _:
            pytest.fail("no match")
    with pytest.raises(TypeError):
        match Token.AtAt():
            case Token.AtAt(x):
                pass


def test_module_names_only_the_base():
    assert "Token" in kolva_python.__all__ and "AtAt" not in kolva_python.__all__
