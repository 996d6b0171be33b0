#pragma once

#include <memory>

// A screen of the game. It loads what it needs in enter, draws itself once per frame in update and
// releases what it loaded in leave.
class GameState {
public:
    virtual void enter() {}
    virtual void update() {}
    virtual void leave() {}
    virtual ~GameState() = default;
};

extern std::unique_ptr<GameState> currentState;

// Leaves and deletes the current state, then installs and enters next. A state calls it only from
// its own update and returns at once afterwards: it no longer exists.
void switchState(std::unique_ptr<GameState> next);
