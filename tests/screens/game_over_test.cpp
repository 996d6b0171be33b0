/*
 * Tests the game-over screen inside a scratch directory that also holds the record file and a
 * fresh log. enterGameOver sets the global score and switches to the screen, whose entry starts
 * the music and submits the score. Frames then show the final and best scores up to frame 660, and
 * a placeholder after that. A left click on the rounded button leads to a new main menu once the
 * music is stopped and unloaded. Expected frames are built from helpers that mirror the drawing
 * calls, so a layout change goes into resultsFrame, kPlaceholderFrame and the button strings.
 */
#include "screens/game_over.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/log.h"
#include "gameplay/gameplay_state.h"
#include "record/player_record.h"
#include "screens/main_menu.h"
#include "screens/shared_assets.h"
#include "tests/record/record_files.h"
#include "tests/support/game_test.h"

namespace {

constexpr const char* kRecordPath = "userdata.qrud";
constexpr const char* kFontPath = "data/fonts/defaultfont.fnt";
constexpr const char* kMusicPath = "data/dailyagony.xm";
// Frames with a counter from 0 through 660 show the results; from 661 onward they show the
// placeholder.
constexpr int kLastResultsFrame = 660;

// "В Меню" at size 40 measures 125 x 40 in the double, so its box is 134 x 44, centred at x 400.
const std::string kButtonBox = "DrawRectangleRounded 337.5 470 134 44 1 10 76,63,47,255";
// The same box with a lighter fill, drawn while the mouse is over it.
const std::string kButtonBoxHovered = "DrawRectangleRounded 337.5 470 134 44 1 10 127,106,79,255";
const std::string kButtonLabel =
    std::string("DrawTextEx ") + kFontPath + " 'В Меню' 341.5 472 40 1 255,255,255,255";
// A point inside the box, whose x runs from 337.5 to 471.5 and whose y runs from 470 to 514.
constexpr Vector2 kOverButton{400, 490};

// Every screen text is drawn at size 50, in white, with the default font; only the text and its
// position vary.
std::string line(const std::string& text, int x, int y) {
    return std::string("DrawTextEx ") + kFontPath + " '" + text + "' " + std::to_string(x) + " " +
           std::to_string(y) + " 50 1 255,255,255,255";
}

std::string compactRecord(std::int32_t score) {
    return "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}";
}

// The order is music update, clear, button box, button label, then the three result lines; the
// High Score line shows best, not the final score.
std::vector<std::string> resultsFrame(std::int32_t finalScore, std::int32_t best) {
    return {"UpdateMusicStream data/dailyagony.xm",
            "ClearBackground 0,0,0,255",
            kButtonBox,
            kButtonLabel,
            line("GAME OVER", 250, 200),
            line("Final Score: " + std::to_string(finalScore), 200, 300),
            line("High Score: " + std::to_string(best), 200, 400)};
}

const std::vector<std::string> kPlaceholderFrame = {"UpdateMusicStream data/dailyagony.xm",
                                                    "ClearBackground 0,0,0,255",
                                                    kButtonBox,
                                                    kButtonLabel,
                                                    line("GLOBAL SCOREBOARD", 190, 100),
                                                    line("Work In Progress ;)", 190, 300)};

class GameOverTest : public GameTest {
protected:
    // The record file and the log go into a directory of this test's own: tests running side by
    // side under ctest would otherwise share them.
    GameOverTest() { openLog("quarnet_log.txt"); }
    // Runs before scratch's destructor restores the working directory, so the log is reopened
    // through previousDirectory, the absolute path taken when scratch was built.
    ~GameOverTest() override { openLog(scratch.previousDirectory() + "/quarnet_log.txt"); }

    void SetUp() override {
        GameTest::SetUp();
        rl.windowReady = true;
        defaultFont = LoadFont(kFontPath);
        rl.clearCalls();
    }

    // The hand-over at the end of a game with this final score.
    static void enterGameOver(std::int32_t finalScore) {
        score = finalScore;
        switchState(std::make_unique<EndGameState>());
    }

    static void openLog(const std::string& path) {
        logFile.close();
        logFile.clear();
        // Opening with in | app keeps what the file already holds, creates the file when it is
        // absent, and appends each new line.
        logFile.open(path, std::ios::in | std::ios::app);
    }

