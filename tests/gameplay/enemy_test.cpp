/*
 * Tests Enemy through the fixture's recorded raylib calls and its queued random values. The checks
 * cover the spawn above the window at a random x and a fall per update of speed times frame time,
 * capped at 13 px, where the speed is 70 plus 3 px/s for each second since the game started. They
 * also cover a speaking look that switches every 30 updates, a voice line drawn by lot at each
 * start of speaking, the sounds of a hit, and what a frozen enemy still does. Tests steer each lot
 * through rl.randomValues and check each GetRandomValue call by the range it logs.
 */
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "gameplay/enemy.h"
#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

class EnemyTest : public GameplayTest {
protected:
    static void update(Enemy& enemy) {
        // Wraps the update in a frame, because it draws.
        inFrame([&] { enemy.update(); });
    }

    // The look drawn by one update: 'N' normal, 'S' speaking.
    static char updateAndLook(Enemy& enemy) {
        rl.clearCalls();
        update(enemy);
        std::vector<std::string> draws = rl.callsNamed("DrawTexture");
        EXPECT_EQ(draws.size(), 1u);
        return draws.at(0).rfind("data/sprites/hivardek2.png", 0) == 0 ? 'S' : 'N';
    }
};

TEST_F(EnemyTest, StartsAboveTheTopEdgeAtARandomXWithinTheWindow) {
    struct Case {
        int textureWidth;
        int randomX;
        std::string randomRange;
    };
    // GetRandomValue is asked for half the width up to 800 minus half the width, with the width
    // halved by integer division. So 64 gives 32..768, the odd 65 also gives 32..768 while its
    // half-size is 32.5, and 90 gives 45..755.
    const Case cases[] = {{64, 500, "32 768"}, {65, 32, "32 768"}, {90, 755, "45 755"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureWidth);
        rl.imageSizes["data/sprites/hivardek.png"] = {c.textureWidth, 70};
        // Reloading the texture after setting the fake image size makes the new width the one
        // Enemy reads.
        enemyTexture = LoadTexture("data/sprites/hivardek.png");
        rl.randomValues = {c.randomX};
        rl.clearCalls();
        Enemy enemy;

        EXPECT_EQ(rl.callsNamed("GetRandomValue"), std::vector<std::string>{c.randomRange});
        EXPECT_EQ(enemy.getPosition().x, static_cast<float>(c.randomX));
        EXPECT_EQ(enemy.getPosition().y, -100.0f);
        EXPECT_EQ(enemy.getHalfSize().x, c.textureWidth * 0.5f);
        EXPECT_EQ(enemy.getHalfSize().y, 35.0f);
        EXPECT_EQ(enemy.getName(), "Enemy");
        EXPECT_EQ(enemy.getAux(), 0.0f);
        EXPECT_EQ(enemy.texture.id, enemyTexture.id);
        EXPECT_EQ(enemy.speakingTexture.id, enemyTexture2.id);
        EXPECT_EQ(enemy.updateCount, 0);
        EXPECT_FALSE(enemy.speaking);
    }
}

TEST_F(EnemyTest, FallsBySpeedTimesFrameTimeCappedAt13Pixels) {
    struct Case {
        double gameStart;
        double now;
        float frameTime;
        double step;  // px
    };
    // step = min((70 + 3 * seconds since the game started) * frameTime, 13). At 220 s that is 730
    // / 60 = 12.17 px, under the cap; at 100 s with a 0.5 s frame it would be 185 px, so it is
    // capped to 13.
    const Case cases[] = {
        {0, 0, 1.0f / 60, 70.0 / 60},      // about 1.17 px at the start of a game
        {250, 250, 1.0f / 60, 70.0 / 60},  // the speed counts from the game's start
        {0, 10, 1.0f / 60, 100.0 / 60},    // +3 px/s every second
        {0, 100, 0.02f, 370 * 0.02},       // a slower frame falls further
        {0, 220, 1.0f / 60, 730.0 / 60},   // just under the cap
        {0, 1000, 1.0f / 60, 13},          // capped
        {0, 100, 0.5f, 13},                // capped, however long the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        gameStartTime = c.gameStart;
        rl.time = c.now;
        rl.frameTime = c.frameTime;
        Enemy enemy;
        // A fixed y keeps the fall measurable from a known point.
        enemy.position.y = 200;
        EXPECT_NEAR(enemySpeed(), 70 + 3 * (c.now - c.gameStart), 1e-9);
        EXPECT_NEAR(enemyStep(), c.step, 1e-5);
        update(enemy);
        EXPECT_NEAR(enemy.position.y, 200 + c.step, 1e-4);
        // With no random value queued in these cases, the spawn x comes out at 32, the low end of
        // the range for a 64-px texture.
        EXPECT_EQ(enemy.position.x, 32.0f);
        EXPECT_EQ(enemy.updateCount, 1);
    }
}

TEST_F(EnemyTest, EnemiesSpawnedAtDifferentTimesFallAtTheSameSpeed) {
    Enemy early;
    // 300 frames of 1/60 s put the game 5 s in before the second enemy spawns.
    for (int frame = 0; frame < 300; ++frame) {
        update(early);
    }
    Enemy late;
    const float earlyY = early.position.y;
    const float lateY = late.position.y;
    inFrame([&] {
        early.update();
        late.update();
    });
    // Both enemies fall the same step because the speed depends on the time since the game
    // started, not on the enemy's age.
    EXPECT_NEAR(early.position.y - earlyY, late.position.y - lateY, 1e-4);
    EXPECT_NEAR(late.position.y - lateY, (70 + 3 * 5.0) / 60, 1e-4);  // 5 s into the game
}

