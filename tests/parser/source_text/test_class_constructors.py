"""Class constructors: their argument lists with `default`, block items, the call of the base
constructor and its arguments, statements, end labels and the constructors defined outside
their class."""
import pytest

from class_trees import all_spelled
from trees import error, expects, find, root

EMPTY_ARGUMENTS = "ClassConstructorArgList(ClassConstructorArg(TfPortItem<>))"


def constructor(src):
    [spelled] = all_spelled(src, "ClassConstructorDeclaration")
    return spelled


@pytest.mark.parametrize(("body", "spelled"), [
    ("function new(); endfunction", "ClassConstructorDeclaration(%s)" % EMPTY_ARGUMENTS),
    ("function new; endfunction : new", "ClassConstructorDeclaration<function new; endfunction : new>"),
    ("function new(int a = 1, default); super.new(a); endfunction",
     "ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg(TfPortItem<int a = 1>) "
     "ClassConstructorArg<default>) ListOfArgumentsOrDefault(ListOfArguments<a>))"),
    ("function new(); super.new(1, 2); endfunction",
     "ClassConstructorDeclaration(%s ListOfArgumentsOrDefault(ListOfArguments<1, 2>))" % EMPTY_ARGUMENTS),
    ("function new(); super.new(.name(\"x\")); endfunction",
     "ClassConstructorDeclaration(%s ListOfArgumentsOrDefault(ListOfArguments<.name(\"x\")>))" % EMPTY_ARGUMENTS),
    ("function new(); super.new(default); endfunction",
     "ClassConstructorDeclaration(%s ListOfArgumentsOrDefault<default>)" % EMPTY_ARGUMENTS),
    ("function new(); super.new(); endfunction",
     "ClassConstructorDeclaration(%s ListOfArgumentsOrDefault(ListOfArguments<>))" % EMPTY_ARGUMENTS),
    ("function new(); super.new; endfunction", "ClassConstructorDeclaration(%s)" % EMPTY_ARGUMENTS),
    ("function new(int a, ); endfunction",
     "ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg(TfPortItem<int a>) "
     "ClassConstructorArg(TfPortItem<>)))"),
    ("function new(default, int b); endfunction",
     "ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg<default> "
     "ClassConstructorArg(TfPortItem<int b>)))"),
    ("function new(); int x; super.new(); x = 1; endfunction",
     "ClassConstructorDeclaration(%s BlockItemDeclaration<int x;> ListOfArgumentsOrDefault(ListOfArguments<>) "
     "FunctionStatementOrNull<x = 1;>)" % EMPTY_ARGUMENTS),
    ("function new(string name = \"my_item\", uvm_component parent = null); super.new(name, parent); endfunction",
     "ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg(TfPortItem<string name = \"my_item\">) "
     "ClassConstructorArg(TfPortItem<uvm_component parent = null>)) ListOfArgumentsOrDefault("
     "ListOfArguments<name, parent>))"),
], ids=["empty_arguments", "no_arguments_with_label", "default_argument_and_call", "ordered_call", "named_call",
        "default_call", "empty_call", "call_without_parentheses", "trailing_comma", "default_first",
        "items_call_statements", "uvm_constructor"])
def test_constructors(body, spelled):
    assert constructor("class C; %s endclass" % body) == spelled


def test_empty_arguments_span_nothing():
    arguments = find(root("class C; function new(); endfunction endclass"), "ClassConstructorArgList")
    assert (arguments.span.file, arguments.children[0].span.file) == ("", "")


@pytest.mark.parametrize("src", [
    "function Pkt::new(int a); endfunction",
    "package p; function Pkt::new(int a); endfunction endpackage",
    "program; function Pkt::new(int a); endfunction endprogram",
], ids=["top_level", "package", "anonymous_program"])
def test_constructors_outside_their_class(src):
    assert constructor(src) == ("ClassConstructorDeclaration(ClassScope<Pkt::> ClassConstructorArgList("
                                "ClassConstructorArg(TfPortItem<int a>)))")


@pytest.mark.parametrize(("body", "rest", "wanted"), [
    ("function new(1); endfunction", "1);", ["Paren", "Const", "Input"]),
    # The call of the base constructor stands before the statements only.
    ("function new(); $display(x); super.new(); endfunction", "new();", []),
    ("function new(); endfunction : ctor", "ctor", ["New"]),
    ("function new(); super.new(1 endfunction", "endfunction", ["EParen"]),
    ("function new() endfunction", "endfunction", ["SColon"]),
], ids=["number_argument", "call_after_a_statement", "label_other_than_new", "unclosed_call",
        "header_without_semicolon"])
def test_constructor_failures(body, rest, wanted):
    src = "class C; %s endclass" % body
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)
