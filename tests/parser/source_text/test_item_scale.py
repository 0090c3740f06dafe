"""Long item lists and deeply nested design units: linear, on a small stack, and bounded."""
import pytest

from trees import error, find, find_all, outcome_on_a_small_stack, root


def nested(opening, closing, depth):
    return opening * depth + closing * depth


@pytest.mark.parametrize(
    ("opening", "closing"),
    [
        ("module m; ", "endmodule "),
        ("interface i; ", "endinterface "),
        ("checker c; ", "endchecker "),
        ("module m; function void f(); endfunction ", "endmodule "),
    ],
    ids=["modules", "interfaces", "checkers", "modules_with_functions"],
)
def test_units_nest_200_deep_on_a_small_stack(opening, closing):
    assert outcome_on_a_small_stack(nested(opening, closing, 200)) == (0, "Ok\n")


def test_nesting_beyond_the_guard_ends_the_parse():
    err = error(nested("module m; ", "endmodule ", 5000))
    assert err is not None


@pytest.mark.large
@pytest.mark.parametrize(
    "item",
    ["int w;", "default clocking cb;", "bind m chk u(a);", "modport mp (input a);",
     'import "DPI-C" function int f(int a);', "function void f(); endfunction", "task t; endtask", '$info("x");'],
    ids=["declarations", "default_clockings", "binds", "modports", "dpi_imports", "functions", "tasks",
         "severity_tasks"],
)
def test_a_hundred_thousand_items(item):
    unit = "interface" if item.startswith("modport") else "module"
    tree = root("%s u; %s end%s" % (unit, " ".join([item] * 100_000), unit))
    body = find(tree, "InterfaceDeclaration" if unit == "interface" else "ModuleDeclaration").children[0]
    assert len(body.children) >= 100_000


def test_a_hundred_thousand_ports_declarations_in_one_modport():
    ports = ", ".join("input p%d" % i for i in range(100_000))
    tree = root("interface i; modport mp (%s); endinterface" % ports)
    assert len(find_all(find(tree, "ModportItem"), "ModportSimplePortsDeclaration")) == 100_000
