/*
 * Holds the one active screen and swaps it, leaving the old one before entering the new.
 */
#include "app/game_state.h"

std::unique_ptr<GameState> currentState;

void switchState(std::unique_ptr<GameState> next) {
    if (currentState) {
        currentState->leave();
    }
    currentState.reset();
    currentState = std::move(next);
    if (currentState) {
        currentState->enter();
    }
}
