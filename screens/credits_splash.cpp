/*
 * Shows the credits image tinted maroon with a skip hint, changes to the second image at frame 200
 * and opens the main menu at frame 600. A skip press advances the frame counter by 201 instead of
 * 1.
 */
#include "screens/credits_splash.h"

#include <memory>

#include "app/controls.h"
#include "app/data_files.h"
#include "app/log.h"
#include "app/window_size.h"
#include "screens/main_menu.h"
#include "screens/shared_assets.h"

namespace {

constexpr std::int32_t kSecondImageAt = 200;  // frames
constexpr std::int32_t kMenuAt = 600;         // frames
constexpr std::int32_t kSkipFrames = 201;     // a skip press counts as this many frames
constexpr Color kHintGray{100, 100, 100, 255};

bool skipPressed() {
    return GetKeyPressed() != 0 || gamepadButtonPressed() ||
           IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
}

}  // namespace

void AlsoStartGameState::enter() {
    writeLog("Initialized AlsoStartGameState!");
    splashTexture = LoadTexture(kCreditsImageFile);
    loads.hold(splashTexture);
}

void AlsoStartGameState::update() {
    ClearBackground(BLACK);
    // Centred across the window, standing on its middle line.
    DrawTexture(splashTexture, kWindowWidth / 2 - splashTexture.width / 2,
                kWindowHeight / 2 - splashTexture.height, MAROON);
    DrawTextEx(defaultFont, "hold any key or LMB to skip", Vector2{250, 400}, 30, 1.0f, kHintGray);

    if (frameCounter == kSecondImageAt) {
        showSecondImage();
    }
    if (frameCounter >= kMenuAt) {
        switchState(std::make_unique<MainMenuGameState>());
        return;
    }
    // The jump of 201 would pass frame 200, so a press up to then swaps the image itself. From
    // frame 0, presses take the counter to 201, 402 and 603, and the update after the third opens
    // the menu.
    if (skipPressed()) {
        if (frameCounter <= kSecondImageAt) {
            showSecondImage();
        }
        frameCounter += kSkipFrames;
    } else {
        frameCounter += 1;
    }
}

void AlsoStartGameState::leave() {
    loads.release();
}

void AlsoStartGameState::showSecondImage() {
    UnloadTexture(splashTexture);
    splashTexture = LoadTexture(kCreditsImage2File);
}
