#include "tests/raylib_double/raylib_double.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// The one instance that every function here and every test reads and writes; reset returns it to
// its defaults.
RaylibDouble rl;

namespace {

std::string num(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.2 gives "0.2" and 0.83 gives
    // "0.83".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The calls a game makes every frame test rl.recording before formatting their arguments too, so
// that a benchmark with recording off measures the game rather than the formatting.
void record(const std::string& name, const std::string& args = "") {
    if (!rl.recording) {
        return;
    }
    // Without arguments, the call is recorded as the bare name, which callsNamed reports as an
    // empty string.
    rl.calls.push_back(args.empty() ? name : name + " " + args);
}

void requireFrame(const char* name) {
    // The error is only noted; the calling function still records its call and returns normally.
    if (!rl.inFrame) {
        rl.errors.push_back(std::string(name) + " outside BeginDrawing/EndDrawing");
    }
}

// The slot of an available gamepad, or null: raylib reports nothing for any other index.
const GamepadSlot* gamepadSlot(int gamepad) {
    // Negative indexes and indexes past the slots count as unavailable, the same as a slot marked
    // unavailable.
    if (gamepad < 0 || gamepad >= static_cast<int>(rl.gamepads.size()) ||
        !rl.gamepads[static_cast<size_t>(gamepad)].available) {
        return nullptr;
    }
    return &rl.gamepads[static_cast<size_t>(gamepad)];
}

unsigned newId() {
    // Post-increment: each load gets the current nextId and the counter moves on, so ids compared
    // with rl.nextId tell which loads came after a given point.
    return rl.nextId++;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string textureText(const Texture2D& texture) {
    return rl.nameOfTexture(texture) + " " + sizeText(texture.width, texture.height);
}

std::string fontName(const Font& font) {
    auto found = rl.fonts.find(font.texture.id);
    return found == rl.fonts.end() ? "(default font)" : found->second;
}

unsigned soundId(const Sound& sound) {
    // Recovers the id that makeSound stored in the buffer pointer. A zero-initialised Sound gives
    // 0, which the name lookups show as "(none)".
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sound.stream.buffer));
}

unsigned musicId(const Music& music) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(music.ctxData));
}

unsigned imageId(const Image& image) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(image.data));
}

void unload(std::map<unsigned, std::string>& loaded, unsigned id, const std::string& what) {
    // The handle from a failed load has id 0, so unloading it is neither recorded as an error nor
    // looked up.
    if (id == 0) {
        return;  // raylib ignores empty handles
    }
    // Erasing nothing means the handle was never loaded or was already unloaded, as with a double
    // unload.
    if (loaded.erase(id) == 0) {
        rl.errors.push_back(what + " of a handle that is not loaded: " + std::to_string(id));
    }
}

Texture2D makeTexture(const std::string& name, int width, int height) {
    // Each texture gets a new id and one mip level, and is registered under the given name so that
    // later calls can print it.
    Texture2D texture{newId(), width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    rl.textures[texture.id] = name;
    return texture;
}

Sound makeSound(const std::string& path) {
    Sound sound{};
    // A failing path returns an all-zero Sound without taking an id or registering anything.
    if (rl.failingLoads.count(path) != 0) {
        return sound;
    }
    unsigned id = newId();
    sound.stream.buffer = reinterpret_cast<rAudioBuffer*>(static_cast<std::uintptr_t>(id));
    sound.stream.sampleRate = 44100;
    sound.stream.sampleSize = 16;
    sound.stream.channels = 2;
    sound.frameCount = 22050;
    rl.sounds[id] = path;
    return sound;
}

}  // namespace

std::string colorText(Color color) {
    // Each channel is printed as a number, so white prints as "255,255,255,255".
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
           "," + std::to_string(color.a);
}

void RaylibDouble::reset() {
    *this = RaylibDouble{};
}

std::vector<std::string> RaylibDouble::callsNamed(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // A call recorded without arguments matches its bare name and yields an empty entry.
        if (call == name) {
            found.emplace_back();
        } else if (call.compare(0, name.size() + 1, name + " ") == 0) {
            found.push_back(call.substr(name.size() + 1));
        }
    }
    return found;
}

std::vector<std::string> RaylibDouble::callsAmong(const std::set<std::string>& names) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The first word of each call is its name; a call without a space keeps the whole text,
        // because find returns npos. The whole call text is returned, not just its arguments.
        if (names.count(call.substr(0, call.find(' '))) != 0) {
            found.push_back(call);
        }
    }
    return found;
}

