/*
 * Shared by the decoder fuzzers: starts raylib's window and audio device, aborting if either
 * fails. It also makes one scratch directory per process on first request and removes it at exit,
 * and writes a file or aborts.
 */
#include "decoder_fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "raylib.h"

namespace {

std::string scratch;

void removeScratch() {
    std::filesystem::remove_all(scratch);
}

}  // namespace

void startRaylib() {
    SetTraceLogLevel(LOG_NONE);
    InitWindow(64, 64, "decoder fuzz");
    if (!IsWindowReady()) {
        std::fprintf(stderr, "raylib did not open its window\n");
        std::abort();
    }
    InitAudioDevice();
    if (!IsAudioDeviceReady()) {
        std::fprintf(stderr, "raylib did not open its audio device\n");
        std::abort();
    }
}

const std::string& scratchDirectory() {
    // Made only on the first call; later calls return the same path, and the removal is registered
    // once.
    if (scratch.empty()) {
        char pattern[] = "/tmp/decoder-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratch = pattern;
        std::atexit(removeScratch);
    }
    return scratch;
}

void writeFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}
