"""A walk may be the last holder of its tree: the nodes it makes keep the tree, whether the walk
ends, is dropped half-way, or every node but one is dropped as it comes."""
import kolva_python

SOURCE = """\
module a #(parameter int P = 8) (input logic clk);
  localparam int N = 4;
  always_ff @(posedge clk) begin end
endmodule
package p; typedef logic [3:0] nibble_t; endpackage
"""


def walk_alone():
    """A walk over a tree that nothing else holds."""
    result = kolva_python.parse(SOURCE, "top.sv", [], [])
    assert type(result) is kolva_python.ParserResult.Ok
    return iter(result.root)


def shape(nodes):
    return [(n.name, n.span.file, n.span.bytes.start, n.span.bytes.end, len(n.children)) for n in nodes]


def expected():
    return shape(walk_alone())


def test_the_nodes_of_a_finished_walk_outlive_it():
    walk = walk_alone()
    nodes = list(walk)
    del walk
    assert shape(nodes) == expected()


def test_the_last_node_alone_keeps_the_tree():
    last = None
    for last in walk_alone():
        pass
    assert shape([last]) == expected()[-1:]
    assert shape(list(last)) == expected()[-1:]


def test_a_walk_dropped_half_way_leaves_its_nodes_whole():
    walk = walk_alone()
    first = [next(walk) for _ in range(5)]
    del walk
    assert shape(first) == expected()[:5]
    # A subtree's walk is the run of the whole walk that starts at it.
    subtree = shape(first[1])
    assert subtree == expected()[1 : 1 + len(subtree)]
