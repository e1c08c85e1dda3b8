# The README's commands. Thin wrappers over cmake and ctest.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS  ?= $(shell nproc)

# A sanitizer finding ends the program with an error, and the test that ran it fails.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps configure build test test-fast lint sanitize bench run package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test: the format and tidy checks, the tests of the normal build, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: lint
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize

# The tests of the normal build alone: a quicker loop while working.
test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

lint: build
	@bash scripts/lint/format.sh
	@python3 scripts/lint/tidy.py $(BUILD)

sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWH_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench.sh $(BUILD)

run: build
	@bash scripts/run.sh $(BUILD)

# The Debian package, wardenhouse_VERSION_ARCH.deb in the build folder, checked by lintian (any error fails).
package: build
	@cd $(BUILD) && cpack --config CPackConfig.cmake
	@deb=$$(ls -t $(BUILD)/wardenhouse_*.deb | head -n1) && lintian --no-cfg --fail-on error "$$deb" && \
		echo "package: $$deb"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
