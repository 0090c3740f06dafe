"""Class methods: tasks, functions and constructors with their method qualifiers, and the
`pure virtual` and `extern` prototypes."""
import pytest

from class_trees import spell
from trees import error, expects, find, root, text


def method(items):
    src = "class C; %s endclass" % items
    node = find(root(src), "ClassMethod")
    return spell(src, node), text(src, node)


# Each method as spelled; its text tells the prototype forms apart, which hold the same children.
@pytest.mark.parametrize(("items", "spelled"), [
    ("task t; endtask", "ClassMethod(TaskDeclaration<task t; endtask>)"),
    ("static task t(); endtask",
     "ClassMethod(MethodQualifier(ClassItemQualifier<static>) TaskDeclaration<task t(); endtask>)"),
    ("pure virtual task t(); endtask", "ClassMethod(MethodQualifier<pure virtual> TaskDeclaration<task t(); endtask>)"),
    ("virtual function void f(); endfunction",
     "ClassMethod(MethodQualifier<virtual> FunctionDeclaration<function void f(); endfunction>)"),
    ("local virtual function void f(); endfunction",
     "ClassMethod(MethodQualifier(ClassItemQualifier<local>) MethodQualifier<virtual> "
     "FunctionDeclaration<function void f(); endfunction>)"),
    ("virtual virtual function void f(); endfunction",
     "ClassMethod(MethodQualifier<virtual> MethodQualifier<virtual> "
     "FunctionDeclaration<function void f(); endfunction>)"),
    ("pure virtual task t();", "ClassMethod(MethodPrototype(TaskPrototype<task t()>))"),
    ("pure virtual protected function int f(int a);",
     "ClassMethod(ClassItemQualifier<protected> MethodPrototype(FunctionPrototype<function int f(int a)>))"),
    ("extern function void f();", "ClassMethod(MethodPrototype(FunctionPrototype<function void f()>))"),
    ("extern static function void f();",
     "ClassMethod(MethodQualifier(ClassItemQualifier<static>) MethodPrototype(FunctionPrototype<function void f()>))"),
    ("extern pure virtual function void f();",
     "ClassMethod(MethodQualifier<pure virtual> MethodPrototype(FunctionPrototype<function void f()>))"),
    ("extern virtual task run(input int n);",
     "ClassMethod(MethodQualifier<virtual> MethodPrototype(TaskPrototype<task run(input int n)>))"),
    ("function new(); endfunction",
     "ClassMethod(ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg(TfPortItem<>))))"),
    ("virtual function new(); endfunction",
     "ClassMethod(MethodQualifier<virtual> ClassConstructorDeclaration(ClassConstructorArgList(ClassConstructorArg("
     "TfPortItem<>))))"),
    ("extern function new(int a);",
     "ClassMethod(ClassConstructorPrototype(ClassConstructorArgList(ClassConstructorArg(TfPortItem<int a>))))"),
    ("extern protected function new;", "ClassMethod(MethodQualifier(ClassItemQualifier<protected>) "
                                       "ClassConstructorPrototype<function new;>)"),
], ids=["task", "static_task", "pure_virtual_task_with_body", "virtual_function", "local_virtual_function",
        "repeated_qualifier", "pure_virtual_task_prototype", "pure_virtual_protected_prototype", "extern_prototype",
        "extern_static_prototype", "extern_pure_virtual_prototype", "extern_virtual_task", "constructor",
        "virtual_constructor", "extern_constructor", "extern_constructor_without_arguments"])
def test_class_methods(items, spelled):
    assert method(items) == (spelled, items)


@pytest.mark.parametrize(("items", "rest", "wanted"), [
    # The prototype ends at the first ;, and the body is left to a class item.
    ("pure virtual function void f(); endfunction", "endfunction", ["Endclass"]),
    ("protected pure virtual function void f();", "endclass", []),
    ("virtual function void f();", "endclass", []),
    ("static extern function void f();", "extern", ["Rand", "Static"]),
    ("pure task t();", "task", ["Virtual"]),
    ("extern function void f()", "endclass", ["SColon"]),
], ids=["pure_virtual_function_with_body", "qualifiers_before_pure_virtual", "prototype_without_extern",
        "qualifier_before_extern", "pure_without_virtual", "extern_without_semicolon"])
def test_class_method_failures(items, rest, wanted):
    src = "class C; %s endclass" % items
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)
