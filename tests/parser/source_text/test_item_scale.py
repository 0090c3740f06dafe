"""Long item lists and deeply nested design units: linear, on a small stack, and bounded."""
import subprocess
import sys

import pytest

from trees import error, find, find_all, root

NESTED_SCRIPT = """
import threading
import kolva_python

def work():
    src = SOURCE
    result = kolva_python.parse(src, "deep.sv", [], [])
    print(type(result).__name__)

threading.stack_size(1024 * 1024)
thread = threading.Thread(target=work)
thread.start()
thread.join()
"""


def nested(opening, closing, depth):
    return opening * depth + closing * depth


@pytest.mark.parametrize(
    ("opening", "closing"),
    [
        ("module m; ", "endmodule "),
        ("interface i; ", "endinterface "),
        ("checker c; ", "endchecker "),
    ],
    ids=["modules", "interfaces", "checkers"],
)
def test_units_nest_200_deep_on_a_small_stack(opening, closing):
    script = NESTED_SCRIPT.replace("SOURCE", repr(nested(opening, closing, 200)))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert (out.returncode, out.stdout) == (0, "Ok\n")


def test_nesting_beyond_the_guard_ends_the_parse():
    err = error(nested("module m; ", "endmodule ", 5000))
    assert err is not None


@pytest.mark.parametrize(
    "item",
    ["int w;", "default clocking cb;", "bind m chk u(a);"],
    ids=["declarations", "default_clockings", "binds"],
)
def test_a_hundred_thousand_items(item):
    unit = "interface" if item.startswith("modport") else "module"
    tree = root("%s u; %s end%s" % (unit, " ".join([item] * 100_000), unit))
    body = find(tree, "InterfaceDeclaration" if unit == "interface" else "ModuleDeclaration").children[0]
    assert len(body.children) >= 100_000
