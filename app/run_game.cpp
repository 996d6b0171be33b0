#include "app/run_game.h"

#include <memory>

#include "app/game_state.h"
#include "app/log.h"
#include "app/network_layer.h"
#include "app/window_size.h"
#include "raylib.h"
#include "screens/boot.h"
#include "screens/shared_assets.h"

bool fullscreenLatch = false;

namespace {

constexpr Color kLoadingGreen{0, 255, 0, 255};

// Gives back what the run still holds, so that a leak checker at exit sees only real leaks. The
// current state is deleted without being left: its destructor releases what it still has loaded.
// Every handle belongs to the audio device or the window, so they close last.
void releaseRun() {
    currentState.reset();
    unloadSharedAssets();
    CloseAudioDevice();
    // The boot closes the window itself when the game data is incomplete.
    if (IsWindowReady()) {
        CloseWindow();
    }
}

}  // namespace

bool startUp() {
    if (!DirectoryExists("data")) {
        writeLog("Error! Game Data Not Found!");
        return false;
    }
    SetTraceLogLevel(LOG_ERROR);
    InitWindow(kWindowWidth, kWindowHeight, "Quarnet!");
    InitAudioDevice();
    writeLog("=========== New Log ==============");
    SetTargetFPS(60);
    writeLog(buildBanner);
    writeLog("Loading Quarnet!");
    return true;
}

bool runFrame() {
    if (WindowShouldClose() || !IsWindowReady()) {
        return false;
    }
    if (IsKeyDown(KEY_LEFT_ALT) && IsKeyDown(KEY_ENTER)) {
        if (!fullscreenLatch) {
            ToggleFullscreen();
            fullscreenLatch = true;
        }
    } else {
        fullscreenLatch = false;
    }

    BeginDrawing();
    if (currentState) {
        currentState->update();
    } else {
        ClearBackground(BLACK);
        DrawText("Loading...", 0, 0, 20, kLoadingGreen);
    }
    EndDrawing();

    // The boot runs right after the "Loading..." frame is on screen. There is no state to leave
    // yet, so this does not go through switchState.
    if (!currentState) {
        currentState = std::make_unique<StartGameState>();
        currentState->enter();
    }
    return true;
}

void shutDown() {
    networkReady = false;
    quitRequested = true;
    writeLog("=========== End of Log ==============");
    stopNetworkWorker();
    releaseRun();
}

void runGame() {
    if (!startUp()) {
        return;
    }
    while (runFrame()) {
    }
    shutDown();
}
