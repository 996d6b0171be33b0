/*
 * Starts at the given centre, sized from the shared bullet texture; each unfrozen update draws it,
 * then lifts it, and the gameplay walk queues its removal once its centre reaches y 0.
 */
#include "gameplay/bullet.h"

#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"

namespace {
constexpr float kBulletSpeed = 400.0f;  // px per second, upward
}  // namespace

Bullet::Bullet(Vector2 spawnPosition) {
    position = spawnPosition;
    halfSize = Vector2{static_cast<float>(bulletTexture.width) * 0.5f,
                       static_cast<float>(bulletTexture.height) * 0.5f};
    aux = 0;
    texture = bulletTexture;  // shared: never unloaded here
    actorName = "Bullet";
}

std::string Bullet::getName() {
    return actorName;
}

void Bullet::update() {
    if (actorsFrozen) {
        return;
    }
    DrawTexture(texture, static_cast<int>(position.x - halfSize.x),
                static_cast<int>(position.y - halfSize.y), WHITE);
    // A 1/60 s frame lifts it by about 6.7 px.
    position.y -= GetFrameTime() * kBulletSpeed;
}
