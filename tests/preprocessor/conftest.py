"""Fixtures of the preprocessor tests."""
import pytest


@pytest.fixture
def files(tmp_path):
    """Writes include files into a temporary directory: files({"a.svh": "..."}) returns it."""

    def write(contents):
        for name, text in contents.items():
            path = tmp_path / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return str(tmp_path)

    return write
