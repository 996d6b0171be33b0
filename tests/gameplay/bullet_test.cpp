/*
 * Tests Bullet through the raylib calls the gameplay fixture records. A bullet spawns at the given
 * position, with half the bullet constants as its half-size and the shared bullet texture. In each
 * update it draws itself where it is and then rises 400 px per second of frame time. It does
 * neither while actors are frozen, and deleting it leaves the shared texture loaded.
 */
#include <string>
#include <vector>

#include "gameplay/bullet.h"
#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using BulletTest = GameplayTest;

TEST_F(BulletTest, TakesItsSpawnPositionAndTheSharedSprite) {
    Bullet bullet(Vector2{123.5f, 456.25f});
    EXPECT_EQ(bullet.getName(), "Bullet");
    EXPECT_EQ(bullet.getPosition().x, 123.5f);
    EXPECT_EQ(bullet.getPosition().y, 456.25f);
    EXPECT_EQ(bullet.getHalfSize().x, kBulletWidth * 0.5f);
    EXPECT_EQ(bullet.getHalfSize().y, kBulletHeight * 0.5f);
    EXPECT_EQ(bullet.getAux(), 0.0f);
    EXPECT_EQ(bullet.texture.id, bulletTexture.id);
}

TEST_F(BulletTest, IsDrawnWhereItIsThenRises400PixelsPerSecond) {
    struct Case {
        Vector2 start;
        float frameTime;
        std::string drawnAt;  // top-left corner, truncated toward zero
        float endY;
    };
    // The drawn corner is the position minus the half-size (8, 16), truncated: for (100.9, 10.5)
    // it is 92.9 and -5.5, drawn at 92 -5. The end y is the start minus 400 times the frame time:
    // 10.5 - 20 = -9.5.
    const Case cases[] = {
        {{100, 300}, 1.0f / 60, "92 284", 300 - 400.0f / 60},
        {{100.9f, 10.5f}, 0.05f, "92 -5", 10.5f - 20},
        {{7.5f, 16}, 0.025f, "0 0", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawnAt);
        Bullet bullet(c.start);
        rl.frameTime = c.frameTime;
        rl.clearCalls();
        inFrame([&] { bullet.update(); });
        EXPECT_EQ(rl.callsNamed("DrawTexture"),
                  std::vector<std::string>{"data/sprites/bullet.png 16x32 " + c.drawnAt +
                                           " 255,255,255,255"});
        // Only y changes; the bullet flies straight up.
        EXPECT_EQ(bullet.position.x, c.start.x);
        EXPECT_FLOAT_EQ(bullet.position.y, c.endY);
    }
}

TEST_F(BulletTest, DestructionLeavesTheSharedSpriteLoaded) {
    delete new Bullet(Vector2{10, 10});
    // The shared texture still resolves to its file, so the bullet's destructor did not unload it.
    EXPECT_EQ(rl.nameOfTexture(bulletTexture), "data/sprites/bullet.png");
    EXPECT_EQ(countCalls("UnloadTexture"), 0);
}

TEST_F(BulletTest, FrozenBulletIsNotDrawnAndDoesNotMove) {
    Bullet bullet(Vector2{100, 300});
    actorsFrozen = true;
    inFrame([&] { bullet.update(); });
    EXPECT_EQ(countCalls("DrawTexture"), 0);
    EXPECT_EQ(bullet.position.y, 300.0f);
}

}  // namespace
