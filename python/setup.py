"""Builds the package: the C++ libraries of the surrounding source tree are built with CMake
(the two library targets only, on every core) and bundled in fenplot/_lib, where the package
loads them from. Works offline: pip install --no-build-isolation --no-index ./python"""

import os
import re
import shutil
import subprocess

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # building without wheel: an install from the tree still works
    bdist_wheel = None

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
LIBRARIES = ("libfenplot.so.1", "libfenwin.so.1")
# fenwin's display backend, a module it loads from its own folder when a window goes on a
# display (absent when the build found no SDL2: the package then draws headless only).
MODULES = ("libfenwin-sdl.so",)


def project_version():
    """The version of the C++ project, so that package and library never disagree."""
    try:
        with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as file:
            found = re.search(r"project\(fenplot\s+VERSION\s+([0-9.]+)", file.read())
    except OSError:
        found = None
    if not found:
        raise SystemExit("fenplot: build from the source tree: python/ must sit inside the "
                         "fenplot repository (its CMakeLists.txt was not found beside it)")
    return found.group(1)


class build_with_libraries(build_py):
    """build_py, then the shared libraries built with CMake and copied into the package."""

    def run(self):
        super().run()
        build_dir = os.path.join(os.path.abspath(self.build_lib), "..", "fenplot-cmake")
        build_dir = os.path.normpath(build_dir)
        jobs = str(os.cpu_count() or 2)
        configure = ["cmake", "-S", SOURCE, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                     "-DFENPLOT_TESTS=OFF", "-DFENPLOT_EXAMPLES=OFF", "-DFENPLOT_BENCH=OFF",
                     # The libraries find each other in the folder they lie in ($ORIGIN).
                     "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON"]
        self.announce("fenplot: " + " ".join(configure), level=2)
        subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build_dir, "-j", jobs, "--target", "fenplot",
                        "fenwin"], check=True)
        target = os.path.join(self.build_lib, "fenplot", "_lib")
        os.makedirs(target, exist_ok=True)
        for name in LIBRARIES:
            # The real file under the name the loader asks for (no symbolic links in wheels).
            shutil.copy(os.path.realpath(os.path.join(build_dir, "lib", name)),
                            os.path.join(target, name))
        for name in MODULES:
            built = os.path.join(build_dir, "lib", name)
            if os.path.exists(built):
                shutil.copy(os.path.realpath(built), os.path.join(target, name))


class NativeDistribution(Distribution):
    """Holds native libraries: installed into the platform's library folder."""

    def has_ext_modules(self):
        return True


commands = {"build_py": build_with_libraries}
if bdist_wheel is not None:
    class platform_wheel(bdist_wheel):
        """The wheel holds native libraries: tagged for this platform, any Python 3."""

        def finalize_options(self):
            super().finalize_options()
            self.root_is_pure = False

        def get_tag(self):
            _, _, platform = super().get_tag()
            return "py3", "none", platform

    commands["bdist_wheel"] = platform_wheel

setup(version=project_version(), cmdclass=commands, distclass=NativeDistribution)
