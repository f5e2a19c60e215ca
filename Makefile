# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
JOBS ?= $(shell nproc)

# Extra CMake arguments, e.g. CMAKE_ARGS=-DTALLYWICK_WERROR=ON as CI passes.
CMAKE_ARGS ?=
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

.PHONY: deps configure build run test test-asan demo bench soak fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset dev -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Without any display nobody could see the tray or the panel: draw the panel into a picture instead.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/bin/tallywick --snapshot $(BUILD_DIR)/tallywick-demo.png && \
		echo "No display here, so Tallywick did not start: the demo panel is in $(BUILD_DIR)/tallywick-demo.png"; \
	else \
		sh scripts/register-desktop-entry.sh $(BUILD_DIR)/bin/tallywick || true; \
		$(BUILD_DIR)/bin/tallywick; \
	fi

demo: build
	@BUILD_DIR=$(BUILD_DIR) sh scripts/demo.sh

bench: build
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_refresh
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_refresh 3 2 --http2
	@$(BUILD_DIR)/bin/bench_thumbnails
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/bench_panel
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_panel_opening

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every suite again under AddressSanitizer and UndefinedBehaviorSanitizer, leaks included.
test-asan: deps
	@cmake --preset asan -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

soak: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target soak
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/soak $(SOAK_REFRESHES) $(SOAK_SEED) $(SOAK_RATE)

# Each target for FUZZ_SECONDS under ASan and UBSan (clang-15, libFuzzer), FUZZ_JOBS at a time.
fuzz: deps
	@cmake --preset fuzz -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) sh tests/fuzz/run.sh build-fuzz/bin

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
