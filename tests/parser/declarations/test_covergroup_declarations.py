"""Covergroup declarations, plain and extends, with their ports, coverage events, options and end
labels, and the block event expressions of @@ events."""
import pytest

from covergroup_trees import (covergroup_source, declaration, error, expectation_names, fails_at, find, found,
                              package, root, shape, text)
from trees import contains_run

ITEM_OPTION = "CoverageSpecOrOption(CoverageOption(MemberIdentifier(Identifier) Expression))"


@pytest.mark.parametrize(("src", "expected"), [
    ("covergroup cg; endgroup", "CovergroupDeclaration(CovergroupIdentifier(Identifier))"),
    ("covergroup cg (int lo, int hi) @(posedge clk); coverpoint v; endgroup : cg",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) TfPortList CoverageEvent(ClockingEvent) "
     "CoverageSpecOrOption(CoverageSpec(CoverPoint(Expression BinsOrEmpty))) CovergroupIdentifier(Identifier))"),
    ("covergroup cg with function sample(int v); coverpoint v; endgroup",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) CoverageEvent(TfPortList) "
     "CoverageSpecOrOption(CoverageSpec(CoverPoint(Expression BinsOrEmpty))))"),
    ("covergroup extends base_cg; option.per_instance = 1; endgroup",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) " + ITEM_OPTION + ")"),
    ("covergroup cg; option.goal = 90; type_option.weight = 2; endgroup",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) " + ITEM_OPTION + " "
     "CoverageSpecOrOption(CoverageOption(MemberIdentifier(Identifier) ConstantExpression)))"),
    ("covergroup cg; (* mark *) option.weight = 1; endgroup",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) CoverageSpecOrOption(AttributeInstance "
     "CoverageOption(MemberIdentifier(Identifier) Expression)))"),
    ("covergroup cg; endgroup : other_name",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) CovergroupIdentifier(Identifier))"),
    ("covergroup extends base_cg; endgroup : base_cg",
     "CovergroupDeclaration(CovergroupIdentifier(Identifier) CovergroupIdentifier(Identifier))"),
], ids=["empty", "ports_event_point_label", "sample_event", "extends_with_option", "option_and_type_option",
        "attributed_option", "label_of_another_name", "extends_with_label"])
def test_declarations(src, expected):
    assert shape(declaration(package(src))) == expected


def test_the_extends_form_keeps_its_keyword():
    src = package("covergroup extends base_cg; endgroup")
    node = declaration(src)
    assert text(src, node).startswith("covergroup extends base_cg;")
    assert text(src, node.children[0]) == "base_cg"


# ( ) gives the port list of one empty item, as tf_port_list reads an empty place.
def test_an_empty_port_group():
    src = package("covergroup cg (); endgroup")
    ports = declaration(src).children[1]
    assert ports.name == "TfPortList" and text(src, ports) == ""


@pytest.mark.parametrize("where", ["package", "module", "interface", "program", "checker", "class"])
def test_covergroups_stand_where_items_are_declared(where):
    frames = {
        "package": "package p; %s endpackage",
        "module": "module m; %s endmodule",
        "interface": "interface i; %s endinterface",
        "program": "program; %s endprogram",
        "checker": "checker c; %s endchecker",
        "class": "class k; %s endclass",
    }
    src = frames[where] % "covergroup cg @(posedge clk); coverpoint x; endgroup"
    assert text(src, declaration(src)) == "covergroup cg @(posedge clk); coverpoint x; endgroup"


@pytest.mark.parametrize(("body", "where", "kind", "wanted"), [
    # The plain form wants a name, the extends form its keyword, at the same place.
    ("covergroup ; endgroup", "; endgroup", "SColon", ["an identifier", "Extends"]),
    # The extends form takes no event: ; was expected at @.
    ("covergroup extends base_cg @(posedge clk); endgroup", "@", "At", ["SColon"]),
    # A header that ends without ; : the optional port group and event were noted there too.
    ("covergroup cg endgroup", "endgroup", "Endgroup", ["Paren", "With", "AtAt", "At", "At", "At", "SColon"]),
    # The label is given up at a token that is no name; its failure lies furthest.
    ("covergroup cg; endgroup : 5", "5", "UnsignedNumber", ["an identifier"]),
    # The option without its ; is given back, and the ; it wanted lies further than the endgroup.
    ("covergroup cg; option.weight = 1 endgroup", "endgroup", "Endgroup", ["SColon"]),
    # option is a name as well: at = it may also have been a cover point's label, wanting its :.
    ("covergroup cg; option = 1; endgroup", "= 1", "Eq", ["Period"]),
    ("covergroup cg; option. = 1; endgroup", "= 1", "Eq", ["an identifier"]),
    ("covergroup cg; option.weight 1; endgroup", "1;", "UnsignedNumber", ["Eq"]),
    ("covergroup cg; bins b = {1}; endgroup", "bins", "Bins",
     ["Coverpoint", "Cross", "Option", "TypeOption", "Endgroup"]),
], ids=["no_name", "extends_with_event", "header_without_semicolon", "label_without_name",
        "option_without_semicolon", "option_without_period", "option_without_member", "option_without_eq",
        "bins_outside_a_cover_point"])
def test_declaration_errors(body, where, kind, wanted):
    src = package(body)
    got = fails_at(src, where, kind, len("package p;\ncovergroup"))
    assert contains_run(got, wanted), got


