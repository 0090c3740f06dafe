"""Parses SystemVerilog files and prints the tree of each under the file's name, one node a line
with its place and, for a node without children, its text; or the report of the file's first error
on standard error. Exits 0 when every file parsed, 1 when any did not, 2 for wrong arguments.

    python examples/show.py [-I DIR]... [-D NAME[=VALUE]]... [--depth N] [--kind NAME]...
                            [--absent] [--quiet] FILE...

A place is `line:column-line:column`, both from 1, the end just past the node's last character,
columns in characters, lines ended as reports end them. A node of another file than the tree's,
such as one of an included file, names that file first: `file:line:column-line:column`.
"""
import argparse
import difflib
import os
import re
import stat
import sys
from collections.abc import Callable, Iterator
from dataclasses import dataclass
from itertools import accumulate
from pathlib import Path

import kolva_python
from kolva_python import Define, Node, ParserResult, PreprocessorError, Report, Span

PROGRAM = "show.py"
# Recorded among the errors, but they do not make preprocessing fail.
WARNINGS = (PreprocessorError.RedefinedMacro, PreprocessorError.NotPreviouslyDefinedMacro)
MACRO_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_$]*")
# The line terminators of reports, so that a place here and a place in a report agree.
LINE_END = re.compile(rb"\r\n|[\n\r\x0b\x0c]|\xc2\x85|\xe2\x80[\xa8\xa9]")
OTHER_LINE_ENDS = (b"\x0b", b"\x0c", "\x85".encode(), "\u2028".encode(), "\u2029".encode())
# The module names the kind of each node but lists no kinds: the checkout's own list does.
NODE_KINDS = Path(__file__).resolve().parent.parent / "kolva-syntax" / "src" / "node_kinds.list"
UNKNOWN_PLACE = "?:?"
# Pieces of lines written to standard output at a time.
CHUNK = 1 << 16


@dataclass(frozen=True)
class Options:
    files: list[str]
    include_dirs: list[str]
    defines: list[Define]
    depth: int | None
    kinds: list[str]
    absent: bool
    quiet: bool


def define(text: str) -> Define:
    name, equals, value = text.partition("=")
    if not MACRO_NAME.fullmatch(name):
        raise argparse.ArgumentTypeError(f"{name!r} is not a macro name")
    return kolva_python.define_text(name, value) if equals else kolva_python.define_empty(name)


def depth(text: str) -> int:
    if not text.isdigit():
        raise argparse.ArgumentTypeError(f"{text!r} is not a depth (0 or more)")
    return int(text)


def node_kinds() -> list[str] | None:
    """The name of every node kind, or None where this program is not in its checkout."""
    try:
        lines = NODE_KINDS.read_text(encoding="utf-8").splitlines()
    except OSError:
        return None
    return [line.split()[1] for line in lines if line and not line.startswith("#")]


def check_kinds(parser: argparse.ArgumentParser, wanted: list[str]) -> None:
    known = node_kinds()
    if known is None:
        parser.error(f"--kind needs the list of node kinds, {NODE_KINDS}, which cannot be read")
    names = set(known)
    for name in wanted:
        if name not in names:
            nearest = difflib.get_close_matches(name, known, n=5)
            hint = f"; the nearest: {', '.join(nearest)}" if nearest else ""
            parser.error(f"--kind {name}: no node kind of that name{hint}")


