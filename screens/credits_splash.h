#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "app/resource_holder.h"
#include "raylib.h"

// Two credit images, one after the other; a key press or a left click skips ahead.
class AlsoStartGameState : public GameState {
public:
    void enter() override;
    void update() override;
    void leave() override;

    std::int32_t frameCounter = 0;  // frames shown, plus 200 for each skip press
    Texture2D splashTexture{};      // the credit image on show

private:
    void showSecondImage();

    ResourceHolder loads;  // splashTexture, whichever image it holds
};