def test_an_item_that_cannot_be_read_expects_endgroup_at_its_first_token():
    # The item's own failure lies further, in the noted error: a cover point whose expression
    # does not parse.
    src = covergroup_source("coverpoint ;")
    err = error(src)
    assert found(err) == "SColon"
    assert "Endgroup" not in expectation_names(err)


# ---- coverage events

@pytest.mark.parametrize(("header", "expected"), [
    (" @(posedge clk)", "CoverageEvent(ClockingEvent)"),
    (" @clk", "CoverageEvent(ClockingEvent)"),
    (" with function sample(bit [3:0] v, int w)", "CoverageEvent(TfPortList)"),
    (" @@(begin f)",
     "CoverageEvent(BlockEventExpression(HierarchicalBtfIdentifier(MethodIdentifier(Identifier))))"),
    (" @@(end cls::m)",
     "CoverageEvent(BlockEventExpression(HierarchicalBtfIdentifier(HierarchicalIdentifierOrClassScope(ClassScope) "
     "MethodIdentifier(Identifier))))"),
    (" @@(begin $root.top.u.t1)",
     "CoverageEvent(BlockEventExpression(HierarchicalBtfIdentifier(HierarchicalTfIdentifier("
     "HierarchicalIdentifier))))"),
    (" @@(begin f or end g or begin h)",
     "CoverageEvent(BlockEventExpression(BlockEventExpression(BlockEventExpression(HierarchicalBtfIdentifier("
     "MethodIdentifier(Identifier))) BlockEventExpression(HierarchicalBtfIdentifier(MethodIdentifier(Identifier)))) "
     "BlockEventExpression(HierarchicalBtfIdentifier(MethodIdentifier(Identifier)))))"),
], ids=["clocking", "clocking_name", "sample", "block_event_begin", "block_event_class_method",
        "block_event_from_root", "or_groups_to_the_left"])
def test_coverage_events(header, expected):
    src = covergroup_source("", header)
    event = find(root(src), "CoverageEvent")
    assert shape(event) == expected


# A block event on a name with a path, refused until the method form, which reads its first name
# alone and stops at its . or [, gave way to the task or function name that reads the whole path,
# as $root.top.u.t1 always was; a name alone and a class method stay the method form.
@pytest.mark.parametrize(("header", "name", "path"), [
    (" @@(begin top.u.t1)", "HierarchicalTfIdentifier", "top.u.t1"),
    (" @@(end top.g[1].t1)", "HierarchicalTfIdentifier", "top.g[1].t1"),
    (" @@(begin a.f or end b.g)", "HierarchicalTfIdentifier", "a.f"),
    (" @@(begin $root.top.u.t1)", "HierarchicalTfIdentifier", "$root.top.u.t1"),
    (" @@(begin t1)", "MethodIdentifier", "t1"),
    (" @@(end cls::m)", "HierarchicalIdentifierOrClassScope", "cls::"),
], ids=["path", "path_with_a_select", "paths_of_an_or", "path_from_root", "name_alone", "class_method"])
def test_block_events_on_names_with_paths(header, name, path):
    src = covergroup_source("", header)
    btf = find(root(src), "HierarchicalBtfIdentifier")
    assert (btf.children[0].name, text(src, btf.children[0])) == (name, path)


def test_a_sample_function_with_two_ports():
    src = covergroup_source("", " with function sample(bit [3:0] v, int w)")
    ports = find(root(src), "TfPortList")
    assert [text(src, c) for c in ports.children] == ["bit [3:0] v", "int w"]


def test_a_block_event_or_chain_holds_its_operands_in_order():
    src = covergroup_source("", " @@(begin f or end g or begin h)")
    outer = find(root(src), "BlockEventExpression")
    inner, last = outer.children
    assert [text(src, c) for c in inner.children] == ["begin f", "end g"]
    assert text(src, last) == "begin h"


def test_a_long_or_chain_of_block_events():
    events = " or ".join("begin f%d" % i for i in range(100000))
    src = covergroup_source("", " @@(" + events + ")")
    node = find(root(src), "BlockEventExpression")
    assert text(src, node.children[-1]) == "begin f99999"


@pytest.mark.parametrize(("header", "where", "kind", "wanted"), [
    # The task name reads the whole path, which no . or [ may end.
    (" @@(begin top.u.)", ");", "EParen", ["an identifier"]),
    (" @@(begin top.u[1])", ");", "EParen", ["Period"]),
    (" @@(begin f or)", ");", "EParen", ["Begin", "End"]),
    (" @@(f)", "f)", "SimpleIdentifier", ["Begin", "End"]),
    (" @@ begin f", "begin", "Begin", ["Paren"]),
    (" @@(begin )", ");", "EParen", ["an identifier"]),
    (" @@(begin f x)", "x)", "SimpleIdentifier", ["EParen"]),
    (" @ @(f)", "@(f)", "At", ["an identifier"]),
    (" with function sample", ";", "SColon", ["Paren"]),
], ids=["path_without_a_last_name", "path_ending_in_a_select", "or_without_operand", "no_begin_or_end",
        "no_parenthesis", "no_name", "two_names",
        "two_ats", "sample_without_ports"])
def test_coverage_event_errors(header, where, kind, wanted):
    got = fails_at(covergroup_source("", header), where, kind, len("package p;\ncovergroup cg "))
    assert all(w in got for w in wanted), got
