"""Classes and constraints nested deep and made long: on a small stack, bounded by the nesting
limit, and with long lists read by loops."""
import pytest

from trees import error, find, find_all, outcome_on_a_small_stack, root


def constraint_nest(opening, middle, depth):
    """A class whose constraint holds `opening` `depth` times around `middle`, each opening closed by
    its brace when it has one."""
    closing = " }" * opening.count("{")
    return "class C; constraint c { %s%s%s } endclass" % (opening * depth, middle, closing * depth)


CONSTRAINT_NESTS = [
    ("if (a) ", "x == 1;"),
    ("if (a) x == 0; else if (b) ", "x == 1;"),
    ("foreach (q[i]) ", "q[i] > 0;"),
    ("a -> ", "{ b; }"),
    ("a -> { ", "b;"),
    ("if (a) { ", "x == 1;"),
    ("foreach (q[i]) { ", "q[i] > 0;"),
]
CONSTRAINT_IDS = ["ifs", "ifs_in_else_ifs", "foreach", "implications", "implications_of_sets", "braced_ifs",
                  "braced_foreach"]


@pytest.mark.parametrize(("opening", "closing"), [
    ("class C; ", "endclass "),
    ("class C; function void f(); endfunction ", "endclass "),
    ("virtual class C #(type T = int) extends B #(T); rand int x; constraint c { x > 0; } ", "endclass "),
], ids=["classes", "classes_with_methods", "classes_with_items"])
def test_classes_nest_200_deep_on_a_small_stack(opening, closing):
    assert outcome_on_a_small_stack(opening * 200 + closing * 200) == (0, "Ok\n")


@pytest.mark.parametrize(("opening", "middle"), CONSTRAINT_NESTS, ids=CONSTRAINT_IDS)
def test_constraints_nest_200_deep_on_a_small_stack(opening, middle):
    assert outcome_on_a_small_stack(constraint_nest(opening, middle, 200)) == (0, "Ok\n")


@pytest.mark.parametrize(("src"), [
    "class C; " * 5000 + "endclass " * 5000,
    constraint_nest("if (a) { ", "x == 1;", 5000),
    constraint_nest("a -> ", "{ b; }", 5000),
], ids=["classes", "braced_ifs", "implications"])
def test_nesting_beyond_the_limit_ends_the_parse(src):
    assert error(src) is not None


@pytest.mark.large
@pytest.mark.parametrize(("src", "name", "count"), [
    ("class C; %s endclass" % " ".join("rand int x%d;" % i for i in range(100_000)), "ClassItem", 100_000),
    (" ".join("class C%d; endclass" % i for i in range(100_000)), "ClassDeclaration", 100_000),
    ("class C; constraint c { %s } endclass" % " ".join("x%d < 10;" % i for i in range(100_000)),
     "ConstraintBlockItem", 100_000),
    ("class C; constraint c { x dist { %s }; } endclass" % ", ".join("%d := 1" % i for i in range(100_000)),
     "DistItem", 100_000),
    ("class C; constraint c { solve %s before y; } endclass" % ", ".join("x%d" % i for i in range(100_000)),
     "ConstraintPrimary", 100_001),
    ("class C implements %s; endclass" % ", ".join("I%d" % i for i in range(100_000)), "InterfaceClassType",
     100_000),
    ("class C; function new(%s); endfunction endclass" % ", ".join("int a%d" % i for i in range(100_000)),
     "ClassConstructorArg", 100_000),
], ids=["class_items", "classes", "constraint_items", "distribution_items", "solve_list", "implements_list",
        "constructor_arguments"])
def test_long_lists(src, name, count):
    assert len(find_all(root(src), name)) == count


def test_a_long_operator_chain_in_a_constraint():
    src = "class C; constraint c { %s < 10; } endclass" % " + ".join("x%d" % i for i in range(100_000))
    assert find(root(src), "ConstraintExpression")
