"""Specify blocks: the block as a module item and its items, pulse-style and show-cancelled
declarations, paths and timing checks, in any order."""
import pytest

from kolva_python import ParserResult
from specify_trees import OUT, check_error, items, module, shape
from trees import find, parse, root, text


def test_an_empty_block_is_a_module_item_spanning_its_keywords():
    src = "module m; specify  endspecify endmodule"
    module_item = find(root(src), "NonPortModuleItem")
    assert [c.name for c in module_item.children] == ["SpecifyBlock"]
    assert text(src, module_item.children[0]) == "specify  endspecify"
    assert module_item.children[0].children == []


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("specparam tRise = 2, tFall = 1:2:3; (a => b) = tRise;", ["SpecparamDeclaration", "PathDeclaration"]),
        ("pulsestyle_ondetect q1, q2; noshowcancelled q1;",
         ["PulsestyleDeclaration(ListOfPathOutputs(" + OUT + " " + OUT + "))",
          "ShowcancelledDeclaration(ListOfPathOutputs(" + OUT + "))"]),
        ("pulsestyle_onevent q; showcancelled q;",
         ["PulsestyleDeclaration(ListOfPathOutputs(" + OUT + "))",
          "ShowcancelledDeclaration(ListOfPathOutputs(" + OUT + "))"]),
        # Items in any order, the same one twice.
        ("$hold(posedge clk, d, 1); if (en) (a => b) = 1; $hold(posedge clk, d, 1); showcancelled q;",
         ["SystemTimingCheck", "PathDeclaration", "SystemTimingCheck", "ShowcancelledDeclaration"]),
    ],
    ids=["specparam_and_path", "ondetect_noshowcancelled", "onevent_showcancelled", "any_order"],
)
def test_items(body, expected):
    found = items(body)
    assert [shape(n) if "(" in e else n.name for n, e in zip(found, expected)] == expected


def test_declaration_keywords_and_spans():
    src = module("pulsestyle_onevent q ;\nnoshowcancelled q ;")
    tree = root(src)
    declarations = [find(tree, "PulsestyleDeclaration"), find(tree, "ShowcancelledDeclaration")]
    assert [text(src, d) for d in declarations] == ["pulsestyle_onevent q ;", "noshowcancelled q ;"]


@pytest.mark.parametrize(
    ("body", "found", "occurrence", "expected"),
    [
        # The declaration needs an output; its failure at ; lies further than the block's.
        ("showcancelled;", ";", 1, ["an identifier"]),
        ("(a => b) = 1 endspecify", "endspecify", 1, ["SColon"]),
        ("specify endspecify", "specify", 1,
         ["Endspecify", "Specparam", "PulsestyleOnevent", "PulsestyleOndetect", "Showcancelled", "Noshowcancelled",
          "Paren", "Ifnone", "DollarSetup", "DollarNochange"]),
        ("foo;", "foo", 1, ["Endspecify", "Specparam", "PulsestyleOnevent", "Paren", "DollarSetuphold"]),
    ],
    ids=["showcancelled_without_output", "path_without_semicolon", "nested_block", "unknown_item"],
)
def test_block_errors(body, found, occurrence, expected):
    check_error(body, found, expected, occurrence)


def test_the_item_keywords_follow_the_keyword_version():
    src = '`begin_keywords "1364-1995"\n' + module("showcancelled q;") + "`end_keywords\n"
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr)
    assert src[result.error.span.bytes.start:].startswith("showcancelled")


@pytest.mark.large
def test_a_hundred_thousand_items():
    body = "(a => y) = 1; $hold(posedge clk, d, 1);\n" * 50_000
    assert len(find(root(module(body)), "SpecifyBlock").children) == 100_000
