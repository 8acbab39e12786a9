# A small front end to CMake: make, make test, make run, make install, make package, make bench.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# Warnings as errors: off for a user's build, on for CI and developers (make WERROR=ON ...).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=

# The configure presets of CMakePresets.json: $(BUILD) is configured with the
# default one, or with werror when WERROR=ON.
PRESET = $(if $(filter ON,$(WERROR)),werror,default)

.PHONY: all configure test test-deps test-sanitize run bench fuzz install uninstall package \
        format-check lint-man check-includes check-shell clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Configured once; again only when WERROR changed.
configure:
	@grep -qx 'ZENTORIO_WERROR:BOOL=$(WERROR)' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	  cmake --preset $(PRESET) -B $(BUILD)

# GoogleTest, GNU parallel and OpenSSH, installed through apt-get when they are missing.
test-deps:
	@scripts/install-test-deps

# Configured again when GoogleTest was missing at the first configure.
test:
	@scripts/install-test-deps
	@$(MAKE) --no-print-directory configure
	@test -f $(BUILD)/tests/CTestTestfile.cmake || cmake --preset $(PRESET) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	@scripts/install-test-deps
	@test -f $(SANITIZE_BUILD)/tests/CTestTestfile.cmake || cmake --preset sanitize -B $(SANITIZE_BUILD)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

run: all
	./$(BUILD)/zentorio

bench: all
	cmake --build $(BUILD) --target bench_runner -j $(JOBS)
	./$(BUILD)/bench/bench_runner $(CURDIR)/$(BUILD)

# Every fuzz target at once, FUZZ_SECONDS each, from its seed corpus in fuzz/corpus.
fuzz:
	@cmake --preset fuzz -B $(FUZZ_BUILD) >/dev/null  # again each time: fuzz_*.cpp may be new
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The programs into $(DESTDIR)$(PREFIX)/bin, the manual pages into share/man/man1,
# README and LICENSE into share/doc/zentorio; recorded in $(BUILD)/install_manifest.txt.
install: all
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)'

# Removes exactly what the last make install from $(BUILD) wrote (give the same DESTDIR).
uninstall:
	DESTDIR='$(DESTDIR)' cmake -DMANIFEST='$(CURDIR)/$(BUILD)/install_manifest.txt' -P cmake/uninstall.cmake

# A Debian package of the same files under /usr: $(BUILD)/zentorio_VERSION_ARCH.deb.
package: all
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb

# Whether every source is formatted as .clang-format says (nothing is changed).
format-check:
	@scripts/check-format

# The manual pages render without a warning.
lint-man:
	@scripts/lint-man

# Every include runs down the layers of src/; system headers only in src/platform.
check-includes:
	@scripts/check-layers

# Every shell script passes shellcheck.
check-shell:
	@scripts/check-shell

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
