"""docs/python.md's script runs as it is written, and the type stub names what the module has."""
import ast
import os
import pathlib
import re
import subprocess
import sys

import zel

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def test_the_documented_script_runs():
    text = (SOURCE / "docs" / "python.md").read_text()
    script = re.search(r"```python\n(.*?)```", text, re.S).group(1)
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=os.environ,
                            timeout=120)
    assert result.returncode == 0, result.stderr
    assert "1000 clips; clip 0042 is on tape A042" in result.stdout
    assert "refused: 1008" in result.stdout and "found by query: ['clip 0042']" in result.stdout


def test_the_stub_lists_every_public_name():
    stub = ast.parse((SOURCE / "python" / "zel.pyi").read_text())
    classes = {node.name: node for node in stub.body if isinstance(node, ast.ClassDef)}
    functions = {node.name for node in stub.body if isinstance(node, ast.FunctionDef)}
    public = {name for name in dir(zel) if not name.startswith("_")}
    assert public == set(classes) | functions
    for name, cls in classes.items():
        stubbed = {node.name for node in cls.body if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef))}
        stubbed |= {node.target.id for node in cls.body if isinstance(node, ast.AnnAssign)}
        missing = {n for n in dir(getattr(zel, name)) if not n.startswith("_")} - stubbed
        if not issubclass(getattr(zel, name), BaseException):
            assert not missing, f"{name}: {sorted(missing)}"
