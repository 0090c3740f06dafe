"""Packed, unpacked, associative, queue, unsized and variable dimensions."""
import pytest

from declaration_frames import find, package, package_item, spell, stops_at

RANGE = "ConstantRange(ConstantExpression ConstantExpression)"


@pytest.mark.parametrize(
    ("dimension", "expected"),
    [
        ("[]", "VariableDimension(UnsizedDimension)"),
        ("[5]", "VariableDimension(UnpackedDimension(ConstantExpression))"),
        ("[N]", "VariableDimension(UnpackedDimension(ConstantExpression))"),
        ("[3:0]", "VariableDimension(UnpackedDimension(%s))" % RANGE),
        ("[*]", "VariableDimension(AssociativeDimension)"),
        ("[int]", "VariableDimension(AssociativeDimension(DataType(IntegerAtomType)))"),
        ("[bit [3:0]]", "VariableDimension(AssociativeDimension(DataType(IntegerVectorType "
                        "PackedDimension(%s))))" % RANGE),
        ("[$]", "VariableDimension(QueueDimension)"),
        ("[$:9]", "VariableDimension(QueueDimension(ConstantExpression))"),
    ],
    ids=["unsized", "expression", "name_is_an_expression", "range", "star", "keyword_type", "vector_type",
         "queue", "bounded_queue"],
)
def test_variable_dimensions(dimension, expected):
    src, declaration = package_item("int v " + dimension + ";")
    assert spell(src, find(declaration, "VariableDimension")) == expected


def test_packed_dimensions_repeat_and_stop_at_a_name():
    src, declaration = package_item("logic [7:0] [3:0] [] x;")
    dimensions = [c for c in find(declaration, "DataType").children if c.name == "PackedDimension"]
    assert [spell(src, d) for d in dimensions] == ["PackedDimension(%s)" % RANGE] * 2 + [
        "PackedDimension(UnsizedDimension)"]


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        # A packed dimension is a range or empty: the range form expects : at ].
        ("logic [7] x;", "EBracket", "Colon"),
        # The bound of a queue is given up after :, and ] is then expected at :.
        ("int q [$:];", "EBracket", "a number"),
    ],
    ids=["packed_dimension_without_range", "queue_bound_missing"],
)
def test_dimension_errors(items, found, expected):
    stops_at(package(items), found, expected)
