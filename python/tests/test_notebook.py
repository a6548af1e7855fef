"""The notebook of examples/ runs from top to bottom and shows its figures inline."""

import base64
import json
import os
import pathlib
import subprocess
import sys

import pytest

NOTEBOOK = pathlib.Path(__file__).resolve().parents[2] / "examples" / "fenplot_tour.ipynb"


def test_the_example_notebook_runs_and_shows_its_figures(tmp_path):
    try:
        import ipykernel  # noqa: F401
        import nbconvert  # noqa: F401
    except ImportError:
        if os.environ.get("FENPLOT_REQUIRE_NOTEBOOK"):
            raise
        pytest.skip("needs jupyter nbconvert and ipykernel")
    # A kernel of this interpreter (the venv the package is installed in).
    prefix = tmp_path / "jupyter"
    subprocess.run([sys.executable, "-m", "ipykernel", "install", "--prefix", str(prefix),
                    "--name", "fenplot-test"], check=True, capture_output=True)
    environment = dict(os.environ, JUPYTER_PATH=str(prefix / "share" / "jupyter"),
                       FENWIN_BACKEND="headless")
    subprocess.run([sys.executable, "-m", "nbconvert", "--execute", "--to", "notebook",
                    "--ExecutePreprocessor.kernel_name=fenplot-test",
                    "--ExecutePreprocessor.timeout=300", "--output-dir", str(tmp_path),
                    str(NOTEBOOK)], check=True, env=environment, capture_output=True,
                   timeout=600)
    executed = json.loads((tmp_path / NOTEBOOK.name).read_text())
    pictures = 0
    for cell in executed["cells"]:
        for output in cell.get("outputs", []):
            assert output["output_type"] != "error", output
            data = output.get("data", {})
            if "image/png" in data:
                assert "image/svg+xml" in data
                png = base64.b64decode(data["image/png"])
                assert png.startswith(b"\x89PNG")
                (tmp_path / f"figure-{pictures}.png").write_bytes(png)
                pictures += 1
    assert pictures == 7
