#include "screens/shared_assets.h"

#include "app/data_files.h"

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

void loadSharedFonts() {
    loadingFont = LoadFontEx(kLoadingFontFile, 50, nullptr, 0);
    defaultFont = LoadFont(kDefaultFontFile);
}

void loadSharedSpritesAndSounds() {
    bulletTexture = LoadTexture(kBulletFile);
    enemyTexture = LoadTexture(kEnemyFile);
    enemyTexture2 = LoadTexture(kEnemySpeakingFile);

    enemyDeathSound1 = LoadSound(kEnemyDeathSound1File);
    enemyDeathSound2 = LoadSound(kEnemyDeathSound2File);
    enemySpeakSound1 = LoadSound(kEnemySpeakSound1File);
    enemySpeakSound2 = LoadSound(kEnemySpeakSound2File);
    enemyCurseSound = LoadSound(kEnemyCurseSoundFile);
    SetSoundVolume(enemyDeathSound1, 0.8f);
    SetSoundVolume(enemyDeathSound2, 0.8f);
    SetSoundVolume(enemySpeakSound1, 0.6f);
    SetSoundVolume(enemySpeakSound2, 0.6f);
    SetSoundVolume(enemyCurseSound, 1.0f);

    // The full-size bullet is released before its half-size copy is made.
    Image image = halfSizeImage(bulletTexture);
    UnloadTexture(bulletTexture);
    bulletTexture = LoadTextureFromImage(image);
    UnloadImage(image);
}

Image halfSizeImage(Texture2D texture) {
    Image image = LoadImageFromTexture(texture);
    ImageResize(&image, image.width / 2, image.height / 2);
    return image;
}

void loadStartupSound() {
    startupSound = LoadSound(kStartupSoundFile);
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
