# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test demo bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset dev -G Ninja >/dev/null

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
	@$(BUILD_DIR)/bin/bench_thumbnails
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/bench_panel
	@sh tests/support/run-isolated.sh $(BUILD_DIR)/bin/bench_panel_opening

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
