#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "app/resource_holder.h"
#include "raylib.h"

enum class MenuScreen : std::int32_t {
    Main = 0,
    Multiplayer = 1,
    Connect = 2,     // one frame, draws nothing: joining is not implemented
    CreateGame = 3,  // one frame, draws nothing: opens the lobby
    Lobby = 4,
};

// The menu music, owned by whichever main menu is current.
extern Music menuMusic;

class MainMenuGameState : public GameState {
public:
    void enter() override;
    void update() override;
    void leave() override;

    Texture2D backgroundTexture{};
    Texture2D logoTexture{};
    MenuScreen menuScreen = MenuScreen::Main;
    bool startGameRequested = false;  // the game starts in the frame after the request

private:
    // The drawn sub-screens; Connect and CreateGame are one-frame steps inside update.
    void updateMain();
    void updateMultiplayer();
    void updateLobby();

    ResourceHolder loads;  // the music, then both textures
};