void RaylibDouble::finishSound(const std::string& path) {
    // Every id loaded from this path stops playing, since one path can be loaded more than once.
    for (const auto& [id, name] : sounds) {
        if (name == path) {
            playingSounds.erase(id);
        }
    }
}

std::string RaylibDouble::nameOfTexture(const Texture2D& texture) const {
    // Ordinary textures are looked up first, then render textures, whose texture shares the
    // target's id.
    auto found = textures.find(texture.id);
    if (found != textures.end()) {
        return found->second;
    }
    auto target = renderTextures.find(texture.id);
    if (target != renderTextures.end()) {
        return target->second;
    }
    // A non-zero id found in neither map prints as "(unloaded N)", which also covers ids that were
    // never loaded.
    return texture.id == 0 ? "(none)" : "(unloaded " + std::to_string(texture.id) + ")";
}

std::string RaylibDouble::nameOfSound(const Sound& sound) const {
    auto found = sounds.find(soundId(sound));
    if (found != sounds.end()) {
        return found->second;
    }
    return soundId(sound) == 0 ? "(none)" : "(unloaded " + std::to_string(soundId(sound)) + ")";
}

std::string RaylibDouble::nameOfMusic(const Music& stream) const {
    auto found = music.find(musicId(stream));
    if (found != music.end()) {
        return found->second;
    }
    return musicId(stream) == 0 ? "(none)" : "(unloaded " + std::to_string(musicId(stream)) + ")";
}

// Window and timing

void InitWindow(int width, int height, const char* title) {
    record("InitWindow", std::to_string(width) + " " + std::to_string(height) + " " + title);
    // InitWindow makes the window ready unless rl.initWindowFails asks for the call to fail.
    rl.windowReady = !rl.initWindowFails;
}
bool WindowShouldClose() {
    // A negative closeAtFrame turns the frame limit off. Frames are counted by EndDrawing, so with
    // closeAtFrame 3 the loop stops after three frames.
    return rl.closeRequested || (rl.closeAtFrame >= 0 && rl.frames >= rl.closeAtFrame);
}
bool IsWindowReady() {
    return rl.windowReady;
}
void CloseWindow() {
    record("CloseWindow");
    rl.windowReady = false;
}
void ToggleFullscreen() {
    record("ToggleFullscreen");
}
void SetTargetFPS(int fps) {
    record("SetTargetFPS", std::to_string(fps));
}
float GetFrameTime() {
    return rl.frameTime;
}
double GetTime() {
    return rl.time;
}
void WaitTime(double seconds) {
    record("WaitTime", num(seconds));
    // Waiting only advances the simulated clock.
    rl.time += seconds;
}
int GetScreenHeight() {
    return rl.screenHeight;
}
int GetRenderWidth() {
    return rl.renderWidth;
}
void SetTraceLogLevel(int logLevel) {
    record("SetTraceLogLevel", std::to_string(logLevel));
}

// Input

bool IsKeyDown(int key) {
    // Checked before the arguments are formatted, like the other calls made every frame.
    if (rl.recording) {
        record("IsKeyDown", std::to_string(key));
    }
    return rl.keysDown.count(key) != 0;
}
bool IsKeyPressed(int key) {
    record("IsKeyPressed", std::to_string(key));
    return rl.keysPressed.count(key) != 0;
}
int GetKeyPressed() {
    record("GetKeyPressed");
    // Keys queued in keyPressedQueue come out first in, first out, and 0 means none are left;
    // EndDrawing drops any not read.
    if (rl.keyPressedQueue.empty()) {
        return 0;
    }
    int key = rl.keyPressedQueue.front();
    rl.keyPressedQueue.pop_front();
    return key;
}
bool IsGamepadAvailable(int gamepad) {
    if (rl.recording) {
        record("IsGamepadAvailable", std::to_string(gamepad));
    }
    return gamepadSlot(gamepad) != nullptr;
}
bool IsGamepadButtonDown(int gamepad, int button) {
    if (rl.recording) {
        record("IsGamepadButtonDown", std::to_string(gamepad) + " " + std::to_string(button));
    }
    const GamepadSlot* slot = gamepadSlot(gamepad);
    return slot != nullptr && slot->buttonsDown.count(button) != 0;
}
bool IsGamepadButtonPressed(int gamepad, int button) {
    if (rl.recording) {
        record("IsGamepadButtonPressed", std::to_string(gamepad) + " " + std::to_string(button));
    }
    const GamepadSlot* slot = gamepadSlot(gamepad);
    return slot != nullptr && slot->buttonsPressed.count(button) != 0;
}
float GetGamepadAxisMovement(int gamepad, int axis) {
    if (rl.recording) {
        record("GetGamepadAxisMovement", std::to_string(gamepad) + " " + std::to_string(axis));
    }
    const GamepadSlot* slot = gamepadSlot(gamepad);
    // Unavailable slots report 0 for every axis, so a stick pushed on an unplugged pad has no
    // effect.
    if (slot == nullptr) {
        return 0.0f;
    }
    auto found = slot->axes.find(axis);
    // An axis the test never set reads as centred.
    return found == slot->axes.end() ? 0.0f : found->second;
}
bool IsMouseButtonPressed(int button) {
    record("IsMouseButtonPressed", std::to_string(button));
    return rl.mouseButtonsPressed.count(button) != 0;
}
Vector2 GetMousePosition() {
    return rl.mouse;
}

