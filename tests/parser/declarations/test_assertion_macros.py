"""The assertion macros of common_cells (include/common_cells/assertions.svh), expanded and parsed
as the files of the shared corpus use them."""
import pathlib
import re

import pytest

import kolva_python
from kolva_python import ParserResult
from shared_corpus import ABSENT, CORPUS
from trees import find_all

present = pytest.mark.skipif(CORPUS is None, reason=ABSENT)

CHECKS = """\
`include "common_cells/assertions.svh"
module checks (input logic clk_i, rst_ni, valid, ready, en, input logic [7:0] data);
  `ASSERT_INIT(init_width, $bits(data) == 8)
  `ASSERT_FINAL(final_idle, !valid)
  `ASSERT(handshake, valid && !ready |=> valid)
  `ASSERT(handshake_on_other_clock, valid |-> ##[1:4] ready, clk_i, !rst_ni, "no ready")
  `ASSERT_NEVER(never_ready_alone, ready && !valid)
  `ASSERT_KNOWN(data_known, data)
  `COVER(transfer, valid && ready)
  `ASSERT_PULSE(ready_pulse, ready)
  `ASSERT_IF(enabled_valid, valid, en)
  `ASSERT_KNOWN_IF(data_known_when_valid, data, valid)
  `ASSERT_STABLE(data_stable, valid, ready, data)
  `ASSUME(reset_first, !rst_ni |=> !valid)
  `ASSUME_FPV(fpv_only, valid |-> en)
  `COVER_FPV(fpv_cover, valid)
  always_comb begin
    `ASSERT_I(immediate, !(valid && !en))
    `ASSUME_I(immediate_assumption, rst_ni)
    `ASSUME_I_FPV(fpv_immediate, en)
  end
endmodule
"""


def parse(src, defines=()):
    include = CORPUS / "common_cells" / "include"
    return kolva_python.parse(src, "checks.sv", [str(include)], [kolva_python.define_empty(d) for d in defines])


@present
@pytest.mark.parametrize(("defines", "concurrent", "immediate"), [((), 11, 4), (("FPV_ON",), 13, 5)],
                         ids=["simulation", "formal"])
def test_every_macro_expands_and_parses(defines, concurrent, immediate):
    result = parse(CHECKS, defines)
    assert isinstance(result, ParserResult.Ok), result.error.report()
    assert len(find_all(result.root, "ConcurrentAssertionStatement")) == concurrent
    assert len(find_all(result.root, "SimpleImmediateAssertionStatement")) == immediate


@present
def test_the_stringified_name_and_the_report_reach_the_action_block():
    result = parse(CHECKS)
    statements = find_all(result.root, "AssertPropertyStatement")
    block = statements[0].children[1]
    assert block.name == "ActionBlock"
    assert find_all(block, "SystemTfCall") or find_all(block, "SubroutineCall")


MACRO = re.compile(r"`(ASSERT|ASSUME|COVER)\w*")


def corpus_files_with_macros():
    if CORPUS is None:
        return []
    out = []
    for project, includes in (("common_cells", ["common_cells/include"]),
                              ("axi", ["axi/include", "common_cells/include"])):
        for path in sorted((CORPUS / project).rglob("*.sv")):
            if MACRO.search(path.read_text(encoding="utf-8")):
                out.append((path, [str(CORPUS / i) for i in includes]))
    return out


@present
@pytest.mark.parametrize(("path", "includes"), corpus_files_with_macros(),
                         ids=[str(p.relative_to(CORPUS)) for p, _ in corpus_files_with_macros()])
def test_no_corpus_file_stops_on_an_assertion(path, includes):
    # A file parses whole, or stops on a line of another construct than an assertion macro.
    result = kolva_python.parse(path.read_text(encoding="utf-8"), str(path), includes, [])
    if isinstance(result, ParserResult.Ok):
        return
    assert isinstance(result, ParserResult.ParserErr)
    span = result.error.span
    assert not span.file.endswith("assertions.svh")
    text = pathlib.Path(span.file).read_bytes()
    start = text.rfind(b"\n", 0, span.bytes.start) + 1
    end = text.find(b"\n", span.bytes.start)
    line = text[start:end if end >= 0 else len(text)].decode()
    assert not MACRO.search(line), line
