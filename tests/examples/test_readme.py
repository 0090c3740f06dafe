"""The Python snippets of the README's "Using it from Python", run one after another as a user
would paste them, from the top of the checkout."""
import os
import re
import subprocess
import sys
from pathlib import Path

import kolva_python

ROOT = Path(__file__).resolve().parents[2]


def snippets():
    readme = (ROOT / "README.md").read_text()
    section = readme.split("## Using it from Python", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"```python\n(.*?)```", section, re.S)


def test_the_snippets_run_and_print_what_they_say():
    code = snippets()
    assert len(code) == 3
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kolva_python.__file__), env.get("PYTHONPATH", "")])
    env.pop("CLICOLOR_FORCE", None)
    done = subprocess.run([sys.executable, "-c", "\n".join(code)], cwd=ROOT, env=env, capture_output=True,
                          text=True, check=False, timeout=120)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[:4] == ["fifo 426 430", "top 498 501", "helper 638 644", "w"]
    assert lines[4].startswith("[P1] Error: found identifier 'w'")
    assert "memory.sv:2:14" in lines[5]
