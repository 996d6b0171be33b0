#include "tests/gameplay/gameplay_fixture.h"

#include <algorithm>
#include <map>
#include <memory>

#include "screens/shared_assets.h"

void GameplayTest::SetUp() {
    GameTest::SetUp();
    InitWindow(800, 600, "Quarnet!");
    InitAudioDevice();
    rl.imageSizes["data/sprites/dravon.png"] = {kPlayerFileWidth, kPlayerFileHeight};
    rl.imageSizes["data/sprites/dravon_grin.png"] = {kPlayerFileWidth, kPlayerFileHeight};
    rl.imageSizes["data/sprites/bullet.png"] = {kBulletWidth, kBulletHeight};
    defaultFont = LoadFont("data/fonts/defaultfont.fnt");
    bulletTexture = LoadTexture("data/sprites/bullet.png");
    enemyTexture = LoadTexture("data/sprites/hivardek.png");
    enemyTexture2 = LoadTexture("data/sprites/hivardek2.png");
    enemyDeathSound1 = LoadSound("data/hivardek_sounds/death1.wav");
    enemyDeathSound2 = LoadSound("data/hivardek_sounds/death2.wav");
    enemySpeakSound1 = LoadSound("data/hivardek_sounds/speak1.wav");
    enemySpeakSound2 = LoadSound("data/hivardek_sounds/speak2.wav");
    enemyCurseSound = LoadSound("data/hivardek_sounds/sheisse-koph.wav");
    sharedAssetsEnd = rl.nextId;
    rl.clearCalls();
}

GameplayGameState& GameplayTest::startGame() {
    // A test playing several games ends the last one properly; one left during its game-over
    // sequence would leave the actors frozen.
    if (currentState) {
        switchState(nullptr);
        actorsFrozen = false;
    }
    currentState = std::make_unique<GameplayGameState>();
    currentState->enter();
    return *game();
}

GameplayGameState* GameplayTest::game() {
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
