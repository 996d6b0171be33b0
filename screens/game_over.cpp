#include "screens/game_over.h"
Music gameOverMusic{};
void EndGameState::enter() {}
void EndGameState::update() {}
void EndGameState::leave() {}
