"""A file of user-defined primitives through `parse`: the trees Python receives and the spans of
table symbols, a joined level pair included."""
import kolva_python
from kolva_python import ParserResult

SOURCE = """\
// A D flip-flop with an active-low clear, and the inverter it drives.
primitive dff_clr (output reg q = 1'b0, input d, clk, clr_n);
  table
  // d clk  clr_n : q : q+
     ?  ?    0    : ? : 0 ;
     0  (01) 1    : ? : 0 ;
     1  (01) 1    : ? : 1 ;
     ?  (1?) 1    : ? : - ;
     *  ?    1    : ? : - ;
  endtable
endprimitive : dff_clr

primitive inv (y, a);
  output y;
  input a;
  table 0 : 1 ; 1 : 0 ; x : x ; endtable
endprimitive

module top; endmodule
"""


def shape(node):
    children = node.children
    return node.name + ("(" + " ".join(shape(c) for c in children) + ")" if children else "")


def walk(node):
    yield node
    for child in node.children:
        yield from walk(child)


def test_a_file_of_primitives():
    result = kolva_python.parse(SOURCE, "cells.sv", [], [])
    assert isinstance(result, ParserResult.Ok)
    descriptions = result.root.children
    assert [shape(d.children[0]).split("(")[0] for d in descriptions] == [
        "UdpDeclaration", "UdpDeclaration", "ModuleDeclaration"]

    dff, inv = descriptions[0].children[0], descriptions[1].children[0]
    assert [c.name for c in dff.children] == ["UdpAnsiDeclaration", "UdpBody", "UdpIdentifier"]
    body = dff.children[1].children[0]
    assert body.name == "SequentialBody"
    assert [shape(entry.children[0]) for entry in body.children] == [
        "SeqInputList(LevelInputList(LevelSymbol LevelSymbol LevelSymbol))",
        "SeqInputList(EdgeInputList(LevelSymbol EdgeIndicator(LevelSymbol LevelSymbol) LevelSymbol))",
        "SeqInputList(EdgeInputList(LevelSymbol EdgeIndicator(LevelSymbol LevelSymbol) LevelSymbol))",
        "SeqInputList(EdgeInputList(LevelSymbol EdgeIndicator(LevelSymbol LevelSymbol) LevelSymbol))",
        "SeqInputList(EdgeInputList(EdgeIndicator(EdgeSymbol) LevelSymbol LevelSymbol))",
    ]
    assert shape(inv.children[3]) == (
        "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol) "
        "CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol) "
        "CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol)))")

    # The joined pair "01" is one number token; each of its levels covers one of its characters.
    data = SOURCE.encode()
    edges = [n for n in walk(dff) if n.name == "EdgeIndicator"]
    assert [data[e.span.bytes.start:e.span.bytes.end] for e in edges] == [b"(01)", b"(01)", b"(1?)", b"*"]
    levels = edges[0].children
    assert [(s.span.file, data[s.span.bytes.start:s.span.bytes.end]) for s in levels] == [
        ("cells.sv", b"0"), ("cells.sv", b"1")]
