/*
 * Tests the game-over sequence that starts once an enemy passes the bottom line. prepareEscape
 * starts a game and puts enemies just above the line. playSequence runs frames until the state
 * changes hands and logs each frame's calls, frozen flag, score and actor count. framesWith and
 * among pick calls out of those logs. The tests fix how long the sequence lasts and when it
 * freezes, clears the field and hands over. They also check the iris cut into a black overlay,
 * where it centres, when the scratch and the voice line play, and that a whole game leaves none of
 * its own assets loaded.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/gameplay_state.h"
#include "screens/game_over.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

// The overlay as the fake logs it: a render texture covering the 800x600 window, drawn at 0,0
// untinted.
const std::string kOverlayDraw = "(render texture) 800x600 0 0 255,255,255,255";
// Put into runningScore so the tests can see the score take it over at frame 251.
constexpr int kRunningScore = 5;

struct FrameLog {
    std::vector<std::string> calls;
    bool frozen = false;
    int score = 0;
    size_t actorCount = 0;  // live and queued
};

class GameOverSequenceTest : public GameplayTest {
protected:
    // Plays a game's first frame and puts enemies just above the bottom line, so that the next
    // frame is the first of the game-over sequence.
    void prepareEscape(const std::vector<Vector2>& escapees) {
        // The game's first frame runs before the escapees are queued.
        GameplayGameState& state = startGame();
        frame();
        state.runningScore = kRunningScore;
        for (size_t i = 0; i < escapees.size(); ++i) {
            queueEnemy("escapee" + std::to_string(i), escapees[i]);
        }
        // Flushing makes the escapees live, so the next frame moves them past the line.
        flushActorLists();
    }

    // Plays frames until the game hands over or `limit` frames have run; entry i is frame i + 1.
    // `beforeFrame` runs before each frame with its number.
    static std::vector<FrameLog> playSequence(int limit,
                                              const std::function<void(int)>& beforeFrame = {}) {
        std::vector<FrameLog> log;
        // game() turns null once the current state is no longer the gameplay state, which ends the
        // log at the hand-over frame.
        for (int frameNumber = 1; frameNumber <= limit && game() != nullptr; ++frameNumber) {
            if (beforeFrame) {
                beforeFrame(frameNumber);
            }
            // Clearing first makes each FrameLog hold only its own frame's calls.
            rl.clearCalls();
            frame();
            log.push_back(
                FrameLog{rl.calls, actorsFrozen, score, actors.size() + actorsToAdd.size()});
        }
        return log;
    }

    // The frames (numbered from 1) whose calls include `call`.
    static std::vector<int> framesWith(const std::vector<FrameLog>& log, const std::string& call) {
        std::vector<int> frames;
        for (size_t i = 0; i < log.size(); ++i) {
            if (std::find(log[i].calls.begin(), log[i].calls.end(), call) != log[i].calls.end()) {
                frames.push_back(static_cast<int>(i) + 1);
            }
        }
        return frames;
    }

    static std::vector<int> range(int first, int last) {
        std::vector<int> numbers;
        for (int n = first; n <= last; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    static std::vector<std::string> among(const std::vector<std::string>& calls,
                                          const std::set<std::string>& names) {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            // A call's name is its text up to the first space; a call with no space finds npos,
            // and substr then keeps the whole text.
            if (names.count(call.substr(0, call.find(' '))) != 0) {
                found.push_back(call);
            }
        }
        return found;
    }
};

// Frame 1 sees the escape. Frames 2 to 301 are frozen and draw the overlay, and from frame 251 the
// field is empty and the score holds the running score. Frame 302 hands over to the game-over
// screen.
TEST_F(GameOverSequenceTest, Takes302FramesFreezesClearsTheFieldAndHandsOverToTheGameOverScreen) {
    prepareEscape({{300, 599.5f}});
    std::vector<FrameLog> log = playSequence(400);

    ASSERT_EQ(log.size(), 302u);
    EXPECT_NE(dynamic_cast<EndGameState*>(currentState.get()), nullptr);
    for (size_t i = 0; i < log.size(); ++i) {
        const int frameNumber = static_cast<int>(i) + 1;
        SCOPED_TRACE(frameNumber);
        EXPECT_EQ(log[i].frozen, frameNumber >= 2 && frameNumber <= 301);
        EXPECT_EQ(log[i].score, frameNumber >= 251 ? kRunningScore : 0);
        EXPECT_EQ(log[i].actorCount == 0, frameNumber >= 251);
        // No HUD text is drawn in any frame of the sequence.
        EXPECT_EQ(among(log[i].calls, {"DrawTextEx"}), std::vector<std::string>{});
    }
    EXPECT_EQ(framesWith(log, "DrawTexture " + kOverlayDraw), range(2, 301));

    EXPECT_EQ(
        among(log[0].calls, {"LoadRenderTexture", "StopMusicStream", "LoadSound", "PlaySound"}),
        std::vector<std::string>{});
    EXPECT_EQ(
        among(log[1].calls, {"LoadRenderTexture", "StopMusicStream", "LoadSound", "PlaySound"}),
        (std::vector<std::string>{"LoadRenderTexture 800x600", "StopMusicStream data/sacredwar.ogg",
                                  "LoadSound data/scratch.wav", "PlaySound data/scratch.wav"}));
    // Deleting the actors runs the player's destructor.
    EXPECT_EQ(among(log[250].calls, {"UnloadTexture", "UnloadSound"}),
              (std::vector<std::string>{"UnloadTexture data/sprites/dravon.png 64x80",
                                        "UnloadTexture data/sprites/dravon_grin.png 64x80",
                                        "UnloadSound data/shot.wav"}));
    // The hand-over frame releases the sound and the overlay the sequence loaded.
    EXPECT_EQ(
        among(log[301].calls, {"UnloadSound", "UnloadRenderTexture"}),
        (std::vector<std::string>{"UnloadSound data/scratch.wav", "UnloadRenderTexture 800x600"}));
    // The escapee is deleted once, when the field is cleared.
    EXPECT_EQ(journal, std::vector<std::string>{"escapee0.deleted"});
}

TEST_F(GameOverSequenceTest, FrozenEnemiesStayVisibleWhileThePlayerIsNotDrawn) {
    prepareEscape({{300, 599.5f}});
    std::vector<FrameLog> log = playSequence(100);
    // Frame 2 still walks everyone; the actors freeze after it.
    std::vector<std::string> lastLiveDraws = among(log[1].calls, {"DrawTexture"});
    ASSERT_EQ(lastLiveDraws.size(), 5u);  // battlefield, player, two enemies, overlay
    EXPECT_EQ(lastLiveDraws[1].rfind("DrawTexture data/sprites/dravon.png", 0), 0u);

    std::vector<std::string> frozenDraws = among(log[2].calls, {"DrawTexture"});
    ASSERT_EQ(frozenDraws.size(), 4u);  // battlefield, two enemies, overlay
    EXPECT_EQ(frozenDraws[1].rfind("DrawTexture data/sprites/hivardek2.png", 0), 0u);
    EXPECT_EQ(frozenDraws[2].rfind("DrawTexture data/sprites/hivardek2.png", 0), 0u);
    EXPECT_EQ(frozenDraws[3], "DrawTexture " + kOverlayDraw);
    // Frame 100 draws exactly what frame 3 did: nothing moves while frozen.
    EXPECT_EQ(among(log[99].calls, {"DrawTexture"}), frozenDraws);
}

TEST_F(GameOverSequenceTest, IrisClosesBy7PixelsAFrameThenPausesThenClosesBy8) {
    prepareEscape({{300, 599.5f}});
    std::vector<FrameLog> log = playSequence(400);

    std::map<int, std::string> circles;  // by frame
    // Keeps the last DrawCircle of each frame, keyed by frame number from 1.
    for (size_t i = 0; i < log.size(); ++i) {
        for (const std::string& call : log[i].calls) {
            if (call.rfind("DrawCircle ", 0) == 0) {
                circles[static_cast<int>(i) + 1] = call;
            }
        }
    }
    // The escapee moved twice, to y = 601.8: the centre is (300, 600 - 601.8) truncated.
    auto circle = [](int radius) {
        return "DrawCircle 300 -1 " + std::to_string(radius) + " 255,255,255,255";
    };
    std::map<int, std::string> expected;
    // Radius 800 - 7 * (frame - 2) for frames 2 to 75, ending at 289; no iris in frames 76 to 151;
    // then 282 - 8 * (frame - 152) from frame 152, which is 2 at frame 187.
    for (int frameNumber = 2; frameNumber <= 75; ++frameNumber) {
        expected[frameNumber] = circle(800 - 7 * (frameNumber - 2));
    }
    for (int frameNumber = 152; frameNumber <= 213; ++frameNumber) {
        expected[frameNumber] = circle(282 - 8 * (frameNumber - 152));
    }
    EXPECT_EQ(circles, expected);
    EXPECT_EQ(circles[75], circle(289));
    EXPECT_EQ(circles[187], circle(2));

    // The iris is drawn into the overlay, and the overlay over everything else.
    const std::vector<std::string> irisDraw = {
        "BeginTextureMode (render texture)",
        "ClearBackground 0,0,0,255",
        "BeginBlendMode " + std::to_string(BLEND_SUBTRACT_COLORS),
        circle(800),
        "EndBlendMode",
        "EndTextureMode",
        "DrawTexture " + kOverlayDraw,
    };
    std::vector<std::string> secondFrame =
        among(log[1].calls, {"BeginTextureMode", "ClearBackground", "BeginBlendMode", "DrawCircle",
                             "EndBlendMode", "EndTextureMode", "DrawTexture"});
    // Guards the slice below, which takes the last seven of these calls.
    ASSERT_GE(secondFrame.size(), irisDraw.size());
    // Only the tail is compared, so the battlefield and actors are drawn earlier in the frame and
    // the overlay comes last.
    EXPECT_EQ(std::vector<std::string>(secondFrame.end() - irisDraw.size(), secondFrame.end()),
              irisDraw);
    // The render texture is drawn into only in the iris frames.
    EXPECT_EQ(framesWith(log, "BeginTextureMode (render texture)"), [&] {
        std::vector<int> frames = range(2, 75);
        std::vector<int> second = range(152, 213);
        frames.insert(frames.end(), second.begin(), second.end());
        return frames;
    }());
}

TEST_F(GameOverSequenceTest, IrisCentresOnTheLastEnemyFoundPastTheBottomLineMirrored) {
    struct Case {
        // In the order they are live. They fall about 2.34 px in the two frames before the iris
        // is first drawn, and the iris centres on the last one found in the second walk.
        std::vector<Vector2> escapees;
        int screenHeight;
        std::string centre;
    };
    const Case cases[] = {
        {{{300, 599.5f}}, 600, "300 -1"},  // 600 - 601.84, truncated toward zero
        {{{100, 610}, {300.9f, 599.5f}}, 700, "300 98"},
        {{{300.9f, 599.5f}, {100, 610}}, 700, "100 87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        prepareEscape(c.escapees);
        // Set after prepareEscape, so the centre is mirrored against this height.
        rl.screenHeight = c.screenHeight;
        std::vector<FrameLog> log = playSequence(2);
        // Each escapee is counted in both walks, hence twice the number of escapees.
        EXPECT_EQ(game()->escapedEnemies, static_cast<int>(c.escapees.size()) * 2);
        EXPECT_EQ(among(log[1].calls, {"DrawCircle"}),
                  std::vector<std::string>{"DrawCircle " + c.centre + " 800 255,255,255,255"});
    }
}

TEST_F(GameOverSequenceTest, VoiceLinePlaysOnceOnlyAfterTheIrisHasClosedAndTheScratchHasEnded) {
    struct Case {
        int scratchEndsBefore;  // frame; 0: it plays past the end of the sequence
        int voiceFrame;         // 0: no voice line
    };
    // The voice line plays in the later of frame 187, where the iris radius reaches 2, and the
    // first frame after the scratch has ended. So a scratch ending before frame 100 or 187 gives
    // 187, and endings before 188 or 260 give those frames. A scratch still playing at the
    // hand-over gives no voice line.
    const Case cases[] = {{0, 0}, {100, 187}, {187, 187}, {188, 188}, {260, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scratchEndsBefore);
        prepareEscape({{300, 599.5f}});
        std::vector<FrameLog> log = playSequence(400, [&](int frameNumber) {
            if (frameNumber == c.scratchEndsBefore) {
                rl.finishSound("data/scratch.wav");
            }
        });
        ASSERT_EQ(log.size(), 302u);

        const std::string voice = "data/hivardek_sounds/speak2.wav";
        std::vector<int> voiceFrames = framesWith(log, "PlaySound " + voice);
        EXPECT_EQ(voiceFrames,
                  c.voiceFrame == 0 ? std::vector<int>{} : std::vector<int>{c.voiceFrame});
        if (c.voiceFrame != 0) {
            // The voice line replaces the scratch in the same frame: the scratch is unloaded
            // before the voice is loaded and played.
            EXPECT_EQ(among(log[c.voiceFrame - 1].calls, {"UnloadSound", "LoadSound", "PlaySound"}),
                      (std::vector<std::string>{"UnloadSound data/scratch.wav",
                                                "LoadSound " + voice, "PlaySound " + voice}));
        }
        // The hand-over frame unloads whichever of the two sounds is loaded then.
        EXPECT_EQ(among(log[301].calls, {"UnloadSound"}),
                  std::vector<std::string>{"UnloadSound " +
                                           (c.voiceFrame == 0 ? "data/scratch.wav" : voice)});
    }
}

TEST_F(GameOverSequenceTest, WholeGameDrawsTheHudOnlyInPlayFramesAndLeavesOnlyTheSharedAssets) {
    startGame();
    std::vector<bool> overAfterFrame;
    std::vector<int> hudLines;
    int lastRunningScore = 0;
    unsigned lastFrameStart = 0;
    for (int frameNumber = 1; frameNumber <= 3000 && game() != nullptr; ++frameNumber) {
        // The player, under the column the enemies spawn in, fires for four seconds.
        rl.keysDown = frameNumber <= 240 ? std::set<int>{KEY_SPACE} : std::set<int>{};
        lastRunningScore = game()->runningScore;
        // Handles come from rl.nextId, so its value before the frame separates what the hand-over
        // frame loads from what came before.
        lastFrameStart = rl.nextId;
        rl.clearCalls();
        frame();
        hudLines.push_back(countCalls("DrawTextEx"));
        // A frame counts as part of the sequence once an enemy has escaped, or once the game has
        // handed over.
        overAfterFrame.push_back(game() == nullptr || game()->escapedEnemies > 0);
    }

    ASSERT_NE(dynamic_cast<EndGameState*>(currentState.get()), nullptr);
    EXPECT_GT(score, 0);
    // The final score is the running score from the start of the hand-over frame.
    EXPECT_EQ(score, lastRunningScore);
    EXPECT_EQ(std::count(overAfterFrame.begin(), overAfterFrame.end(), true), 302);
    for (size_t i = 0; i < hudLines.size(); ++i) {
        // Two HUD text lines in each play frame, none in the 302 frames of the sequence.
        EXPECT_EQ(hudLines[i], overAfterFrame[i] ? 0 : 2) << "frame " << i + 1;
    }
    // The actors are unfrozen again after the hand-over.
    EXPECT_FALSE(actorsFrozen);
    // Everything the game loaded is released by the frame of the hand-over; what the game-over
    // screen loads in that frame has later handles.
    EXPECT_EQ(loadedSinceSharedAssets(lastFrameStart), std::vector<std::string>{});
}

}  // namespace
