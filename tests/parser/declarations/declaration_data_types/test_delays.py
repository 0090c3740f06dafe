"""Delays and delay values, read by net declarations."""
import pytest

from declaration_frames import find, holds_run, package, package_item, spell, stops_at, text

VALUE = "MintypmaxExpression(Expression)"
TRIPLE = "MintypmaxExpression(Expression Expression Expression)"


@pytest.mark.parametrize(
    ("delay", "expected"),
    [
        ("#10", "Delay3(DelayValue(UnsignedNumber))"),
        ("#1.5", "Delay3(DelayValue(RealNumber(FixedPointNumber)))"),
        ("#2e3", "Delay3(DelayValue(RealNumber(ScientificNumber)))"),
        ("#10ns", "Delay3(DelayValue(TimeLiteral(UnsignedNumber TimeUnit)))"),
        ("#1.5ns", "Delay3(DelayValue(TimeLiteral(FixedPointNumber TimeUnit)))"),
        ("#d", "Delay3(DelayValue(PsIdentifier(d)))"),
        ("#p::d", "Delay3(DelayValue(PsIdentifier(PackageScope(PackageIdentifier(p)) d)))"),
        ("#1step", "Delay3(DelayValue)"),
        ("#(5)", "Delay3(%s)" % VALUE),
        ("#(1, 2)", "Delay3(%s %s)" % (VALUE, VALUE)),
        ("#(1:2:3, 4:5:6, 7:8:9)", "Delay3(%s %s %s)" % (TRIPLE, TRIPLE, TRIPLE)),
    ],
    ids=["unsigned", "fixed_point", "scientific", "time_literal", "fixed_point_time_literal", "name",
         "scoped_name", "one_step", "one_value_in_parentheses", "two_values", "three_triples"],
)
def test_delays(delay, expected):
    src, net = package_item("wire " + delay + " w;")
    delay3 = find(net, "Delay3")
    assert spell(src, delay3) == expected
    assert text(src, delay3) == delay


@pytest.mark.parametrize(
    ("delay", "found", "expected"),
    [
        # The optional second value is given up after the ,: its failure at ) lies furthest.
        ("#(1,)", "EParen", ["a number", "an unsized literal", "a string", "Brace"]),
        ("#(1, 2, 3, 4)", "Comma", ["EParen"]),
        # The time literal first, then the plain numbers, the name, 1step and the parenthesised form.
        ("#;", "SColon", ["a fixed-point number", "an unsigned number", "an unsigned number", "a fixed-point number",
                          "a scientific-notation number", "a real number", "an identifier", "OneStep", "Paren"]),
    ],
    ids=["trailing_comma", "four_values", "no_value"],
)
def test_delay_errors(delay, found, expected):
    assert holds_run(stops_at(package("wire " + delay + " w;"), found), expected)
