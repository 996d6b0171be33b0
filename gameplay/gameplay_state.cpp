#include "gameplay/gameplay_state.h"

#include <memory>
#include <string>

#include "app/data_files.h"
#include "app/window_size.h"
#include "gameplay/enemy.h"
#include "gameplay/player.h"
#include "screens/game_over.h"
#include "screens/shared_assets.h"

std::int32_t score = 0;
bool actorsFrozen = false;
double gameStartTime = 0;
Music gameplayMusic{};

namespace {

constexpr float kMusicVolume = 0.2f;

constexpr std::int32_t kSpawnAfter = 29;  // frames: an enemy spawns once the timer is above this
constexpr float kTopLine = 0.0f;          // px: a bullet whose centre reaches it is gone
constexpr float kBottomLine = kWindowHeight;  // px: an enemy whose centre reaches it got through

constexpr float kHudFontSize = 25.0f;  // px
constexpr float kHudSpacing = 1.0f;    // px
constexpr Vector2 kScorePosition{0, 25};
constexpr Vector2 kSpeedPosition{0, 575};

// The game-over clock runs 4 ticks a frame, so the sequence lasts 302 frames whatever the frame
// rate. The moments below are in ticks; the clock starts at 0 and shows only multiples of 4, so
// each stage of the iris is given by the first and last tick it is drawn at.
constexpr std::int32_t kTicksPerFrame = 4;
constexpr std::int32_t kScratchAt = 4;
constexpr std::int32_t kDiscardAt = 1000;
constexpr std::int32_t kSwitchAfter = 1200;
constexpr std::int32_t kIrisClosingFrom = 4;
constexpr std::int32_t kIrisClosingTo = 296;
constexpr std::int32_t kIrisClosingStep = 7;  // px per frame
constexpr std::int32_t kIrisFinalFrom = 604;
constexpr std::int32_t kIrisFinalTo = 848;
constexpr std::int32_t kIrisFinalStep = 8;    // px per frame
constexpr std::int32_t kVoicePlayed = -1000;  // iris radius that marks the voice line as played
static_assert(kScratchAt % kTicksPerFrame == 0 && kDiscardAt % kTicksPerFrame == 0 &&
                  kIrisClosingFrom % kTicksPerFrame == 0 && kIrisClosingTo % kTicksPerFrame == 0 &&
                  kIrisFinalFrom % kTicksPerFrame == 0 && kIrisFinalTo % kTicksPerFrame == 0,
              "a moment between two ticks of the clock would never come");

Rectangle boundsOf(Actor* actor) {
    const Vector2 center = actor->getPosition();
    const Vector2 half = actor->getHalfSize();
    return Rectangle{center.x - half.x, center.y - half.y, 2 * half.x, 2 * half.y};
}

// Deletes every live and queued actor and empties the three lists.
void discardAllActors() {
    for (Actor* actor : actors) {
        delete actor;
    }
    for (Actor* actor : actorsToAdd) {
        delete actor;
    }
    actors.clear();
    actorsToAdd.clear();
    actorsToRemove.clear();
}

}  // namespace

// A game still current when the run ends was never left: its actors go with it, and its holders
// give back what it loaded, without its score being stored. Left, it has nothing more to discard.
GameplayGameState::~GameplayGameState() {
    discardAllActors();
}

void GameplayGameState::enter() {
    gameplayMusic = LoadMusicStream(kBattleMusicFile);
    gameplayMusic.looping = true;
    background = LoadTexture(kBattlefieldFile);
    addActor(new Player());
    gameStartTime = GetTime();
    SetMusicVolume(gameplayMusic, kMusicVolume);
    PlayMusicStream(gameplayMusic);
    loads.holdPlaying(gameplayMusic);
    loads.hold(background);
}

void GameplayGameState::update() {
    UpdateMusicStream(gameplayMusic);
    ClearBackground(GREEN);
    DrawTexture(background, 0, 0, WHITE);
    if (spawnTimer > kSpawnAfter) {
        addActor(new Enemy());
        spawnTimer = 0;
    }
    walkActors();
    if (escapedEnemies > 0) {
        gameOverFrame();
        return;  // the state may no longer exist
    }
    testCollisions();
    flushActorLists();
    drawHud();
    spawnTimer += 1;
}

