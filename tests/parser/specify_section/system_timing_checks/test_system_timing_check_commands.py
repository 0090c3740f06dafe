"""The twelve system timing checks: the dispatch on their keywords, the checks with fixed
arguments and a notifier, and those with chains of optional arguments."""
import pytest

from kolva_python import ParserResult
from specify_trees import TERMINAL, check_error, item, module, shape
from trees import expectation_names, find, parse, root, text

EDGE = "TimingCheckEventControl"
EVENT = "TimingCheckEvent(" + TERMINAL + ")"
EDGE_EVENT = "TimingCheckEvent(" + EDGE + " " + TERMINAL + ")"
LIMIT = "TimingCheckLimit(Expression)"
NOTIFIER = "Notifier(VariableIdentifier(Identifier))"
KEYWORDS = ["DollarSetup", "DollarHold", "DollarSetuphold", "DollarRecovery", "DollarRemoval", "DollarRecrem",
            "DollarSkew", "DollarTimeskew", "DollarFullskew", "DollarPeriod", "DollarWidth", "DollarNochange"]


def check(body):
    """The command a timing check item holds."""
    timing_check = item(body)
    assert timing_check.name == "SystemTimingCheck"
    (command,) = timing_check.children
    return command


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("$setup(d, posedge clk, 5);",
         "DollarSetupTimingCheck(DataEvent(" + EVENT + ") ReferenceEvent(" + EDGE_EVENT + ") " + LIMIT + ")"),
        ("$setup(d, posedge clk, 5, );",
         "DollarSetupTimingCheck(DataEvent(" + EVENT + ") ReferenceEvent(" + EDGE_EVENT + ") " + LIMIT + ")"),
        ("$setup(d, posedge clk, 5, ntfr);",
         "DollarSetupTimingCheck(DataEvent(" + EVENT + ") ReferenceEvent(" + EDGE_EVENT + ") " + LIMIT + " "
         + NOTIFIER + ")"),
        ("$hold(posedge clk, d, 5);",
         "DollarHoldTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EVENT + ") " + LIMIT + ")"),
        ("$recovery(posedge clr, posedge clk, 5, n);",
         "DollarRecoveryTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EDGE_EVENT + ") " + LIMIT + " "
         + NOTIFIER + ")"),
        ("$removal(posedge clr, posedge clk, 5);",
         "DollarRemovalTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EDGE_EVENT + ") " + LIMIT + ")"),
        ("$skew(posedge c1, negedge c2, 5);",
         "DollarSkewTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EDGE_EVENT + ") " + LIMIT + ")"),
        ("$period(negedge clk, 20);",
         "DollarPeriodTimingCheck(ControlledReferenceEvent(ControlledTimingCheckEvent(" + EDGE + " " + TERMINAL
         + ")) " + LIMIT + ")"),
        ("$width(posedge clk, 10, 0, n);",
         "DollarWidthTimingCheck(ControlledReferenceEvent(ControlledTimingCheckEvent(" + EDGE + " " + TERMINAL
         + ")) " + LIMIT + " Threshold(ConstantExpression) " + NOTIFIER + ")"),
        ("$width(posedge clk, 10, 0);",
         "DollarWidthTimingCheck(ControlledReferenceEvent(ControlledTimingCheckEvent(" + EDGE + " " + TERMINAL
         + ")) " + LIMIT + " Threshold(ConstantExpression))"),
        ("$nochange(posedge clk, d, 0, 0);",
         "DollarNochangeTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EVENT + ") "
         "StartEdgeOffset(MintypmaxExpression) EndEdgeOffset(MintypmaxExpression))"),
        ("$nochange(posedge clk, d, 1:2:3, 0, n);",
         "DollarNochangeTimingCheck(ReferenceEvent(" + EDGE_EVENT + ") DataEvent(" + EVENT + ") "
         "StartEdgeOffset(MintypmaxExpression) EndEdgeOffset(MintypmaxExpression) " + NOTIFIER + ")"),
    ],
    ids=["setup", "setup_empty_notifier", "setup_notifier", "hold", "recovery", "removal", "skew", "period",
         "width_notifier", "width", "nochange", "nochange_min_typ_max"],
)
def test_fixed_arguments(body, expected):
    assert shape(check(body)) == expected


SETUPHOLD_FIXED = ["ReferenceEvent", "DataEvent", "TimingCheckLimit", "TimingCheckLimit"]
TIMESKEW_FIXED = ["ReferenceEvent", "DataEvent", "TimingCheckLimit"]


