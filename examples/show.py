"""Parses SystemVerilog files and prints each tree, one node a line with its byte range, or the
report of what went wrong.

    python examples/show.py FILE...
"""
import pathlib
import sys

import kolva_python
from kolva_python import ParserResult


def show(root):
    # A stack rather than recursion: design units nest deeper than Python's recursion limit.
    stack = [(root, 0)]
    while stack:
        node, depth = stack.pop()
        span = node.span
        print(f"{'  ' * depth}{node.name} {span.bytes.start}..{span.bytes.end}")
        stack.extend((child, depth + 1) for child in reversed(node.children))


def main(paths):
    failed = False
    for path in paths:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        result = kolva_python.parse(text, path, [str(pathlib.Path(path).parent)], [])
        if isinstance(result, ParserResult.Ok):
            show(result.root)
            continue
        failed = True
        if isinstance(result, ParserResult.ParserErr):
            result.error.report().eprint()
        else:
            for error in result.errors:
                error.report().eprint()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
