/*
 * Builds the gameplay fixture. SetUp opens the fake window and audio device, gives the player and
 * bullet files their image sizes, and loads the shared fonts, sprites and sounds. It records
 * rl.nextId as sharedAssetsEnd, so that later checks can tell the shared assets from what a game
 * loads. startGame, game, the probe helpers and loadedSinceSharedAssets then work on that shared
 * state and the fixture's journal.
 */
#include "tests/gameplay/gameplay_fixture.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/data_files.h"
#include "screens/shared_assets.h"

void GameplayTest::SetUp() {
    GameTest::SetUp();
    InitWindow(800, 600, "Quarnet!");
    InitAudioDevice();
    // The fake takes an image's size from these entries when the file is loaded, so they must be
    // set before the shared sprites load.
    rl.imageSizes[kPlayerFile] = {kPlayerFileWidth, kPlayerFileHeight};
    rl.imageSizes[kPlayerGrinFile] = {kPlayerFileWidth, kPlayerFileHeight};
    // The boot halves the bullet as it loads it.
    rl.imageSizes[kBulletFile] = {2 * kBulletWidth, 2 * kBulletHeight};
    loadSharedFonts();
    loadSharedSpritesAndSounds();
    // Everything from this handle on was loaded after the shared assets.
    sharedAssetsEnd = rl.nextId;
    // Tests see only the calls made after setup.
    rl.clearCalls();
}

GameplayGameState& GameplayTest::startGame() {
    // A test playing several games ends the last one properly; one left during its game-over
    // sequence would leave the actors frozen.
    if (currentState) {
        switchState(nullptr);
        actorsFrozen = false;
    }
    // The new state is installed first and then entered, so code it runs during enter finds it as
    // the current state.
    currentState = std::make_unique<GameplayGameState>();
    currentState->enter();
    return *game();
}

GameplayGameState* GameplayTest::game() {
    // Null once the current state is some other state, such as the game-over screen.
    return dynamic_cast<GameplayGameState*>(currentState.get());
}

ProbeEnemy* GameplayTest::queueEnemy(const std::string& name, Vector2 at) {
    auto* enemy = new ProbeEnemy(name, journal, at);
    addActor(enemy);
    return enemy;
}

ProbeBullet* GameplayTest::queueBullet(const std::string& name, Vector2 at) {
    auto* bullet = new ProbeBullet(name, journal, at);
    addActor(bullet);
    return bullet;
}

int GameplayTest::journalCount(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

std::vector<std::string> GameplayTest::loadedSinceSharedAssets(unsigned before) const {
    std::vector<std::string> names;
    for (const std::map<unsigned, std::string>* loaded :
         {&rl.textures, &rl.renderTextures, &rl.images, &rl.sounds, &rl.music}) {
        for (const auto& [id, name] : *loaded) {
            // Keeps handles in [sharedAssetsEnd, before): loaded after the shared assets and
            // before the given mark.
            if (id >= sharedAssetsEnd && id < before) {
                names.push_back(name);
            }
        }
    }
    return names;
}

std::vector<std::string> GameplayTest::actorNames() {
    std::vector<std::string> names;
    for (Actor* actor : actors) {
        names.push_back(actor->getName());
    }
    return names;
}