// Drawing

void BeginDrawing() {
    record("BeginDrawing");
    // A nested BeginDrawing is noted as an error, but the frame still counts as open.
    if (rl.inFrame) {
        rl.errors.push_back("BeginDrawing inside a frame");
    }
    rl.inFrame = true;
}
void EndDrawing() {
    record("EndDrawing");
    if (!rl.inFrame) {
        rl.errors.push_back("EndDrawing outside a frame");
    }
    rl.inFrame = false;
    // The frame count and the clock advance here, so GetTime during a frame returns the time at
    // which that frame began.
    rl.frames++;
    rl.time += rl.frameTime;
    // Pressed keys, queued key presses, mouse presses and gamepad presses last only for the frame
    // in which they were set.
    rl.keysPressed.clear();
    rl.keyPressedQueue.clear();
    rl.mouseButtonsPressed.clear();
    for (GamepadSlot& gamepad : rl.gamepads) {
        gamepad.buttonsPressed.clear();
    }
}
void ClearBackground(Color color) {
    requireFrame("ClearBackground");
    if (rl.recording) {
        record("ClearBackground", colorText(color));
    }
}
void BeginTextureMode(RenderTexture2D target) {
    // Only checks that a frame is open; a nested texture mode is not checked.
    requireFrame("BeginTextureMode");
    record("BeginTextureMode", rl.nameOfTexture(target.texture));
}
void EndTextureMode() {
    record("EndTextureMode");
}
void BeginBlendMode(int mode) {
    record("BeginBlendMode", std::to_string(mode));
}
void EndBlendMode() {
    record("EndBlendMode");
}
void DrawTexture(Texture2D texture, int posX, int posY, Color tint) {
    requireFrame("DrawTexture");
    if (rl.recording) {
        record("DrawTexture", textureText(texture) + " " + std::to_string(posX) + " " +
                                  std::to_string(posY) + " " + colorText(tint));
    }
}
void DrawCircle(int centerX, int centerY, float radius, Color color) {
    requireFrame("DrawCircle");
    record("DrawCircle", std::to_string(centerX) + " " + std::to_string(centerY) + " " +
                             num(radius) + " " + colorText(color));
}
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color) {
    requireFrame("DrawRectangleRounded");
    record("DrawRectangleRounded", num(rec.x) + " " + num(rec.y) + " " + num(rec.width) + " " +
                                       num(rec.height) + " " + num(roundness) + " " +
                                       std::to_string(segments) + " " + colorText(color));
}

// Images and textures

Texture2D LoadTexture(const char* fileName) {
    record("LoadTexture", fileName);
    if (rl.failingLoads.count(fileName) != 0) {
        return Texture2D{};
    }
    auto size = rl.imageSizes.find(fileName);
    // Without an entry in imageSizes, a texture is 64 x 64.
    auto [width, height] = size == rl.imageSizes.end() ? std::pair{64, 64} : size->second;
    return makeTexture(fileName, width, height);
}
void UnloadTexture(Texture2D texture) {
    // Recorded before unloading, so the name still resolves; a second unload prints "(unloaded N)"
    // and adds an error.
    record("UnloadTexture", textureText(texture));
    unload(rl.textures, texture.id, "UnloadTexture");
}
Image LoadImageFromTexture(Texture2D texture) {
    record("LoadImageFromTexture", textureText(texture));
    // An empty texture gives an empty image, whose null data pointer reads as id 0 later on.
    if (texture.id == 0) {
        return Image{};
    }
    unsigned id = newId();
    // The image takes the texture's name, so the resize and later calls print the sprite's path.
    rl.images[id] = rl.nameOfTexture(texture);
    return Image{reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)), texture.width,
                 texture.height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}
