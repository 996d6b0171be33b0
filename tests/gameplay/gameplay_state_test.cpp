/*
 * Tests the gameplay state through the fixture: each test enters a game with startGame, drives it
 * with frame(), and checks the recorded raylib calls, the actor lists and the state's counters.
 * Probe enemies and bullets are queued with queueEnemy or queueBullet and moved into actors by
 * flushActorLists, so their journal entries show each hit and deletion. A rl.clearCalls just
 * before the frame under test limits the asserted calls to that frame. Case loops call
 * startAndPlayFirstFrame once per case, so they rely on startGame leaving the previous case's
 * state first.
 */
#include <string>
#include <vector>

#include "gameplay/gameplay_state.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

constexpr float kProbeX = 400;  // px: far from the player and the spawned enemies at x = 32

class GameplayStateTest : public GameplayTest {
protected:
    // Enters a game and plays its first frame, so the player and one enemy are live.
    GameplayGameState& startAndPlayFirstFrame() {
        GameplayGameState& state = startGame();
        // The first-frame test expects spawnTimer at 1 after this frame, with the player and one
        // enemy in actors.
        frame();
        return state;
    }

    // The last text drawn that starts with `prefix`, without the prefix; empty if none.
    static std::string lastText(const std::string& prefix) {
        // Each match overwrites found, so the last matching DrawTextEx since the calls were last
        // cleared wins.
        std::string found;
        for (const std::string& call : rl.callsNamed("DrawTextEx")) {
            const std::string marker = "'" + prefix;
            // The leading quote in the marker ties the prefix to the start of the quoted text, not
            // to a word inside it.
            size_t at = call.find(marker);
            if (at != std::string::npos) {
                // The length runs to the closing quote; searching from at + 1 skips the opening
                // one. For "…fnt 'Score: 3' 0 25 …" and the prefix "Score: ", this yields "3".
                found =
                    call.substr(at + marker.size(), call.find('\'', at + 1) - at - marker.size());
            }
        }
        return found;
    }
};

TEST_F(GameplayStateTest, EnterStartsTheMusicLoadsTheBattlefieldAndQueuesThePlayer) {
    // Set before entering, so the 42.5 checked below is the time the state read when it was
    // entered.
    rl.time = 42.5;
    rl.musicLoopsOnLoad = false;  // so that only enter can make the music loop
    GameplayGameState& state = startGame();

    // callsAmong keeps the recorded order, so this list also fixes the order: the music loads
    // first, then the battlefield, shot sound and both player sprites, and only then are the
    // volume set and playback started.
    EXPECT_EQ(rl.callsAmong({"LoadMusicStream", "LoadTexture", "LoadSound", "SetMusicVolume",
                             "PlayMusicStream"}),
              (std::vector<std::string>{
                  "LoadMusicStream data/sacredwar.ogg",
                  "LoadTexture data/sprites/battlefield.png",
                  "LoadSound data/shot.wav",
                  "LoadTexture data/sprites/dravon.png",
                  "LoadTexture data/sprites/dravon_grin.png",
                  "SetMusicVolume data/sacredwar.ogg 0.2",
                  "PlayMusicStream data/sacredwar.ogg looping",
              }));
    // The double loaded the music as not looping, so this flag can only have been set by enter.
    EXPECT_TRUE(gameplayMusic.looping);
    EXPECT_EQ(gameStartTime, 42.5);
    EXPECT_TRUE(actors.empty());
    // The player is only queued here; it reaches actors at the first flush.
    ASSERT_EQ(actorsToAdd.size(), 1u);
    EXPECT_EQ(actorsToAdd[0]->getName(), "Player");
    EXPECT_EQ(state.runningScore, 0);
    EXPECT_EQ(state.escapedEnemies, 0);
    EXPECT_EQ(state.spawnTimer, 300);
}

