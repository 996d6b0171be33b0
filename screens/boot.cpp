#include "screens/boot.h"

#include <memory>
#include <string>

#include "app/log.h"
#include "app/network_layer.h"
#include "app/run_game.h"
#include "screens/credits_splash.h"
#include "screens/shared_assets.h"

namespace {

// Without any of these the game cannot run; checked in this order, stopping at the first missing
// one.
constexpr const char* kRequiredFiles[] = {
    "data/fonts/ocratolvinrus_lat.otf",
    "data/fonts/defaultfont.fnt",
    "data/tink.wav",
    "data/sprites/bg_menu.png",
    "data/sprites/menu_enter.png",
    "data/sprites/menu_logo.png",
    "data/menu_music.ogg",
};

constexpr int kNetworkTickRate = 10;
constexpr unsigned char kFadeStep = 3;     // alpha lost per frame
constexpr unsigned char kHoldAlpha = 252;  // the frame whose presentation is held
constexpr double kHoldSeconds = 1.5;
constexpr unsigned char kLastAlpha = 10;  // at or below this the credits take over

bool requiredFilesPresent() {
    for (const char* path : kRequiredFiles) {
        if (!FileExists(path)) {
            return false;
        }
    }
    return true;
}

// Replaces a texture by a copy at half its width and height.
void halveTexture(Texture2D& texture) {
    Image image = LoadImageFromTexture(texture);
    ImageResize(&image, image.width / 2, image.height / 2);
    UnloadTexture(texture);
    texture = LoadTextureFromImage(image);
    UnloadImage(image);
}

}  // namespace

void StartGameState::enter() {
    networkReady = false;
    writeLog("Initialized StartGameState!");
    writeLog("===== Game Init stage 2! =====");
    writeLog("===== Checking game data =====");
    if (!requiredFilesPresent()) {
        writeLog("Data is incomplete. game wouldn't run. Quitting Shortly.");
        CloseWindow();
        return;
    }
    writeLog("Data is fine.");

    loadingFont = LoadFontEx("data/fonts/ocratolvinrus_lat.otf", 50, nullptr, 0);
    defaultFont = LoadFont("data/fonts/defaultfont.fnt");
    writeLog("Initialized Fonts!");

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

    if (NetworkLayer::instance().init() == 0) {
        networkReady = true;
        writeLog("Initialized networking!");
        writeLog("Using Default Network TickRate of " + std::to_string(kNetworkTickRate));
        startNetworkWorker();
    }

    textColor = Color{0, 255, 0, 255};
    loaded = true;

    startupSound = LoadSound("data/tink.wav");
    PlaySound(startupSound);
}

void StartGameState::update() {
    if (!loaded) {
        return;
    }
    ClearBackground(BLACK);
    DrawTextEx(loadingFont, "Loading...", Vector2{0, 0}, 20, 1, textColor);
    DrawTextEx(loadingFont, "Loaded!", Vector2{0, 20}, 20, 1, textColor);
    DrawTextEx(loadingFont, buildBanner.c_str(), Vector2{0, 40}, 20, 1, textColor);
    // The first frame stays on screen through the hold: it is drawn but not yet presented.
    if (textColor.a == kHoldAlpha) {
        WaitTime(kHoldSeconds);
    }
    textColor.a -= kFadeStep;
    if (textColor.a <= kLastAlpha) {
        switchState(std::make_unique<AlsoStartGameState>());
        return;
    }
}

void StartGameState::leave() {}
