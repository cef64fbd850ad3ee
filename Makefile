# Plain wrapper over CMake/CTest. `make test` does everything from a fresh machine.
#   make test                  install deps, configure, build, run every test
#   make test SANITIZE=address ASan+UBSan build in build-address/
#   make test SANITIZE=thread  TSan build in build-thread/
#   make bench                 build and run the micro-benchmarks (not part of CI)
#   make demo                  boot the client headless against the sandbox backend (scripts/demo)

SANITIZE ?=
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
BUILD_DIR ?= build$(if $(SANITIZE),-$(SANITIZE))
CTEST_ARGS ?=

.PHONY: all deps configure build test bench demo clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DKORVANE_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 300 $(CTEST_ARGS)

bench: build
	@for b in $(BUILD_DIR)/tools/bench/*_bench; do echo "== $$b"; $$b; done

demo: deps
	@JOBS=$(JOBS) BUILD_DIR=$(CURDIR)/$(BUILD_DIR) ./scripts/demo

clean:
	rm -rf build build-*
