"""The files a printed report reads: its location's, its labels', and those that only the steps of
a macro expansion name, such as the header that defines the macro."""
import subprocess
import sys
import textwrap

from report_helpers import environment

HEADER = "`define ASSIGN_Q(dst, src) assign dst``_q = src;\n`define ASSIGN(dst, src) `ASSIGN_Q(dst, src)\n"
MAIN = '`include "assign.svh"\nmodule top;\n  `ASSIGN(a``x, b)\nendmodule\n'

# Preprocesses main.sv with its header in include/ and prints the report of its error, that a
# pasted identifier cannot be pasted into another; the header is removed first when asked, as if it
# had gone since.
PRINT_ERROR = """\
import os, sys
import kolva_python as kp
(error,) = kp.preprocess(open("main.sv").read(), "main.sv", ["include"], []).errors
if "remove" in sys.argv:
    os.remove("include/assign.svh")
error.report().print()
"""


def printed(tmp_path, *args):
    (tmp_path / "include").mkdir()
    (tmp_path / "include" / "assign.svh").write_text(HEADER)
    (tmp_path / "main.sv").write_text(MAIN)
    done = subprocess.run([sys.executable, "-c", PRINT_ERROR, *args], capture_output=True, cwd=tmp_path,
                          env=environment(), check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode(), done.stderr.decode()


# A · stands for a blank at the end or the start of a row.
def rows(text):
    return textwrap.dedent(text).replace("·", " ")


# The use of the macro in main.sv, drawn whether or not the header can be read.
AT_THE_USE = rows("""\
    [PP19] Error: The argument for 'dst' cannot be concatenated into an identifier
       ╭─[ main.sv:3:3 ]
       │
     3 │   `ASSIGN(a``x, b)
       │   ───┬───··
       │      ╰───── Expanded here
       │      │·····
       │      ╰───── No valid conversion to identifier
    """)
END = "───╯\n"


def test_a_macro_from_a_header_is_shown_in_the_header(tmp_path):
    out, err = printed(tmp_path)
    assert err == ""
    assert out == AT_THE_USE + rows("""\
           │
           ├─[ include/assign.svh:2:36 ]
           │
        ·2 │ `define ASSIGN(dst, src) `ASSIGN_Q(dst, src)
           │                                    ─┬─··
           │                                     ╰─── Original token
        """) + END


def test_a_header_that_cannot_be_read_is_left_out(tmp_path):
    out, err = printed(tmp_path, "remove")
    assert err == ("Unable to fetch source 'include/assign.svh': "
                   "\"Failed to fetch source 'include/assign.svh'\"\n")
    assert out == AT_THE_USE + END
