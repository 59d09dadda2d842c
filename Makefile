# The two everyday commands are `make run` and `make test`; see README.md.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# The second build of the tests, under AddressSanitizer and UBSan.
SANITIZE_BUILD ?= build-sanitize
PREFIX     ?= /usr/local

.PHONY: all bootstrap configure build run test test-unsanitized test-sanitized install samples fuzz bench lint reach clean

all: build

bootstrap:
	@scripts/bootstrap

# The benchmarks are built with everything else, so that they keep building;
# `make bench` runs them.
configure: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVYNE_BUILD_BENCH=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd samples && ../$(BUILD)/src/viewer/vyne

# Every test twice: as built, then under the sanitizers; ctest's summary of
# the sanitized run closes the output.
test: test-unsanitized test-sanitized

test-unsanitized: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitized: bootstrap
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVYNE_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Makes the sample fax files in samples/ again from the pictures the
# project draws.
samples: build
	@cmake --build $(BUILD) --target samples

# Each fuzz target for FUZZ_SECONDS (default 60).
fuzz:
	@fuzz/run

# clang-format's verdict on every source file and clang-tidy's on the
# program's own sources; fails on any finding.
lint: configure
	@scripts/bootstrap scripts/lint-packages.txt
	@clang-format-14 --dry-run -Werror $$(git ls-files '*.cpp' '*.h')
	@run-clang-tidy-14 -p $(BUILD) -j $(JOBS) -quiet "$$PWD/src/" >$(BUILD)/clang-tidy.log 2>&1; \
		if grep -qE '(warning|error): ' $(BUILD)/clang-tidy.log; then \
			grep -A3 -E '(warning|error): ' $(BUILD)/clang-tidy.log; exit 1; fi
	@echo "lint: clean"

# The benchmark table; see bench/README.md.
bench:
	@bench/run

# The viewer in real terminal emulators under a virtual X server, judged
# from screenshots; installs the terminals first. See tests/reach/run.
reach: build
	@scripts/bootstrap scripts/reach-packages.txt
	@tests/reach/run $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz build-bench