def arguments(argv: list[str]) -> Options:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Parse SystemVerilog files and print the syntax tree of each, or the report of its first "
                    "error. Each file's own folder is searched for `include files after the -I folders.")
    parser.add_argument("files", nargs="+", metavar="FILE", help="a SystemVerilog file to parse")
    parser.add_argument("-I", dest="include_dirs", action="append", default=[], metavar="DIR",
                        help="search DIR for `include files (repeatable, searched in the order given)")
    parser.add_argument("-D", dest="defines", action="append", default=[], type=define, metavar="NAME[=VALUE]",
                        help="define the macro NAME as VALUE, or as empty text (repeatable)")
    parser.add_argument("--depth", type=depth, metavar="N",
                        help="print the nodes at most N below the root of each tree printed (0: the root alone)")
    parser.add_argument("--kind", dest="kinds", action="append", default=[], metavar="NAME",
                        help="print only the subtrees rooted at nodes of kind NAME (repeatable)")
    parser.add_argument("--absent", action="store_true",
                        help="print the absent parts of the tree too (an empty file name and bytes 0..0)")
    parser.add_argument("--quiet", action="store_true",
                        help="print no trees, only the reports of the files that do not parse")
    options = Options(**vars(parser.parse_intermixed_args(argv)))
    if options.kinds:
        check_kinds(parser, options.kinds)
    return options


def complain(message: str) -> None:
    print(f"{PROGRAM}: {message}", file=sys.stderr)


def read_bytes(path: str) -> bytes:
    """The file's bytes as they are on disk, or OSError with the reason they cannot be read."""
    # Not blocking, so that a FIFO is refused at once rather than waited on.
    with open(os.open(path, os.O_RDONLY | os.O_NONBLOCK), "rb") as f:
        mode = os.fstat(f.fileno()).st_mode
        if stat.S_ISDIR(mode):
            raise IsADirectoryError(0, "Is a directory")
        # A device or a pipe could feed the read for ever, and a report could not read it again.
        if not stat.S_ISREG(mode):
            raise OSError(0, "not a regular file")
        return f.read()


def read(path: str) -> tuple[bytes, str] | None:
    """The file's bytes and its text (line ends untouched, so that byte offsets agree), or None
    once the reason it cannot be read has been said."""
    try:
        data = read_bytes(path)
    except OSError as e:
        complain(f"{path}: {e.strerror or e}")
        return None
    try:
        return data, data.decode("utf-8")
    except UnicodeDecodeError as e:
        complain(f"{path}: not UTF-8 text (byte {e.start})")
        return None


class Escapes(dict[int, str]):
    """A translation table that spells out every character a line could not show as it is."""

    def __missing__(self, code: int) -> str:
        char = chr(code)
        self[code] = char if char.isprintable() else repr(char)[1:-1]
        return self[code]


ESCAPES = Escapes()


def placer(data: bytes | None, places: dict[int, str]) -> Callable[[int], str]:
    """The function that gives the `line:column` of a byte offset of the file, `?:?` beyond it (as
    reports write it), and keeps it in `places`. Where nothing could be read, every place is `?:?`."""
    text = data or b""
    size = -1 if data is None else len(text)
    ascii = text.isascii()
    # With each line end made to end in "\n" at the same offsets, the start of an offset's line is
    # one search back, and its number a look-up.
    ends = text
    if any(end in text for end in OTHER_LINE_ENDS) or text.count(b"\r") != text.count(b"\r\n"):
        ends = LINE_END.sub(lambda end: end[0][:-1] + b"\n", text)
    newline_before = ends.rfind
    starts = accumulate(map(len, ends.splitlines(keepends=True)), initial=0)
    line_numbers = {start: line for line, start in enumerate(starts, 1)}

    def place(offset: int) -> str:
        if offset > size:
            return UNKNOWN_PLACE
        start = newline_before(b"\n", 0, offset) + 1
        column = offset - start if ascii else len(text[start:offset].decode("utf-8", "replace"))
        places[offset] = found = f"{line_numbers[start]}:{column + 1}"
        return found

    return place


class Source:
    """A file that spans name, read once, and the places of its offsets."""

    __slots__ = ("data", "places", "place")

    def __init__(self, data: bytes | None) -> None:
        self.data = data or b""
        # Many nodes start or end where others do: a place is worked out once.
        self.places: dict[int, str] = {}
        self.place = placer(data, self.places)

    def text(self, start: int, end: int) -> str:
        """The text between two offsets as a line shows it, after a space; nothing for no text."""
        text = self.data[start:end].decode("utf-8", "replace")
        if not text.isprintable():
            text = text.translate(ESCAPES)
        return f" {text}" if text else ""


