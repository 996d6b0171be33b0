/*
 * Drives the game's boot through GameTest's recording double of the graphics library. Each test
 * supplies the game data, starts a run and plays frames. It then compares the log lines written
 * after the run header, and the recorded library calls, against the expected order. The checks
 * cover the start-up log, the required-file check and its early exit, shared asset loading, and
 * the loading screen's fade until it hands over to the credits splash.
 */
#include "screens/boot.h"

#include <iterator>

#include <gmock/gmock.h>

#include "app/game_state.h"
#include "app/network_layer.h"
#include "app/run_game.h"
#include "screens/credits_splash.h"
#include "screens/shared_assets.h"
#include "tests/support/game_test.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Remembers how many log lines startUp wrote, so that bootLines returns only what the first frame
// logged.
class BootTest : public GameTest {
protected:
    // Starts a run and plays its first frame, after which the boot sequence runs.
    void boot() {
        startUp();
        // Taken before frame() so that the header written by startUp is excluded; bootLines called
        // before boot() returns every line, because the count is still zero.
        logAfterHeader = loggedLines().size();
        frame();
    }
    std::vector<std::string> bootLines() const {
        auto lines = loggedLines();
        return {lines.begin() + logAfterHeader, lines.end()};
    }
    // The loading screen's lines drawn in the last frame, by their alpha.
    std::vector<int> alphasDrawn() const {
        std::vector<int> alphas;
        for (const std::string& call : rl.callsNamed("DrawTextEx")) {
            if (call.find("'Loading...'") != std::string::npos) {
                // The alpha is the last comma-separated number of the recorded call, after red,
                // green and blue; for example "... 0,255,0,252" gives 252.
                alphas.push_back(std::stoi(call.substr(call.rfind(',') + 1)));
            }
        }
        return alphas;
    }
    size_t logAfterHeader = 0;
};

TEST_F(BootTest, LogsItsStepsInOrderAndStartsTheWorker) {
    provideGameData();
    boot();
    EXPECT_THAT(bootLines(),
                ElementsAre("Initialized StartGameState!", "===== Game Init stage 2! =====",
                            "===== Checking game data =====", "Data is fine.", "Initialized Fonts!",
                            "Initialized networking!", "Using Default Network TickRate of 10"));
    // networkReady and a joinable networkThread show that the networking step really started the
    // worker, which the log line alone would not prove.
    EXPECT_TRUE(networkReady);
    EXPECT_TRUE(networkThread.joinable());
    auto* state = dynamic_cast<StartGameState*>(currentState.get());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->loaded);
    // Once loading is done, the state's text colour is green at full alpha.
    EXPECT_EQ(colorText(state->textColor), "0,255,0,255");
}

// The one place the tests spell the list out: everything else takes it from the game.
TEST_F(BootTest, ChecksTheSevenRequiredFilesInOrder) {
    provideGameData();
    boot();
    EXPECT_THAT(
        rl.callsNamed("FileExists"),
        ElementsAre("data/fonts/ocratolvinrus_lat.otf", "data/fonts/defaultfont.fnt",
                    "data/tink.wav", "data/sprites/bg_menu.png", "data/sprites/menu_enter.png",
                    "data/sprites/menu_logo.png", "data/menu_music.ogg"));
}

TEST_F(BootTest, LoadsTheSharedAssetsInOrderAndPlaysTheChimeLast) {
    provideGameData();
    // bullet.png gets a 16x9 size so that the resize shows in the calls; the expected 8x4 is half
    // of that, with the height of 4.5 rounded down.
    rl.imageSizes["data/sprites/bullet.png"] = {16, 9};
    boot();
    EXPECT_THAT(
        rl.callsAmong({"LoadFont", "LoadFontEx", "LoadTexture", "LoadSound", "SetSoundVolume",
                       "LoadImageFromTexture", "ImageResize", "UnloadTexture",
                       "LoadTextureFromImage", "UnloadImage", "PlaySound"}),
        ElementsAre(
            "LoadFontEx data/fonts/ocratolvinrus_lat.otf 50 null 0",
            "LoadFont data/fonts/defaultfont.fnt", "LoadTexture data/sprites/bullet.png",
            "LoadTexture data/sprites/hivardek.png", "LoadTexture data/sprites/hivardek2.png",
            "LoadSound data/hivardek_sounds/death1.wav",
            "LoadSound data/hivardek_sounds/death2.wav",
            "LoadSound data/hivardek_sounds/speak1.wav",
            "LoadSound data/hivardek_sounds/speak2.wav",
            "LoadSound data/hivardek_sounds/sheisse-koph.wav",
            "SetSoundVolume data/hivardek_sounds/death1.wav 0.8",
            "SetSoundVolume data/hivardek_sounds/death2.wav 0.8",
            "SetSoundVolume data/hivardek_sounds/speak1.wav 0.6",
            "SetSoundVolume data/hivardek_sounds/speak2.wav 0.6",
            "SetSoundVolume data/hivardek_sounds/sheisse-koph.wav 1",
            "LoadImageFromTexture data/sprites/bullet.png 16x9",
            "ImageResize data/sprites/bullet.png 8x4", "UnloadTexture data/sprites/bullet.png 16x9",
            "LoadTextureFromImage data/sprites/bullet.png 8x4",
            "UnloadImage data/sprites/bullet.png 8x4", "LoadSound data/tink.wav",
            "PlaySound data/tink.wav"));
    // The global texture must be the resized copy, not the 16x9 original that the same sequence
    // unloaded.
    EXPECT_EQ(bulletTexture.width, 8);
    EXPECT_EQ(bulletTexture.height, 4);
    EXPECT_EQ(loadingFont.baseSize, 50);
}

