# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
JOBS ?= $(shell nproc)

# Extra CMake arguments, e.g. CMAKE_ARGS=-DTALLYWICK_WERROR=ON as CI passes.
CMAKE_ARGS ?=
# Leaks in our code fail a run; the suppressions name only what system libraries keep for good.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run test test-asan demo bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset dev -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@sh scripts/register-desktop-entry.sh $(BUILD_DIR)/bin/tallywick || true
	@$(BUILD_DIR)/bin/tallywick

demo: build
	@BUILD_DIR=$(BUILD_DIR) sh scripts/demo.sh

bench: build
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_refresh
	@$(BUILD_DIR)/bin/bench_thumbnails
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/bench_panel

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every suite again under AddressSanitizer and UndefinedBehaviorSanitizer, leaks included.
test-asan: deps
	@cmake --preset asan -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-asan
