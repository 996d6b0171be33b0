#include "gameplay/enemy.h"

#include <algorithm>

#include "app/window_size.h"
#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"

namespace {

constexpr float kSpawnY = -100.0f;         // px: the centre starts this far above the top edge
constexpr double kStartSpeed = 70.0;       // px per second when a game begins
constexpr double kSpeedGrowth = 3.0;       // px per second gained every second of the game
constexpr double kMaxStep = 13.0;          // px per update, however fast the enemies get
constexpr std::int32_t kSpeakPeriod = 30;  // updates between switches of the speaking look
// GetRandomValue(0, 100) above these: 16 in 101 speaking starts talk, 11 in 101 hits curse.
constexpr int kVoiceAbove = 84;
constexpr int kCurseAbove = 89;

}  // namespace

double enemySpeed() {
    return (GetTime() - gameStartTime) * kSpeedGrowth + kStartSpeed;
}

double enemyStep() {
    return std::min(kMaxStep, GetFrameTime() * enemySpeed());
}

Enemy::Enemy() {
    texture = enemyTexture;  // both looks are shared: never unloaded here
    speakingTexture = enemyTexture2;
    halfSize = Vector2{static_cast<float>(enemyTexture.width) * 0.5f,
                       static_cast<float>(enemyTexture.height) * 0.5f};
    aux = 0;
    updateCount = 0;
    speaking = false;
    actorName = "Enemy";
    const int h = static_cast<int>(halfSize.x);
    const int x = GetRandomValue(h, kWindowWidth - h);
    position = Vector2{static_cast<float>(x), kSpawnY};
}

std::string Enemy::getName() {
    return actorName;
}

void Enemy::onHit() {
    PlaySound(GetRandomValue(0, 1) == 0 ? enemyDeathSound1 : enemyDeathSound2);
    if (GetRandomValue(0, 100) > kCurseAbove) {
        PlaySound(enemyCurseSound);  // on top of the death sound
    }
}

void Enemy::update() {
    DrawTexture(speaking ? speakingTexture : texture, static_cast<int>(position.x - halfSize.x),
                static_cast<int>(position.y - halfSize.y), WHITE);
    // A frozen enemy stays on screen through the game-over iris.
    if (actorsFrozen) {
        return;
    }
    if (updateCount % kSpeakPeriod == 0) {
        if (speaking) {
            speaking = false;
        } else {
            speaking = true;
            if (GetRandomValue(0, 100) > kVoiceAbove) {
                PlaySound(GetRandomValue(0, 1) == 0 ? enemySpeakSound2 : enemySpeakSound1);
            }
        }
    }
    const double step = enemyStep();
    updateCount += 1;
    position.y = static_cast<float>(position.y + step);
}
