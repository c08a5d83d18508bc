# `make play` builds the game and runs it on the stand-in data set;
# `make test` builds and runs every test. Both install what is missing first.
BUILD    := build
RELEASE  := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
FUZZ     := $(BUILD)/fuzz
DATA     := $(BUILD)/data
JOBS     ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: play test deps release sanitize fuzz bench data

deps:
	@bash tools/deps.sh

release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

# The stand-in data set is written once; delete $(DATA) to write it anew.
data: release
	@if [ ! -f $(DATA)/dat/opt.dat ] && [ -x $(RELEASE)/tools/make_data/make_data ]; then \
	  $(RELEASE)/tools/make_data/make_data $(DATA); fi
	@mkdir -p $(DATA)

play: data
	cd $(DATA) && $(CURDIR)/$(RELEASE)/platform/game

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKQ_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	bash tools/run_fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The fuzzers run first so that the run closes on the test counts.
test: release sanitize
	$(MAKE) --no-print-directory fuzz
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in $$(find $(RELEASE)/bench -type f -executable -name '*_bench'); do echo "== $$b"; $$b; done
