# Entry points for people and CI. `make demo` and `make test` install what they need.
BUILD_DIR    ?= build
DEMO_PORT    ?= 8443
FOREIGN_PORT ?= 8444
HTTP_PORT    ?= 8480
CERT_DIR     := $(abspath $(BUILD_DIR))/demo-cert
# The Windows executable, cross-built with mingw-w64 and tested under wine.
WINDOWS_BUILD_DIR ?= build-windows

export VARNELO_DEMO_PORT=$(DEMO_PORT)
export VARNELO_FOREIGN_PORT=$(FOREIGN_PORT)
export VARNELO_HTTP_PORT=$(HTTP_PORT)

.PHONY: all deps cert configure build test demo deb clean \
        windows-configure windows-build windows-test

all: build

deps:
	bash scripts/install-deps.sh

cert: deps
	bash scripts/make-demo-cert.sh $(CERT_DIR)

configure: cert
	cmake --preset linux -B $(BUILD_DIR) \
	    -DVARNELO_SERVICE_HOST=localhost:$(DEMO_PORT) \
	    -DVARNELO_PINNED_CERT=$(CERT_DIR)/cert.pem \
	    -DVARNELO_DEMO_CERT_DIR=$(CERT_DIR) \
	    -DVARNELO_FOREIGN_PORT=$(FOREIGN_PORT) \
	    -DVARNELO_HTTP_PORT=$(HTTP_PORT)

build: configure
	cmake --build $(BUILD_DIR)

test: build windows-test
	bash scripts/with-session.sh ctest --test-dir $(BUILD_DIR) --output-on-failure

windows-configure: deps
	cmake --preset windows -B $(WINDOWS_BUILD_DIR) -DVARNELO_SERVICE_HOST=localhost:$(DEMO_PORT)

windows-build: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) -j2

windows-test: windows-build
	bash scripts/with-session.sh ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure

deb: build
	cmake --build $(BUILD_DIR) --target package

demo: build
	bash scripts/demo.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
