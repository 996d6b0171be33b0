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

// Replaces a texture by a copy at half its width and height.
void halveTexture(Texture2D& texture) {
    Image image = LoadImageFromTexture(texture);
    ImageResize(&image, image.width / 2, image.height / 2);
    UnloadTexture(texture);
    texture = LoadTextureFromImage(image);
    UnloadImage(image);
}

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

void loadSharedFonts() {
    loadingFont = LoadFontEx("data/fonts/ocratolvinrus_lat.otf", 50, nullptr, 0);
    defaultFont = LoadFont("data/fonts/defaultfont.fnt");
}

void loadSharedSpritesAndSounds() {
    bulletTexture = LoadTexture("data/sprites/bullet.png");
    enemyTexture = LoadTexture("data/sprites/hivardek.png");
    enemyTexture2 = LoadTexture("data/sprites/hivardek2.png");

    enemyDeathSound1 = LoadSound("data/hivardek_sounds/death1.wav");
    enemyDeathSound2 = LoadSound("data/hivardek_sounds/death2.wav");
    enemySpeakSound1 = LoadSound("data/hivardek_sounds/speak1.wav");
    enemySpeakSound2 = LoadSound("data/hivardek_sounds/speak2.wav");
    enemyCurseSound = LoadSound("data/hivardek_sounds/sheisse-koph.wav");
    SetSoundVolume(enemyDeathSound1, 0.8f);
    SetSoundVolume(enemyDeathSound2, 0.8f);
    SetSoundVolume(enemySpeakSound1, 0.6f);
    SetSoundVolume(enemySpeakSound2, 0.6f);
    SetSoundVolume(enemyCurseSound, 1.0f);

    halveTexture(bulletTexture);
}

void loadStartupSound() {
    startupSound = LoadSound("data/tink.wav");
}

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
