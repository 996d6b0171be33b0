/*
 * Runs the main menu as a small state machine over sub-screens, drawn each frame by update. enter
 * loads the background, the logo and the looping music and hands all three to loads, which leave
 * releases. update keeps the music stream fed, then dispatches on menuScreen; Connect and
 * CreateGame draw nothing and move on to another sub-screen within one frame. Starting a game
 * takes two frames: updateMain stops the music and sets startGameRequested, and the next update
 * switches to the gameplay state. The music volume drops on entering Multiplayer and is set back
 * to full on every way back to Main.
 */
#include "screens/main_menu.h"

#include <memory>

#include "app/controls.h"
#include "app/data_files.h"
#include "app/log.h"
#include "app/network_layer.h"
#include "gameplay/gameplay_state.h"
#include "ui/widgets.h"

// Defined here and declared extern in the header; each enter assigns it a newly loaded stream.
Music menuMusic{};

namespace {

constexpr float kButtonSize = 50.0f;  // px
constexpr int kHintSize = 20;         // px
constexpr float kFullVolume = 1.0f;
constexpr float kMultiplayerVolume = 0.3f;  // softer behind the multiplayer screens
// raylib multiplies a texture by its tint, so 100 of 255 draws the background at about 39 percent
// brightness behind the multiplayer and lobby screens.
constexpr Color kDimmed{100, 100, 100, 255};

// Positions, px
constexpr int kLogoX = 300;
constexpr int kLogoY = 50;
constexpr float kStartButtonY = 240.0f;
constexpr float kMultiplayerButtonY = 300.0f;
constexpr float kTitleY = 100.0f;
constexpr float kCreateButtonY = 280.0f;
constexpr float kConnectButtonY = 340.0f;
constexpr float kReturnButtonY = 470.0f;
constexpr int kHintX = 10;
constexpr int kHintY = 10;
constexpr int kLobbyInfoX = 250;
constexpr int kGamemodeY = 280;
constexpr int kWaitingY = 300;

void drawHint(const char* text, int x, int y) {
    DrawText(text, x, y, kHintSize, WHITE);
}

}  // namespace

void MainMenuGameState::enter() {
    writeLog("Entering Main Menu!");
    backgroundTexture = LoadTexture(kMenuBackgroundFile);
    logoTexture = LoadTexture(kMenuLogoFile);
    menuMusic = LoadMusicStream(kMenuMusicFile);
    // Set before playing, so the stream restarts at its end instead of falling silent while the
    // menu stays open.
    menuMusic.looping = true;
    PlayMusicStream(menuMusic);
    // Released only through loads in leave; no other method of the menu unloads these handles.
    loads.hold(menuMusic);
    loads.hold(backgroundTexture);
    loads.hold(logoTexture);
}

void MainMenuGameState::update() {
    // Fed before anything else, so the stream keeps its buffer filled even in frames whose
    // sub-screen draws nothing.
    UpdateMusicStream(menuMusic);
    // The request waits a frame so that the click frame is presented before the game loads.
    if (startGameRequested) {
        // switchState leaves and deletes this state and enters the new one before it returns, so
        // update must return at once without touching any member.
        switchState(std::make_unique<GameplayGameState>());
        return;
    }

    switch (menuScreen) {
        case MenuScreen::Main:
            updateMain();
            break;
        case MenuScreen::Multiplayer:
            updateMultiplayer();
            break;
        case MenuScreen::Connect:
            // Joining is not implemented: the step logs, restores the volume lowered for
            // Multiplayer and falls back to Main, drawing nothing in this frame.
            writeLog("Unimplemented multiplayer menu action");
            SetMusicVolume(menuMusic, kFullVolume);
            menuScreen = MenuScreen::Main;
            break;
        case MenuScreen::CreateGame:
            // The network layer is initialised only while networkReady is false, but a lobby is
            // opened every time this step is reached; closeLobby in updateLobby is its
            // counterpart.
            if (!networkReady) {
                NetworkLayer::instance().init();
            }
            NetworkLayer::instance().openLobby();
            menuScreen = MenuScreen::Lobby;
            break;
        case MenuScreen::Lobby:
            updateLobby();
            break;
    }
}

void MainMenuGameState::leave() {
    loads.release();
}

void MainMenuGameState::updateMain() {
    DrawTexture(backgroundTexture, 0, 0, WHITE);
    DrawTexture(logoTexture, kLogoX, kLogoY, WHITE);

    // When a start key was pressed, the && below keeps centeredButton from being called at all in
    // this frame.
    bool pressedToStart = startPressed();
    bool startClicked =
        !pressedToStart && centeredButton("МОЧИТЬ НЕМЦЕВ", kStartButtonY, kButtonSize);
    // Left Alt + Enter belongs to the fullscreen shortcut, so Left Alt keeps the game from
    // starting.
    if ((pressedToStart || startClicked) && !IsKeyDown(KEY_LEFT_ALT)) {
        // Stopped now because the next frame switches straight to the gameplay state.
        StopMusicStream(menuMusic);
        startGameRequested = true;
        return;
    }

    // Reached only when no start happened, because the branch above returns.
    if (centeredButton("Мультиплеер", kMultiplayerButtonY, kButtonSize)) {
        menuScreen = MenuScreen::Multiplayer;
        SetMusicVolume(menuMusic, kMultiplayerVolume);
    }
}

void MainMenuGameState::updateMultiplayer() {
    // The rest of the screen is still drawn in this frame, and a button clicked in the same frame
    // overrides the return to Main.
    if (backPressed()) {
        menuScreen = MenuScreen::Main;
        SetMusicVolume(menuMusic, kFullVolume);
    }
    DrawTexture(backgroundTexture, 0, 0, kDimmed);
    drawHint("Press [M] to go back", kHintX, kHintY);
    wobblingTitle("Мультиплеер", kTitleY);
    if (centeredButton("Создать Игру", kCreateButtonY, kButtonSize)) {
        menuScreen = MenuScreen::CreateGame;
    }
    if (centeredButton("Подключение", kConnectButtonY, kButtonSize)) {
        menuScreen = MenuScreen::Connect;
    }
}

void MainMenuGameState::updateLobby() {
    DrawTexture(backgroundTexture, 0, 0, kDimmed);
    drawHint("Press [M] to return to the main menu", kHintX, kHintY);
    wobblingTitle("Лобби", kTitleY);
    drawHint("Gamemode: Versus", kLobbyInfoX, kGamemodeY);
    if (NetworkLayer::instance().isWaitingForPeer()) {
        drawHint("Waiting for player...", kLobbyInfoX, kWaitingY);
    }

    // Read before the button, so a back press keeps centeredButton from being called, as in
    // updateMain.
    bool leavePressed = backPressed();
    if (leavePressed || centeredButton("Вернуться в меню", kReturnButtonY, kButtonSize)) {
        menuScreen = MenuScreen::Main;
        NetworkLayer::instance().closeLobby();
        SetMusicVolume(menuMusic, kFullVolume);
    }
}