TEST_F(GameplayStateTest, FirstFrameSpawnsAnEnemyWalksNothingAndEndsWithPlayerAndEnemyLive) {
    startGame();
    // This drops the loads made by enter, so only the first frame's calls are compared.
    rl.clearCalls();
    frame();

    // The only DrawTexture is the battlefield's: the player and the newly spawned enemy are not
    // drawn in this frame, yet both are in actors once it ends.
    EXPECT_EQ(rl.callsAmong({"UpdateMusicStream", "ClearBackground", "DrawTexture", "DrawTextEx"}),
              (std::vector<std::string>{
                  "UpdateMusicStream data/sacredwar.ogg",
                  "ClearBackground 0,228,48,255",
                  "DrawTexture data/sprites/battlefield.png 64x64 0 0 255,255,255,255",
                  "DrawTextEx data/fonts/defaultfont.fnt 'Score: 0' 0 25 25 1 255,255,255,255",
                  "DrawTextEx data/fonts/defaultfont.fnt 'Enemy Speed: 70.000000 pixels/s' 0 575 "
                  "25 1 255,255,255,255",
              }));
    EXPECT_EQ(actorNames(), (std::vector<std::string>{"Player", "Enemy"}));
    EXPECT_TRUE(actorsToAdd.empty());
    EXPECT_EQ(game()->spawnTimer, 1);
}

TEST_F(GameplayStateTest, AnEnemySpawnsInTheFirstFrameAndThenEvery30Frames) {
    startGame();
    std::vector<int> spawnFrames;
    // A frame that leaves more actors than the previous one counts as a spawn frame.
    size_t live = 1;  // the player
    for (int frameNumber = 1; frameNumber <= 100; ++frameNumber) {
        frame();
        if (actors.size() > live) {
            spawnFrames.push_back(frameNumber);
            live = actors.size();
        }
    }
    // The first enemy spawns at once, and each later one 30 frames after the last.
    EXPECT_EQ(spawnFrames, (std::vector<int>{1, 31, 61, 91}));
}

TEST_F(GameplayStateTest, SpeedLineShowsTheEnemySpeedInPixelsPerSecond) {
    struct Case {
        double elapsed;  // s since the game began
        std::string text;
    };
    // The three cases fit a speed of 70 px/s plus 3 px/s for each second since the start: 0.5 s
    // gives 71.5 and 10 s gives 100.
    const Case cases[] = {{0, "70.000000"}, {0.5, "71.500000"}, {10, "100.000000"}};
    for (const Case& c : cases) {
        startAndPlayFirstFrame();
        // The time is set relative to gameStartTime after the first frame, so the elapsed time is
        // exact even though the double's EndDrawing has already advanced rl.time by one frameTime.
        rl.time = gameStartTime + c.elapsed;
        rl.clearCalls();
        frame();
        EXPECT_EQ(lastText("Enemy Speed: "), c.text + " pixels/s");
    }
}

TEST_F(GameplayStateTest, BulletFiredInTheWalkIsFirstUpdatedInTheNextFrame) {
    startGame();
    rl.keysDown = {KEY_SPACE};
    frame();  // the player is not walked yet
    EXPECT_EQ(countCalls("PlaySound"), 0);

    rl.clearCalls();
    frame();  // fires
    // The shot sound plays in the frame in which the player is first walked.
    EXPECT_EQ(rl.callsNamed("PlaySound"), std::vector<std::string>{"data/shot.wav"});
    EXPECT_EQ(actorNames(), (std::vector<std::string>{"Player", "Enemy", "Bullet"}));
    // The new bullet is in actors after the firing frame but is not drawn in it.
    for (const std::string& draw : rl.callsNamed("DrawTexture")) {
        EXPECT_EQ(draw.find("bullet"), std::string::npos) << draw;
    }

    rl.clearCalls();
    frame();  // the bullet, 50 px above the player at (32, 570), moves for the first time
    // 24 = 32 - 16 / 2 and 504 = 520 - 32 / 2, where 520 = 570 - 50 is the height at which the
    // bullet was fired.
    EXPECT_EQ(rl.callsNamed("DrawTexture").back(),
              "data/sprites/bullet.png 16x32 24 504 255,255,255,255");
}

