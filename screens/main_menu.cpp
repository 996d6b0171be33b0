#include "screens/main_menu.h"
Music menuMusic{};
void MainMenuGameState::enter() {}
void MainMenuGameState::update() {}
void MainMenuGameState::leave() {}
