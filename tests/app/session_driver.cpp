/*
 * Drives a whole session through the real frame loop with scripted input on the raylib double:
 * boot, credits, main menu, a game, the game-over sequence and back. Each step runs frames until
 * the expected state is current or a frame limit is reached, and returns false on the limit or
 * when the loop ends. sequenceFrames counts frames of the current game-over sequence so that the
 * scratch sound is finished at a fixed point; startGame resets it.
 */
#include "tests/app/session_driver.h"

#include <map>

#include "app/run_game.h"
#include "gameplay/actor.h"
#include "gameplay/gameplay_state.h"
#include "screens/credits_splash.h"
#include "screens/game_over.h"
#include "screens/main_menu.h"
#include "tests/raylib_double/raylib_double.h"

namespace session {

namespace {

constexpr int kBootFrames = 120;            // the loading screen takes 82
constexpr int kCreditsFrames = 10;          // each frame skips 201 of its 600
constexpr int kSwitchFrames = 3;            // a start or a click takes one or two
constexpr int kGameOverFrames = 400;        // the sequence takes 302
constexpr int kScratchEndsAfter = 150;      // frames into the sequence
constexpr int kSteerPeriod = 40;            // frames the player runs one way
constexpr Vector2 kToMenuButton{400, 490};  // inside "В Меню"

int sequenceFrames = 0;  // frames of the current game-over sequence so far

}  // namespace

// done is checked before every frame and once more after the limit, so at most limit frames run
// and none if done already holds; input is applied just before each frame, and false is returned
// as soon as runFrame reports that the loop ended.
bool runUntil(const std::function<bool()>& done, int limit, const std::function<void()>& input) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        if (input) {
            input();
        }
        if (!runFrame()) {
            return false;
        }
    }
    return done();
}

bool bootToLoadingScreen() {
    // The && order runs the first frame only after a successful startup.
    return startUp() && runFrame() && currentState != nullptr;
}

bool bootToCredits() {
    return bootToLoadingScreen() && runUntil(isCurrent<AlsoStartGameState>, kBootFrames);
}

bool bootToMenu() {
    // The queue is refilled before every frame, so that each frame sees a fresh Space press.
    return bootToCredits() && runUntil(isCurrent<MainMenuGameState>, kCreditsFrames,
                                       [] { rl.keyPressedQueue = {KEY_SPACE}; });
}

bool startGame() {
    sequenceFrames = 0;
    rl.keysPressed = {KEY_ENTER};  // seen in the next frame only
    return runUntil(isCurrent<GameplayGameState>, kSwitchFrames);
}

void play(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Steers right for frames 0 to 39, left for 40 to 79, and so on, with Space held to fire
        // throughout.
        bool right = i / kSteerPeriod % 2 == 0;
        rl.keysDown = {KEY_SPACE, right ? KEY_RIGHT : KEY_LEFT};
        runFrame();
    }
    rl.keysDown.clear();
}

bool letEnemyThrough() {
    Actor* lowest = nullptr;
    for (Actor* actor : actors) {
        // Keeps the enemy with the largest y, the one lowest on screen; on a tie the first one
        // found stays.
        if (actor->getName() == "Enemy" && (!lowest || actor->position.y > lowest->position.y)) {
            lowest = actor;
        }
    }
    if (lowest == nullptr) {
        return false;
    }
    // 600 is the window height set at startup, which puts the enemy at the bottom edge.
    lowest->position.y = 600;
    return true;
}

void runGameOverSequence(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Pre-incremented, so the scratch sound is finished in the 150th frame of the sequence.
        if (++sequenceFrames == kScratchEndsAfter) {
            rl.finishSound("data/scratch.wav");
        }
        runFrame();
    }
}

bool finishGameOver() {
    // One frame at a time, so no frame runs after the game-over screen becomes current.
    for (int i = 0; i < kGameOverFrames && !isCurrent<EndGameState>(); ++i) {
        runGameOverSequence(1);
    }
    return isCurrent<EndGameState>();
}

bool backToMenu() {
    // The pointer is placed once; the click is renewed before each frame, since a press lasts one
    // frame.
    rl.mouse = kToMenuButton;
    return runUntil(isCurrent<MainMenuGameState>, kSwitchFrames,
                    [] { rl.mouseButtonsPressed = {MOUSE_BUTTON_LEFT}; });
}

std::multiset<std::string> loadedResources() {
    std::multiset<std::string> loaded;
    // Lists the double's tables of live handles; each entry becomes "kind name", and the multiset
    // keeps duplicates apart so a resource loaded twice counts twice.
    const std::map<std::string, const std::map<unsigned, std::string>*> kinds = {
        {"texture", &rl.textures}, {"render texture", &rl.renderTextures},
        {"image", &rl.images},     {"font", &rl.fonts},
        {"sound", &rl.sounds},     {"music", &rl.music}};
    for (const auto& [kind, handles] : kinds) {
        for (const auto& [id, name] : *handles) {
            loaded.insert(kind + " " + name);
        }
    }
    return loaded;
}

}  // namespace session
