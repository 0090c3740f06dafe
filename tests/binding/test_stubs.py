"""The type stubs: they name exactly what the module exports, the install ships them where type
checkers look, and mypy --strict accepts typed code over the API and refuses misuse."""
import ast
import inspect
import pathlib
import subprocess
import sys
import textwrap

import pytest

import kolva_python

MODULE_DIR = pathlib.Path(kolva_python.__file__).parent
STUBS = MODULE_DIR / "kolva_python.pyi"
BUILD_DIR = MODULE_DIR.parent


def stub_tree():
    return ast.parse(STUBS.read_text())


def stub_all(tree):
    for node in tree.body:
        if isinstance(node, ast.Assign) and node.targets[0].id == "__all__":
            return ast.literal_eval(node.value)
    raise AssertionError("no __all__")


def public(names):
    return [n for n in names if not n.startswith("_")]


def stub_members(cls):
    """The members a stub class declares, and its nested classes, in order."""
    members, nested, match_args = [], [], None
    for node in cls.body:
        if isinstance(node, ast.ClassDef):
            nested.append(node)
        elif isinstance(node, ast.FunctionDef) and node.name not in members:
            members.append(node.name)
        elif isinstance(node, ast.AnnAssign) and node.target.id == "__match_args__":
            match_args = ast.literal_eval(node.value)
    return public(members), nested, match_args


def runtime_members(cls):
    members = [n for n, v in vars(cls).items() if not isinstance(v, type)]
    variants = [v for v in vars(cls).values() if isinstance(v, type) and issubclass(v, cls) and v is not cls]
    return public(members), variants


def check_class(stub, cls):
    members, nested, match_args = stub_members(stub)
    runtime, variants = runtime_members(cls)
    assert sorted(members) == sorted(runtime), cls.__qualname__
    assert [n.name for n in nested] == [v.__name__ for v in variants], cls.__qualname__
    if match_args is not None or "__match_args__" in vars(cls):
        assert match_args == cls.__match_args__, cls.__qualname__
    for node, variant in zip(nested, variants):
        check_class(node, variant)


def test_all_lists_the_module_s_names_in_order():
    tree = stub_tree()
    assert stub_all(tree) == kolva_python.__all__
    defined = [n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))]
    assert sorted(public(defined)) == sorted(kolva_python.__all__)


@pytest.mark.parametrize("name", [n for n in kolva_python.__all__ if isinstance(getattr(kolva_python, n), type)])
def test_classes_declare_what_the_module_s_classes_hold(name):
    stub = next(n for n in stub_tree().body if isinstance(n, ast.ClassDef) and n.name == name)
    check_class(stub, getattr(kolva_python, name))


@pytest.mark.parametrize("name", [n for n in kolva_python.__all__ if not isinstance(getattr(kolva_python, n), type)])
def test_functions_take_the_module_s_parameters(name):
    stub = next(n for n in stub_tree().body if isinstance(n, ast.FunctionDef) and n.name == name)
    runtime = list(inspect.signature(getattr(kolva_python, name)).parameters)
    assert [a.arg for a in stub.args.args] == runtime


def test_token_and_error_variants_are_all_there():
    tree = stub_tree()
    token = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Token")
    errors = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "PreprocessorError")
    assert len(stub_members(token)[1]) == 397
    assert len(stub_members(errors)[1]) == 25


TYPED_EXAMPLE = """
import pathlib
import kolva_python
from kolva_python import Node, ParserResult, PreprocessorError, Token


def names(root: Node) -> list[str]:
    return [n.name for n in root]


def idents(src: str) -> list[str]:
    out: list[str] = []
    for t in kolva_python.lex(src, "a.sv"):
        match t.token:
            case Token.SimpleIdentifier(text):
                out.append(text)
            case Token.Newline():
                pass
    return out


def outcome(src: str, includes: list[pathlib.Path]) -> str:
    defines = [kolva_python.define_empty("A"), kolva_python.define_text("B", "1")]
    match kolva_python.parse(src, "a.sv", includes, defines):
        case ParserResult.Ok(root):
            root.name = "Top"
            root.children = root.children[::-1]
            return " ".join(names(root)) + root.span.file
        case ParserResult.ParserErr(error):
            found: Token | None = error.found
            error.report().eprint()
            return str(found) + str(len(error.expected))
        case ParserResult.PreprocessorErr(errors):
            for e in errors:
                if isinstance(e, PreprocessorError.Include):
                    return e.read_err + e.include_path_span.file
            return errors[0].report().__class__.__name__
    return ""


def report(span: kolva_python.Span) -> None:
    r = kolva_python.Report(kolva_python.ReportKind.Error(), span, "X1", "message")
    r.label(span, kolva_python.ReportKind.Note(), "here")
    r.include("a.sv", "module m; endmodule")
    span.bytes.start = 3
"""

