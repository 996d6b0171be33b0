#pragma once

#include <cstdint>
#include <string>

#include "gameplay/actor.h"

// The sprite the user steers along the bottom of the battlefield. It owns its sprites and shot
// sound.
class Player : public Actor {
public:
    Player();
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    std::string getName() override;
    void update() override;

    Texture2D grinTexture{};  // shown while fireCooldown is above 0
    Sound shotSound{};
    std::int32_t fireCooldown = 0;  // frames until the next shot
};
