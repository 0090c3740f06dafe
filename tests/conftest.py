"""Shared helpers of the Python test suite."""
import os

import pytest

import kolva_python

SANITIZED = os.environ.get("KOLVA_SANITIZED") == "1"


@pytest.fixture(scope="session")
def module_path():
    return kolva_python.__file__