MISUSE = """
import kolva_python

kolva_python.parse(1, "a.sv", [], [])
root = kolva_python.parse_from_preprocess([])
root.name = "x"
"""


NARROWING = """
from typing import assert_never
import kolva_python
from kolva_python import ParserResult, PreprocessorResult


def parsed(src: str) -> str:
    match kolva_python.parse(src, "a.sv", [], []):
        case ParserResult.Ok(root):
            return root.name
        case ParserResult.ParserErr(error):
            return str(error.found)
        case ParserResult.PreprocessorErr(errors):
            return errors[0].report().__class__.__name__


def preprocessed(src: str) -> int:
    result = kolva_python.preprocess(src, "a.sv", [], [])
    match result:
        case PreprocessorResult.Ok(tokens):
            return len(tokens)
        case PreprocessorResult.Err(errors):
            return len(errors)
        case _:
            assert_never(result)


def left_over(src: str) -> int:
    result = kolva_python.parse_from_preprocess([])
    if isinstance(result, ParserResult.Ok):
        return 0
    if isinstance(result, ParserResult.ParserErr):
        return len(result.error.expected)
    return len(result.errors)
"""

INCOMPLETE = """
from typing import assert_never
import kolva_python
from kolva_python import ParserResult


def parsed(src: str) -> str:
    result = kolva_python.parse(src, "a.sv", [], [])
    match result:
        case ParserResult.Ok(root):
            return root.name
        case ParserResult.ParserErr(error):
            return str(error.found)
        case _:
            assert_never(result)
"""


def mypy(tmp_path, code, *extra, env=None):
    example = tmp_path / "example.py"
    example.write_text(textwrap.dedent(code))
    command = [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"),
               *extra, str(example)]
    return subprocess.run(command, capture_output=True, text=True, cwd=tmp_path, env=env)


@pytest.fixture
def beside_the_module():
    """mypy's environment reading the stubs from the module's own directory."""
    pytest.importorskip("mypy")
    import os
    return dict(os.environ, MYPYPATH=str(MODULE_DIR))


def test_mypy_strict_accepts_typed_code(tmp_path, beside_the_module):
    out = mypy(tmp_path, TYPED_EXAMPLE, env=beside_the_module)
    assert out.returncode == 0, out.stdout + out.stderr


def test_mypy_strict_narrows_results_and_sees_a_match_over_their_variants_complete(tmp_path, beside_the_module):
    out = mypy(tmp_path, NARROWING, env=beside_the_module)
    assert out.returncode == 0, out.stdout + out.stderr


def test_mypy_strict_sees_a_variant_left_out(tmp_path, beside_the_module):
    out = mypy(tmp_path, INCOMPLETE, env=beside_the_module)
    assert out.returncode == 1
    assert 'Argument 1 to "assert_never" has incompatible type "PreprocessorErr"' in out.stdout, out.stdout


def test_mypy_strict_refuses_misuse(tmp_path, beside_the_module):
    out = mypy(tmp_path, MISUSE, env=beside_the_module)
    assert out.returncode == 1
    assert '"parse" has incompatible type "int"; expected "str"' in out.stdout
    assert 'Item "Ok" of "Ok | ParserErr | PreprocessorErr" has no attribute "name"' in out.stdout


def test_an_install_ships_the_stubs_where_mypy_finds_them(tmp_path):
    pytest.importorskip("mypy")
    if not (BUILD_DIR / "CMakeCache.txt").exists():
        pytest.skip("the module was not run from its build tree")
    env = tmp_path / "env"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(env)], check=True)
    python = env / "bin" / "python"
    site = subprocess.run([str(python), "-c", "import sysconfig; print(sysconfig.get_path('purelib'))"],
                          capture_output=True, text=True, check=True).stdout.strip()
    subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", site], check=True, capture_output=True)
    installed = pathlib.Path(site)
    assert (installed / "kolva_python.pyi").read_text() == STUBS.read_text()
    assert (installed / "kolva_python-stubs" / "__init__.pyi").read_text() == STUBS.read_text()
    assert (installed / "kolva_python-stubs" / "py.typed").exists()
    out = mypy(tmp_path, MISUSE, "--python-executable", str(python))
    assert '"parse" has incompatible type "int"; expected "str"' in out.stdout, out.stdout
