/*
 * Enter checks the required files, loads the shared fonts, sprites and sounds, starts the network
 * worker only when the network layer's init returns 0, and plays the startup sound. Update then
 * draws three green lines each frame, lowering their alpha until the credits splash takes over.
 */
#include "screens/boot.h"

#include <memory>
#include <string>

#include "app/log.h"
#include "app/network_layer.h"
#include "app/run_game.h"
#include "screens/credits_splash.h"
#include "screens/shared_assets.h"

namespace {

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

}  // namespace

void StartGameState::enter() {
    networkReady = false;
    writeLog("Initialized StartGameState!");
    writeLog("===== Game Init stage 2! =====");
    writeLog("===== Checking game data =====");
    if (!requiredFilesPresent()) {
        writeLog("Data is incomplete. game wouldn't run. Quitting Shortly.");
        CloseWindow();
        // With loaded still false, update draws nothing afterward.
        return;
    }
    writeLog("Data is fine.");

    loadSharedFonts();
    writeLog("Initialized Fonts!");
    loadSharedSpritesAndSounds();

    // On failure networkReady stays false and no worker starts.
    if (NetworkLayer::instance().init() == 0) {
        networkReady = true;
        writeLog("Initialized networking!");
        writeLog("Using Default Network TickRate of " + std::to_string(kNetworkTickPeriod.count()));
        startNetworkWorker();
    }

    textColor = Color{0, 255, 0, 255};
    loaded = true;

    loadStartupSound();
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
    // From 255 the alpha falls by 3 each update, so the 82nd update takes it to 9 and switches;
    // 255 being a multiple of 3, the byte never wraps before the check.
    textColor.a -= kFadeStep;
    if (textColor.a <= kLastAlpha) {
        switchState(std::make_unique<AlsoStartGameState>());
        return;
    }
}

void StartGameState::leave() {}