    static EndGameState* screen() { return dynamic_cast<EndGameState*>(currentState.get()); }

    // Frames with the call records off, as the screen stands for a while.
    static void skipFrames(int count) {
        // Turning recording off keeps thousands of frames from filling the call records; it is
        // back on before the frame the test inspects.
        rl.recording = false;
        for (int i = 0; i < count; ++i) {
            frame();
        }
        rl.recording = true;
    }

    // Everything the screen shows or plays in a frame, in order.
    static std::vector<std::string> drawn() {
        return rl.callsAmong({"UpdateMusicStream", "ClearBackground", "DrawRectangleRounded",
                              "DrawTextEx", "DrawText", "DrawTexture"});
    }

    static std::vector<std::string> frameDrawing() {
        rl.clearCalls();
        // The records are cleared first so that only this one frame's calls are compared.
        frame();
        return drawn();
    }

    ScratchDirectory scratch;
};

TEST_F(GameOverTest, EnterStartsTheMusicAndRaisesTheHighScoreBeforeTheFirstFrame) {
    enterGameOver(250);

    EXPECT_EQ(rl.calls, (std::vector<std::string>{"LoadMusicStream data/dailyagony.xm",
                                                  "SetMusicVolume data/dailyagony.xm 0.5",
                                                  "PlayMusicStream data/dailyagony.xm looping"}));
    // Entering alone submits the score: the high score and the file change before any frame is
    // drawn.
    EXPECT_EQ(highScore, 250);
    EXPECT_EQ(readFile(kRecordPath), compactRecord(250));
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->frameCounter, 0);
    // The screen logs nothing on entry.
    EXPECT_TRUE(loggedLines().empty());
}

