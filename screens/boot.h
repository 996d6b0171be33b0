#pragma once

#include "app/game_state.h"
#include "raylib.h"

// The first screen: loads the shared assets, starts the network layer, and fades out a green
// loading text before the credits.
class StartGameState : public GameState {
public:
    void enter() override;
    void update() override;
    void leave() override;

    Color textColor{};    // its alpha byte doubles as the fade counter
    bool loaded = false;  // set once the boot sequence has finished
};
