"""A node's span is the fold of what it holds: the first span of a file sets the place, later
ones of that file widen it, and a span of no file gives way to the next. A record whose leading
parts hold no token (absent options, empty lists) takes the span of its last value, and one whose
leading tokens have no file takes its last value's too."""
import pytest

import kolva_python

MODULE = "module m; {} endmodule\n"
NESTED = MODULE.format("assign w = ((((1))));")


def spans(src, file_name, name):
    result = kolva_python.parse(src, file_name, [], [])
    assert type(result) is kolva_python.ParserResult.Ok
    return [src[n.span.bytes.start:n.span.bytes.end] for n in result.root if n.name == name]


@pytest.mark.parametrize(
    "src, file_name, name, texts",
    [
        (MODULE.format("wire w;"), "top.sv", "NonPortModuleItem", ["wire w;"]),
        (MODULE.format("(* a *) wire w;"), "top.sv", "NonPortModuleItem", ["(* a *) wire w;"]),
        (MODULE.format("(* a *) wire w;"), "top.sv", "ModuleCommonItem", ["wire w;"]),
        (MODULE.format("(* a *) wire w;"), "", "NonPortModuleItem", [";"]),
        (MODULE.format("wire w; (* a *) wire v;"), "top.sv", "NonPortModuleItem", ["wire w;", "(* a *) wire v;"]),
        (MODULE.format("initial #2 $display(1);"), "top.sv", "InitialConstruct", ["initial #2 $display(1);"]),
        (NESTED, "top.sv", "Primary", ["((((1))))", "(((1)))", "((1))", "(1)", "1"]),
        (NESTED, "", "Primary", [")", ")", ")", ")", "1"]),
        ("package p; (* a *) typedef int t; function f; endfunction endpackage\n", "top.sv", "PackageItem",
         ["typedef int t;", "function f; endfunction"]),
    ],
)
def test_node_spans_fold_what_the_node_holds(src, file_name, name, texts):
    assert spans(src, file_name, name) == texts
