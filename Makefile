# Two commands do everything:
#   make run [APP=vortamen|selvaran|morvelin|pellanor] [ARGS="--adapter=ega"]
#   make test
# The product with clang, warnings as errors: make build-clang.
# Fuzzing: make fuzz [FUZZ_SECONDS=60] (libFuzzer targets built with clang).
# Benchmarks: make bench [BENCH_ARGS="--programs=vortamen_model,vortamen_sweep"].
# Installing: make install [PREFIX=/usr/local] [DESTDIR=...], make uninstall,
# make deb (a Debian package in build/).
APP ?= vortamen
ARGS ?=
JOBS ?= $(shell nproc)
# Tests run in parallel beyond the processors: most wait on a program on a
# pseudo-terminal or another process more than they compute. On 2 processors,
# twice the jobs and four more runs the tests of build/ in a third of the time
# of one test per processor, those of build-asan/ in two thirds.
TEST_JOBS ?= $(shell echo $$(( 2 * $(JOBS) + 4 )))
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 60
BENCH_ARGS ?=

# Debian packages the build needs; `make deps` installs whichever are missing.
PACKAGES := g++ make cmake ninja-build pkg-config clang-format googletest libgtest-dev libbenchmark-dev \
            libvterm-dev libsixel-dev libpng-dev zlib1g-dev \
            scdoc man-db dpkg-dev file clang libclang-rt-dev nlohmann-json3-dev ngspice python3-numpy
# The PC console fonts the graphics screen's fonts are converted from: `make
# deps` puts them here, copied from the system or unpacked from their packages
# without installing those (installing console-setup-linux would enable two
# start-up services, console-data brings a console keyboard map).
FONTS := $(CURDIR)/build/consolefonts
CMAKE_FONTS := -DSUITE_CONSOLEFONTS=$(FONTS)

# The output stays short: a build prints one line and then only what fails
# (a compiler's messages in full); a test run prints ctest's summary and each
# failing test in full, not a line for every test that passes.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
CTEST_QUIET := grep -Ev '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +\#[0-9]+: .* Passed +[0-9.]+ sec$$|Test project |$$)'

.PHONY: all deps build build-asan build-clang build-fuzz fuzz run test bench install uninstall deb format clean

all: build

# Each set-up step prints one line when it has work and keeps what the package
# tools say in its log, shown only when the step fails.
deps:
	@tools/install_packages.sh $(CURDIR)/build/setup-packages.log $(PACKAGES)
	@tools/console_fonts.sh $(FONTS) $(CURDIR)/build/setup-fonts.log

build: deps
	@echo "build: build/ (RelWithDebInfo)"
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FONTS) >/dev/null
	@cmake --build build -j $(JOBS) -- --quiet

build-asan: deps
	@echo "build: build-asan/ (Debug, AddressSanitizer and UndefinedBehaviorSanitizer)"
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON $(CMAKE_FONTS) \
	  >/dev/null
	@cmake --build build-asan -j $(JOBS) -- --quiet

# The product alone (no tests, corpus replays or benchmarks) with clang and
# warnings as errors: clang warns of things g++ lets pass (an unused private
# member or constant). Unoptimised, as clang's warnings do not depend on the
# optimisation and it builds in less time.
build-clang: deps
	@echo "build: build-clang/ (clang, the product only, warnings as errors)"
	@cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ \
	  -DSUITE_TESTS=OFF $(CMAKE_FONTS) >/dev/null
	@cmake --build build-clang -j $(JOBS) -- --quiet

run: build
	./build/$(APP)/$(APP) $(ARGS)

test: build build-asan
	@echo "test: build/"
	@cd build && ctest --output-on-failure -j $(TEST_JOBS) | $(CTEST_QUIET)
	@echo "test: build-asan/"
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(TEST_JOBS) \
	  | $(CTEST_QUIET)

# The fuzz targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
build-fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DSUITE_FUZZ=ON $(CMAKE_FONTS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# Each target for FUZZ_SECONDS from its committed seeds; what it learns is kept
# in build-fuzz/corpus/<target>, a failing input in build-fuzz/crashes/.
fuzz: build-fuzz
	@mkdir -p build-fuzz/crashes
	@set -e; for exe in build-fuzz/fuzz/fuzz_*; do \
	  t=$${exe##*/fuzz_}; mkdir -p build-fuzz/corpus/$$t; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  echo "== $$t"; \
	  ASAN_OPTIONS=detect_leaks=1 $$exe -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/crashes/$$t- $$dict build-fuzz/corpus/$$t fuzz/corpus/$$t \
	    2>build-fuzz/$$t.log || { tail -40 build-fuzz/$$t.log; exit 1; }; \
	  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' build-fuzz/$$t.log; \
	done

# Every benchmark program beside the numpy peer (bench/peer), with the ratios
# of the speed goals; BENCH_ARGS="--programs=vortamen_model" picks programs.
bench: build
	@bench/run --build=build $(BENCH_ARGS)

# What install puts in place is recorded in build/installed_files.txt, which
# uninstall reads: it takes away exactly that, whatever PREFIX and DESTDIR were.
install: build
	@DESTDIR="$(DESTDIR)" cmake -DBUILD=build -DPREFIX="$(PREFIX)" \
	  -DRECORD=$(CURDIR)/build/installed_files.txt -P packaging/install.cmake

uninstall:
	@cmake -DRECORD=$(CURDIR)/build/installed_files.txt -P packaging/uninstall.cmake

deb: build
	@cd build && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-clang build-fuzz
