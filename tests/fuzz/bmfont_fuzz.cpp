// libFuzzer target for raylib's BMFont text loader. Each input becomes "font.fnt" beside two copies
// of the game's own font page, and is loaded with LoadFont, as the game does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "decoder_fuzz_support.h"
#include "raylib.h"

namespace {

std::string fontPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    const std::string& dir = scratchDirectory();
    const std::filesystem::path page =
        std::filesystem::path(QUARNET_SOURCE_DIR) / "data/fonts/defaultfont_0.png";
    for (const char* name : {"/defaultfont_0.png", "/defaultfont_1.png"}) {
        std::filesystem::copy_file(page, dir + name);
    }
    fontPath = dir + "/font.fnt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(fontPath, data, size);
    Font font = LoadFont(fontPath.c_str());
    // Text is drawn scaled by its size over the font's base size: a font that loads without a
    // positive one draws nothing.
    if (font.texture.id != 0 && font.baseSize <= 0) {
        std::fprintf(stderr, "a font loaded with base size %d\n", font.baseSize);
        std::abort();
    }
    // What the game does with a font: measure and lay out text in it.
    MeasureTextEx(font, "Quarnet 0123", 20.0f, 1.0f);
    UnloadFont(font);
    return 0;
}
