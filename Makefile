# Front door: everything a player, a designer or CI needs, on a fresh Debian machine.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps build play test test-asan bench fuzz format clean deps-web web serve-web test-web bench-web

all: build

deps:
	@bash scripts/deps

build/CMakeCache.txt: | deps
	cmake --preset release

build: deps build/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

play: build
	./build/bin/ironshift play $(ARGS)

test: build
	ctest --preset release -j $(JOBS) $(CTEST_ARGS)

test-asan: deps
	@[ -f build-asan/CMakeCache.txt ] || cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

bench: deps
	@[ -f build/CMakeCache.txt ] || cmake --preset release
	cmake --build --preset release -j $(JOBS) --target benchmarks
	@# Each binary on one core (BENCH_CPU picks it). Drawing needs a display: the render
	@# benchmark runs under Xvfb with Mesa's software OpenGL.
	@cpu=$${BENCH_CPU:-$$(( $$(nproc) - 1 ))}; for b in build/bin/bench_*; do echo "== $$b (core $$cpu)"; \
	  case $$b in *bench_render) run="xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1";; *) run="";; esac; \
	  eval $$run taskset -c $$cpu $$b --benchmark_min_time=0.2 || exit 1; done

fuzz: deps
	@[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build-fuzz/bin/fuzz_*; do name=$$(basename $$f); \
	  echo "== $$name"; mkdir -p build-fuzz/corpus/$$name; \
	  $$f -max_total_time=$${FUZZ_SECONDS:-30} build-fuzz/corpus/$$name fuzz/corpus/$${name#fuzz_} || exit 1; done

# The browser build: build-web/dist/ is the whole site (page, game, assets, offline cache).
PORT ?= 8080
WEB_DIST = build-web/dist

deps-web:
	@bash scripts/deps-web

web: deps-web
	@[ -f build-web/cmake/CMakeCache.txt ] || emcmake cmake --preset web
	cmake --build --preset web -j $(JOBS) --target ironshift
	@bash scripts/make-web-dist build-web/cmake/bin $(WEB_DIST)

serve-web: web
	@echo "serving $(WEB_DIST) on http://127.0.0.1:$(PORT)/"
	cd $(WEB_DIST) && python3 -m http.server $(PORT) --bind 127.0.0.1

test-web: web
	cd tests/web && node --test --test-concurrency=1 *.test.mjs

bench-web: web build
	node tests/web/bench.mjs

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan build-fuzz build-web/cmake build-web/dist
