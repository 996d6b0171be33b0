// One gameplay frame (GameplayGameState::update between BeginDrawing and EndDrawing) with a fixed
// number of live actors, through the raylib double with call recording off.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/data_files.h"
#include "gameplay/actor.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy.h"
#include "gameplay/gameplay_state.h"
#include "screens/shared_assets.h"
#include "tests/raylib_double/raylib_double.h"

namespace {

void loadSharedAssets() {
    rl.imageSizes[kBulletFile] = {32, 64};  // the boot halves it to 16 x 32
    loadSharedFonts();
    loadSharedSpritesAndSounds();
}

// The player plus enemies and bullets in turn. Enemies fill the right half and bullets the left, so
// every pair is tested but none collides, and nothing is near an edge of the window.
std::vector<std::pair<Actor*, Vector2>> populate(int actorCount) {
    std::vector<std::pair<Actor*, Vector2>> starts;
    for (int i = 1; i < actorCount; ++i) {
        const float x = static_cast<float>((i * 37) % 300);
        const float y = static_cast<float>(100 + (i * 53) % 400);
        Actor* actor = nullptr;
        if (i % 2 == 1) {
            actor = new Enemy();
            actor->position = Vector2{450 + x, y};
        } else {
            actor = new Bullet(Vector2{50 + x, y});
        }
        addActor(actor);
        starts.emplace_back(actor, actor->position);
    }
    flushActorLists();
    return starts;
}

void gameplayFrame(benchmark::State& state) {
    const int actorCount = static_cast<int>(state.range(0));
    rl.reset();
    rl.recording = false;
    InitWindow(800, 600, "Quarnet!");
    InitAudioDevice();
    loadSharedAssets();
    auto game = std::make_unique<GameplayGameState>();
    game->enter();
    game->spawnTimer = 0;
    flushActorLists();  // the player
    const std::vector<std::pair<Actor*, Vector2>> starts = populate(actorCount);

    for (auto _ : state) {
        // Back to the same scene each frame: no spawn, the same positions and the same speed. These
        // stores are timed too, being far cheaper than pausing the timer around them.
        for (const auto& [actor, start] : starts) {
            actor->position = start;
        }
        game->spawnTimer = 0;
        rl.time = 0;

        BeginDrawing();
        game->update();
        EndDrawing();
    }

    if (static_cast<int>(actors.size()) != actorCount || game->runningScore != 0 ||
        game->escapedEnemies != 0) {
        state.SkipWithError("the scene did not stay as set up");
    }
    state.counters["actors"] = static_cast<double>(actors.size());
    game->leave();
    rl.reset();
}

}  // namespace

BENCHMARK(gameplayFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
