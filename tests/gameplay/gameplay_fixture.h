#pragma once

#include <string>
#include <vector>

#include "gameplay/gameplay_state.h"
#include "tests/gameplay/probe_actors.h"
#include "tests/support/game_test.h"

// Sprite sizes the double reports in these tests, px. The player halves its sprites to 64 x 80; the
// bullet sprite counts as already halved.
constexpr int kPlayerFileWidth = 128;
constexpr int kPlayerFileHeight = 160;
constexpr int kBulletWidth = 16;
constexpr int kBulletHeight = 32;
constexpr int kEnemySize = 64;  // the double's default texture size

// A fixture for the actors and the gameplay state: an open window and audio device, and the shared
// assets the actors use, loaded as the boot would leave them. The calls made while loading them are
// cleared.
class GameplayTest : public GameTest {
protected:
    void SetUp() override;

    // Makes a new gameplay state current and enters it, after leaving the current state if any.
    GameplayGameState& startGame();
    // The current state if it is the gameplay state, null once the game has handed over.
    static GameplayGameState* game();

    // Probes queued with addActor; they reach actors at the next flush.
    ProbeEnemy* queueEnemy(const std::string& name, Vector2 at);
    ProbeBullet* queueBullet(const std::string& name, Vector2 at);
    int journalCount(const std::string& entry) const;

    // What is still loaded that was loaded after the shared assets and before the handle id
    // `before`.
    std::vector<std::string> loadedSinceSharedAssets(unsigned before) const;
    // getName() of every actor in actors, in order.
    static std::vector<std::string> actorNames();
    // How many calls of this name were recorded since the calls were last cleared.
    static int countCalls(const std::string& name) {
        return static_cast<int>(rl.callsNamed(name).size());
    }

    std::vector<std::string> journal;
    unsigned sharedAssetsEnd = 0;
};

// Runs `step` between BeginDrawing and EndDrawing, as the frame loop does around a state's update.
template <typename Step>
void inFrame(Step step) {
    BeginDrawing();
    step();
    EndDrawing();
}
