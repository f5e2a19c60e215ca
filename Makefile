# The two everyday commands: `make run` and `make test`. Both install what is missing first:
# `make run` what building and running need, `make test` also what the tests and tools need.
# A plain `make` only builds.
BUILD_DIR := build
JOBS ?= $(shell nproc)

# Extra CMake arguments, e.g. CMAKE_ARGS=-DTALLYWICK_WERROR=ON as CI passes.
CMAKE_ARGS ?=
# Compiles go through ccache where it is installed (`make test` installs it); its cache, by default
# ~/.cache/ccache, outlives the build trees, so a fresh clone or a `make clean` recompiles little.
LAUNCHER_ARGS := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
PRESET_ARGS = $(LAUNCHER_ARGS) $(CMAKE_ARGS)
# Leaks in our code fail a run; the suppressions name only what system libraries keep for good.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# `make soak`: refreshes against the fake Graph API in fault mode; `make fuzz`: every fuzz target.
SOAK_REFRESHES ?= 1000
SOAK_SEED ?= 1
SOAK_RATE ?= 0.03
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 1

.PHONY: all deps deps-run deps-package configure build run package test test-asan demo bench soak fuzz \
	format-check clean

all: build

deps:
	@bash scripts/install-deps.sh test

deps-run:
	@bash scripts/install-deps.sh run

deps-package:
	@bash scripts/install-deps.sh package

configure:
	@cmake --preset dev $(PRESET_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Without any display nobody could see the tray or the panel: draw the panel into a picture instead.
# Only the app is built: the tests and tools need packages that running does not. With a display the
# icons and the desktop entry are registered for the user first, so the tray shows the symbolic
# icon tinted by the panel, as for the installed app.
run: deps-run
	@cmake --preset dev $(PRESET_ARGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallywick
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/bin/tallywick --snapshot $(BUILD_DIR)/tallywick-demo.png && \
		echo "No display here, so Tallywick did not start: the demo panel is in $(BUILD_DIR)/tallywick-demo.png"; \
	else \
		sh scripts/register-icons.sh || true; \
		sh scripts/register-desktop-entry.sh $(BUILD_DIR)/bin/tallywick || true; \
		$(BUILD_DIR)/bin/tallywick; \
	fi

# The Debian package tallywick_<version>_<arch>.deb, here, from the everyday build tree: CPack
# strips the binary, and dpkg-shlibdeps names the libraries it needs.
package: deps-package
	@cmake --preset dev $(PRESET_ARGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallywick tallywick-headline packaging_files
	@rm -f $(BUILD_DIR)/tallywick_*.deb
	@cd $(BUILD_DIR) && cpack -G DEB >/dev/null
	@cp $(BUILD_DIR)/tallywick_*.deb .
	@echo "Built $$(ls $(BUILD_DIR)/tallywick_*.deb | xargs -n1 basename); install it with: sudo apt install ./$$(ls $(BUILD_DIR)/tallywick_*.deb | xargs -n1 basename)"

demo: deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DTALLYWICK_TESTS=ON $(CMAKE_ARGS)"
	@BUILD_DIR=$(BUILD_DIR) sh scripts/demo.sh

bench: deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DTALLYWICK_TESTS=ON $(CMAKE_ARGS)"
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_refresh
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_refresh 3 2 --http2
	@$(BUILD_DIR)/bin/bench_thumbnails
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/bench_panel
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_panel_opening
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_panel_opening refresh
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_idle xembed
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_idle sni
	@sh bench/headline/run.sh $(BUILD_DIR)/bin/tallywick-headline $(BUILD_DIR)/bin/tallywick

test: deps
	@$(MAKE) --no-print-directory build CMAKE_ARGS="-DTALLYWICK_TESTS=ON $(CMAKE_ARGS)"
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every suite again under AddressSanitizer and UndefinedBehaviorSanitizer, leaks included, built by
# clang-15; the same tree holds the fuzz targets, so `make test-asan fuzz` compiles once.
test-asan: deps
	@cmake --preset asan $(PRESET_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

soak: deps
	@cmake --preset dev -DTALLYWICK_TESTS=ON $(PRESET_ARGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target soak
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/soak $(SOAK_REFRESHES) $(SOAK_SEED) $(SOAK_RATE)

# Each target for FUZZ_SECONDS under ASan and UBSan (clang-15, libFuzzer), FUZZ_JOBS at a time, from
# the sanitizer tree.
fuzz: deps
	@cmake --preset asan $(PRESET_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) sh tests/fuzz/run.sh build-asan/bin

# Every C++ file as .clang-format lays it out; CI fails on any difference.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) build-asan