TEST_F(GameplayStateTest, BulletIsGoneAfterTheFrameInWhichItsCentreReachesTheTop) {
    struct Case {
        float startY;
        float frameTime;
        int framesLive;  // frames it is still live after
    };
    // The cases fit a bullet speed of 400 px/s: at 1/60 s a frame, 10 px becomes 3.3 and then
    // -3.3, 6 px goes below zero at once, and 50 px survives 7 frames (3.3 px left) before the 8th
    // takes it below zero. At 0.025 s, 10 px lands exactly on 0, and that already removes it.
    const Case cases[] = {
        {10, 1.0f / 60, 1},  // 3.3, then -3.3
        {10, 0.025f, 0},     // exactly 0
        {6, 1.0f / 60, 0},
        {50, 1.0f / 60, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        startAndPlayFirstFrame();
        game()->spawnTimer = 0;
        rl.frameTime = c.frameTime;
        queueBullet("b", Vector2{kProbeX, c.startY});
        flushActorLists();
        // Cleared after the flush, so the first journal entry can only come from the frames below.
        journal.clear();
        int framesLive = 0;
        // The cap of 100 frames stops the loop if the bullet is never deleted.
        while (journal.empty() && framesLive < 100) {
            frame();
            if (journal.empty()) {
                ++framesLive;
            }
        }
        EXPECT_EQ(framesLive, c.framesLive);
        EXPECT_EQ(journal, std::vector<std::string>{"b.deleted"});
        EXPECT_EQ(actorNames(), (std::vector<std::string>{"Player", "Enemy"}));
    }
}

TEST_F(GameplayStateTest, EveryOverlappingPairScoresAndEachActorIsDeletedOnce) {
    struct Case {
        std::string what;
        std::vector<Vector2> enemies;
        std::vector<Vector2> bullets;
        int score;
        std::vector<int> hitsPerEnemy;
        bool allDeleted;
    };
    // Each enemy counts every bullet that overlaps it, and each overlapping pair adds a point, yet
    // each actor is deleted only once, as the allDeleted rows show.
    const Case cases[] = {
        {"one bullet, one enemy", {{kProbeX, 300}}, {{kProbeX, 320}}, 1, {1}, true},
        {"bullet over two enemies",
         {{kProbeX - 10, 300}, {kProbeX + 10, 300}},
         {{kProbeX, 310}},
         2,
         {1, 1},
         true},
        {"enemy under two bullets",
         {{kProbeX, 300}},
         {{kProbeX, 310}, {kProbeX - 5, 330}},
         2,
         {2},
         true},
        {"bullet at the top edge hits", {{kProbeX, 10}}, {{kProbeX, 5}}, 1, {1}, true},
        {"no overlap", {{kProbeX, 300}}, {{kProbeX, 400}}, 0, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAndPlayFirstFrame();
        journal.clear();
        std::vector<std::string> names;
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            names.push_back(queueEnemy("e" + std::to_string(i), c.enemies[i])->name);
        }
        for (size_t i = 0; i < c.bullets.size(); ++i) {
            names.push_back(queueBullet("b" + std::to_string(i), c.bullets[i])->name);
        }
        flushActorLists();
        // With an empty queue, the double's GetRandomValue returns its minimum, so the random
        // outcomes of the hit frame are fixed.
        rl.randomValues = {};
        rl.clearCalls();
        frame();

        EXPECT_EQ(game()->runningScore, c.score);
        EXPECT_EQ(lastText("Score: "), std::to_string(c.score));
        // With the minimum random values, the sounds played are exactly one per hit, so the sound
        // count equals the score.
        EXPECT_EQ(countCalls("PlaySound"), c.score);  // one death sound per hit, no curse
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            EXPECT_EQ(journalCount("e" + std::to_string(i) + ".hit"), c.hitsPerEnemy[i]) << i;
        }
        for (const std::string& name : names) {
            EXPECT_EQ(journalCount(name + ".deleted"), c.allDeleted ? 1 : 0) << name;
        }
        // The two remaining actors are the player and the enemy spawned in the first frame.
        EXPECT_EQ(actorNames().size(), c.allDeleted ? 2u : 2u + names.size());
        // Removals requested during the frame have all been carried out by the end of it.
        EXPECT_TRUE(actorsToRemove.empty());
    }
}

