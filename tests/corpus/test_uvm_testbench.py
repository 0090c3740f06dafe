"""A UVM testbench written for the project, fixtures/uvm_tb/bus_tb.sv, parses as a user would parse
theirs: with the UVM library of the shared corpus as include directory, and with stand-ins of the
few UVM macros it uses where that library is not at hand. The stand-ins show its factory and
configuration calls through class scopes, its class parameterisations and its parameters read
through class scopes in the tree."""
import pathlib

import pytest

import kolva_python as kp
from corpus_files import ABSENT, CORPUS

FIXTURES = pathlib.Path(__file__).resolve().parent / "fixtures" / "uvm_tb"
TESTBENCH = FIXTURES / "bus_tb.sv"


def parse(text, include_paths):
    return kp.parse(text, str(TESTBENCH), include_paths, [])


def describe(result):
    if isinstance(result, kp.ParserResult.PreprocessorErr):
        return "the preprocessor reports " + ", ".join(type(e).__name__ for e in result.errors)
    if isinstance(result, kp.ParserResult.ParserErr):
        error = result.error
        return f"found {error.found} at {error.span.file}:{error.span.bytes.start}"
    return "Ok"


def walk(node):
    yield node
    for child in node.children:
        yield from walk(child)


def text(src, node):
    return src.encode()[node.span.bytes.start:node.span.bytes.end].decode()


@pytest.mark.skipif(CORPUS is None, reason=ABSENT)
def test_the_testbench_parses_with_the_uvm_library():
    result = parse(TESTBENCH.read_text(encoding="utf-8"), [str(CORPUS / "uvm-core" / "src")])
    assert isinstance(result, kp.ParserResult.Ok), describe(result)


def test_the_testbench_parses_with_stand_ins_of_its_uvm_macros():
    src = TESTBENCH.read_text(encoding="utf-8")
    result = parse(src, [str(FIXTURES / "stand_in")])
    assert isinstance(result, kp.ParserResult.Ok), describe(result)
    nodes = list(walk(result.root))
    # The class scopes of calls: the factory's create and get, and the configuration database.
    calls = {text(src, n.children[0]) for n in nodes
             if n.name == "PsOrHierarchicalTfIdentifier" and n.children[0].name == "ClassScope"}
    assert {"bus_item::type_id::", "scoreboard_t::type_id::", "bus_base_seq::type_id::",
            "uvm_config_db#(bus_cfg)::", "uvm_config_db#(virtual bus_if)::",
            "uvm_config_db#(uvm_object_wrapper)::"} <= calls
    # Parameters read through a class scope in constant expressions; bus_widths::WORDS reads as
    # its package-scoped call, as every name after one name and :: does.
    parameters = {text(src, n) for n in nodes
                  if n.name == "PsParameterIdentifier" and n.children[0].name == "PackageOrClassScope"}
    assert parameters == {"bus_params#(8, 32)::DATA_WIDTH", "bus_params#(8, 32)::ADDR_WIDTH"}
    # Class types as the parameters of class types.
    types = {text(src, n) for n in nodes if n.name == "ParamExpression" and n.children[0].name == "DataType"}
    assert {"bus_scoreboard #(T)", "virtual bus_if"} <= types
