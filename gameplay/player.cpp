#include "gameplay/player.h"

#include "app/controls.h"
#include "app/data_files.h"
#include "app/window_size.h"
#include "gameplay/bullet.h"
#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"

namespace {

constexpr float kRightEdge = kWindowWidth;  // px
constexpr float kStartLine = 650.0f;        // px: the sprite starts one sprite height above this y
constexpr float kMoveSpeed = 450.0f;        // px per second, either way
constexpr float kMuzzleOffset = 50.0f;      // px: bullets start this far above the player's centre
constexpr std::int32_t kShotCooldown = 20;  // frames from one shot to the next while firing
constexpr int kMinPitch = 70;               // percent of the shot sound's own pitch
constexpr int kMaxPitch = 90;               // percent

// The full-size texture is released once its half-size copy is made.
Texture2D halved(Texture2D full) {
    Image image = halfSizeImage(full);
    Texture2D half = LoadTextureFromImage(image);
    UnloadImage(image);
    UnloadTexture(full);
    return half;
}

}  // namespace

Player::Player() {
    actorName = "Player";
    shotSound = LoadSound(kShotSoundFile);
    texture = LoadTexture(kPlayerFile);
    grinTexture = LoadTexture(kPlayerGrinFile);
    texture = halved(texture);
    grinTexture = halved(grinTexture);
    halfSize = Vector2{static_cast<float>(texture.width) * 0.5f,
                       static_cast<float>(texture.height) * 0.5f};
    position = Vector2{halfSize.x, kStartLine - 2 * halfSize.y};
}

Player::~Player() {
    UnloadTexture(texture);
    UnloadTexture(grinTexture);
    UnloadSound(shotSound);
}

std::string Player::getName() {
    return actorName;
}

void Player::update() {
    if (actorsFrozen) {
        return;
    }
    // Drawn before moving: the picture shows where the previous frame left the player.
    DrawTexture(fireCooldown > 0 ? grinTexture : texture, static_cast<int>(position.x - halfSize.x),
                static_cast<int>(position.y - halfSize.y), WHITE);

    // The right limit lets the sprite overhang the edge by a quarter of its width; holding both
    // directions moves right and then back.
    if (steerRightHeld() && position.x <= kRightEdge - 0.5f * halfSize.x) {
        position.x += GetFrameTime() * kMoveSpeed;
    }
    if (steerLeftHeld() && position.x >= 0 + halfSize.x) {
        position.x -= GetFrameTime() * kMoveSpeed;
    }

    if (fireHeld()) {
        if (fireCooldown > 0) {
            fireCooldown -= 1;
        } else {
            addActor(new Bullet(Vector2{position.x, position.y - kMuzzleOffset}));
            fireCooldown = kShotCooldown;
            const int pitch = GetRandomValue(kMinPitch, kMaxPitch);
            SetSoundPitch(shotSound, static_cast<float>(pitch) / 100.0f);
            PlaySound(shotSound);
            // The shot's own frame is the first of the 20, so a held key fires every 20 frames.
            fireCooldown -= 1;
        }
    } else if (fireCooldown > 0) {
        // Released, the cooldown runs down twice as fast.
        fireCooldown -= 1;
        if (fireCooldown > 0) {
            fireCooldown -= 1;
        }
    }
}
