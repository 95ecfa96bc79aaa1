# The two commands of the quick start: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test package bench sanitize tsan fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-sample $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, from the build's install rules: $(BUILD_DIR)/varnock_<version>_<arch>.deb
package: build
	cmake --build $(BUILD_DIR) --target package

bench: build
	bench/run $(BUILD_DIR)

# The whole test suite built with the address and undefined-behaviour
# sanitizers, stopping at the first finding.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DVARNOCK_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The matroska and console tests built with ThreadSanitizer, and those of them
# that start threads, in this process: a test that starts a child program is
# left out, as the sanitizer does not follow its vfork-style start and reports
# races there that are none. Any report fails the run.
TSAN_DIR ?= build-tsan
TSAN_TESTS ?= ^matroska_tests\.(Threads|Scan)\.|^cli_tests\.ConsoleAnalysis\.
tsan: deps
	cmake -S . -B $(TSAN_DIR) -DVARNOCK_TSAN=ON -DVARNOCK_FOLDERS="matroska;cli"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target matroska_tests cli_tests
	cd $(TSAN_DIR) && TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# Every fuzz target for FUZZ_SECONDS, one after the other (clang).
FUZZ_SECONDS ?= 60
fuzz: deps
	fuzz/run build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) build-fuzz
