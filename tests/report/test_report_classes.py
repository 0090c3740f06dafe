"""Report and ReportKind as Python sees them, as far as they can be reached without spans."""
import pytest

import kolva_python
from kolva_python import Report, ReportKind

KINDS = ["Error", "Warning", "Advice", "Note"]


def test_variants_are_final_subclasses_in_order():
    variants = [getattr(ReportKind, name) for name in KINDS]
    assert [v.__qualname__ for v in variants] == [f"ReportKind.{name}" for name in KINDS]
    for v in variants:
        assert issubclass(v, ReportKind)
        assert v.__match_args__ == ()
        assert v.__text_signature__ == "()" and not v.__doc__
        with pytest.raises(TypeError):
            type("Sub", (v,), {})
    assert ReportKind.__doc__ == "The type of report being generated, used for coloring output"


def test_fieldless_variant_objects():
    kind = ReportKind.Note()
    assert kind is not ReportKind.Note()
    assert len(kind) == 0
    with pytest.raises(IndexError, match="tuple index out of range"):
        kind[0]
    with pytest.raises(TypeError):
        hash(kind)


@pytest.mark.parametrize(
    "left, right, equal",
    [
        (ReportKind.Note(), ReportKind.Note(), True),
        (ReportKind.Note(), ReportKind.Error(), False),
        (ReportKind.Warning(), 1, False),
    ],
)
def test_kind_equality(left, right, equal):
    assert (left == right) is equal
    assert (left != right) is not equal


def test_kinds_have_no_order():
    with pytest.raises(TypeError):
        ReportKind.Error() < ReportKind.Warning()


def test_pattern_matching_by_variant():
    match ReportKind.Warning():
        case ReportKind.Error():
            matched = "error"
        case ReportKind.Warning():
            matched = "warning"
    assert matched == "warning"


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: ReportKind(), "cannot create 'kolva_python.ReportKind' instances"),
        (lambda: ReportKind.Error(1), "Error.__new__() takes 0 positional arguments but 1 was given"),
        (lambda: ReportKind.Advice(x=1), "Advice.__new__() got an unexpected keyword argument 'x'"),
        (lambda: Report(ReportKind.Error(), None, "P1"),
         "Report.__new__() missing 1 required positional argument: 'msg'"),
    ],
)
def test_construction_errors(call, message):
    with pytest.raises(TypeError) as e:
        call()
    assert str(e.value) == message


@pytest.mark.parametrize(
    "kind, span, param, message",
    [
        (ReportKind.Error, None, "kind", "'type' object is not an instance of 'ReportKind'"),
        (1, None, "kind", "'int' object is not an instance of 'ReportKind'"),
        (ReportKind.Error(), None, "span", "'None' is not an instance of 'Span'"),
        (ReportKind.Error(), "top.sv", "span", "'str' object is not an instance of 'Span'"),
    ],
)
def test_constructor_names_the_refused_argument(kind, span, param, message):
    with pytest.raises(TypeError) as e:
        Report(kind, span, "P1", "msg")
    assert str(e.value) == message
    assert e.value.__notes__ == [f"while processing '{param}'"]


def test_signatures_and_docs():
    assert Report.__text_signature__ == "(kind, span, code, msg)"
    assert Report.__doc__.startswith("A wrapper around [`kolva_parser::report::Report`]\n\nHere, since")
    assert Report.label.__text_signature__ == "($self, span, kind, msg)"
    assert Report.include.__text_signature__ == "($self, file_name, file_content)"
    assert Report.print.__doc__ == "Print the report to `stdout`"
    assert Report.eprint.__doc__ == "Print the report to `stderr`"
    with pytest.raises(TypeError):
        type("Sub", (Report,), {})


def test_registered_between_node_iterator_and_span():
    names = kolva_python.__all__
    assert names.index("Report") + 1 == names.index("ReportKind")
    assert names.index("ReportKind") < names.index("Span")