TEST_F(GameplayStateTest, EnemyThatGetsThroughInTheFrameOfAHitIsNotScored) {
    GameplayGameState& state = startAndPlayFirstFrame();
    // 599.5 puts the enemy at the bottom edge, and the bullet at 610 overlaps it in the same
    // frame.
    queueEnemy("e", Vector2{kProbeX, 599.5f});
    queueBullet("b", Vector2{kProbeX, 610});
    flushActorLists();
    journal.clear();
    rl.clearCalls();
    frame();

    // The escape is counted, and the overlap in the same frame neither scores nor deletes either
    // probe.
    EXPECT_EQ(state.escapedEnemies, 1);
    EXPECT_EQ(state.runningScore, 0);
    EXPECT_TRUE(journal.empty());
    // No score or speed text at all is drawn in the frame in which an enemy gets through.
    EXPECT_EQ(countCalls("DrawTextEx"), 0);
    // Both probes stay in actors as plain "Enemy" and "Bullet", next to the player and the first
    // enemy.
    EXPECT_EQ(actorNames(), (std::vector<std::string>{"Player", "Enemy", "Enemy", "Bullet"}));
}

TEST_F(GameplayStateTest, LeaveDeletesEveryActorStoresTheScoreAndReleasesEverything) {
    GameplayGameState& state = startAndPlayFirstFrame();
    rl.keysDown = {KEY_SPACE};
    frame();  // a bullet is live
    queueEnemy("live", Vector2{kProbeX, 300});
    // After this flush, "live" is in actors and "queued" stays in actorsToAdd; the removal below
    // puts the player, the front of actors, on the remove list as well.
    flushActorLists();
    queueEnemy("queued", Vector2{kProbeX, 200});
    removeActor(actors.front());
    state.runningScore = 7;
    rl.clearCalls();

    // Switching to no state leaves the gameplay state, the path the game takes when it hands over.
    switchState(nullptr);

    // Only probes write to the journal: actors are deleted before the still-queued actors, and the
    // player, which was both live and marked for removal, leaves all three lists empty.
    EXPECT_EQ(journal, (std::vector<std::string>{"live.deleted", "queued.deleted"}));
    EXPECT_TRUE(actors.empty());
    EXPECT_TRUE(actorsToAdd.empty());
    EXPECT_TRUE(actorsToRemove.empty());
    // The running score is copied to the global score when the state is left.
    EXPECT_EQ(score, 7);
    // The player's sprites are released first, then the music is stopped and unloaded, then the
    // battlefield is unloaded.
    EXPECT_EQ(rl.callsAmong({"StopMusicStream", "UnloadMusicStream", "UnloadTexture"}),
              (std::vector<std::string>{
                  "UnloadTexture data/sprites/dravon.png 64x80",
                  "UnloadTexture data/sprites/dravon_grin.png 64x80",
                  "StopMusicStream data/sacredwar.ogg",
                  "UnloadMusicStream data/sacredwar.ogg",
                  "UnloadTexture data/sprites/battlefield.png 64x64",
              }));
    // Everything loaded after the shared assets is released, the shot sound included, though
    // UnloadSound is not among the calls listed above.
    EXPECT_TRUE(loadedSinceSharedAssets(rl.nextId).empty());
}

}  // namespace
