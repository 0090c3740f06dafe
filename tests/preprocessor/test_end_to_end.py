"""Whole projects: a small multi-file design with a package of macros, and the real code bases of
the shared corpus."""
import os
import pathlib

import pytest

import kolva_python as kp
import uvm_shaped
from pp_helpers import show_token
from shared_corpus import ABSENT, CORPUS

FIXTURE = pathlib.Path(__file__).parent / "fixtures" / "soc"
TOP = FIXTURE / "src" / "top.sv"
INCLUDE = str(FIXTURE / "include")

COMMON = (
    "package soc_pkg ; typedef logic [ 8 - 1 : 0 ] word_t ; localparam int unsigned Depth = {depth} ; endpackage "
    "module top ( input logic clk_i , input logic rst_ni ) ; "
    "logic [ 8 - 1 : 0 ] count_q , count_d ; logic [ 1 - 1 : 0 ] flag_q , flag_d ; "
    "always_ff @ ( posedge clk_i or negedge rst_ni ) if ( ! rst_ni ) count_q <= '0 ; else count_q <= count_d ; "
    "{display}endmodule"
)


def preprocess_top(defined):
    return kp.preprocess(TOP.read_text(), str(TOP), [INCLUDE], [kp.define_empty(n) for n in defined])


@pytest.mark.parametrize("defined, depth, display", [
    pytest.param(["SOC_SMALL"], 4, 'initial $display ( "line %0d" , 13 ) ; ', id="small"),
    pytest.param(["SOC_FAST", "SOC_DEBUG"], 2, 'initial $display ( "debug" ) ; ', id="fast debug"),
    pytest.param(["SOC_DEBUG"], 8, "", id="debug only"),
])
def test_design_preprocesses_end_to_end(defined, depth, display):
    result = preprocess_top(defined)
    assert isinstance(result, kp.PreprocessorResult.Ok)
    assert " ".join(show_token(t.token) for t in result.tokens) == COMMON.format(depth=depth, display=display)


def test_design_spans_name_their_files():
    toks = preprocess_top(["SOC_SMALL"]).tokens
    package, module = toks[0], next(t for t in toks if isinstance(t.token, kp.Token.Module))
    assert package.span.file == os.path.join(INCLUDE, "soc/pkg.svh")
    assert package.span.text == "package"
    assert module.span.file == str(TOP)
    count_q = next(t for t in toks if getattr(t.token, "text", None) == "count_q")
    assert count_q.span.text == "`SOC_REG"


def test_uvm_shaped_library_preprocesses_to_its_expected_tokens(files):
    classes = 20
    include = files({"uvm_shaped_macros.svh": uvm_shaped.header()})
    result = kp.preprocess(uvm_shaped.source(classes), "items.sv", [include], [])
    assert isinstance(result, kp.PreprocessorResult.Ok), [type(e).__name__ for e in result.errors]
    assert " ".join(show_token(t.token) for t in result.tokens) == uvm_shaped.expected(classes)


PROJECTS = {
    "common_cells": ["common_cells/include"],
    "axi": ["axi/include", "common_cells/include"],
}

def corpus_files():
    if CORPUS is None:
        return []
    return [(project, path) for project in PROJECTS for path in sorted((CORPUS / project).rglob("*.sv*"))]


@pytest.mark.skipif(CORPUS is None, reason=ABSENT)
@pytest.mark.parametrize("project, path", corpus_files(),
                         ids=lambda v: str(v.relative_to(CORPUS)) if isinstance(v, pathlib.Path) else v)
def test_corpus_file(project, path):
    includes = [str(CORPUS / i) for i in PROJECTS[project]]
    result = kp.preprocess(path.read_text(), str(path), includes, [])
    assert isinstance(result, kp.PreprocessorResult.Ok), [type(e).__name__ for e in result.errors]


@pytest.mark.skipif(CORPUS is None, reason=ABSENT)
@pytest.mark.parametrize("use, first", [
    pytest.param("`AXI_ASSIGN_AW(dst, src)", "assign dst . aw_id = src . aw_id ;", id="dotted argument"),
    pytest.param("`AXI_SET_TO_AW(aw_struct, axi_if)", "aw_struct . id = axi_if . aw_id ;", id="dot as separator"),
])
def test_axi_assignment_macros_paste_paths(use, first):
    src = f'`include "axi/assign.svh"\n{use}\n'
    includes = [str(CORPUS / i) for i in PROJECTS["axi"]]
    result = kp.preprocess(src, "main.sv", includes, [])
    assert isinstance(result, kp.PreprocessorResult.Ok)
    assert " ".join(show_token(t.token) for t in result.tokens).startswith(first)
