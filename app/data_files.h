/*
 * Names each data file by a path relative to the working directory, grouped as fonts, sprites, and
 * sounds and music.
 */
#pragma once

// Every file the game reads from its data directory, each named once: the boot's check, the
// screens' loads and the tests' fixtures all use these names.

// Fonts
inline constexpr const char* kLoadingFontFile = "data/fonts/ocratolvinrus_lat.otf";
inline constexpr const char* kDefaultFontFile = "data/fonts/defaultfont.fnt";
// Both credit images are PNGs kept under the fonts directory, not font files.
inline constexpr const char* kCreditsImageFile = "data/fonts/prebaked/prebaked_madeby.png";
inline constexpr const char* kCreditsImage2File = "data/fonts/prebaked/prebaked_madeby2.png";

// Sprites
inline constexpr const char* kMenuBackgroundFile = "data/sprites/bg_menu.png";
inline constexpr const char* kMenuEnterFile = "data/sprites/menu_enter.png";
inline constexpr const char* kMenuLogoFile = "data/sprites/menu_logo.png";
inline constexpr const char* kBattlefieldFile = "data/sprites/battlefield.png";
// The player and the enemy each have two sprites, each a separate file.
inline constexpr const char* kPlayerFile = "data/sprites/dravon.png";
inline constexpr const char* kPlayerGrinFile = "data/sprites/dravon_grin.png";
inline constexpr const char* kEnemyFile = "data/sprites/hivardek.png";
inline constexpr const char* kEnemySpeakingFile = "data/sprites/hivardek2.png";
inline constexpr const char* kBulletFile = "data/sprites/bullet.png";

// Sounds and music
inline constexpr const char* kStartupSoundFile = "data/tink.wav";
inline constexpr const char* kShotSoundFile = "data/shot.wav";
inline constexpr const char* kScratchSoundFile = "data/scratch.wav";
// Death and speech come in two files each.
inline constexpr const char* kEnemyDeathSound1File = "data/hivardek_sounds/death1.wav";
inline constexpr const char* kEnemyDeathSound2File = "data/hivardek_sounds/death2.wav";
inline constexpr const char* kEnemySpeakSound1File = "data/hivardek_sounds/speak1.wav";
inline constexpr const char* kEnemySpeakSound2File = "data/hivardek_sounds/speak2.wav";
inline constexpr const char* kEnemyCurseSoundFile = "data/hivardek_sounds/sheisse-koph.wav";
// The game-over track is an XM module rather than OGG, so the raylib build needs both decoders for
// its music streams.
inline constexpr const char* kMenuMusicFile = "data/menu_music.ogg";
inline constexpr const char* kBattleMusicFile = "data/sacredwar.ogg";
inline constexpr const char* kGameOverMusicFile = "data/dailyagony.xm";
