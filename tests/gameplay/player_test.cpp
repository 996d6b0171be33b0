/*
 * Tests Player on its own, outside a running game: each test builds a Player, sets up the double's
 * input (keys held, gamepad slots, frame time and random values), calls update inside a frame, and
 * reads the player's fields, the bullets queued on actorsToAdd and the recorded raylib calls. The
 * expected numbers fit a speed of 450 px/s and a fire cooldown of 19 after each shot. While fire
 * is held, the cooldown falls by 1 per update; once fire is released, it falls by 2 and stops at
 * zero. The player is drawn at the position it had before the update moves it.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/gameplay_state.h"
#include "gameplay/player.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

// Tests that leave rl.frameTime alone compare the distance moved with this step.
constexpr float kStep60 = (1.0f / 60.0f) * 450.0f;  // px the player moves in a 60 fps frame

class PlayerTest : public GameplayTest {
protected:
    // One update inside a frame; returns how many bullets it queued.
    int update(Player& player) {
        // The bullets are counted by how much actorsToAdd grows, since update only queues them.
        const size_t queued = actorsToAdd.size();
        // The double records an error for a DrawTexture made outside BeginDrawing/EndDrawing, so
        // each update is wrapped in a frame.
        inFrame([&] { player.update(); });
        return static_cast<int>(actorsToAdd.size() - queued);
    }

    // The frames, of a new player's first 41, on which it fires (one bullet at most a frame)
    // while the fire controls rl holds stay held.
    std::vector<int> shotFramesOfFirst41() {
        // A new player starts with fireCooldown 0, so it can fire on the first frame.
        Player player;
        std::vector<int> shotFrames;
        for (int frame = 1; frame <= 41; ++frame) {
            const int shots = update(player);
            EXPECT_LE(shots, 1);
            if (shots > 0) {
                shotFrames.push_back(frame);
            }
        }
        return shotFrames;
    }

    // The look drawn by one update: 'N' for the normal sprite, 'G' for the grin, '-' for none.
    char updateAndLook(Player& player) {
        rl.clearCalls();
        update(player);
        std::vector<std::string> draws = rl.callsNamed("DrawTexture");
        if (draws.empty()) {
            return '-';
        }
        // rfind with a start of 0 is a prefix test. Only the first DrawTexture of the update
        // decides the look.
        return draws[0].rfind("data/sprites/dravon_grin.png", 0) == 0 ? 'G' : 'N';
    }
};

TEST_F(PlayerTest, ConstructionLoadsAndHalvesBothSpritesAndStandsAtTheLeftEdge) {
    // An odd source size of 129 x 161 still halves to 64 x 80, the same result as the grin's 128 x
    // 160.
    rl.imageSizes["data/sprites/dravon.png"] = {129, 161};
    Player player;

    // Both sprites are loaded before either is halved. Each is then copied to an image, resized,
    // turned back into a texture, and the image and the full-size texture are unloaded, in that
    // order.
    EXPECT_EQ(rl.callsAmong({"LoadSound", "LoadTexture", "LoadImageFromTexture", "ImageResize",
                             "LoadTextureFromImage", "UnloadImage", "UnloadTexture"}),
              (std::vector<std::string>{
                  "LoadSound data/shot.wav",
                  "LoadTexture data/sprites/dravon.png",
                  "LoadTexture data/sprites/dravon_grin.png",
                  "LoadImageFromTexture data/sprites/dravon.png 129x161",
                  "ImageResize data/sprites/dravon.png 64x80",
                  "LoadTextureFromImage data/sprites/dravon.png 64x80",
                  "UnloadImage data/sprites/dravon.png 64x80",
                  "UnloadTexture data/sprites/dravon.png 129x161",
                  "LoadImageFromTexture data/sprites/dravon_grin.png 128x160",
                  "ImageResize data/sprites/dravon_grin.png 64x80",
                  "LoadTextureFromImage data/sprites/dravon_grin.png 64x80",
                  "UnloadImage data/sprites/dravon_grin.png 64x80",
                  "UnloadTexture data/sprites/dravon_grin.png 128x160",
              }));
    EXPECT_EQ(player.getName(), "Player");
    // Half of the halved sprite's 64 x 80.
    EXPECT_EQ(player.getHalfSize().x, 32.0f);
    EXPECT_EQ(player.getHalfSize().y, 40.0f);
    EXPECT_EQ(player.getPosition().x, 32.0f);
    EXPECT_EQ(player.getPosition().y, 570.0f);  // one sprite height above y = 650
    EXPECT_EQ(player.getAux(), 0.0f);
    EXPECT_EQ(player.fireCooldown, 0);
    EXPECT_EQ(rl.nameOfTexture(player.texture), "data/sprites/dravon.png");
    EXPECT_EQ(rl.nameOfTexture(player.grinTexture), "data/sprites/dravon_grin.png");
}

TEST_F(PlayerTest, DestructorReleasesBothSpritesAndTheShotSound) {
    // Held by a unique_ptr so that reset runs the destructor at a point where the calls have just
    // been cleared.
    auto player = std::make_unique<Player>();
    rl.clearCalls();
    player.reset();
    EXPECT_EQ(rl.calls, (std::vector<std::string>{
                            "UnloadTexture data/sprites/dravon.png 64x80",
                            "UnloadTexture data/sprites/dravon_grin.png 64x80",
                            "UnloadSound data/shot.wav",
                        }));
    // Nothing loaded after the shared assets is still loaded, so both halved textures and the
    // sound are released.
    EXPECT_TRUE(loadedSinceSharedAssets(rl.nextId).empty());
}

TEST_F(PlayerTest, HeldFireKeyFiresOnFrames1And21And41) {
    struct Case {
        int key;
        std::vector<int> shotFrames;
    };
    // A held key fires on frame 1, then drops the cooldown by 1 each held frame, from 19 to 0 on
    // frame 20, and fires again on frame 21. DOWN, S and ENTER do not fire.
    const Case cases[] = {
        {KEY_SPACE, {1, 21, 41}},
        {KEY_UP, {1, 21, 41}},
        {KEY_W, {1, 21, 41}},
        {KEY_LEFT_SHIFT, {1, 21, 41}},
        {KEY_RIGHT_SHIFT, {1, 21, 41}},
        {KEY_DOWN, {}},
        {KEY_S, {}},
        {KEY_ENTER, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        rl.keysDown = {c.key};
        // A fresh player each case, with rl.keysDown replaced for each case, so earlier cases
        // leave nothing held.
        EXPECT_EQ(shotFramesOfFirst41(), c.shotFrames);
    }
}

TEST_F(PlayerTest, HeldGamepadFireButtonFiresOnFrames1And21And41) {
    struct Case {
        int button;
        std::vector<int> shotFrames;
    };
    const Case cases[] = {
        {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, {1, 21, 41}},
        {GAMEPAD_BUTTON_LEFT_TRIGGER_1, {1, 21, 41}},
        {GAMEPAD_BUTTON_RIGHT_TRIGGER_1, {1, 21, 41}},
        {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, {}},
        {GAMEPAD_BUTTON_RIGHT_FACE_UP, {}},
        {GAMEPAD_BUTTON_MIDDLE_RIGHT, {}},
        {GAMEPAD_BUTTON_LEFT_TRIGGER_2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        // Slot 1 is marked available; without that, the double reports no buttons for it.
        rl.gamepads[1].available = true;
        rl.gamepads[1].buttonsDown = {c.button};
        EXPECT_EQ(shotFramesOfFirst41(), c.shotFrames);
    }
}

TEST_F(PlayerTest, KeyAndGamepadFireHeldTogetherFireAsOneKeyDoes) {
    Player player;
    rl.keysDown = {KEY_SPACE};
    rl.gamepads[0].available = true;
    rl.gamepads[0].buttonsDown = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 41; ++frame) {
        // The key is let go halfway: the button alone carries the same rhythm on.
        if (frame == 15) {
            rl.keysDown.clear();
        }
        if (update(player) > 0) {
            shotFrames.push_back(frame);
        }
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 21, 41}));
}

TEST_F(PlayerTest, AGamepadUnpluggedWhileFiringAndSteeringLeavesNothingHeld) {
    Player player;
    player.position.x = 400;
    rl.gamepads[2].available = true;
    rl.gamepads[2].buttonsDown = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    rl.gamepads[2].axes[GAMEPAD_AXIS_LEFT_X] = 1.0f;
    // The first update fires; the second, with the button still held, does not.
    EXPECT_EQ(update(player), 1);
    EXPECT_EQ(update(player), 0);
    // The stick at 1.0 moved the player one step in each of the two updates.
    EXPECT_FLOAT_EQ(player.position.x, 400 + 2 * kStep60);
    // 19 after the shot, less 1 for the held second update.
    ASSERT_EQ(player.fireCooldown, 18);

    // Pulled out with the button held and the stick pushed: from the next frame on the player
    // stands still and the cooldown runs down as after a release.
    rl.gamepads[2].available = false;
    std::vector<int> cooldowns;
    int shots = 0;
    for (int frame = 0; frame < 40; ++frame) {
        shots += update(player);
        cooldowns.push_back(player.fireCooldown);
    }
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(std::vector<int>(cooldowns.begin(), cooldowns.begin() + 10),
              (std::vector<int>{16, 14, 12, 10, 8, 6, 4, 2, 0, 0}));
    EXPECT_FLOAT_EQ(player.position.x, 400 + 2 * kStep60);
}

TEST_F(PlayerTest, DpadAndLeftStickSteerAt450PixelsPerSecond) {
    struct Case {
        const char* name;
        std::set<int> buttons;
        float stickX;
        float dx;  // px in a 0.02 s frame
    };
    const Case cases[] = {
        {"d-pad right", {GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, 0, 9},
        {"d-pad left", {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, 0, -9},
        {"stick right", {}, 0.6f, 9},
        {"stick left", {}, -1.0f, -9},
        {"stick within the dead zone", {}, 0.2f, 0},
        {"d-pad left, stick right", {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, 1.0f, 0},
        {"d-pad up", {GAMEPAD_BUTTON_LEFT_FACE_UP}, 0, 0},
    };
    rl.frameTime = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.position.x = 400;
        rl.gamepads[3].available = true;
        rl.gamepads[3].buttonsDown = c.buttons;
        rl.gamepads[3].axes[GAMEPAD_AXIS_LEFT_X] = c.stickX;
        update(player);
        EXPECT_FLOAT_EQ(player.position.x, 400 + c.dx);
        EXPECT_EQ(player.position.y, 570.0f);
    }
}

TEST_F(PlayerTest, ShotStartsAboveThePlayerWithARandomPitch) {
    struct Case {
        int random;
        std::string pitch;
    };
    // The pitch is the random value over 100: 70 gives 0.7 and 90 gives 0.9, drawn from the range
    // 70 to 90.
    for (const Case& c : {Case{70, "0.7"}, Case{83, "0.83"}, Case{90, "0.9"}}) {
        SCOPED_TRACE(c.random);
        Player player;
        player.position = Vector2{300, 500};
        rl.keysDown = {KEY_SPACE};
        rl.randomValues = {c.random};
        rl.clearCalls();
        ASSERT_EQ(update(player), 1);

        Actor* bullet = actorsToAdd.back();
        EXPECT_EQ(bullet->getName(), "Bullet");
        // The bullet starts 50 px above the player's centre at (300, 500), at (300, 450).
        EXPECT_EQ(bullet->getPosition().x, 300.0f);
        EXPECT_EQ(bullet->getPosition().y, 450.0f);
        EXPECT_EQ(rl.callsNamed("GetRandomValue"), std::vector<std::string>{"70 90"});
        EXPECT_EQ(rl.callsAmong({"SetSoundPitch", "PlaySound"}),
                  (std::vector<std::string>{"SetSoundPitch data/shot.wav " + c.pitch,
                                            "PlaySound data/shot.wav"}));
        // The cooldown is 19 right after a shot.
        EXPECT_EQ(player.fireCooldown, 19);
    }
}

TEST_F(PlayerTest, ReleasedCooldownRunsDownBy2AFrameToZero) {
    Player player;
    rl.keysDown = {KEY_SPACE};
    update(player);
    ASSERT_EQ(player.fireCooldown, 19);

    rl.keysDown.clear();
    std::vector<int> cooldowns;
    for (int frame = 0; frame < 11; ++frame) {
        update(player);
        cooldowns.push_back(player.fireCooldown);
    }
    // 19 falls by 2 per update while released, down to 1, and the next step gives 0 rather than
    // -1.
    EXPECT_EQ(cooldowns, (std::vector<int>{17, 15, 13, 11, 9, 7, 5, 3, 1, 0, 0}));
}

TEST_F(PlayerTest, GrinIsDrawnWhileTheCooldownIsAboveZeroAtTheStartOfTheUpdate) {
    struct Case {
        bool holdFire;
        std::string looks;  // one letter per update
    };
    const Case cases[] = {
        {false, "N" + std::string(10, 'G') + "N"},  // 19, 17, ..., 1, then 0
        {true, "N" + std::string(19, 'G') + "NG"},  // 19, 18, ..., 1, then 0 and a new shot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looks);
        Player player;
        rl.keysDown = {KEY_SPACE};
        std::string looks(1, updateAndLook(player));
        if (!c.holdFire) {
            rl.keysDown.clear();
        }
        while (looks.size() < c.looks.size()) {
            looks += updateAndLook(player);
        }
        EXPECT_EQ(looks, c.looks);
    }
}

TEST_F(PlayerTest, IsDrawnWhereThePreviousUpdateLeftItTruncatedTowardZero) {
    Player player;
    // With half size 32 x 40, the top-left corner is at (-0.5, -0.1), and truncation toward zero
    // draws it at (0, 0).
    player.position = Vector2{31.5f, 39.9f};  // top-left corner at (-0.5, -0.1)
    rl.keysDown = {KEY_RIGHT};
    rl.clearCalls();
    update(player);
    // The draw uses the position from before this update's move, which the next check shows did
    // happen.
    EXPECT_EQ(rl.callsNamed("DrawTexture"),
              std::vector<std::string>{"data/sprites/dravon.png 64x80 0 0 255,255,255,255"});
    EXPECT_FLOAT_EQ(player.position.x, 31.5f + kStep60);
}

TEST_F(PlayerTest, MovesAt450PixelsPerSecond) {
    struct Case {
        std::set<int> keys;
        float dx;  // px in a 0.02 s frame
    };
    const Case cases[] = {
        {{KEY_RIGHT}, 9},           {{KEY_D}, 9},  {{KEY_LEFT}, -9}, {{KEY_A}, -9},
        {{KEY_RIGHT, KEY_LEFT}, 0}, {{KEY_UP}, 0},
    };
    rl.frameTime = 0.02f;
    for (const Case& c : cases) {
        Player player;
        player.position.x = 400;
        rl.keysDown = c.keys;
        update(player);
        EXPECT_FLOAT_EQ(player.position.x, 400 + c.dx) << *c.keys.begin();
        EXPECT_EQ(player.position.y, 570.0f);
    }
}

TEST_F(PlayerTest, RightLimitLetsTheSpriteOverhangByAQuarterOfItsWidthPlusOneStep) {
    for (int key : {KEY_RIGHT, KEY_D}) {
        Player player;
        rl.keysDown = {key};
        // 200 updates of 7.5 px are far more than the 752 px from x = 32 to the limit.
        for (int frame = 0; frame < 200; ++frame) {
            update(player);
        }
        // 800 - 0.5 * 32 = 784. A centre at 784 puts the 64 px sprite's right edge at 816, a
        // quarter of its width past 800.
        const float limit = 800 - 0.5f * player.halfSize.x;  // 784
        // The player keeps stepping while its centre is at or left of 784, so the last step ends
        // beyond it, but by no more than one step.
        EXPECT_GT(player.position.x, limit) << key;
        EXPECT_LE(player.position.x - kStep60, limit) << key;
    }
}

TEST_F(PlayerTest, LeftLimitStopsOnceTheCentreIsLessThanHalfAWidthFromTheEdge) {
    for (int key : {KEY_LEFT, KEY_A}) {
        Player player;
        player.position.x = 400;
        rl.keysDown = {key};
        for (int frame = 0; frame < 200; ++frame) {
            update(player);
        }
        // The player stops once the centre is left of x = 32, half the sprite's width; the last
        // step crossed that line.
        EXPECT_LT(player.position.x, player.halfSize.x) << key;
        EXPECT_GE(player.position.x + kStep60, player.halfSize.x) << key;
    }
}

TEST_F(PlayerTest, FrozenPlayerIsNotDrawnDoesNotMoveFireOrCoolDown) {
    Player player;
    player.position.x = 400;
    player.fireCooldown = 5;
    // While actors are frozen, neither update below draws, moves, fires or changes the cooldown,
    // whether fire is held or released.
    actorsFrozen = true;
    rl.keysDown = {KEY_RIGHT, KEY_SPACE};
    rl.clearCalls();
    EXPECT_EQ(update(player), 0);
    rl.keysDown.clear();
    update(player);

    EXPECT_EQ(countCalls("DrawTexture"), 0);
    EXPECT_EQ(countCalls("PlaySound"), 0);
    EXPECT_EQ(player.position.x, 400.0f);
    EXPECT_EQ(player.fireCooldown, 5);
}

}  // namespace
