"""Expectation with its variants and VerboseError: construction, copies, setters and equality."""
import pytest

import kolva_python
from kolva_python import Expectation, Token, VerboseError

VARIANTS = [
    (Expectation.Token, (Token.SColon(),), ("token",), "A specific token"),
    (Expectation.Label, ("an identifier",), ("label",), "A verbose human-readable label"),
    (Expectation.EOI, (), (), "The end of a file"),
]


@pytest.mark.parametrize(("cls", "args", "fields", "doc"), VARIANTS, ids=lambda v: getattr(v, "__name__", None))
def test_variant_classes(cls, args, fields, doc):
    name = cls.__name__
    assert getattr(Expectation, name) is cls
    assert cls.__qualname__ == f"Expectation.{name}"
    assert cls.__match_args__ == fields
    assert cls.__doc__ == doc
    made = cls(*args)
    assert isinstance(made, Expectation)
    assert made == cls(**dict(zip(fields, args)))
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def test_variants_in_order():
    assert [k for k in vars(Expectation) if k in ("Token", "Label", "EOI")] == ["Token", "Label", "EOI"]


def test_fields_are_read_only_copies():
    token = Expectation.Token(Token.SimpleIdentifier("a"))
    assert token.token == Token.SimpleIdentifier("a")
    assert token.token is not token.token
    assert Expectation.Label("x").label == "x"
    with pytest.raises(AttributeError):
        token.token = Token.SColon()
    with pytest.raises(AttributeError):
        Expectation.Label("x").label = "y"


@pytest.mark.parametrize(
    ("call", "message", "note"),
    [
        (lambda: Expectation.Token(1), "'int' object is not an instance of 'Token'", "token"),
        (lambda: Expectation.Token(Expectation.EOI()), "'Expectation.EOI' object is not an instance of 'Token'", "token"),
        (lambda: Expectation.Label(None), "'None' is not an instance of 'str'", "label"),
        (lambda: Expectation.Token(), "Token.__new__() missing 1 required positional argument: 'token'", None),
        (lambda: Expectation.Label("a", "b"), "Label.__new__() takes 1 positional arguments but 2 were given", None),
        (lambda: Expectation.Label(text="a"), "Label.__new__() got an unexpected keyword argument 'text'", None),
        (lambda: Expectation.EOI(1), "EOI.__new__() takes 0 positional arguments but 1 was given", None),
        (lambda: Expectation(), "cannot create 'kolva_python.Expectation' instances", None),
    ],
)
def test_constructor_refusals(call, message, note):
    with pytest.raises(TypeError) as e:
        call()
    assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


def test_end_of_input_has_an_empty_positional_view():
    eoi = Expectation.EOI()
    assert len(eoi) == 0
    with pytest.raises(IndexError, match="tuple index out of range"):
        eoi[0]
    for key, error in [(-1, OverflowError), ("a", TypeError)]:
        with pytest.raises(error) as e:
            eoi[key]
        assert e.value.__notes__ == ["while processing 'idx'"]
    with pytest.raises(TypeError):
        len(Expectation.Label("a"))


@pytest.mark.parametrize(
    ("a", "b", "equal"),
    [
        (Expectation.Label("a"), Expectation.Label("a"), True),
        (Expectation.Label("a"), Expectation.Label("b"), False),
        (Expectation.EOI(), Expectation.EOI(), True),
        (Expectation.EOI(), Expectation.Label(""), False),
        (Expectation.Token(Token.SColon()), Expectation.Token(Token.SColon()), True),
        (Expectation.Token(Token.SColon()), Expectation.Token(Token.Comma()), False),
        (Expectation.Token(Token.SimpleIdentifier("a")), Expectation.Token(Token.SimpleIdentifier("b")), False),
        (Expectation.Token(Token.SimpleIdentifier("a")), Expectation.Label("a"), False),
    ],
)
def test_expectation_equality(a, b, equal):
    assert (a == b) is equal
    assert (a != b) is not equal


def test_an_expectation_does_not_compare_with_its_token():
    token = Token.SColon()
    assert (Expectation.Token(token) == token) is False
    assert (Expectation.Token(token) != token) is True


def test_pattern_matching_binds_the_fields():
    def describe(e):
        match e:
            case Expectation.Token(t):
                return ("token", t)
            case Expectation.Label(text):
                return ("label", text)
            case Expectation.EOI():
                return ("eoi",)

    assert describe(Expectation.Token(Token.SColon())) == ("token", Token.SColon())
    assert describe(Expectation.Label("x")) == ("label", "x")
    assert describe(Expectation.EOI()) == ("eoi",)


