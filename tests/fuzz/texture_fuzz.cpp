// libFuzzer target for images loaded as the game loads its sprites: each input becomes a PNG file
// that LoadTexture reads, decodes and uploads; then, as the game does with its bullet, the texture
// is read back, halved and uploaded again. A damaged header that declares a huge image must be
// refused before it is decoded: run-decoder-fuzz caps each allocation for this fuzzer, so a decoder
// that believes such a header fails the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder_fuzz_support.h"
#include "raylib.h"

namespace {

std::string imagePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    imagePath = scratchDirectory() + "/sprite.png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(imagePath, data, size);
    Texture2D texture = LoadTexture(imagePath.c_str());
    if (texture.id != 0) {
        Image image = LoadImageFromTexture(texture);
        ImageResize(&image, image.width / 2, image.height / 2);
        UnloadTexture(texture);
        texture = LoadTextureFromImage(image);
        UnloadImage(image);
    }
    UnloadTexture(texture);
    return 0;
}
