/*
 * Tests the frame loop against the raylib double, through startUp, frame, shutDown and runGame,
 * which share currentState, networkThread, quitRequested and networkReady. The cases cover a run
 * without the data directory, the order of startup calls and the log header, a first frame that
 * presents the loading text before booting, the Alt+Enter fullscreen toggle, close requests,
 * shutdown, a whole run and a window that fails to open.
 */
#include <gmock/gmock.h>

#include "app/game_state.h"
#include "app/network_layer.h"
#include "app/run_game.h"
#include "screens/boot.h"
#include "tests/support/game_test.h"
#include "tests/support/recording_state.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

class FrameLoopTest : public GameTest {};

TEST_F(FrameLoopTest, WithoutDataTheRunLogsOneLineAndOpensNoWindow) {
    // writeLog also prints each line to standard output, so the error line is checked there as
    // well as in the file.
    testing::internal::CaptureStdout();
    runGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error! Game Data Not Found!\n");
    EXPECT_THAT(loggedLines(), ElementsAre("Error! Game Data Not Found!"));
    // The data check is the only raylib call; no window or audio device is opened.
    EXPECT_THAT(rl.calls, ElementsAre("DirectoryExists data"));
}

TEST_F(FrameLoopTest, StartUpOpensWindowAndAudioAndWritesTheHeader) {
    provideGameData();
    ASSERT_TRUE(startUp());
    // The data directory is checked before anything is opened, then the window at 800 by 600, the
    // audio device and a 60 FPS target.
    EXPECT_THAT(rl.calls,
                ElementsAre("DirectoryExists data", "SetTraceLogLevel " + std::to_string(LOG_ERROR),
                            "InitWindow 800 600 Quarnet!", "InitAudioDevice", "SetTargetFPS 60"));
    auto lines = loggedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "=========== New Log ==============");
    // The banner's build stamp is a three-letter month, a day padded with a space, a four-digit
    // year and a 24-hour time.
    EXPECT_THAT(lines[1], MatchesRegex("Quarnet build: [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]{4} "
                                       "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"));
    EXPECT_EQ(lines[1], buildBanner);
    EXPECT_EQ(lines[2], "Loading Quarnet!");
}

TEST_F(FrameLoopTest, FirstFrameShowsLoadingThenBootsAfterItIsPresented) {
    provideGameData();
    startUp();
    rl.clearCalls();
    ASSERT_TRUE(frame());
    // The fullscreen check comes first, then the loading text is drawn and presented with
    // EndDrawing before the first data file is checked, so it is visible while the boot loads.
    std::vector<std::string> firstFrame(rl.calls.begin(), rl.calls.begin() + 6);
    EXPECT_THAT(firstFrame,
                ElementsAre("IsKeyDown " + std::to_string(KEY_LEFT_ALT), "BeginDrawing",
                            "ClearBackground 0,0,0,255", "DrawText 'Loading...' 0 0 20 0,255,0,255",
                            "EndDrawing", "FileExists data/fonts/ocratolvinrus_lat.otf"));
    EXPECT_NE(dynamic_cast<StartGameState*>(currentState.get()), nullptr);
    EXPECT_TRUE(networkThread.joinable());

    rl.clearCalls();
    frame();
    // The loading text is drawn in the first frame only.
    EXPECT_THAT(rl.callsNamed("DrawText"), IsEmpty());
}

TEST_F(FrameLoopTest, FullscreenShortcutTogglesOncePerPress) {
    stateJournal.clear();
    currentState = std::make_unique<RecordingState>("S");
    rl.windowReady = true;
    struct Step {
        std::set<int> keys;
        int toggles;  // ToggleFullscreen calls so far
    };
    // Only a frame in which Left Alt and Enter become held together toggles: holding them on does
    // not repeat, Enter alone or with Right Alt does nothing, and the order the keys are listed in
    // does not matter.
    const std::vector<Step> steps = {
        {{KEY_LEFT_ALT, KEY_ENTER}, 1},  {{KEY_LEFT_ALT, KEY_ENTER}, 1},
        {{KEY_LEFT_ALT, KEY_ENTER}, 1},  {{KEY_LEFT_ALT}, 1},
        {{KEY_LEFT_ALT, KEY_ENTER}, 2},  {{KEY_ENTER}, 2},
        {{KEY_RIGHT_ALT, KEY_ENTER}, 2}, {{}, 2},
        {{KEY_ENTER, KEY_LEFT_ALT}, 3},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        rl.keysDown = steps[i].keys;
        frame();
        EXPECT_EQ(rl.callsNamed("ToggleFullscreen").size(), size_t(steps[i].toggles))
            << "frame " << i;
    }
}

TEST_F(FrameLoopTest, CloseRequestEndsTheLoopBeforeTheFrameBegins) {
    stateJournal.clear();
    currentState = std::make_unique<RecordingState>("S");
    rl.windowReady = true;
    frame();
    // The close request is seen before the frame begins, so no raylib call is recorded and the
    // state is not updated; the journal holds only the earlier frame's update.
    rl.closeRequested = true;
    rl.clearCalls();
    EXPECT_FALSE(frame());
    EXPECT_THAT(rl.calls, IsEmpty());
    EXPECT_THAT(stateJournal, ElementsAre("S.update"));
}

TEST_F(FrameLoopTest, ShutdownWritesTheLastLineAndJoinsTheWorkerWithoutLeavingTheState) {
    provideGameData();
    startUp();
    frame();  // boots, which starts the worker
    ASSERT_TRUE(networkThread.joinable());
    stateJournal.clear();
    currentState = std::make_unique<RecordingState>("S");

    // Shutdown sets quitRequested, joins the worker, clears networkReady and writes the last log
    // line.
    shutDown();
    EXPECT_FALSE(networkThread.joinable());
    EXPECT_TRUE(quitRequested);
    EXPECT_FALSE(networkReady);
    EXPECT_EQ(loggedLines().back(), "=========== End of Log ==============");
    // Deleted so that nothing is left loaded at exit, but never left.
    EXPECT_THAT(stateJournal, ElementsAre("S.deleted"));
}

TEST_F(FrameLoopTest, AWholeRunEndsWithTheEndOfLogLine) {
    provideGameData();
    rl.closeAtFrame = 5;
    runGame();
    auto lines = loggedLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "Initialized StartGameState!");
    EXPECT_EQ(lines.back(), "=========== End of Log ==============");
    // closeAtFrame 5 lets exactly five frames run before the loop sees the close request.
    EXPECT_EQ(rl.frames, 5);
    EXPECT_FALSE(networkThread.joinable());
}

TEST_F(FrameLoopTest, AWindowThatFailedToOpenEndsTheRunWithoutBooting) {
    provideGameData();
    rl.initWindowFails = true;
    runGame();
    // With the window failing, only the three header lines and the last line are written; no frame
    // runs and no state is created.
    EXPECT_THAT(loggedLines(),
                ElementsAre("=========== New Log ==============", buildBanner, "Loading Quarnet!",
                            "=========== End of Log =============="));
    EXPECT_EQ(rl.frames, 0);
    EXPECT_EQ(currentState, nullptr);
}
