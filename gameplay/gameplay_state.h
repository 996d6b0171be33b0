#pragma once

#include <cstdint>
#include <vector>

#include "app/game_state.h"
#include "app/resource_holder.h"
#include "gameplay/actor.h"
#include "raylib.h"

extern std::int32_t score;    // final score of the last game
extern bool actorsFrozen;     // set during the game-over sequence
extern double gameStartTime;  // GetTime() when the game began, s
extern Music gameplayMusic;

// The game itself: spawning, the actor walk, collisions, the HUD and the game-over sequence.
class GameplayGameState : public GameState {
public:
    ~GameplayGameState() override;
    void enter() override;
    void update() override;
    void leave() override;

    Texture2D background{};
    RenderTexture2D irisTexture{};  // the game-over overlay
    Sound gameOverSound{};          // the record scratch, then the voice line
    std::int32_t runningScore = 0;
    std::int32_t escapedEnemies = 0;  // above 0 once the game is lost
    std::int32_t gameOverTicks = 0;   // clock of the game-over sequence: +4 a frame
    std::int32_t irisRadius = 800;    // px; -1000 once the voice line has played
    Vector2 escapePosition{};
    std::int32_t spawnTimer = 300;  // frames since the last spawn

private:
    void walkActors();
    void testCollisions();
    void drawHud();
    void gameOverFrame();  // may switch to the game-over screen, deleting this state
    void drawIris();

    // The bullets and enemies of the current frame's walk. They own nothing and are kept between
    // frames only so that their storage is reused.
    std::vector<Actor*> bullets;
    std::vector<Actor*> enemies;
    ResourceHolder loads;          // the music, then the background
    ResourceHolder gameOverLoads;  // the game-over sound, then the overlay
};
