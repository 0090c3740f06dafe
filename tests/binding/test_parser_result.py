"""ParserResult and its variants: construction, copies on every read, equality and matching."""
import pytest

from kolva_python import ParserResult, VerboseError

VARIANTS = [("Ok", "root"), ("ParserErr", "error"), ("PreprocessorErr", "errors")]


@pytest.mark.parametrize(("name", "field"), VARIANTS)
def test_variant_classes(name, field):
    cls = getattr(ParserResult, name)
    assert cls.__name__ == name
    assert cls.__qualname__ == f"ParserResult.{name}"
    assert cls.__module__ == "kolva_python"
    assert cls.__match_args__ == (field,)
    assert cls.__text_signature__ == f"({field})" and not cls.__doc__
    assert issubclass(cls, ParserResult)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def test_base_class():
    assert ParserResult.__doc__ == "The result of parsing a SystemVerilog source"
    assert [k for k in vars(ParserResult) if k in dict(VARIANTS)] == [n for n, _ in VARIANTS]
    with pytest.raises(TypeError, match="cannot create 'kolva_python.ParserResult' instances"):
        ParserResult()
    sub = type("Sub", (ParserResult,), {})
    with pytest.raises(TypeError):
        sub()


def test_ok_by_keyword_equals_ok_by_position(tree):
    by_keyword = ParserResult.Ok(root=tree)
    assert by_keyword == ParserResult.Ok(tree)
    assert type(by_keyword) is ParserResult.Ok
    assert by_keyword.Ok is ParserResult.Ok


def test_root_reads_are_independent_copies(tree):
    result = ParserResult.Ok(tree)
    first = result.root
    assert first == tree and first is not result.root
    first.name = "changed"
    tree.name = "also changed"
    assert result.root.name == "R"


def test_parser_err_stores_a_copy(error):
    result = ParserResult.ParserErr(error)
    error.found = None
    assert result.error.found is not None
    assert type(result.error) is VerboseError


@pytest.mark.parametrize(
    ("call", "message", "note"),
    [
        (lambda: ParserResult.Ok(1), "'int' object is not an instance of 'Node'", "root"),
        (lambda: ParserResult.ParserErr(None), "'None' is not an instance of 'VerboseError'", "error"),
        (lambda: ParserResult.Ok(), "Ok.__new__() missing 1 required positional argument: 'root'", None),
        (lambda: ParserResult.ParserErr(1, 2), "ParserErr.__new__() takes 1 positional arguments but 2 were given", None),
        (lambda: ParserResult.Ok(node=1), "Ok.__new__() got an unexpected keyword argument 'node'", None),
    ],
)
def test_constructor_refusals(call, message, note):
    with pytest.raises(TypeError) as e:
        call()
    assert str(e.value) == message
    assert getattr(e.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


def test_equality_compares_variant_then_payload(tree, error):
    ok = ParserResult.Ok(tree)
    assert ok != ParserResult.ParserErr(error)
    assert ParserResult.ParserErr(error) == ParserResult.ParserErr(error)
    other = next(iter(tree))
    other.name = "other"
    assert ok != ParserResult.Ok(other)
    assert (ok == tree) is False and (ok != tree) is True
    with pytest.raises(TypeError):
        ok < ok
    with pytest.raises(TypeError):
        hash(ok)


def test_payload_is_read_only(tree):
    with pytest.raises(AttributeError):
        ParserResult.Ok(tree).root = tree


def test_pattern_matching(tree, error):
    match ParserResult.ParserErr(error):
        case ParserResult.ParserErr(bound):
            assert type(bound) is VerboseError and bound == error
    match ParserResult.Ok(tree):
        case ParserResult.Ok(root=bound):
            assert bound == tree