TEST_F(EnemyTest, FirstEnemyOfAGameReachesTheBottomAfterAbout8AndAHalfSeconds) {
    Enemy enemy;
    int frames = 0;
    // The frame cap stops the loop if the enemy never reaches the bottom; it starts at y = -100,
    // so it has 700 px to fall.
    while (enemy.position.y < 600 && frames < 2000) {
        update(enemy);
        ++frames;
    }
    // 700 px = 70 t + 1.5 t^2 gives t = 8.46 s.
    EXPECT_NEAR(frames / 60.0, 8.46, 0.05);
}

TEST_F(EnemyTest, SpeakingLookSwitchesEvery30UpdatesStartingAfterTheFirst) {
    Enemy enemy;
    std::string looks;
    // The look is drawn before the switch in the same update, so the first update starts speaking
    // but still draws N. Updates 2 to 31 then draw S, and so on, with update 92 drawing N again.
    for (int update = 0; update < 92; ++update) {
        looks += updateAndLook(enemy);
    }
    EXPECT_EQ(looks,
              "N" + std::string(30, 'S') + std::string(30, 'N') + std::string(30, 'S') + "N");
}

TEST_F(EnemyTest, OnlyTheStartOfSpeakingMayCarryAVoiceLine) {
    Enemy enemy;
    rl.clearCalls();
    for (int update = 0; update < 91; ++update) {
        EnemyTest::update(enemy);
    }
    // Speaking starts at updates 1 and 61 and stops at 31 and 91; only the starts draw lots.
    EXPECT_EQ(rl.callsNamed("GetRandomValue"), (std::vector<std::string>{"0 100", "0 100"}));
}

TEST_F(EnemyTest, VoiceLineComesWith16In101SpeakingStartsAndPicksOneOfTwoSounds) {
    struct Case {
        std::deque<int> randoms;
        std::vector<std::string> randomRanges;
        std::vector<std::string> played;
    };
    // The first roll, over 0..100, brings a voice line at 85 or more, which is 16 of 101 values;
    // only then is a second roll made over 0..1, where 0 picks speak2 and 1 picks speak1.
    const Case cases[] = {
        {{0}, {"0 100"}, {}},
        {{84}, {"0 100"}, {}},
        {{85, 0}, {"0 100", "0 1"}, {"data/hivardek_sounds/speak2.wav"}},
        {{85, 1}, {"0 100", "0 1"}, {"data/hivardek_sounds/speak1.wav"}},
        {{100, 0}, {"0 100", "0 1"}, {"data/hivardek_sounds/speak2.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.randoms.front());
        Enemy enemy;
        rl.randomValues = c.randoms;
        rl.clearCalls();
        update(enemy);
        EXPECT_EQ(rl.callsNamed("GetRandomValue"), c.randomRanges);
        EXPECT_EQ(rl.callsNamed("PlaySound"), c.played);
        // Speaking starts in the first update whatever the roll.
        EXPECT_TRUE(enemy.speaking);
    }
}

TEST_F(EnemyTest, HitPlaysADeathSoundAndNowAndThenACurseOnTop) {
    struct Case {
        std::deque<int> randoms;
        std::vector<std::string> played;
    };
    // The first roll picks death1 for 0 and death2 for 1; the second, over 0..100, adds the curse
    // at 90 or more, so 89 brings none and 90 does.
    const Case cases[] = {
        {{0, 0}, {"data/hivardek_sounds/death1.wav"}},
        {{1, 89}, {"data/hivardek_sounds/death2.wav"}},
        {{0, 90}, {"data/hivardek_sounds/death1.wav", "data/hivardek_sounds/sheisse-koph.wav"}},
        {{1, 100}, {"data/hivardek_sounds/death2.wav", "data/hivardek_sounds/sheisse-koph.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.randoms.back());
        Enemy enemy;
        rl.randomValues = c.randoms;
        rl.clearCalls();
        enemy.onHit();
        EXPECT_EQ(rl.callsNamed("GetRandomValue"), (std::vector<std::string>{"0 1", "0 100"}));
        EXPECT_EQ(rl.callsNamed("PlaySound"), c.played);
        // A hit only plays sounds; it does not queue the enemy for removal.
        EXPECT_TRUE(actorsToRemove.empty());
    }
}

TEST_F(EnemyTest, FrozenEnemyIsDrawnButNeitherFallsNorSpeaks) {
    for (bool speaking : {false, true}) {
        Enemy enemy;
        enemy.position = Vector2{100.7f, 300.2f};
        // After 30 updates the next unfrozen update would switch the look, so an unchanged
        // speaking flag shows that the freeze stopped it.
        enemy.updateCount = 30;
        enemy.speaking = speaking;
        actorsFrozen = true;
        rl.clearCalls();
        update(enemy);
        const std::string look =
            speaking ? "data/sprites/hivardek2.png" : "data/sprites/hivardek.png";
        // Drawn at the position minus the 32 px half-size, truncated: 100.7 and 300.2 give 68 and
        // 268.
        EXPECT_EQ(rl.callsNamed("DrawTexture"),
                  std::vector<std::string>{look + " 64x64 68 268 255,255,255,255"});
        EXPECT_EQ(countCalls("GetRandomValue"), 0);
        EXPECT_EQ(enemy.position.y, 300.2f);
        EXPECT_EQ(enemy.updateCount, 30);
        EXPECT_EQ(enemy.speaking, speaking);
    }
}

}  // namespace
