# The two set-up commands: `make run` and `make test`. Both install what they need.
JOBS ?= $(shell nproc)
# The tests wait on simulated lines, timers and whole program runs more than they
# compute: half as many again as there are cores keeps the cores busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + ($(JOBS) + 1) / 2 )))
GEN := -G Ninja
RELEASE := build/release
ASAN := build/asan
TSAN := build/tsan
FUZZ := build/fuzz
# `make test` compiles each target's files as one (cmake/Unity.cmake) in build/ci,
# as CI does (.ci/run); `UNITY=0`: one object a file in build/asan, quicker to
# rebuild after a small change.
UNITY ?= 1
ASAN_CONFIG := -DCMAKE_BUILD_TYPE=Debug -DMV_SANITIZE=ON
ifeq ($(UNITY),1)
ASAN := build/ci
ASAN_CONFIG += -DMV_UNITY=ON
endif

.PHONY: run run-wizard run-today test build bootstrap bench bench-load bench-line bench-idle bench-replay tsan fuzz clean

bootstrap:
	@tools/bootstrap

# A build folder is configured once (again when this file changes); after that
# its build re-runs CMake itself when a CMakeLists.txt or a source list changes,
# so a build with nothing changed does nothing.
$(RELEASE)/build.ninja: Makefile | bootstrap
	@cmake -S . -B $(RELEASE) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_TESTS=OFF -DMV_BENCH=ON >/dev/null
	@touch $@

# The programs, driver libraries and tools; the benchmarks only with `make bench`.
build: bootstrap $(RELEASE)/build.ninja
	@cmake --build $(RELEASE) -j $(JOBS)

# Without ARGS it plays the shipped sample flight (its flight file goes to \Sample\Flights);
# that default is mventora's alone, the other targets pass ARGS as given.
run: ARGS ?= --play-sample
run: build
	@$(RELEASE)/programs/mventora/mventora $(ARGS)

# The recorder wizard downloads a flight from the recorder simulator (SCRIPT= lets the pilot drive).
SCRIPT ?= tools/run-wizard.script
run-wizard: build
	@tools/run-wizard $(RELEASE) "$(SCRIPT)" $(ARGS)

# The handheld's Today screen with the two launcher items; a tap on Fetchwing starts the wizard.
run-today: build
	@tools/run-today $(RELEASE)

# Every test, under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN)/build.ninja: Makefile | bootstrap
	@cmake -S . -B $(ASAN) $(GEN) $(ASAN_CONFIG) >/dev/null
	@touch $@

# A fresh build starts from the durations of a measured run (tools/test-costs):
# the longest tests first, so no long one is left running alone at the end.
COSTS := $(ASAN)/Testing/Temporary/CTestCostData.txt
test: bootstrap $(ASAN)/build.ninja
	@cmake --build $(ASAN) -j $(JOBS)
	@[ -f $(COSTS) ] || install -D -m 644 tests/test-costs.txt $(COSTS)
	@cd $(ASAN) && ctest --output-on-failure -j $(TEST_JOBS) $(CTEST_ARGS)

# The threaded suites under ThreadSanitizer (not part of CI); any report of any
# process, a started program's too, fails the run (build/tsan/tsan-reports).
tsan: bootstrap
	@cmake -S . -B $(TSAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DMV_TSAN=ON >/dev/null
	@cmake --build $(TSAN) -j $(JOBS)
	@tools/tsan-test $(TSAN) $(JOBS) $(CTEST_ARGS)

# libFuzzer programs (clang), in build/fuzz/fuzz/; run one as: build/fuzz/fuzz/fuzz_NAME
fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DMV_FUZZ=ON -DMV_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)

bench: build
	@cmake --build $(RELEASE) -j $(JOBS) --target benchmarks
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS); done

# Whole-process cold loads of generated inputs: time, peak memory, growth exponents.
# A flight download of each driver family against its line's time (minutes).
bench-line: build
	@cmake --build $(RELEASE) -j $(JOBS) --target mv-line-time
	@$(RELEASE)/bench/mv-line-time $(BENCH_ARGS)

# Wake-ups a second of the program waiting for a receiver: a missing port, and a silent one.
bench-idle: build
	@tools/bench-idle $(RELEASE) $(BENCH_ARGS)

# Fixes per CPU second of a headless full-speed replay of the real flight, the
# 50 h replay's spread from run to run, the program log's opens (strace).
bench-replay: build
	@cmake --build $(RELEASE) -j $(JOBS) --target mventora mv-bench-time mv-bench-inputs
	@tools/bench-replay $(RELEASE) $(BENCH_ARGS)

bench-load: build
	@cmake --build $(RELEASE) -j $(JOBS) --target mv-bench-inputs mv-bench-time
	@tools/bench-load $(RELEASE)

clean:
	rm -rf build
