# Front door of the project: `make run` converts the example book, `make test` runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-sanitize fuzz compile-sweep bench format clean

# The IPF compiler (IPFC, else wipfc on PATH) and the resource compiler (RC, else wrc on PATH),
# for the compiled example book and the tests that compile books and help tables. A relative
# path is made absolute here, as the compilers run in other folders.
ifneq ($(findstring /,$(IPFC)),)
export IPFC := $(abspath $(IPFC))
endif
ifneq ($(findstring /,$(RC)),)
export RC := $(abspath $(RC))
endif

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# With an IPF compiler it also builds the book, in examples/ where its pictures are.
run: build
	cd examples && ../$(BUILD)/quorlix --report=links guide.txt guide.INI
	$(BUILD)/quorlix-view examples/guide.IPF examples/preview
	@ipfc="$${IPFC:-$$(command -v wipfc || true)}"; \
	if [ -z "$$ipfc" ]; then \
	  echo "No IPF compiler: set IPFC to one (for example wipfc) to build examples/guide.INF too"; \
	else \
	  echo "Compiling the book with $$ipfc"; \
	  (cd examples && "$$ipfc" -q -i -o guide.INF guide.IPF) && \
	  echo "The compiled book: examples/guide.INF"; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORLIX_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# A bounded libFuzzer run of the whole conversion (clang); new inputs go to $(FUZZ_BUILD)/corpus,
# crashes to fuzz/crashes.
fuzz:
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Every fuzz-corpus input, and 600 generated books of every feature, converted and each book
# with no source report compiled, with the IPF compiler's messages grouped.
compile-sweep: build
	fuzz/compile_sweep $(BUILD)
	fuzz/make_books $(BUILD)/sweep-books --count 600 --seed 0 >/dev/null
	fuzz/compile_sweep $(BUILD) --corpus $(BUILD)/sweep-books

# Throughput of the converter against a plain byte-translating pass.
bench: build
	bench/run $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