TEST_F(BootTest, AMissingRequiredFileStopsTheCheckAndEndsTheRun) {
    // Each pass removes a different required file, so the check is seen to stop at every position
    // in the list.
    for (size_t missing = 0; missing < std::size(kRequiredFiles); ++missing) {
        SCOPED_TRACE(kRequiredFiles[missing]);
        // Resetting the globals and the recorder between passes keeps one pass's thread, state and
        // calls from leaking into the next.
        resetGameGlobals();
        rl.reset();
        provideGameData();
        rl.files.erase(kRequiredFiles[missing]);
        boot();

        // The check asks for files in order up to and including the missing one, and no further;
        // with missing == 2 that is the two fonts and data/tink.wav.
        std::vector<std::string> tested(std::begin(kRequiredFiles),
                                        std::begin(kRequiredFiles) + missing + 1);
        EXPECT_THAT(rl.callsNamed("FileExists"), ElementsAreArray(tested));
        EXPECT_THAT(bootLines(),
                    ElementsAre("Initialized StartGameState!",
                                "===== Game Init stage 2! =====", "===== Checking game data =====",
                                "Data is incomplete. game wouldn't run. Quitting Shortly."));
        EXPECT_THAT(rl.callsNamed("CloseWindow"), ElementsAre(""));
        EXPECT_THAT(rl.callsNamed("LoadFont"), IsEmpty());
        EXPECT_FALSE(networkThread.joinable());

        rl.clearCalls();
        // After the failed check the run asks to quit: frame() returns false and makes no library
        // call at all.
        EXPECT_FALSE(frame());
        EXPECT_THAT(rl.calls, IsEmpty());
        // shutDown still writes the closing log line, even though the run never finished loading.
        shutDown();
        EXPECT_EQ(loggedLines().back(), "=========== End of Log ==============");
    }
}

TEST_F(BootTest, LoadingScreenFadesOverEightyTwoFramesHoldingTheFirst) {
    provideGameData();
    boot();
    std::vector<int> alphas;
    int framesWithHold = 0;
    int holdFrame = 0;
    // Alpha starts at 255 and drops by 3 each frame, so the 82nd frame draws 255 - 3 * 81 = 12;
    // after that the credits splash takes over.
    for (int i = 1; i <= 82; ++i) {
        ASSERT_NE(dynamic_cast<StartGameState*>(currentState.get()), nullptr) << "frame " << i;
        rl.clearCalls();
        rl.keyPressedQueue.push_back(KEY_SPACE);  // ignored by the loading screen
        frame();
        auto drawn = alphasDrawn();
        ASSERT_EQ(drawn.size(), 1u) << "frame " << i;
        alphas.push_back(drawn[0]);
        // Only the second frame holds, with WaitTime(1.5); a hold in any other frame would raise
        // framesWithHold above one or move holdFrame.
        if (!rl.callsNamed("WaitTime").empty()) {
            framesWithHold++;
            holdFrame = i;
            EXPECT_THAT(rl.callsNamed("WaitTime"), ElementsAre("1.5"));
        }
        // The queued presses stay unread because GetKeyPressed is never called on this screen, not
        // merely ignored.
        EXPECT_THAT(rl.callsNamed("GetKeyPressed"), IsEmpty());
    }
    EXPECT_EQ(alphas.front(), 255);
    EXPECT_EQ(alphas[1], 252);
    EXPECT_EQ(alphas.back(), 12);
    EXPECT_EQ(framesWithHold, 1);
    EXPECT_EQ(holdFrame, 2);
    EXPECT_NE(dynamic_cast<AlsoStartGameState*>(currentState.get()), nullptr);
}

TEST_F(BootTest, LoadingScreenDrawsTheThreeLinesWithTheLoadingFont) {
    provideGameData();
    boot();
    rl.clearCalls();
    frame();
    EXPECT_THAT(
        rl.callsAmong({"ClearBackground", "DrawTextEx"}),
        ElementsAre("ClearBackground 0,0,0,255",
                    "DrawTextEx data/fonts/ocratolvinrus_lat.otf 'Loading...' 0 0 20 1 0,255,0,255",
                    "DrawTextEx data/fonts/ocratolvinrus_lat.otf 'Loaded!' 0 20 20 1 0,255,0,255",
                    "DrawTextEx data/fonts/ocratolvinrus_lat.otf '" + buildBanner +
                        "' 0 40 20 1 0,255,0,255"));
}

TEST_F(BootTest, AStateThatNeverLoadedDrawsNothing) {
    // This state is never entered, so update leaves nothing between the test's own BeginDrawing
    // and EndDrawing.
    StartGameState state;
    BeginDrawing();
    state.update();
    EndDrawing();
    EXPECT_THAT(rl.calls, ElementsAre("BeginDrawing", "EndDrawing"));
}
