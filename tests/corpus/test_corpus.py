"""Every design and testbench file of the shared corpus's common_cells and axi code bases
preprocesses and parses with `Ok`, but the files listed in refused.txt as refused on purpose. A
listed file must still stop on its construct, so that the list only shrinks."""
import pathlib

import pytest

import kolva_python as kp
from corpus_files import ABSENT, CORPUS, UVM_INCLUDES, UVM_PACKAGE, design_files, line_and_column, parse, source

if CORPUS is None:
    pytest.skip(ABSENT, allow_module_level=True)

REFUSED_LIST = pathlib.Path(__file__).with_name("refused.txt")


def refused():
    """The files refused on purpose: file -> the construct they stop on."""
    rows = {}
    for line in REFUSED_LIST.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            file, construct = line.split(maxsplit=1)
            rows[file] = construct.strip()
    return rows


REFUSED = refused()
FILES = design_files()


def stop(name, result):
    """Where a failed parse stopped (`file:line:column`, found and expected), the line's text, and
    the token found."""
    if isinstance(result, kp.ParserResult.PreprocessorErr):
        return f"{name}: the preprocessor reports {result.errors[0]!r}", "", None
    error = result.error
    where = CORPUS / name if error.span.file == str(CORPUS / name) else error.span.file
    data = open(where, "rb").read()
    line, column = line_and_column(data, error.span.bytes.start)
    text = data.splitlines()[line - 1].decode().strip() if data else ""
    found = "the end of the input" if error.found is None else str(error.found)
    expected = ", ".join(str(e.token) if isinstance(e, kp.Expectation.Token) else e.label for e in error.expected[:8])
    return f"{where}:{line}:{column}: found {found}, expected {expected}", text, found


@pytest.mark.parametrize("name", FILES)
def test_file_parses(name):
    result = parse(name)
    listed = REFUSED.get(name)
    if listed is None:
        assert isinstance(result, kp.ParserResult.Ok), ": ".join(stop(name, result)[:2])
        return
    assert not isinstance(result, kp.ParserResult.Ok), f"{name} parses now: take it off its list"
    where, line, _ = stop(name, result)
    assert listed in line, f"{name} is listed as stopping on {listed}, but stops at {where}: {line}"


def test_listed_files_are_files_of_the_corpus():
    assert set(REFUSED) <= set(FILES)


def test_the_corpus_holds_both_code_bases():
    assert sum(n.startswith("common_cells/") for n in FILES) > 200
    assert sum(n.startswith("axi/") for n in FILES) > 80


def uvm_package(stage):
    return stage(source(UVM_PACKAGE), str(CORPUS / UVM_PACKAGE), [str(CORPUS / i) for i in UVM_INCLUDES], [])


def test_the_uvm_package_preprocesses():
    result = uvm_package(kp.preprocess)
    assert isinstance(result, kp.PreprocessorResult.Ok), [repr(e) for e in result.errors[:3]]
    assert len(result.tokens) > 100_000


def test_the_uvm_package_parses():
    result = uvm_package(kp.parse)
    assert isinstance(result, kp.ParserResult.Ok), ": ".join(stop(UVM_PACKAGE, result)[:2])
    assert sum(n.name == "ClassDeclaration" for n in result.root) > 300