@pytest.mark.parametrize(
    ("body", "command", "children"),
    [
        ("$setuphold(posedge clk, d, 1, 2);", "DollarSetupholdTimingCheck", SETUPHOLD_FIXED),
        ("$setuphold(posedge clk, d, 1, 2, n);", "DollarSetupholdTimingCheck", SETUPHOLD_FIXED + ["Notifier"]),
        ("$setuphold(posedge clk, d, 1, 2, );", "DollarSetupholdTimingCheck", SETUPHOLD_FIXED),
        ("$setuphold(posedge clk, d, 1, 2, , , , dclk, dd);", "DollarSetupholdTimingCheck",
         SETUPHOLD_FIXED + ["DelayedReference", "DelayedData"]),
        ("$setuphold(posedge clk, d, 1, 2, n, en, en, dclk[0], dd[0]);", "DollarSetupholdTimingCheck",
         SETUPHOLD_FIXED + ["Notifier", "TimestampCondition", "TimecheckCondition", "DelayedReference",
                            "DelayedData"]),
        ("$setuphold(posedge clk, d, 1, 2, n, 1:2:3);", "DollarSetupholdTimingCheck",
         SETUPHOLD_FIXED + ["Notifier", "TimestampCondition"]),
        # The level of an argument is the number of commas before it, whatever its form.
        ("$setuphold(posedge clk, d, 1, 2, n, dclk);", "DollarSetupholdTimingCheck",
         SETUPHOLD_FIXED + ["Notifier", "TimestampCondition"]),
        ("$recrem(posedge clr, posedge clk, 1, 2);", "DollarRecremTimingCheck", SETUPHOLD_FIXED),
        ("$timeskew(posedge c1, posedge c2, 3, n, 1, 0);", "DollarTimeskewTimingCheck",
         TIMESKEW_FIXED + ["Notifier", "EventBasedFlag", "RemainActiveFlag"]),
        ("$timeskew(posedge c1, posedge c2, 3, , , );", "DollarTimeskewTimingCheck", TIMESKEW_FIXED),
        ("$timeskew(posedge c1, posedge c2, 3, n, 1, 1:2:3);", "DollarTimeskewTimingCheck",
         TIMESKEW_FIXED + ["Notifier", "EventBasedFlag", "RemainActiveFlag"]),
        ("$fullskew(posedge c1, negedge c2, 4, n);", "DollarFullskewTimingCheck", TIMESKEW_FIXED + ["Notifier"]),
    ],
    ids=["setuphold", "setuphold_notifier", "setuphold_empty_notifier", "setuphold_delayed_only",
         "setuphold_every_argument", "setuphold_min_typ_max_condition", "setuphold_level_by_commas", "recrem",
         "timeskew_flags", "timeskew_empty_levels", "timeskew_min_typ_max_flag", "fullskew"],
)
def test_optional_tails(body, command, children):
    node = check(body)
    assert (node.name, [c.name for c in node.children]) == (command, children)


def test_a_check_spans_from_its_keyword_to_its_semicolon():
    src = module("$setuphold ( posedge clk , d , 1 , 2 , , , , dclk , dd ) ;")
    node = find(root(src), "DollarSetupholdTimingCheck")
    assert text(src, node) == "$setuphold ( posedge clk , d , 1 , 2 , , , , dclk , dd ) ;"
    assert text(src, find(root(src), "SystemTimingCheck")) == text(src, node)


@pytest.mark.parametrize(
    ("body", "found", "occurrence", "expected"),
    [
        ("$setup(d, posedge clk, 5, ntfr, x);", ",", 4, ["EParen"]),
        ("$setup(d, posedge clk, 5 ntfr);", "ntfr", 1, ["EParen", "Comma"]),
        ("$setup(d, posedge clk, 1:2:3);", ":", 1, ["Comma", "EParen"]),
        # A keyword is no notifier: the tail keeps only its comma.
        ("$setup(d, posedge clk, 5, posedge);", "posedge", 2, ["EParen", "an identifier"]),
        ("$setup(d, posedge clk, 5)", "endspecify", 1, ["SColon"]),
        ("$setup d, posedge clk, 5);", "d", 1, ["Paren"]),
        # The threshold is required.
        ("$width(posedge clk, 10);", ")", 1, ["Comma"]),
        ("$period(clk, 20);", "clk", 1, ["Posedge", "Negedge", "Edge"]),
        ("$setuphold(posedge clk, d, 1:2:3, 2);", ":", 1, ["Comma"]),
        ("$setuphold(posedge clk, d, 1);", ")", 1, ["Comma"]),
        ("$setuphold(posedge clk, d, 1, 2, n, t1, t2, dr, dd, x);", ",", 9, ["EParen"]),
        ("$setuphold(posedge clk, d, 1, 2, top.n);", ".", 1, ["EParen"]),
        ("$timeskew(posedge c1, posedge c2, 3, n, 1:2:3);", ":", 1, ["EParen"]),
        # One limit: the tail takes the comma, finds neither a notifier nor a comma at 5, and ends.
        ("$fullskew(posedge c1, negedge c2, 4, 5, n);", "5", 1, ["EParen"]),
    ],
    ids=["setup_extra_argument", "setup_missing_comma", "setup_min_typ_max_limit", "setup_keyword_notifier",
         "setup_without_semicolon", "setup_without_parenthesis", "width_without_threshold", "period_without_edge",
         "setuphold_min_typ_max_limit", "setuphold_one_limit", "setuphold_sixth_argument",
         "setuphold_hierarchical_notifier", "timeskew_min_typ_max_flag", "fullskew_two_limits"],
)
def test_check_errors(body, found, occurrence, expected):
    check_error(body, found, expected, occurrence)


def test_a_name_that_is_no_check_expects_the_twelve_keywords_in_order():
    got = check_error("$display(d);", "$display", [])
    assert [e for e in got if e in KEYWORDS] == KEYWORDS


def test_at_the_end_of_the_input_the_twelve_keywords_are_expected():
    result = parse("module m; specify")
    assert isinstance(result, ParserResult.ParserErr) and result.error.found is None
    assert [e for e in expectation_names(result.error) if e in KEYWORDS] == KEYWORDS
