/*
 * Checks that shutDown releases everything a run holds, wherever the run stands when the window is
 * closed, and that the audio device and the window close last. Each Ending is reached through the
 * session driver and checked to be in its state, holding its resource. Then shutDown runs and the
 * test inspects the double's loaded resources, errors, globals, score and the call order. Two
 * further tests run runGame after the start-up ends early, from a removed data file or a window
 * that fails to open.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "app/game_state.h"
#include "app/run_game.h"
#include "gameplay/actor.h"
#include "gameplay/gameplay_state.h"
#include "screens/boot.h"
#include "screens/credits_splash.h"
#include "screens/game_over.h"
#include "screens/main_menu.h"
#include "tests/app/session_driver.h"
#include "tests/support/game_test.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr std::int32_t kEarlierScore = 7;  // the last game's score, which leave would overwrite

// Where a run is when the window is closed: how to get there, and what must be loaded then, so
// that the test shows that shutdown has something to release.
struct Ending {
    std::string name;
    // Drives the session to this point; false if a screen it waits for never came.
    std::function<bool()> reach;
    std::function<bool()> isCurrent;
    std::string heldThen;  // in session::loadedResources() at that moment,
    int copies = 1;        // this many times
};

// Lets gtest name a failing case by its ending rather than by raw bytes.
std::ostream& operator<<(std::ostream& out, const Ending& ending) {
    return out << ending.name;
}

// The 120 frames of play leave bullets and enemies on the field for shutdown to release.
bool inGame() {
    if (!session::bootToMenu() || !session::startGame()) {
        return false;
    }
    session::play(120);
    return true;
}

// The state stays GameplayGameState during the sequence; `frames` picks how far into it the run
// is.
bool inGameOverSequence(int frames) {
    if (!inGame() || !session::letEnemyThrough()) {
        return false;
    }
    session::runGameOverSequence(frames);
    return true;
}

// IrisClosing and VoiceLine differ only in frames: 20 is early in the sequence, while 280 is past
// the scratch's 150, so the voice line is playing.
const Ending kEndings[] = {
    {"LoadingScreen", session::bootToLoadingScreen, session::isCurrent<StartGameState>,
     "sound data/tink.wav"},
    {"Credits", session::bootToCredits, session::isCurrent<AlsoStartGameState>,
     "texture data/fonts/prebaked/prebaked_madeby.png"},
    {"MainMenu", session::bootToMenu, session::isCurrent<MainMenuGameState>,
     "music data/menu_music.ogg"},
    {"Game", inGame, session::isCurrent<GameplayGameState>, "texture data/sprites/dravon.png"},
    {"IrisClosing", [] { return inGameOverSequence(20); }, session::isCurrent<GameplayGameState>,
     "render texture (render texture)"},
    // The voice line is a second copy of the shared speaking sound.
    {"VoiceLine", [] { return inGameOverSequence(280); }, session::isCurrent<GameplayGameState>,
     "sound data/hivardek_sounds/speak2.wav", 2},
    {"GameOverScreen", [] { return inGameOverSequence(1) && session::finishGameOver(); },
     session::isCurrent<EndGameState>, "music data/dailyagony.xm"},
};

class ShutdownTest : public GameTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ShutdownTest, ReleasesEverythingBeforeClosingTheDeviceAndTheWindow) {
    const Ending& ending = GetParam();
    provideGameData();
    // These asserts stop the case before shutdown, so the checks below never pass on a run that
    // held nothing.
    ASSERT_TRUE(ending.reach());
    ASSERT_TRUE(ending.isCurrent());
    ASSERT_EQ(session::loadedResources().count(ending.heldThen), size_t(ending.copies));
    score = kEarlierScore;
    // From here the recorded calls are shutDown's alone, which the order check below relies on.
    rl.clearCalls();

    shutDown();

    EXPECT_THAT(session::loadedResources(), IsEmpty());
    EXPECT_THAT(rl.errors, IsEmpty());
    EXPECT_EQ(currentState, nullptr);
    EXPECT_THAT(actors, IsEmpty());
    EXPECT_THAT(actorsToAdd, IsEmpty());
    // The gameplay state's leave would have stored its running score.
    EXPECT_EQ(score, kEarlierScore);
    // Nothing is released once the device and the window are gone.
    const std::vector<std::string> calls = rl.calls;
    // Everything from the first CloseAudioDevice on must be just these two calls, so no unload
    // comes after either.
    auto closing = std::find(calls.begin(), calls.end(), "CloseAudioDevice");
    ASSERT_NE(closing, calls.end());
    EXPECT_THAT(std::vector<std::string>(closing, calls.end()),
                ElementsAre("CloseAudioDevice", "CloseWindow"));
    EXPECT_FALSE(rl.audioReady);
    EXPECT_FALSE(rl.windowReady);
    EXPECT_EQ(loggedLines().back(), "=========== End of Log ==============");
}

// Each case is named after its ending.
INSTANTIATE_TEST_SUITE_P(WhereTheRunEnds, ShutdownTest, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return info.param.name; });

class ShutdownAfterEarlyEndTest : public GameTest {};

TEST_F(ShutdownAfterEarlyEndTest, IncompleteDataLeavesTheClosedWindowAlone) {
    provideGameData();
    // With one data file gone, runGame ends early; the window and the audio device are still each
    // closed once, with no unloads.
    rl.files.erase("data/menu_music.ogg");
    runGame();
    EXPECT_THAT(rl.callsNamed("CloseWindow"), ElementsAre(""));
    EXPECT_THAT(rl.callsNamed("CloseAudioDevice"), ElementsAre(""));
    EXPECT_THAT(rl.callsAmong({"UnloadFont", "UnloadTexture", "UnloadSound"}), IsEmpty());
    EXPECT_EQ(loggedLines().back(), "=========== End of Log ==============");
}

TEST_F(ShutdownAfterEarlyEndTest, AWindowThatNeverOpenedIsNotClosed) {
    provideGameData();
    // The window never opened, so only the audio device is closed.
    rl.initWindowFails = true;
    runGame();
    EXPECT_THAT(rl.callsNamed("CloseWindow"), IsEmpty());
    EXPECT_THAT(rl.callsNamed("CloseAudioDevice"), ElementsAre(""));
}

}  // namespace