class Sources(dict[str, Source]):
    """The files that spans name, each read the first time a span names it."""

    def __missing__(self, file: str) -> Source:
        try:
            data: bytes | None = read_bytes(file)
        except OSError:
            data = None
        self[file] = source = Source(data)
        return source


def tree(root: Node, path: str, sources: Sources, options: Options) -> None:
    """Writes the tree under the file's name, or its subtrees of the kinds asked for."""
    out = [path, "\n"]
    for node in of_kinds(root, set(options.kinds)) if options.kinds else [root]:
        subtree(node, path, sources, options, out)
    write(out)


def of_kinds(root: Node, kinds: set[str]) -> Iterator[Node]:
    """The nodes of those kinds in pre-order, but those inside one of them."""
    levels = [iter([root])]
    while levels:
        for node in levels[-1]:
            if node.name in kinds:
                yield node
            elif children := node.children:
                levels.append(iter(children))
                break
        else:
            levels.pop()


def subtree(root: Node, path: str, sources: Sources, options: Options, out: list[str]) -> None:
    """Appends the lines of the subtree of `root` in the tree of `path` to `out`, in pieces, and
    writes them out in chunks."""
    deepest = sys.maxsize if options.depth is None else options.depth
    # A stack of levels rather than recursion: design units nest deeper than Python's recursion
    # limit. Each level is the children still to come, their indentation and their depth.
    levels = [(iter([root]), "", 0)]
    # Most nodes have the span of the node before them (a chain of nodes over one token): its
    # place and text are worked out once.
    last: Span | None = None
    hidden, place, text, start, end = False, "", "", 0, 0
    file_now, prefix, source = path, "", sources[path]
    places = source.places
    while levels:
        to_come, indent, depth = levels[-1]
        for node in to_come:
            span = node.span
            if span != last:
                last, text = span, ""
                file = span.file
                where = span.bytes
                start, end = where.start, where.end
                if not (file or start or end):
                    # Skipping the node skips what lies below it, which is absent too.
                    hidden, place = not options.absent, " (absent)"
                else:
                    if file != file_now:
                        file_now, source = file, sources[file]
                        prefix, places = ("" if file == path else f"{file}:"), source.places
                    hidden = False
                    place = (f" {prefix}{places.get(start) or source.place(start)}"
                             f"-{places.get(end) or source.place(end)}")
            if hidden:
                continue
            children = node.children
            if not children:
                text = text or source.text(start, end)
                out += (indent, node.name, place, text, "\n")
                continue
            out += (indent, node.name, place, "\n")
            if depth < deepest:
                levels.append((iter(children), indent + "  ", depth + 1))
                break
        else:
            levels.pop()
            if len(out) >= CHUNK:
                write(out)


def write(pieces: list[str]) -> None:
    sys.stdout.write("".join(pieces))
    pieces.clear()


def first_error(result: ParserResult.ParserErr | ParserResult.PreprocessorErr) -> Report:
    if isinstance(result, ParserResult.ParserErr):
        return result.error.report()
    return next((e for e in result.errors if not isinstance(e, WARNINGS)), result.errors[0]).report()


def parse(path: str, options: Options, sources: Sources) -> bool:
    """Shows the tree of one file or the report of its first error; True if it parsed."""
    read_in = read(path)
    if read_in is None:
        return False
    data, text = read_in
    result = kolva_python.parse(text, path, [*options.include_dirs, os.path.dirname(path) or "."], options.defines)
    if isinstance(result, ParserResult.Ok):
        if not options.quiet:
            sources[path] = Source(data)
            tree(result.root, path, sources, options)
        return True
    sys.stdout.flush()
    try:
        first_error(result).eprint()
    except OSError as e:
        # Where standard error itself is a closed pipe, saying so ends the program quietly.
        complain(f"{path}: the report of its error cannot be shown: {e}")
    return False


def main(argv: list[str]) -> int:
    options = arguments(argv)
    sources = Sources()
    parsed = [parse(path, options, sources) for path in options.files]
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
