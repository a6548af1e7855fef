# The two commands of the README: `make demo` and `make test`. Each does all the set-up.
JOBS ?= $(shell nproc)
CMAKE_BUILD = cmake --build

.PHONY: all bootstrap build demo test test-asan bench fuzz format clean install

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake --preset default >/dev/null
	@$(CMAKE_BUILD) build -j $(JOBS)

# The library and the demonstration program only, not the tests.
demo: bootstrap
	@cmake --preset default >/dev/null
	@$(CMAKE_BUILD) build -j $(JOBS) --target fenshow
	@scripts/run-demo build

test: build
	@ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan: bootstrap
	@cmake --preset asan >/dev/null
	@$(CMAKE_BUILD) build-asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: bootstrap
	@cmake --preset bench >/dev/null
	@$(CMAKE_BUILD) build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS) || exit 1; done

# Runs the fuzz targets for FUZZ_SECONDS each (default 60).
fuzz: bootstrap
	@scripts/run-fuzz $(or $(FUZZ_SECONDS),60)

format:
	@git ls-files '*.cpp' '*.cc' '*.h' '*.c' | xargs clang-format -i

# Installs the libraries, public headers, fenshow, pkg-config files and the CMake package
# under PREFIX (default /usr/local), inside DESTDIR when given; all or nothing.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" scripts/install build "$(PREFIX)"

clean:
	@rm -rf build build-asan build-bench build-fuzz
