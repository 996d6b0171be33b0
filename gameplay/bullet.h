#pragma once

#include <string>

#include "gameplay/actor.h"

// The player's shot, rising at a fixed speed.
class Bullet : public Actor {
public:
    explicit Bullet(Vector2 spawnPosition);
    std::string getName() override;
    void update() override;
};
