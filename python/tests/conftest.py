"""The package's tests run on the installed package (a fresh venv: tests/python/run.sh)."""

import os

import pytest

os.environ.setdefault("FENWIN_BACKEND", "headless")


@pytest.fixture
def figure():
    import fenplot
    with fenplot.Figure(320, 240) as fig:
        yield fig