void GameplayGameState::leave() {
    discardAllActors();
    score = runningScore;
    loads.release();
}

void GameplayGameState::walkActors() {
    bullets.clear();
    enemies.clear();
    // Updates only queue additions and removals, so actors stays as it is during the walk.
    for (Actor* actor : actors) {
        actor->update();
        const std::string name = actor->getName();
        if (name == "Bullet") {
            bullets.push_back(actor);
            if (actor->getPosition().y <= kTopLine) {
                removeActor(actor);
            }
        }
        if (name == "Enemy") {
            enemies.push_back(actor);
            if (actor->getPosition().y >= kBottomLine) {
                escapedEnemies += 1;
                escapePosition = actor->getPosition();
            }
        }
    }
}

void GameplayGameState::testCollisions() {
    // Every overlapping pair counts, even when one of the two was already hit in this frame; the
    // flush deletes an actor queued twice only once.
    for (Actor* bullet : bullets) {
        const Rectangle bulletBounds = boundsOf(bullet);
        for (Actor* enemy : enemies) {
            if (CheckCollisionRecs(bulletBounds, boundsOf(enemy))) {
                enemy->onHit();
                removeActor(bullet);
                removeActor(enemy);
                runningScore += 1;
            }
        }
    }
}

void GameplayGameState::drawHud() {
    DrawTextEx(defaultFont, TextFormat("Score: %i", runningScore), kScorePosition, kHudFontSize,
               kHudSpacing, WHITE);
    DrawTextEx(defaultFont, TextFormat("Enemy Speed: %f pixels/s", enemySpeed()), kSpeedPosition,
               kHudFontSize, kHudSpacing, WHITE);
}

void GameplayGameState::gameOverFrame() {
    const std::int32_t t = gameOverTicks;
    if (t == kScratchAt) {
        irisTexture = LoadRenderTexture(kWindowWidth, kWindowHeight);
        StopMusicStream(gameplayMusic);
        gameOverSound = LoadSound(kScratchSoundFile);
        PlaySound(gameOverSound);
        actorsFrozen = true;
        gameOverLoads.hold(gameOverSound);
        gameOverLoads.hold(irisTexture);
    }
    if (t == kDiscardAt) {
        discardAllActors();
        score = runningScore;
    }
    if (t >= kIrisClosingFrom && t <= kIrisClosingTo) {
        drawIris();
        irisRadius -= kIrisClosingStep;
    }
    if (t >= kIrisFinalFrom && t <= kIrisFinalTo) {
        drawIris();
        irisRadius -= kIrisFinalStep;
    }
    // The voice line waits until the iris has closed and the scratch has ended, and plays once.
    if (irisRadius < 0 && !IsSoundPlaying(gameOverSound) && irisRadius > kVoicePlayed) {
        UnloadSound(gameOverSound);
        // A copy of its own, at the default volume, not the quieter shared speaking sound.
        gameOverSound = LoadSound(kEnemySpeakSound2File);
        PlaySound(gameOverSound);
        irisRadius = kVoicePlayed;
    }
    if (t > kSwitchAfter) {
        actorsFrozen = false;
        gameOverLoads.release();
        switchState(std::make_unique<EndGameState>());
        return;
    }
    if (t >= kScratchAt) {
        DrawTexture(irisTexture.texture, 0, 0, WHITE);
    }
    gameOverTicks += kTicksPerFrame;
}

void GameplayGameState::drawIris() {
    BeginTextureMode(irisTexture);
    ClearBackground(BLACK);
    // Opaque white subtracted from opaque black leaves a transparent disc in a black overlay.
    BeginBlendMode(BLEND_SUBTRACT_COLORS);
    // The overlay is drawn unflipped, so it appears upside down: the centre is mirrored to match.
    DrawCircle(static_cast<int>(escapePosition.x),
               static_cast<int>(static_cast<float>(GetScreenHeight()) - escapePosition.y),
               static_cast<float>(irisRadius), WHITE);
    EndBlendMode();
    EndTextureMode();
}
