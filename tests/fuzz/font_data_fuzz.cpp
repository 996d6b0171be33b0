// libFuzzer target for raylib's TrueType/OpenType loading (stb_truetype): each input is loaded as
// the game loads its OpenType font, glyphs rasterized, packed into an atlas and uploaded.
#include <cstddef>
#include <cstdint>

#include "decoder_fuzz_support.h"
#include "raylib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Font font = LoadFontFromMemory(".otf", data, static_cast<int>(size), 20, nullptr, 0);
    MeasureTextEx(font, "Quarnet 0123", 20.0f, 1.0f);
    UnloadFont(font);
    return 0;
}
