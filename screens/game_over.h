#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "app/resource_holder.h"
#include "raylib.h"

// The game-over music, an XM module, owned by the game-over screen.
extern Music gameOverMusic;

// Final and best score, then a scoreboard placeholder; a button leads back to the main menu.
class EndGameState : public GameState {
public:
    void enter() override;
    void update() override;
    void leave() override;

    std::int32_t frameCounter = 0;  // frames drawn so far

private:
    ResourceHolder loads;  // gameOverMusic
};
