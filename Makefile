# `make play` builds the game and runs it on the stand-in data set;
# `make test` builds and runs every test. Both install what is missing first.
BUILD    := build
RELEASE  := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
FUZZ     := $(BUILD)/fuzz
TSAN     := $(BUILD)/tsan
DATA     := $(BUILD)/data
JOBS     ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: play test deps release sanitize fuzz tsan bench data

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

# The render threads' tests under ThreadSanitizer, at several thread counts.
TSAN_TESTS := tests/host/raster/host_raster_test tests/host/scene_render/host_scene_render_test
tsan: deps
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKQ_TSAN=ON
	cmake --build $(TSAN) -j $(JOBS) --target $(notdir $(TSAN_TESTS))
	@for n in 2 3 8; do for t in $(TSAN_TESTS); do \
	  echo "== $$t with $$n render threads"; \
	  (cd $(TSAN)/$$(dirname $$t) && KQ_RENDER_THREADS=$$n TSAN_OPTIONS=halt_on_error=1 ./$$(basename $$t) --gtest_brief=1) || exit 1; \
	done; done

# The fuzzers and the thread checks run first so that the run closes on the test counts.
test: release sanitize
	$(MAKE) --no-print-directory fuzz
	$(MAKE) --no-print-directory tsan
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in $$(find $(RELEASE)/bench -type f -executable -name '*_bench'); do echo "== $$b"; $$b; done
