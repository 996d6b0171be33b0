#pragma once

#include <cstdint>
#include <string>

#include "gameplay/actor.h"

// Falls from above the window, faster the longer the game has run; talks now and then.
class Enemy : public Actor {
public:
    Enemy();
    std::string getName() override;
    void onHit() override;
    void update() override;

    Texture2D speakingTexture{};
    std::int32_t updateCount = 0;  // updates in which the enemy was not frozen
    bool speaking = false;         // draw speakingTexture
};

// The fall speed every enemy has at this moment, px per second.
double enemySpeed();
// What an enemy falls in this frame: the speed times the frame time, at most 13 px.
double enemyStep();
