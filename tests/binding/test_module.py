"""The module shell: its identity, registration order, the stable-ABI build and the rules shared
by every class."""
import subprocess

import pytest

import kolva_python

REGISTRATION_ORDER = [
    "lex", "Bytes", "Expectation", "Node", "NodeIterator", "Report", "ReportKind", "Span",
    "SpannedToken", "Token", "VerboseError", "Define", "define_empty", "define_text", "ParserResult",
    "parse", "parse_from_preprocess", "PreprocessorError", "PreprocessorResult", "preprocess",
    "preprocess_from_lex",
]


def test_module_identity():
    assert kolva_python.__name__ == "kolva_python"
    assert kolva_python.__doc__ == "The top-level Python module"


def test_all_is_the_registration_list():
    assert kolva_python.__all__ == REGISTRATION_ORDER
    for name in REGISTRATION_ORDER:
        assert hasattr(kolva_python, name)


def test_every_class_belongs_to_the_module():
    for name in kolva_python.__all__:
        obj = getattr(kolva_python, name)
        if isinstance(obj, type):
            assert obj.__module__ == "kolva_python"
            assert obj.__name__ == name


# Every registered class but Report, whose objects Python code builds itself.
WITHOUT_CONSTRUCTOR = [
    "Bytes", "Expectation", "Node", "NodeIterator", "ReportKind", "Span", "SpannedToken", "Token", "VerboseError",
    "Define", "ParserResult", "PreprocessorError", "PreprocessorResult",
]
FINAL = ["Bytes", "Node", "NodeIterator", "Span", "SpannedToken", "VerboseError", "Define"]


@pytest.mark.parametrize("name", WITHOUT_CONSTRUCTOR)
def test_classes_without_constructor_refuse_construction(name):
    cls = getattr(kolva_python, name)
    with pytest.raises(TypeError) as e:
        cls()
    assert str(e.value) == f"cannot create 'kolva_python.{name}' instances"


@pytest.mark.parametrize("name", FINAL)
def test_final_classes_cannot_be_subclassed(name):
    with pytest.raises(TypeError):
        type("Sub", (getattr(kolva_python, name),), {})


def test_built_on_the_stable_abi_with_one_export(module_path):
    assert module_path.endswith(".abi3.so")
    out = subprocess.run(["nm", "-D", "--defined-only", module_path], capture_output=True, text=True, check=True)
    exported = [line.split()[-1] for line in out.stdout.splitlines() if line.strip()]
    assert exported == ["PyInit_kolva_python"]
