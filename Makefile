# The two commands of the README, plus the benchmarks. Each does its own
# set-up on a fresh Debian machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: setup build demo test bench clean

setup:
	@bash tools/setup-debian.sh

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program against the built-in simulated module, in a scratch directory
# that holds the example texts files; backups made in the demo land there.
demo: build
	@mkdir -p demo
	@cp -n examples/strings.046 examples/strings.146 demo/ 2>/dev/null || true
	cd demo && ../$(BUILD)/vantaro --simulate

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash bench/run_all.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz demo
