// What the decoder fuzzers share: raylib started once, headless and with a silent audio device, and
// a scratch directory for decoders that read files by name.
#pragma once

#include <string>

// Opens raylib's window and audio device, quietly. Aborts if either fails, since the fuzzers would
// then test nothing.
void startRaylib();

// A directory of this process's own, removed at exit.
const std::string& scratchDirectory();

// Writes bytes to a file, replacing it; aborts on failure.
void writeFile(const std::string& path, const void* data, std::size_t size);
