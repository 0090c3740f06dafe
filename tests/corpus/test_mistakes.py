"""The error model on real mistakes: a corpus file with one typical mistake, written to disk as a
user would have it, gives a parse error whose report points at the mistake: its line and column
and the token found there."""
import pathlib

import pytest

import kolva_python as kp
from corpus_files import ABSENT, CORPUS, include_paths, source

if CORPUS is None:
    pytest.skip(ABSENT, allow_module_level=True)

CC, AXI = "common_cells/", "axi/"
EOI = "end of input"


def mistake(file, written, mistaken, line, column, found, id):
    return pytest.param(file, written, mistaken, line, column, found, id=id)


# The file, the text as written and as mistaken (its first occurrence is changed), and where the
# report points: the line and column of its location and the token it did not expect there.
MISTAKES = [
    mistake(CC + "src/cc_binary_to_gray.sv", "endmodule\n", "", 24, 42, EOI, "missing endmodule"),
    mistake(CC + "src/cc_counter.sv", ".d_i,\n", ".d_i\n", 40, 9, ".", "missing comma between port connections"),
    mistake(CC + "src/cc_edge_detect.sv", "input  logic clk_i", "inptu  logic clk_i", 15, 12, "logic",
            "misspelt input"),
    mistake(CC + "src/cc_rstgen_bypass.sv", "if (~rst_n) begin", "if (~rst_n begin", 54, 20, "begin",
            "unbalanced parenthesis in an if"),
    mistake(CC + "src/cc_stream_delay.sv", "            endcase", "            end", 95, 13, "end", "end for endcase"),
    mistake(CC + "src/cc_lzc.sv", "end : gen_lzc", "end : gen_lzc\n  end", 106, 3, "end", "end without begin"),
    mistake(CC + "src/cc_pkg.sv", "return quotient;", "return quotient", 38, 3, "endfunction",
            "missing semicolon after return"),
    mistake(CC + "src/cc_spill_register.sv", ".data_t(data_t),", ".data_t(data_t)", 34, 5, ".",
            "missing comma between parameter assignments"),
    mistake(CC + "src/cc_onehot.sv", "assign sum[0] = d_i;", "assign sum[0 = d_i;", 34, 18, "=",
            "unbalanced bracket"),
    mistake(CC + "src/cc_fifo.sv", "assign usage_o = status_cnt_q;", "assign usage_o = status_cnt_q", 57, 5, "if",
            "missing semicolon after an assign"),
    mistake(CC + "test/cc_test_pkg.sv", "      stream.valid = 1'b0;\n    endfunction", "      stream.valid = 1'b0;\n",
            42, 5, "function", "missing endfunction"),
    mistake(CC + "test/cc_popcount_tb.sv", "for(int i = 0; i<100; i++)", "for(int i = 0; i<100; i++", 85, 8, "begin",
            "unbalanced parenthesis in a for"),
    mistake(CC + "formal/cc_counter_properties.sv", "disable iff (!rst_ni)", "disable if (!rst_ni)", 49, 17, "if",
            "misspelt iff"),
    mistake(AXI + "src/axi_cut.sv", "aw_chan_t = logic,", "aw_chan_t = logic", 30, 3, "parameter",
            "missing comma between parameter ports"),
    mistake(AXI + "src/axi_pkg.sv", "  typedef logic [1:0]  burst_t;", "  typdef logic [1:0]  burst_t;", 48, 10, "logic",
            "misspelt typedef"),
    mistake(AXI + "src/axi_lite_to_apb.sv", "    endcase", "    end", 360, 5, "end", "end for endcase in a function"),
    mistake(AXI + "src/axi_isolate.sv", "if (!isolate_i) begin", "if (!isolate_i)) begin", 313, 24, ")",
            "one parenthesis too many"),
    mistake(AXI + "src/axi_intf.sv", "output r_ready\n  );\n\n  modport Slave", "output r_ready\n\n  modport Slave",
            92, 3, "modport", "modport left open"),
    mistake(AXI + "test/tb_axi_fifo.sv", "    axi_rand_master.reset();", "    axi_rand_master.reset()", 126, 5, "@",
            "missing semicolon after a method call"),
    mistake(AXI + "test/tb_axi_lite_regs.sv", "      join_none\n    end\n  end\n\n  task", "    end\n  end\n\n  task",
            138, 5, "end", "missing join_none"),
]


@pytest.mark.parametrize("file, written, mistaken, line, column, found", MISTAKES)
def test_the_report_points_at_the_mistake(file, written, mistaken, line, column, found, tmp_path, capfd,
                                         monkeypatch):
    text = source(file)
    assert written in text
    path = tmp_path / pathlib.Path(file).name
    path.write_bytes(text.replace(written, mistaken, 1).encode())
    result = kp.parse(path.read_bytes().decode(), str(path), include_paths(file), [])
    assert isinstance(result, kp.ParserResult.ParserErr)
    error = result.error
    assert (EOI if error.found is None else str(error.found)) == found
    monkeypatch.delenv("CLICOLOR_FORCE", raising=False)
    error.report().print()
    report = capfd.readouterr().out
    assert report.startswith(f"[P1] Error: found {found}, expected ")
    assert f"╭─[ {path}:{line}:{column} ]" in report
    assert f"Didn't expect {found}" in report
