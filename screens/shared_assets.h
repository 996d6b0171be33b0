#pragma once

#include "raylib.h"

// Assets several screens share, loaded once by the boot sequence and kept for the whole run.
extern Font defaultFont;         // BMFont with Latin and Cyrillic, for every label of the game
extern Font loadingFont;         // the loading screen's font
extern Texture2D bulletTexture;  // already at half its file size
extern Texture2D enemyTexture;
extern Texture2D enemyTexture2;  // the enemy's speaking look
extern Sound enemyDeathSound1;
extern Sound enemyDeathSound2;
extern Sound enemySpeakSound1;
extern Sound enemySpeakSound2;
extern Sound enemyCurseSound;
extern Sound startupSound;

// The boot loads them in three steps, with its own work between them.
void loadSharedFonts();
void loadSharedSpritesAndSounds();  // and halves the bullet
void loadStartupSound();
// The sprites are drawn at half their file size: an image of the texture at half its width and
// height (each halved with the remainder dropped).
Image halfSizeImage(Texture2D texture);

// Releases every shared asset that is loaded, once the run is over; the audio device and the
// window must still be open.
void unloadSharedAssets();
