#pragma once

// A stand-in for raylib that the tests link instead of the real library. A test scripts what raylib
// reports (keys, gamepads, mouse, time, random values, files, sound state, image sizes) and reads
// back every draw, load, unload and audio call the game made, in order.

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raylib.h"

// One gamepad slot as raylib reports it. Like raylib, the double answers for a slot only while its
// gamepad is available: one unplugged reads with every button up and its sticks centred, whatever
// was held when it went.
struct GamepadSlot {
    bool available = false;
    std::set<int> buttonsDown;
    std::set<int> buttonsPressed;  // last one frame, as keysPressed
    std::map<int, float> axes;     // GetGamepadAxisMovement's answer; 0 if unlisted
};

struct RaylibDouble {
    // What raylib reports. Pressed keys, queued key presses, gamepad presses and mouse presses last
    // one frame:
    // EndDrawing clears them, and also advances time by frameTime.
    std::set<int> keysDown;
    std::set<int> keysPressed;
    std::deque<int> keyPressedQueue;      // what GetKeyPressed returns, one per call, then 0
    std::array<GamepadSlot, 4> gamepads;  // raylib's indices 0 to 3
    std::set<int> mouseButtonsPressed;
    Vector2 mouse{-1, -1};
    float frameTime = 1.0f / 60.0f;
    double time = 0;
    int renderWidth = 800;
    int screenHeight = 600;
    std::deque<int> randomValues;  // what GetRandomValue returns, one per call; min when empty
    std::set<std::string> files;   // what FileExists and DirectoryExists find
    std::set<std::string> failingLoads;  // loads of these paths give raylib's empty handle
    std::map<std::string, std::pair<int, int>>
        imageSizes;                // texture sizes by path; 64 x 64 if unlisted
    bool musicLoopsOnLoad = true;  // the looping flag LoadMusicStream gives its stream
    bool initWindowFails = false;
    bool closeRequested = false;  // what WindowShouldClose returns
    int closeAtFrame = -1;        // WindowShouldClose turns true once this many frames have ended
    bool recording = true;        // off for benchmarks, where formatting the records would dominate

    // What the game did.
    std::vector<std::string> calls;  // "Name args", e.g. "PlaySound data/shot.wav"
    std::vector<std::string>
        errors;  // misuse: unloading what is not loaded, drawing outside a frame
    bool windowReady = false;
    bool audioReady = false;
    bool inFrame = false;
    int frames = 0;  // EndDrawing calls

    // Loaded resources by handle id, with the name they were loaded as.
    std::map<unsigned, std::string> textures;
    std::map<unsigned, std::string> renderTextures;
    std::map<unsigned, std::string> images;
    std::map<unsigned, std::string> fonts;
    std::map<unsigned, std::string> sounds;
    std::map<unsigned, std::string> music;
    std::set<unsigned> playingSounds;
    unsigned nextId = 1;

    // Back to a fresh raylib: nothing scripted, nothing recorded, nothing loaded.
    void reset();

    // The recorded calls with this name, without the name: callsNamed("PlaySound") ->
    // {"data/shot.wav"}.
    std::vector<std::string> callsNamed(const std::string& name) const;
    // The recorded calls whose name is one of these, with their names.
    std::vector<std::string> callsAmong(const std::set<std::string>& names) const;
    void clearCalls() { calls.clear(); }

    // Ends the playback of every sound loaded from this path.
    void finishSound(const std::string& path);

    std::string nameOfTexture(const Texture2D& texture) const;
    std::string nameOfSound(const Sound& sound) const;
    std::string nameOfMusic(const Music& music) const;
};

extern RaylibDouble rl;

// How the double formats a colour in the call records: "r,g,b,a".
std::string colorText(Color color);
