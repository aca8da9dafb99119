# make run    build the program alone, prepare the working folder, start Quorin
# make test   build and run every test
# make bench  build and run the benchmarks
# make fuzz   build the fuzz targets with clang (see fuzz/)
# make sanitize  build the program and the tests with AddressSanitizer and
#             UndefinedBehaviorSanitizer and run every test; any finding fails

BUILD     ?= build
FUZZBUILD ?= build-fuzz
SANBUILD  ?= build-san
JOBS      ?= $(shell nproc)
export CCACHE_BASEDIR   := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all bootstrap configure build program run test bench fuzz sanitize clean

all: build

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program, the mail library and the working folder's default files:
# what `make run` needs, without the tests and benchmarks.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target quorin_program

# Without a display there is nothing to show: say so before building.
run:
	@scripts/run-quorin --check-display
	@$(MAKE) --no-print-directory program
	@scripts/run-quorin $(BUILD)/app/quorin

test: build
	@scripts/run-tests $(BUILD) $(JOBS)

# Each benchmark five times, contenders interleaved at random; the run ends
# with each figure beside its peer or ceiling, from the medians.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
              --benchmark_report_aggregates_only=true
bench: build
	@scripts/bootstrap bench
	$(BUILD)/bench/bench $(BENCH_ARGS)

fuzz:
	@scripts/bootstrap fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUORIN_FUZZ=ON -DQUORIN_TESTS=OFF -DQUORIN_BENCH=OFF
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzz_targets

# A build folder of its own; the benchmarks are left out (nothing there to check).
sanitize: bootstrap
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUORIN_SANITIZE=ON -DQUORIN_BENCH=OFF
	cmake --build $(SANBUILD) -j $(JOBS)
	@ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	 scripts/run-tests $(SANBUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(FUZZBUILD) $(SANBUILD)
