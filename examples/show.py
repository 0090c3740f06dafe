"""Parses SystemVerilog files and prints the tree of each, one node a line with its byte range, or
the report of its first error on standard error. Exits 0 when every file parsed, 1 otherwise.

    python examples/show.py [-I DIR]... [-D NAME[=VALUE]]... FILE...
"""
import argparse
import os
import re
import stat
import sys

import kolva_python
from kolva_python import ParserResult, PreprocessorError

PROGRAM = "show.py"
# Recorded among the errors, but they do not make preprocessing fail.
WARNINGS = (PreprocessorError.RedefinedMacro, PreprocessorError.NotPreviouslyDefinedMacro)
MACRO_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_$]*")


def define(text):
    name, equals, value = text.partition("=")
    if not MACRO_NAME.fullmatch(name):
        raise argparse.ArgumentTypeError(f"{name!r} is not a macro name")
    return kolva_python.define_text(name, value) if equals else kolva_python.define_empty(name)


def arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Parse SystemVerilog files and print the syntax tree of each, or the report of its first "
                    "error. Each file's own folder is searched for `include files after the -I folders.")
    parser.add_argument("files", nargs="+", metavar="FILE", help="a SystemVerilog file to parse")
    parser.add_argument("-I", dest="include_dirs", action="append", default=[], metavar="DIR",
                        help="search DIR for `include files (repeatable, searched in the order given)")
    parser.add_argument("-D", dest="defines", action="append", default=[], type=define, metavar="NAME[=VALUE]",
                        help="define the macro NAME as VALUE, or as empty text (repeatable)")
    return parser.parse_intermixed_args(argv)


def complain(message):
    print(f"{PROGRAM}: {message}", file=sys.stderr)


def read(path):
    """The file's text as it is on disk (line ends untouched, so that byte offsets agree), or None
    once the reason it cannot be read has been said."""
    try:
        # Not blocking, so that a FIFO is refused at once rather than waited on.
        with open(os.open(path, os.O_RDONLY | os.O_NONBLOCK), "rb") as f:
            mode = os.fstat(f.fileno()).st_mode
            if stat.S_ISDIR(mode):
                complain(f"{path}: Is a directory")
                return None
            # A device or a pipe could feed the read for ever, and a report could not read it again.
            if not stat.S_ISREG(mode):
                complain(f"{path}: not a regular file")
                return None
            data = f.read()
    except OSError as e:
        complain(f"{path}: {e.strerror or e}")
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        complain(f"{path}: not UTF-8 text (byte {e.start})")
        return None


def show(root):
    # A stack rather than recursion: design units nest deeper than Python's recursion limit.
    stack = [(root, 0)]
    while stack:
        node, depth = stack.pop()
        span = node.span
        sys.stdout.write(f"{'  ' * depth}{node.name} {span.bytes.start}..{span.bytes.end}\n")
        stack.extend((child, depth + 1) for child in reversed(node.children))


def first_error(result):
    if isinstance(result, ParserResult.ParserErr):
        return result.error
    return next((e for e in result.errors if not isinstance(e, WARNINGS)), result.errors[0])


def parse(path, include_dirs, defines):
    """Shows the tree of one file or the report of its first error; True if it parsed."""
    text = read(path)
    if text is None:
        return False
    result = kolva_python.parse(text, path, [*include_dirs, os.path.dirname(path) or "."], defines)
    if isinstance(result, ParserResult.Ok):
        show(result.root)
        return True
    try:
        first_error(result).report().eprint()
    except OSError as e:
        # Where standard error itself is a closed pipe, saying so ends the program quietly.
        complain(f"{path}: the report of its error cannot be shown: {e}")
    return False


def main(argv):
    options = arguments(argv)
    parsed = [parse(path, options.include_dirs, options.defines) for path in options.files]
    sys.stdout.flush()
    return 0 if all(parsed) else 1


if __name__ == "__main__":
    try:
        status = main(sys.argv[1:])
    except BrokenPipeError:
        # Whoever reads has stopped (`| head`): end quietly, with nothing left to flush at exit.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        status = 1
    sys.exit(status)
