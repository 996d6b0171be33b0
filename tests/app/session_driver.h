#pragma once

#include <functional>
#include <set>
#include <string>

#include "app/game_state.h"

// Plays a run through the real frame loop and the raylib double the way a player would: boot,
// credits skipped, games started from the menu, an enemy let through, back to the menu. Each step
// returns false when the screen it waits for did not come within a generous number of frames.
namespace session {

template <typename State>
bool isCurrent() {
    return dynamic_cast<State*>(currentState.get()) != nullptr;
}

// Runs frames until done() holds, with input() scripting each frame's input first; false if the
// loop ended or `limit` frames passed first.
bool runUntil(const std::function<bool()>& done, int limit,
              const std::function<void()>& input = nullptr);

bool bootToLoadingScreen();  // start-up and the first frame, which boots
bool bootToCredits();
bool bootToMenu();  // the credits skipped with key presses
bool startGame();   // Enter on the menu
// Frames of play with Space held, the player running right and then back left, so that some
// bullets hit and some fly off the top.
void play(int frames);
// Moves the lowest enemy onto the bottom line, so that the next frame's walk finds it through;
// false when there is no enemy on the field.
bool letEnemyThrough();
// Frames of the game-over sequence; the record scratch is ended after its first 150 frames, so
// that the voice line follows.
void runGameOverSequence(int frames);
bool finishGameOver();  // the rest of the sequence, until the game-over screen
bool backToMenu();      // a click on "В Меню"

// Everything loaded in the double, as "kind name" (e.g. "texture data/sprites/bg_menu.png").
std::multiset<std::string> loadedResources();

}  // namespace session
