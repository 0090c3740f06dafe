"""Clocking blocks with their skews and signals, clocking drives and cycle delays."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (error, find, item, module, root, shape, statement, statement_error, statement_source,
                             text)

DRIVE = "ClockingDrive(ClockvarExpression(Clockvar(HierarchicalIdentifier) Select) CycleDelay({}) Expression)"


@pytest.mark.parametrize(
    ("src", "delay", "clockvar", "select"),
    [
        ("cb.data <= ##2 8'hFF;", "IntegralNumber", "cb.data", ""),
        ("cb.bus[7:0] <= ##1 0;", "IntegralNumber", "cb.bus", "[7:0]"),
        ("cb.mem[3] <= ##1 0;", "IntegralNumber", "cb.mem", "[3]"),
        ("cb.data <= ##(n + 1) v;", "Expression", "cb.data", ""),
        ("cb.data <= ##lag v;", "Identifier", "cb.data", ""),
    ],
    ids=["number", "part_select", "bit_select", "parenthesized_delay", "named_delay"],
)
def test_clocking_drives(src, delay, clockvar, select):
    source = statement_source(src)
    drive = find(statement(src), "ClockingDrive")
    assert shape(drive) == DRIVE.format(delay)
    assert text(source, find(drive, "Clockvar")) == clockvar
    assert text(source, find(drive, "Select")) == select


@pytest.mark.parametrize(
    ("src", "found", "where"),
    [("cb.data <= ##1;", Token.SColon(), ";"), ("cb.data = ##1 v;", Token.PoundPound(), "##")],
    ids=["without_value", "blocking_with_cycle_delay"],
)
def test_clocking_drive_errors(src, found, where):
    err = statement_error(src)
    assert err.found == found
    assert err.span.bytes.start == statement_source(src).index(where, len("module m;\ninitial "))


POSEDGE = "ClockingEvent(EventExpression(EdgeIdentifier Expression))"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("clocking cb @(posedge clk); endclocking",
         "ClockingDeclaration(ClockingIdentifier(Identifier) " + POSEDGE + ")"),
        ("default clocking @(posedge clk); endclocking : cb",
         "ClockingDeclaration(" + POSEDGE + " ClockingIdentifier(Identifier))"),
        ("global clocking gclk @(posedge clk); endclocking",
         "ClockingDeclaration(ClockingIdentifier(Identifier) " + POSEDGE + ")"),
        ("global clocking @(posedge clk); input a; endclocking",
         "ClockingDeclaration(" + POSEDGE + " ClockingItem(ClockingDirection ListOfClockingDeclAssign("
         "ClockingDeclAssign(SignalIdentifier(Identifier)))))"),
        ("clocking cb @clk; endclocking", "ClockingDeclaration(ClockingIdentifier(Identifier) ClockingEvent("
                                          "PsIdentifier))"),
    ],
    ids=["local", "default_with_end_label", "global", "global_with_items", "named_event"],
)
def test_clocking_declarations(src, expected):
    declaration = find(item(src), "ClockingDeclaration")
    assert shape(declaration) == expected
    assert text(module(src), declaration) == src


def in_block(items):
    return "clocking cb @(posedge clk);\n" + items + "\nendclocking"


DELAY = "ClockingSkew(DelayControl(DelayValue))"


@pytest.mark.parametrize(
    ("src", "expected", "written"),
    [
        ("default input #1 output #2;", "ClockingItem(DefaultSkew(" + DELAY + " " + DELAY + "))",
         "input #1 output #2"),
        ("default input #1;", "ClockingItem(DefaultSkew(" + DELAY + "))", "input #1"),
        ("default output #2;", "ClockingItem(DefaultSkew(" + DELAY + "))", "output #2"),
        ("default input #1ns output #2ns;", "ClockingItem(DefaultSkew(" + DELAY + " " + DELAY + "))",
         "input #1ns output #2ns"),
        ("input a, b;", "ClockingItem(ClockingDirection ListOfClockingDeclAssign(ClockingDeclAssign("
                        "SignalIdentifier(Identifier)) ClockingDeclAssign(SignalIdentifier(Identifier))))", "input"),
        ("input output a;", "ClockingItem(ClockingDirection ListOfClockingDeclAssign(ClockingDeclAssign("
                            "SignalIdentifier(Identifier))))", "input output"),
        ("input #1 output #2 a;", "ClockingItem(ClockingDirection(" + DELAY + " " + DELAY + ") "
                                  "ListOfClockingDeclAssign(ClockingDeclAssign(SignalIdentifier(Identifier))))",
         "input #1 output #2"),
        ("input #2ns a;", "ClockingItem(ClockingDirection(" + DELAY + ") ListOfClockingDeclAssign("
                          "ClockingDeclAssign(SignalIdentifier(Identifier))))", "input #2ns"),
        ("output posedge #1 y;", "ClockingItem(ClockingDirection(ClockingSkew(EdgeIdentifier DelayControl("
                                 "DelayValue))) ListOfClockingDeclAssign(ClockingDeclAssign(SignalIdentifier("
                                 "Identifier))))", "output posedge #1"),
        ("input negedge z;", "ClockingItem(ClockingDirection(ClockingSkew(EdgeIdentifier)) "
                             "ListOfClockingDeclAssign(ClockingDeclAssign(SignalIdentifier(Identifier))))",
         "input negedge"),
        ("inout w;", "ClockingItem(ClockingDirection ListOfClockingDeclAssign(ClockingDeclAssign("
                     "SignalIdentifier(Identifier))))", "inout"),
        ("input a = x, b;", "ClockingItem(ClockingDirection ListOfClockingDeclAssign(ClockingDeclAssign("
                            "SignalIdentifier(Identifier) Expression) ClockingDeclAssign(SignalIdentifier("
                            "Identifier))))", "input"),
    ],
    ids=["default_input_output", "default_input", "default_output", "default_time_literals", "input",
         "input_output", "input_output_skews", "input_time_literal", "output_edge_delay", "input_edge",
         "inout", "signal_with_value"],
)
def test_clocking_items(src, expected, written):
    source = module(in_block(src))
    clocking_item = find(item(in_block(src)), "ClockingItem")
    assert shape(clocking_item) == expected
    assert text(source, clocking_item.children[0]) == written


@pytest.mark.parametrize(
    ("src", "found", "where", "expectation"),
    [
        ("default output #2 input #1;", Token.Input(), "input", Expectation.Token(Token.SColon())),
        ("default input;", Token.SColon(), ";", None),
        ("inout #1 w;", Token.Pound(), "#", Expectation.Label("an identifier")),
        # The list ends before the comma, and the failure after it lies furthest.
        ("input a, ;", Token.SColon(), ";", Expectation.Label("an identifier")),
        ("(* doc *) input a;", None, "(*", None),
    ],
    ids=["output_then_input", "default_without_skew", "inout_with_skew", "dangling_comma", "attributed_direction"],
)
def test_clocking_item_errors(src, found, where, expectation):
    source = module(in_block(src))
    err = error(source)
    if found is not None:
        assert err.found == found
        assert err.span.bytes.start == source.index(where, source.index(src))
    if expectation is not None:
        assert expectation in err.expected


@pytest.mark.parametrize(
    "src",
    ["default global clocking @(posedge clk); endclocking", "clocking cb @(posedge clk); endclocking :"],
    ids=["default_global", "end_label_without_name"],
)
def test_rejected_clocking_declarations(src):
    error(module(src))


@pytest.mark.parametrize(
    "src",
    ["interface i; clocking cb @(posedge clk); input a; endclocking endinterface",
     "checker c; default clocking @(posedge clk); endclocking endchecker"],
    ids=["interface", "checker"],
)
def test_clocking_blocks_in_other_bodies(src):
    assert find(root(src), "ClockingDeclaration")


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("(* doc *) property p; a; endproperty", "ClockingItem(AttributeInstance AssertionItemDeclaration)"),
        ("sequence s; a ##1 b; endsequence", "ClockingItem(AssertionItemDeclaration)"),
    ],
    ids=["attributed_property", "sequence"],
)
def test_assertion_items_in_clocking_blocks(src, expected):
    assert shape(find(item(in_block(src)), "ClockingItem")) == expected