struct ScoreCase {
    const char* name;
    std::optional<std::string> file;  // before the game over; none: no file
    std::int32_t inMemory;            // highScore from earlier games of the run
    std::int32_t finalScore;
    // The High Score line expected in the first frame; fileAfter is the record file's content
    // after that frame, and none means there is still no file.
    std::int32_t shownHigh;
    std::optional<std::string> fileAfter;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class GameOverScoreTest : public GameOverTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(GameOverScoreTest, ShowsFinalAndBestScore) {
    const ScoreCase& c = GetParam();
    // In cases without a file, the scratch directory has no record file at all.
    if (c.file) {
        writeFile(kRecordPath, *c.file);
    }
    highScore = c.inMemory;
    enterGameOver(c.finalScore);

    EXPECT_EQ(frameDrawing(), resultsFrame(c.finalScore, c.shownHigh));
    EXPECT_EQ(readFile(kRecordPath), c.fileAfter);
}

// The cases show that the file is read before the score is compared. A valid file replaces the
// in-memory best even when it is lower (500 over 900), while an invalid or missing file leaves the
// best as it is. A file is written only when the final score beats the best, so a final score of 0
// or -7 against 0 writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverScoreTest,
    ::testing::Values(
        ScoreCase{"BeatenShowsTheScoreTwice", compactRecord(300), 0, 400, 400, compactRecord(400)},
        // Were the score submitted before the file is read, 400 would overwrite the 500.
        ScoreCase{"NotBeatenShowsTheStoredBest", compactRecord(500), 0, 400, 500,
                  compactRecord(500)},
        ScoreCase{"FileWinsOverMemory", compactRecord(500), 900, 400, 500, compactRecord(500)},
        ScoreCase{"MissingFileShowsMemory", std::nullopt, 900, 10, 900, std::nullopt},
        ScoreCase{"InvalidFileShowsMemory", "{}", 900, 10, 900, "{}"},
        ScoreCase{"FirstGameWithZero", std::nullopt, 0, 0, 0, std::nullopt},
        ScoreCase{"NegativeScoreKeepsItsSign", std::nullopt, 0, -7, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST_F(GameOverTest, ResultsUpToFrame660ThenThePlaceholder) {
    enterGameOver(37);
    for (int counter = 0; counter < kLastResultsFrame + 40; ++counter) {
        // frameCounter equals the number of frames played so far, starting at 0.
        ASSERT_EQ(screen()->frameCounter, counter);
        std::vector<std::string> shown = frameDrawing();
        if (counter <= kLastResultsFrame) {
            ASSERT_EQ(shown, resultsFrame(37, 37)) << "frame " << counter;
        } else {
            ASSERT_EQ(shown, kPlaceholderFrame) << "frame " << counter;
        }
    }
}

TEST_F(GameOverTest, PlaceholderStaysUntilTheButtonIsClicked) {
    enterGameOver(37);
    skipFrames(5000);

    EXPECT_EQ(frameDrawing(), kPlaceholderFrame);
    // 5000 skipped frames plus one drawn frame: the counter keeps rising and the placeholder
    // stays.
    EXPECT_EQ(screen()->frameCounter, 5001);
}

TEST_F(GameOverTest, MissingMusicIsPlayedSilently) {
    rl.failingLoads.insert(kMusicPath);
    enterGameOver(37);

    std::vector<std::string> expected = resultsFrame(37, 37);
    // With the music missing, UpdateMusicStream still runs, on no stream, and the rest of the
    // frame is unchanged.
    expected.front() = "UpdateMusicStream (none)";
    EXPECT_EQ(frameDrawing(), expected);
}

class GameOverClickTest : public GameOverTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameOverClickTest, ButtonLeadsToANewMainMenuAfterTheMusicIsReleased) {
    enterGameOver(37);
    skipFrames(GetParam());
    rl.mouse = kOverButton;
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);

    // The click frame: the pushed box without its label, and none of the screen's texts.
    EXPECT_EQ(frameDrawing(),
              (std::vector<std::string>{"UpdateMusicStream data/dailyagony.xm",
                                        "ClearBackground 0,0,0,255", kButtonBoxHovered}));
    // The switch happens inside the click frame, after the box is drawn and before any text.
    EXPECT_NE(dynamic_cast<MainMenuGameState*>(currentState.get()), nullptr);

    std::vector<std::string> handOver =
        rl.callsAmong({"StopMusicStream", "UnloadMusicStream", "LoadTexture", "LoadMusicStream"});
    // Only the first three calls are pinned down; the menu may load more after them.
    ASSERT_GE(handOver.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(handOver.begin(), handOver.begin() + 3),
              (std::vector<std::string>{"StopMusicStream data/dailyagony.xm",
                                        "UnloadMusicStream data/dailyagony.xm",
                                        "LoadTexture data/sprites/bg_menu.png"}));
    // No entry in the recorder's music table may still name the game-over track.
    for (const auto& [id, name] : rl.music) {
        EXPECT_NE(name, kMusicPath) << "still loaded";
    }
    // The log holds only the menu's entry line, which shows that the game-over screen logged
    // nothing while it was shown.
    EXPECT_EQ(loggedLines(), std::vector<std::string>{"Entering Main Menu!"});
}

// In the results and in the placeholder phase.
INSTANTIATE_TEST_SUITE_P(Phases, GameOverClickTest, ::testing::Values(0, kLastResultsFrame + 1));

TEST_F(GameOverTest, HoverWithoutClickKeepsTheScreen) {
    enterGameOver(37);
    rl.mouse = kOverButton;

    std::vector<std::string> expected = resultsFrame(37, 37);
    // Index 2 is the button box; hovering changes only its colour.
    expected[2] = kButtonBoxHovered;
    EXPECT_EQ(frameDrawing(), expected);
    // Without a click the counter steps by one, as usual.
    EXPECT_EQ(screen()->frameCounter, 1);
}

// When the run ends on this screen, it is deleted without being left.
TEST_F(GameOverTest, DeletedWithoutLeavingReleasesTheMusic) {
    enterGameOver(37);
    frame();
    rl.clearCalls();

    // Resetting currentState destroys the screen the way the end of a run does, and its destructor
    // has to stop and unload the music itself.
    currentState.reset();

    EXPECT_EQ(rl.calls, (std::vector<std::string>{"StopMusicStream data/dailyagony.xm",
                                                  "UnloadMusicStream data/dailyagony.xm"}));
    // rl.music being empty shows that no stream is left loaded.
    EXPECT_TRUE(rl.music.empty());
}

}  // namespace
