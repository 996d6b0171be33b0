// libFuzzer target for raylib's PNG loading (stb_image) and the upload of the image as a texture.
#include <cstddef>
#include <cstdint>

#include "decoder_fuzz_support.h"
#include "raylib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image = LoadImageFromMemory(".png", data, static_cast<int>(size));
    Texture2D texture = LoadTextureFromImage(image);
    UnloadTexture(texture);
    UnloadImage(image);
    return 0;
}