void ImageResize(Image* image, int newWidth, int newHeight) {
    auto found = rl.images.find(imageId(*image));
    record("ImageResize", (found == rl.images.end() ? "(none)" : found->second) + " " +
                              sizeText(newWidth, newHeight));
    // Only the recorded size changes: an image the double does not know keeps its size, and no
    // pixels are involved.
    if (found != rl.images.end()) {
        image->width = newWidth;
        image->height = newHeight;
    }
}
Texture2D LoadTextureFromImage(Image image) {
    auto found = rl.images.find(imageId(image));
    std::string name = found == rl.images.end() ? "(none)" : found->second;
    record("LoadTextureFromImage", name + " " + sizeText(image.width, image.height));
    if (found == rl.images.end()) {
        return Texture2D{};
    }
    // The new texture gets a new id of its own; the source texture stays loaded until it is
    // unloaded.
    return makeTexture(name, image.width, image.height);
}
void UnloadImage(Image image) {
    auto found = rl.images.find(imageId(image));
    record("UnloadImage", (found == rl.images.end() ? "(none)" : found->second) + " " +
                              sizeText(image.width, image.height));
    // The image's id is its data pointer cast back to an integer.
    unload(rl.images, imageId(image), "UnloadImage");
}
RenderTexture2D LoadRenderTexture(int width, int height) {
    record("LoadRenderTexture", sizeText(width, height));
    unsigned id = newId();
    rl.renderTextures[id] = "(render texture)";
    RenderTexture2D target{};
    // The target and its texture share one id, so nameOfTexture finds the render texture under
    // either.
    target.id = id;
    target.texture = Texture2D{id, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return target;
}
void UnloadRenderTexture(RenderTexture2D target) {
    record("UnloadRenderTexture", sizeText(target.texture.width, target.texture.height));
    unload(rl.renderTextures, target.id, "UnloadRenderTexture");
}

// Text

namespace {
Font makeFont(const std::string& path, int baseSize) {
    Font font{};
    // A failing path returns an all-zero Font, whose texture id 0 fontName does not find, so it
    // prints "(default font)".
    if (rl.failingLoads.count(path) != 0) {
        return font;
    }
    font.baseSize = baseSize;
    font.glyphCount = 95;
    font.texture = Texture2D{newId(), 512, 512, 1, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA};
    // Fonts are keyed by their texture id, the same id fontName and UnloadFont look up.
    rl.fonts[font.texture.id] = path;
    return font;
}

std::string quoted(const char* text) {
    return std::string("'") + text + "'";
}

int codepoints(const char* text) {
    int count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so only lead bytes are counted:
        // "é" is two bytes but one codepoint.
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) {
            count++;
        }
    }
    return count;
}
}  // namespace

Font LoadFont(const char* fileName) {
    record("LoadFont", fileName);
    return makeFont(fileName, 32);
}
Font LoadFontEx(const char* fileName, int fontSize, const int* codepointList, int codepointCount) {
    record("LoadFontEx", std::string(fileName) + " " + std::to_string(fontSize) + " " +
                             (codepointList == nullptr ? "null" : "list") + " " +
                             std::to_string(codepointCount));
    return makeFont(fileName, fontSize);
}
void UnloadFont(Font font) {
    record("UnloadFont", fontName(font));
    unload(rl.fonts, font.texture.id, "UnloadFont");
}
void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    requireFrame("DrawText");
    record("DrawText", quoted(text) + " " + std::to_string(posX) + " " + std::to_string(posY) +
                           " " + std::to_string(fontSize) + " " + colorText(color));
}
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    requireFrame("DrawTextEx");
    if (rl.recording) {
        record("DrawTextEx", fontName(font) + " " + quoted(text) + " " + num(position.x) + " " +
                                 num(position.y) + " " + num(fontSize) + " " + num(spacing) + " " +
                                 colorText(tint));
    }
}
void DrawTextPro(Font font, const char* text, Vector2 position, Vector2 origin, float rotation,
                 float fontSize, float spacing, Color tint) {
    requireFrame("DrawTextPro");
    record("DrawTextPro", fontName(font) + " " + quoted(text) + " " + num(position.x) + " " +
                              num(position.y) + " " + num(origin.x) + " " + num(origin.y) + " " +
                              num(rotation) + " " + num(fontSize) + " " + num(spacing) + " " +
                              colorText(tint));
}
// Every glyph measures half the font size wide; an empty text measures nothing, as in raylib.
Vector2 MeasureTextEx(Font, const char* text, float fontSize, float spacing) {
    int count = codepoints(text);
    if (count == 0) {
        return Vector2{0, 0};
    }
    // For three glyphs at size 20 with spacing 1, the width is 3 * 20 * 0.5 + 2 * 1 = 32 and the
    // height is 20.
    return Vector2{count * fontSize * 0.5f + (count - 1) * spacing, fontSize};
}
const char* TextFormat(const char* text, ...) {
    // Four static buffers are used in turn, so a result stays valid until four more calls have
    // been made.
    static char buffers[4][1024];
    static int next = 0;
    char* buffer = buffers[next];
    next = (next + 1) % 4;
    va_list args;
    va_start(args, text);
    // Output longer than 1023 characters is cut off, and the result stays null-terminated.
    std::vsnprintf(buffer, sizeof buffers[0], text, args);
    va_end(args);
    return buffer;
}

