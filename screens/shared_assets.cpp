#include "screens/shared_assets.h"

Font defaultFont{};
Font loadingFont{};
Texture2D bulletTexture{};
Texture2D enemyTexture{};
Texture2D enemyTexture2{};
Sound enemyDeathSound1{};
Sound enemyDeathSound2{};
Sound enemySpeakSound1{};
Sound enemySpeakSound2{};
Sound enemyCurseSound{};
Sound startupSound{};

namespace {

// An empty handle is an asset the boot never loaded (it stops at a missing data file): there is
// nothing to release, and raylib may no longer have a window to release it from. Each handle is
// emptied afterwards, so a second release does nothing.
void release(Font& font) {
    if (font.texture.id != 0) {
        UnloadFont(font);
    }
    font = Font{};
}

void release(Texture2D& texture) {
    if (texture.id != 0) {
        UnloadTexture(texture);
    }
    texture = Texture2D{};
}

void release(Sound& sound) {
    if (sound.stream.buffer != nullptr) {
        UnloadSound(sound);
    }
    sound = Sound{};
}

}  // namespace

void unloadSharedAssets() {
    release(loadingFont);
    release(defaultFont);
    release(bulletTexture);
    release(enemyTexture);
    release(enemyTexture2);
    release(enemyDeathSound1);
    release(enemyDeathSound2);
    release(enemySpeakSound1);
    release(enemySpeakSound2);
    release(enemyCurseSound);
    release(startupSound);
}
