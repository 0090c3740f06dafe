"""sample, option and type_option: the lexer keeps them apart for the covergroup forms they begin,
and everywhere else they are names like any other, of a variable, a port, a function, a method or
a member."""
import pytest

import kolva_python
from trees import error, expectation_names, find, find_all, root, text


def names(src):
    return [text(src, n) for n in find_all(root(src), "Identifier")]


@pytest.mark.parametrize(("src", "holder", "name"), [
    ("module m; initial cg.sample(); endmodule", "MethodIdentifier", "sample"),
    ("module m; initial g.sample(1); endmodule", "MethodIdentifier", "sample"),
    ("module m; int sample; endmodule", "VariableIdentifier", "sample"),
    ("module m; function automatic logic sample(); endfunction endmodule", "FunctionIdentifier", "sample"),
    ("module m; time sample [2]; endmodule", "VariableIdentifier", "sample"),
    ("module m (input sample); endmodule", "PortIdentifier", "sample"),
    ("module m; int option; endmodule", "VariableIdentifier", "option"),
    ("class c; int option; endclass", "VariableIdentifier", "option"),
    ("class c; function void sample(int x); endfunction endclass", "FunctionIdentifier", "sample"),
    ("module m; initial cg_inst.option.weight = 2; endmodule", "HierarchicalVariableIdentifier",
     "cg_inst.option.weight"),
    # The scope is read as a package's, as the grammar's first reading of a name before :: is.
    ("module m; initial cg::type_option.weight = 2; endmodule", "HierarchicalVariableIdentifier",
     "type_option.weight"),
    ("module m; initial x = cg.option.weight; endmodule", "Primary", "cg.option.weight"),
    ("module m; foo sample (.option(type_option)); endmodule", "InstanceIdentifier", "sample"),
], ids=["method_call", "method_call_with_argument", "variable", "function", "array_variable", "input_port",
        "module_variable", "class_property", "class_method", "instance_option", "type_option_of_a_type",
        "option_in_an_expression", "instance_and_connection"])
def test_a_name_of_its_own_text(src, holder, name):
    assert text(src, find(root(src), holder)) == name


def test_the_name_is_a_simple_identifier():
    src = "module m; int sample, option, type_option; endmodule"
    identifiers = [n for n in find_all(root(src), "Identifier") if text(src, n) != "m"]
    assert [text(src, n) for n in identifiers] == ["sample", "option", "type_option"]


# The covergroup forms the three words begin keep their trees: no name is read there.
@pytest.mark.parametrize(("body", "node"), [
    ("covergroup cg with function sample (int v); endgroup", "CoverageEvent"),
    ("covergroup cg; option.weight = 2; endgroup", "CoverageOption"),
    ("covergroup cg; type_option.weight = 2; endgroup", "CoverageOption"),
    ("covergroup cg; coverpoint x { option.weight = 2; } endgroup", "CoverageOption"),
    ("covergroup cg; cross a, b { type_option.weight = 2; } endgroup", "CoverageOption"),
], ids=["sample_event", "option", "type_option", "option_of_a_cover_point", "type_option_of_a_cross"])
def test_the_covergroup_forms_keep_their_own_readings(body, node):
    src = "package p; " + body + " endpackage"
    tree = root(src)
    find(tree, node)
    assert not {"sample", "option", "type_option"} & set(names(src))


def test_a_cover_point_may_be_named_option():
    src = "package p; covergroup cg; option : coverpoint x; endgroup endpackage"
    assert text(src, find(root(src), "CoverPointIdentifier")) == "option"


@pytest.mark.parametrize("word", ["randomize", "std", "PATHPULSE$"])
def test_the_other_reserved_names_stay_refused(word):
    err = error("module m; int %s; endmodule" % word)
    assert "an identifier" in expectation_names(err)


def test_the_lexer_keeps_their_kinds():
    tokens = kolva_python.lex("sample option type_option", "t.sv")
    kinds = [type(t.token).__name__ for t in tokens if type(t.token).__name__ != "Newline"]
    assert kinds == ["Sample", "Option", "TypeOption"]