// Collisions, as raylib computes them

bool CheckCollisionRecs(Rectangle rec1, Rectangle rec2) {
    // The comparisons are strict, so rectangles that only share an edge do not collide: one at x 0
    // with width 10 and one at x 10 miss.
    return rec1.x < rec2.x + rec2.width && rec1.x + rec1.width > rec2.x &&
           rec1.y < rec2.y + rec2.height && rec1.y + rec1.height > rec2.y;
}
bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    // A point on the left or top edge is inside, and one on the right or bottom edge is outside.
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y &&
           point.y < rec.y + rec.height;
}

// Audio

void InitAudioDevice() {
    record("InitAudioDevice");
    rl.audioReady = true;
}
void CloseAudioDevice() {
    record("CloseAudioDevice");
    rl.audioReady = false;
}
Sound LoadSound(const char* fileName) {
    record("LoadSound", fileName);
    return makeSound(fileName);
}
void UnloadSound(Sound sound) {
    record("UnloadSound", rl.nameOfSound(sound));
    // A sound that is unloaded also stops playing, so IsSoundPlaying returns false for it
    // afterwards.
    rl.playingSounds.erase(soundId(sound));
    unload(rl.sounds, soundId(sound), "UnloadSound");
}
void PlaySound(Sound sound) {
    record("PlaySound", rl.nameOfSound(sound));
    // Playing an unloaded or empty sound is recorded but never marks it as playing.
    if (rl.sounds.count(soundId(sound)) != 0) {
        rl.playingSounds.insert(soundId(sound));
    }
}
bool IsSoundPlaying(Sound sound) {
    record("IsSoundPlaying", rl.nameOfSound(sound));
    return rl.playingSounds.count(soundId(sound)) != 0;
}
void SetSoundVolume(Sound sound, float volume) {
    record("SetSoundVolume", rl.nameOfSound(sound) + " " + num(volume));
}
void SetSoundPitch(Sound sound, float pitch) {
    record("SetSoundPitch", rl.nameOfSound(sound) + " " + num(pitch));
}
Music LoadMusicStream(const char* fileName) {
    record("LoadMusicStream", fileName);
    Music stream{};
    if (rl.failingLoads.count(fileName) != 0) {
        return stream;
    }
    unsigned id = newId();
    stream.ctxData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    // Each stream reports 30 s of frames at 44100 Hz, and loops only if rl.musicLoopsOnLoad says
    // so.
    stream.frameCount = 44100 * 30;
    stream.looping = rl.musicLoopsOnLoad;
    rl.music[id] = fileName;
    return stream;
}
void UnloadMusicStream(Music stream) {
    record("UnloadMusicStream", rl.nameOfMusic(stream));
    unload(rl.music, musicId(stream), "UnloadMusicStream");
}
void PlayMusicStream(Music stream) {
    // The " looping" suffix lets tests see the looping flag the game passed to this call.
    record("PlayMusicStream", rl.nameOfMusic(stream) + (stream.looping ? " looping" : ""));
}
void StopMusicStream(Music stream) {
    record("StopMusicStream", rl.nameOfMusic(stream));
}
void UpdateMusicStream(Music stream) {
    if (rl.recording) {
        record("UpdateMusicStream", rl.nameOfMusic(stream));
    }
}
void SetMusicVolume(Music stream, float volume) {
    record("SetMusicVolume", rl.nameOfMusic(stream) + " " + num(volume));
}

// Files and chance

bool FileExists(const char* fileName) {
    record("FileExists", fileName);
    // Files and directories are both answered from the one rl.files set.
    return rl.files.count(fileName) != 0;
}
bool DirectoryExists(const char* dirPath) {
    record("DirectoryExists", dirPath);
    return rl.files.count(dirPath) != 0;
}
int GetRandomValue(int min, int max) {
    record("GetRandomValue", std::to_string(min) + " " + std::to_string(max));
    // With nothing queued, the lower bound is returned.
    if (rl.randomValues.empty()) {
        return min;
    }
    // Queued values are returned first in, first out, and are not clamped to the range asked for.
    int value = rl.randomValues.front();
    rl.randomValues.pop_front();
    return value;
}
