"""Borrow flags: a getter that builds a list may collect garbage on the way, and so run finalizers
inside the call. Such a finalizer may read the object the getter is reading, but not change it."""
import gc
import sys

import pytest

import kolva_python as k

pytestmark = pytest.mark.skipif(
    sys.version_info >= (3, 12), reason="from 3.12 on, a collection waits until the call has returned"
)


def define():
    return k.define_text("A", " ".join(f"x{i}" for i in range(500)))


def parse_error():
    return k.parse("module m(; endmodule", "t.sv", [], []).error


def tree():
    return k.parse("module a; endmodule module b; endmodule", "t.sv", [], []).root


def read_while_a_finalizer_runs(obj, prop, value):
    """Reads `prop` of `obj` with one finalizer pending, which the read's list makes run: it reads
    `prop` too, then assigns `value` to it. Returns the value read and what the finalizer met."""
    met = []

    class Finalized:
        def __del__(self):
            met.append(getattr(obj, prop) is not None)
            try:
                setattr(obj, prop, value)
                met.append("assigned")
            except RuntimeError as e:
                met.append(str(e))

    cycle = Finalized()
    cycle.me = cycle
    del cycle
    threshold = gc.get_threshold()
    # Lists come from a free list where one is at hand; the read must make a new one.
    lists_in_use = [[] for _ in range(200)]
    gc.disable()
    gc.set_threshold(1)
    gc.enable()
    try:
        got = getattr(obj, prop)
    finally:
        gc.set_threshold(*threshold)
    del lists_in_use
    return got, met


@pytest.mark.parametrize(
    "make, prop, value",
    [
        pytest.param(define, "body", None, id="Define.body"),
        pytest.param(parse_error, "expected", [], id="VerboseError.expected"),
        pytest.param(tree, "children", [], id="Node.children"),
    ],
)
def test_a_finalizer_inside_a_getter_reads_but_cannot_assign(make, prop, value):
    obj = make()
    before = getattr(obj, prop)
    got, met = read_while_a_finalizer_runs(obj, prop, value)
    assert met == [True, "Already borrowed"]
    assert got == before
    setattr(obj, prop, value)
    assert getattr(obj, prop) == value