# ---- VerboseError -------------------------------------------------------------------------------


def test_error_of_a_failed_parse(error):
    assert type(error) is VerboseError
    assert error.found == Token.Endmodule()
    assert error.span.file == "top.sv"
    assert (error.span.bytes.start, error.span.bytes.end) == (0, 9)
    assert all(isinstance(e, Expectation) for e in error.expected)


def test_reads_are_copies(error):
    assert error.span == error.span and error.span is not error.span
    span = error.span
    span.file = "other.sv"
    assert error.span.file == "top.sv"
    expected = error.expected
    before = list(expected)
    expected.append(Expectation.EOI())
    assert error.expected == before


def test_expected_assignment_stores_copies(error):
    expected = [Expectation.Label("a"), Expectation.EOI()]
    error.expected = expected
    expected.append(Expectation.Label("later"))
    assert error.expected == [Expectation.Label("a"), Expectation.EOI()]
    error.expected = (Expectation.EOI(),)
    assert error.expected == [Expectation.EOI()]
    assert type(error.expected[0]) is Expectation.EOI


@pytest.mark.parametrize("found", [None, Token.SimpleIdentifier("x")], ids=["None", "token"])
def test_found_takes_none_or_a_token(error, found):
    error.found = found
    assert error.found == found


def test_span_assignment(error, parse_error):
    other = parse_error("endmodule", "other.sv")
    error.span = other.span
    assert error.span.file == "other.sv"
    assert error == other


@pytest.mark.parametrize(
    ("prop", "value", "message"),
    [
        ("span", None, "'None' is not an instance of 'Span'"),
        ("found", "endmodule", "'str' object is not an instance of 'Token'"),
        ("found", Expectation.EOI(), "'Expectation.EOI' object is not an instance of 'Token'"),
        ("expected", "ab", "Can't extract `str` to `Vec`"),
        ("expected", {"a": 1}, "'dict' object is not an instance of 'Sequence'"),
        ("expected", [Expectation.EOI(), 2], "'int' object is not an instance of 'Expectation'"),
        ("expected", [Token.SColon()], "'Token.SColon' object is not an instance of 'Expectation'"),
    ],
)
def test_refused_assignments_name_the_property_and_change_nothing(error, parse_error, prop, value, message):
    with pytest.raises(TypeError) as e:
        setattr(error, prop, value)
    assert str(e.value) == message
    assert e.value.__notes__ == [f"while processing '{prop}'"]
    assert error == parse_error("endmodule")


@pytest.mark.parametrize("prop", ["span", "found", "expected"])
def test_properties_cannot_be_deleted(error, prop):
    with pytest.raises(AttributeError, match="property has no deleter"):
        delattr(error, prop)


def test_equality_compares_every_field_in_order(error, parse_error):
    other = parse_error("endmodule")
    assert error == other
    a, b = Expectation.Label("a"), Expectation.Label("b")
    error.expected, other.expected = [a, b], [b, a]
    assert error != other
    other.expected = [a, b]
    other.found = None
    assert error != other


@pytest.mark.parametrize("make", [lambda e: e, lambda e: Expectation.EOI()], ids=["VerboseError", "Expectation"])
def test_no_ordering_and_no_hash(error, make):
    obj = make(error)
    with pytest.raises(TypeError):
        obj < obj
    with pytest.raises(TypeError):
        hash(obj)
    assert (obj == 1) is False and (obj != 1) is True


def test_doc_strings():
    assert Expectation.__doc__ == "An expectation instead of what was found"
    assert VerboseError.__doc__ == "A wrapper around [`kolva_parser::VerboseError`]"
    assert VerboseError.span.__doc__ == "The [`Span`] that the error occurred at"
    assert VerboseError.found.__doc__ == "What token was found - [`None`] if the end of the file was reached"
    assert VerboseError.expected.__doc__ == "What was expected instead (listing all possibilities)"


def test_report_is_built_from_the_fields_as_they_stand(error):
    from kolva_python import Report, ReportKind

    error.expected = [Expectation.Token(Token.SColon()), Expectation.Label("an identifier"), Expectation.Token(Token.SColon())]
    before = error.expected
    expected = Report(ReportKind.Error(), error.span, "P1", "found endmodule, expected ;, or an identifier")
    expected.label(error.span, ReportKind.Error(), "Didn't expect endmodule")
    assert error.report() == expected
    assert error.expected == before


def test_report_at_end_of_input_of_a_missing_file_raises_os_error(error):
    error.found = None
    with pytest.raises(OSError):
        error.report()
