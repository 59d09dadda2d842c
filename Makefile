# The two everyday commands are `make run` and `make test`; see README.md.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# The second build of the tests, under AddressSanitizer and UBSan.
SANITIZE_BUILD ?= build-sanitize
PREFIX     ?= /usr/local
DESTDIR    ?=
# Where `make deb` builds the package, and where `make deb-check` keeps its
# Debian 12 root between runs.
DEB_BUILD  ?= build-deb
DEB_CHECK_CACHE ?= .cache/deb-check
# Where `make web` builds the web page; the site folder is $(WEB_BUILD)/site.
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
# The page's screenshot that `make web-test` keeps.
WEB_SCREENSHOT ?= $(WEB_BUILD)/chart-in-page.png
# emcc finds Debian's node-acorn there even when another node comes first
# on the PATH.
WEB_ENV    := NODE_PATH=/usr/share/nodejs

# Make's own "Entering directory" lines say nothing here.
MAKEFLAGS  += --no-print-directory
VERSION    := $(shell sed -n 's/^project.vyne VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DEB_FILE   := vyne_$(VERSION)_$(shell dpkg --print-architecture 2>/dev/null || echo amd64).deb

.PHONY: all bootstrap configure build programs configure-programs run test test-unsanitized \
	test-sanitized install uninstall deb deb-check samples fuzz bench lint reach clean \
	web web-serve web-test

all: build

bootstrap:
	@scripts/bootstrap test bench

# The benchmarks are built with everything else, so that they keep building;
# `make bench` runs them.
configure: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVYNE_BUILD_TESTS=ON -DVYNE_BUILD_BENCH=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The three programs alone, with the build packages alone: a new build
# directory is set up without the tests and benchmarks, one that `make build`
# set up keeps them (they are not built here).
configure-programs:
	@scripts/bootstrap
	@if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) >/dev/null; \
	else cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVYNE_BUILD_TESTS=OFF $(CMAKE_ARGS) >/dev/null; fi

programs: configure-programs
	@cmake --build $(BUILD) -j $(JOBS) --target programs

run: programs
	@echo "run: $(BUILD)/src/app/vyne in samples/ (Return, then Esc, quits)"
	@cd samples && $(abspath $(BUILD))/src/app/vyne

# Every test twice: as built, then under the sanitizers; then the web page's
# tests in headless Chromium (scripts/web-test-packages.txt brings it).
test: test-unsanitized test-sanitized
	@$(MAKE) web-test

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

# Each fuzz target for FUZZ_SECONDS (default 60); FUZZ_TARGETS names some alone.
fuzz:
	@fuzz/run

# clang-format's verdict on every source file and clang-tidy's on the
# program's own sources; fails on any finding.
lint: configure
	@scripts/bootstrap lint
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
	@scripts/bootstrap reach
	@tests/reach/run $(BUILD)

# The stripped programs, man pages, completion, desktop entry and icon under
# $(DESTDIR)$(PREFIX), with the list of every file put there and every
# directory made for them in $(PREFIX)/share/vyne/install-manifest.txt;
# `make uninstall` with the same PREFIX (and DESTDIR) removes exactly those,
# and needs no build directory. See scripts/install.
install: programs
	@DESTDIR=$(DESTDIR) scripts/install $(BUILD) $(PREFIX)

uninstall:
	@DESTDIR=$(DESTDIR) scripts/uninstall $(PREFIX)

# The Debian package vyne_VERSION_ARCH.deb in this directory, built by
# dpkg-buildpackage from a copy of the sources in $(DEB_BUILD), and lintian's
# verdict on it; again only when a source file changed.
deb: $(DEB_FILE)

$(DEB_FILE): $(filter-out scripts/deb-check%,$(wildcard $(shell git ls-files 2>/dev/null)))
	@scripts/bootstrap test deb
	@scripts/build-deb $(DEB_BUILD) .

# The package installed on a clean Debian 12 root (debootstrap, kept in
# $(DEB_CHECK_CACHE)) and its programs run there.
deb-check: $(DEB_FILE)
	@scripts/deb-check $(DEB_FILE) $(DEB_CHECK_CACHE)

# The web page: $(WEB_BUILD)/site/ holds index.html, its script and style,
# vyne.js, vyne.wasm and the samples, for any static file server.
web:
	@scripts/bootstrap web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: the page is in $(WEB_BUILD)/site/ (make web-serve serves it)"

# Serves the page on 127.0.0.1:$(WEB_PORT) until Ctrl+C.
web-serve: web
	@scripts/web-serve --port $(WEB_PORT) $(WEB_BUILD)/site

# The page in headless Chromium, compared with vyne-render's screens; see
# tests/web/page_test.py.
web-test: web programs
	@scripts/bootstrap web-test
	@python3 tests/web/page_test.py --site $(WEB_BUILD)/site \
		--render $(BUILD)/src/tools/vyne-render --screenshot $(WEB_SCREENSHOT)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz build-bench $(DEB_BUILD) $(WEB_BUILD)
