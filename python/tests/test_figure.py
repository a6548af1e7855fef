"""Figures: sizes, saving in every format, notebook pictures, closing."""

import os
import struct

import pytest

import fenplot


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


class TestFigure:
    def test_save_in_every_format_and_scale(self, figure, tmp_path):
        for name, scale, check in (("f.svg", 1, b"<svg"), ("f.pdf", 1, b"%PDF"),
                                   ("f.png", 1, b"\x89PNG"), ("big.png", 2.5, b"\x89PNG")):
            figure.save(tmp_path / name, scale=scale)
            data = (tmp_path / name).read_bytes()
            assert check in data[:200]
        assert png_size((tmp_path / "f.png").read_bytes()) == (320, 240)
        assert png_size((tmp_path / "big.png").read_bytes()) == (800, 600)
        figure.save(str(tmp_path / "exact.out"), format="png-exact")
        assert png_size((tmp_path / "exact.out").read_bytes()) == (320, 240)

    def test_notebook_pictures(self, figure):
        assert png_size(figure._repr_png_()) == (320, 240)
        svg = figure._repr_svg_()
        assert isinstance(svg, str) and "<svg" in svg

    def test_save_errors(self, figure, tmp_path):
        with pytest.raises(ValueError):
            figure.save(tmp_path / "f.jpeg")
        with pytest.raises(ValueError):
            figure.save(tmp_path / "f.png", format="gif")
        for scale in (0, -1, float("nan"), 1e9):
            with pytest.raises(fenplot.Error) as caught:
                figure.save(tmp_path / "f.png", scale=scale)
            assert caught.value.code == -4
        with pytest.raises(fenplot.Error) as caught:
            figure.save(tmp_path / "no" / "such" / "folder.svg")
        assert caught.value.code == -5
        existing = tmp_path / "kept.svg"
        existing.write_text("before")
        with pytest.raises(fenplot.Error):
            figure.save(existing, scale=-1)
        assert existing.read_text() == "before"

    @pytest.mark.parametrize("size", [(0, 10), (10, 0), (-5, 5), (20000, 10), (1.5, 10),
                                      ("a", 10)])
    def test_bad_sizes(self, size):
        with pytest.raises((ValueError, TypeError)):
            fenplot.Figure(*size)

    def test_closed_figures_refuse_use(self, tmp_path):
        fig = fenplot.Figure(50, 40)
        fig.close()
        fig.close()
        assert fig.closed and "closed" in repr(fig)
        assert fig._repr_png_() is None and fig._repr_svg_() is None
        for call in (lambda: fig.save(tmp_path / "x.svg"), fig.clear, fig.show):
            with pytest.raises(fenplot.Error):
                call()

    def test_many_figures_come_and_go(self):
        import gc
        for _ in range(200):
            fenplot.Figure(64, 48)
        gc.collect()
        with fenplot.Figure(64, 48) as fig:
            assert not fig.closed
        assert fig.closed

    def test_show_headless_returns(self, figure):
        assert fenplot.backend() == "headless"
        figure.show()
        fenplot.show(figure)
        assert not figure.closed
