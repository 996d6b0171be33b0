#pragma once

#include "app/data_files.h"
#include "app/game_state.h"
#include "raylib.h"

// Without any of these the game cannot run; the boot checks them in this order, stopping at the
// first missing one.
inline constexpr const char* kRequiredFiles[] = {
    kLoadingFontFile, kDefaultFontFile, kStartupSoundFile, kMenuBackgroundFile,
    kMenuEnterFile,   kMenuLogoFile,    kMenuMusicFile,
};

// The first screen: loads the shared assets, starts the network layer, and fades out a green
// loading text before the credits.
class StartGameState : public GameState {
public:
    void enter() override;
    void update() override;
    void leave() override;

    Color textColor{};    // its alpha byte doubles as the fade counter
    bool loaded = false;  // set once the boot sequence has finished
};
