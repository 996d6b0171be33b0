#include "screens/game_over.h"

#include <memory>

#include "app/data_files.h"
#include "gameplay/gameplay_state.h"
#include "record/player_record.h"
#include "screens/main_menu.h"
#include "screens/shared_assets.h"
#include "ui/widgets.h"

Music gameOverMusic{};

namespace {

constexpr int kLastResultsFrame = 660;  // about 11 s at 60 frames per second, then the placeholder
constexpr float kMusicVolume = 0.5f;
constexpr float kMenuButtonY = 470.0f;    // px, below the lowest text line
constexpr float kMenuButtonSize = 40.0f;  // px
constexpr float kTextSize = 50.0f;        // px
constexpr float kTextSpacing = 1.0f;      // px between glyphs

void drawLine(const char* text, float x, float y) {
    DrawTextEx(defaultFont, text, Vector2{x, y}, kTextSize, kTextSpacing, WHITE);
}

}  // namespace

void EndGameState::enter() {
    // The record is read first, so that the score of this game is compared with the stored best.
    loadPlayerRecord();
    gameOverMusic = LoadMusicStream(kGameOverMusicFile);
    SetMusicVolume(gameOverMusic, kMusicVolume);
    PlayMusicStream(gameOverMusic);
    loads.holdPlaying(gameOverMusic);
    submitFinalScore(score);
}

void EndGameState::update() {
    UpdateMusicStream(gameOverMusic);
    ClearBackground(BLACK);
    if (centeredButton("В Меню", kMenuButtonY, kMenuButtonSize)) {
        switchState(std::make_unique<MainMenuGameState>());
        return;
    }
    if (frameCounter > kLastResultsFrame) {
        drawLine("GLOBAL SCOREBOARD", 190, 100);
        drawLine("Work In Progress ;)", 190, 300);
    } else {
        drawLine("GAME OVER", 250, 200);
        drawLine(TextFormat("Final Score: %i", score), 200, 300);
        drawLine(TextFormat("High Score: %i", highScore), 200, 400);
    }
    frameCounter += 1;
}

void EndGameState::leave() {
    loads.release();
}
