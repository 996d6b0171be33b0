/*
 * Backs the GameTest fixture. SetUp and TearDown both wipe the game's globals, and SetUp also
 * resets the raylib double and notes the log's length, so loggedLines returns only what the
 * current test appended.
 */
#include "tests/support/game_test.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/game_state.h"
#include "app/log.h"
#include "app/network_layer.h"
#include "app/run_game.h"
#include "gameplay/actor.h"
#include "gameplay/gameplay_state.h"
#include "record/player_record.h"
#include "screens/boot.h"
#include "screens/shared_assets.h"

namespace {
std::streamoff logSize() {
    // Opened at its end, the read position is the file's length in bytes; a missing log counts as
    // 0.
    std::ifstream file("quarnet_log.txt", std::ios::binary | std::ios::ate);
    return file ? static_cast<std::streamoff>(file.tellg()) : 0;
}
}  // namespace

void resetGameGlobals() {
    currentState.reset();
    for (std::vector<Actor*>* list : {&actors, &actorsToAdd}) {
        for (Actor* actor : *list) {
            delete actor;
        }
    }
    actors.clear();
    actorsToAdd.clear();
    actorsToRemove.clear();
    // The worker is stopped with quitRequested raised, then the flag is lowered so the next test
    // does not start quitting.
    quitRequested = true;
    stopNetworkWorker();
    quitRequested = false;
    networkReady = false;
    fullscreenLatch = false;
    score = 0;
    highScore = 0;
    actorsFrozen = false;
    gameStartTime = 0;
    // Forgotten rather than unloaded: the double itself is reset apart.
    for (Font* font : {&defaultFont, &loadingFont}) {
        *font = Font{};
    }
    for (Texture2D* texture : {&bulletTexture, &enemyTexture, &enemyTexture2}) {
        *texture = Texture2D{};
    }
    for (Sound* sound : {&enemyDeathSound1, &enemyDeathSound2, &enemySpeakSound1, &enemySpeakSound2,
                         &enemyCurseSound, &startupSound}) {
        *sound = Sound{};
    }
}

void GameTest::SetUp() {
    resetGameGlobals();
    rl.reset();
    // Flushed first, so earlier tests' lines fall before logStart.
    logFile.flush();
    logStart = logSize();
}

void GameTest::TearDown() {
    resetGameGlobals();
    // gtest builds this message only on failure, so front() never sees an empty list.
    EXPECT_TRUE(rl.errors.empty()) << "first raylib misuse: " << rl.errors.front();
}

void GameTest::provideGameData() {
    rl.files.insert("data");
    rl.files.insert(std::begin(kRequiredFiles), std::end(kRequiredFiles));
}

bool GameTest::frame() {
    return runFrame();
}

std::vector<std::string> GameTest::loggedLines() const {
    std::ifstream file("quarnet_log.txt", std::ios::binary);
    file.seekg(logStart);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}
