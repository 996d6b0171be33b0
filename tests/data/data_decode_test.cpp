// Decodes the game's data with the real raylib, as the game loads it: images, sounds, music
// streams, the loading screen's font and the bitmap font every label is drawn with. Runs from the
// repository root. The bitmap font needs an OpenGL context and the music streams an audio device:
// ctest runs this program under tests/data/with-display-and-sound, which provides both.

#include <gtest/gtest.h>
#include <raylib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWindowWidth = 800;   // px
constexpr int kWindowHeight = 600;  // px

// Keeps raylib's line per load out of the test output; warnings still show.
class QuietRaylib : public testing::Environment {
public:
    void SetUp() override { SetTraceLogLevel(LOG_WARNING); }
};
testing::Environment* const kQuietRaylib = testing::AddGlobalTestEnvironment(new QuietRaylib);

// Pixels that show something: not see-through and not black (a grayscale glyph decodes opaque,
// with its coverage in the colour).
int inkedPixels(Image image) {
    Color* colors = LoadImageColors(image);
    int inked = 0;
    for (int i = 0; i < image.width * image.height; ++i) {
        const Color c = colors[i];
        if (c.a > 0 && (c.r > 0 || c.g > 0 || c.b > 0)) {
            ++inked;
        }
    }
    UnloadImageColors(colors);
    return inked;
}

// A test name for a data file: "data/sprites/bullet.png" -> "sprites_bullet_png".
template <typename Bounds>
std::string pathName(const testing::TestParamInfo<Bounds>& info) {
    std::string name = std::string(info.param.path).substr(std::string("data/").size());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::string codepointName(int codepoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    return name;
}

// --- Images ------------------------------------------------------------------------------------

struct ImageBounds {
    const char* path;
    int minWidth, maxWidth;    // px
    int minHeight, maxHeight;  // px
    bool opaque;  // backgrounds cover the window; everything else has see-through pixels
};

// Names the file in a failing case's description.
void PrintTo(const ImageBounds& bounds, std::ostream* out) {
    *out << bounds.path;
}

const ImageBounds kImages[] = {
    {"data/sprites/bg_menu.png", kWindowWidth, kWindowWidth, kWindowHeight, kWindowHeight, true},
    {"data/sprites/battlefield.png", kWindowWidth, kWindowWidth, kWindowHeight, kWindowHeight,
     true},
    // Drawn at (300, 50); it must end above the start button at y 240.
    {"data/sprites/menu_logo.png", 1, kWindowWidth - 300, 1, 240 - 50, false},
    // Drawn with their bottom on the window's middle line.
    {"data/fonts/prebaked/prebaked_madeby.png", 1, kWindowWidth, 1, kWindowHeight / 2, false},
    {"data/fonts/prebaked/prebaked_madeby2.png", 1, kWindowWidth, 1, kWindowHeight / 2, false},
    // Drawn at half size with the bottom at 650 - height / 4: 200 px puts it on the window's edge.
    {"data/sprites/dravon.png", 1, kWindowWidth, 200, 200, false},
    {"data/sprites/dravon_grin.png", 1, kWindowWidth, 200, 200, false},
    {"data/sprites/hivardek.png", 1, kWindowWidth, 1, kWindowHeight, false},
    {"data/sprites/hivardek2.png", 1, kWindowWidth, 1, kWindowHeight, false},
    {"data/sprites/bullet.png", 1, kWindowWidth, 1, kWindowHeight, false},
    {"data/sprites/menu_enter.png", 1, kWindowWidth, 1, kWindowHeight, false},
    {"data/fonts/defaultfont_0.png", 1, 4096, 1, 4096, false},
};

class ImageDecode : public testing::TestWithParam<ImageBounds> {};

TEST_P(ImageDecode, DecodesWithinItsBoundsAndTransparency) {
    const ImageBounds& bounds = GetParam();
    Image image = LoadImage(bounds.path);
    ASSERT_TRUE(IsImageValid(image));
    EXPECT_GE(image.width, bounds.minWidth);
    EXPECT_LE(image.width, bounds.maxWidth);
    EXPECT_GE(image.height, bounds.minHeight);
    EXPECT_LE(image.height, bounds.maxHeight);

    Color* colors = LoadImageColors(image);
    int seeThrough = 0;
    int translucent = 0;
    for (int i = 0; i < image.width * image.height; ++i) {
        seeThrough += colors[i].a == 0;
        translucent += colors[i].a < 255;
    }
    UnloadImageColors(colors);
    if (bounds.opaque) {
        EXPECT_EQ(translucent, 0);
    } else {
        EXPECT_GT(seeThrough, 0);
        EXPECT_GT(inkedPixels(image), 0) << "nothing visible";
    }
    UnloadImage(image);
}

INSTANTIATE_TEST_SUITE_P(Data, ImageDecode, testing::ValuesIn(kImages), pathName<ImageBounds>);

// The game swaps each of these pictures for the other in the same place.
TEST(ImagePairs, AlternateLooksShareTheirSize) {
    const std::pair<const char*, const char*> pairs[] = {
        {"data/sprites/dravon.png", "data/sprites/dravon_grin.png"},
        {"data/sprites/hivardek.png", "data/sprites/hivardek2.png"},
    };
    for (const auto& [first, second] : pairs) {
        Image a = LoadImage(first);
        Image b = LoadImage(second);
        ASSERT_TRUE(IsImageValid(a) && IsImageValid(b)) << first << ", " << second;
        EXPECT_EQ(a.width, b.width) << first << ", " << second;
        EXPECT_EQ(a.height, b.height) << first << ", " << second;
        UnloadImage(a);
        UnloadImage(b);
    }
}

// --- Sounds --------------------------------------------------------------------------------------

struct WaveBounds {
    const char* path;
    float minSeconds, maxSeconds;
};

// Names the file in a failing case's description.
void PrintTo(const WaveBounds& bounds, std::ostream* out) {
    *out << bounds.path;
}

const WaveBounds kWaves[] = {
    {"data/tink.wav", 0.05f, 2.0f},
    {"data/shot.wav", 0.05f, 1.0f},
    // The game-over voice line waits for the scratch, inside a 302-frame sequence.
    {"data/scratch.wav", 1.0f, 2.0f},
    {"data/hivardek_sounds/death1.wav", 0.05f, 1.5f},
    {"data/hivardek_sounds/death2.wav", 0.05f, 1.5f},
    {"data/hivardek_sounds/speak1.wav", 0.1f, 2.0f},
    {"data/hivardek_sounds/speak2.wav", 0.1f, 2.0f},
    {"data/hivardek_sounds/sheisse-koph.wav", 0.3f, 3.0f},
    {"data/menu_music.ogg", 30.0f, 600.0f},
    {"data/sacredwar.ogg", 30.0f, 600.0f},
};

constexpr float kAudibleSample = 0.05f;  // of full scale: a peak below this is effectively silence

class WaveDecode : public testing::TestWithParam<WaveBounds> {};

TEST_P(WaveDecode, DecodesAudibleWithItsLength) {
    const WaveBounds& bounds = GetParam();
    Wave wave = LoadWave(bounds.path);
    ASSERT_TRUE(IsWaveValid(wave));
    EXPECT_TRUE(wave.channels == 1 || wave.channels == 2) << wave.channels;
    const float seconds = static_cast<float>(wave.frameCount) / wave.sampleRate;
    EXPECT_GE(seconds, bounds.minSeconds);
    EXPECT_LE(seconds, bounds.maxSeconds);

    float* samples = LoadWaveSamples(wave);
    float peak = 0.0f;
    for (unsigned i = 0; i < wave.frameCount * wave.channels; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    UnloadWaveSamples(samples);
    EXPECT_GE(peak, kAudibleSample);
    EXPECT_LE(peak, 1.0f);
    UnloadWave(wave);
}

INSTANTIATE_TEST_SUITE_P(Data, WaveDecode, testing::ValuesIn(kWaves), pathName<WaveBounds>);

// --- Music streams -------------------------------------------------------------------------------

struct MusicBounds {
    const char* path;
    float minSeconds;
};

// Names the file in a failing case's description.
void PrintTo(const MusicBounds& bounds, std::ostream* out) {
    *out << bounds.path;
}

const MusicBounds kMusic[] = {
    {"data/dailyagony.xm", 20.0f},
    {"data/menu_music.ogg", 30.0f},
    {"data/sacredwar.ogg", 30.0f},
};

class MusicStream : public testing::TestWithParam<MusicBounds> {
protected:
    static void SetUpTestSuite() { InitAudioDevice(); }
    static void TearDownTestSuite() {
        if (IsAudioDeviceReady()) {
            CloseAudioDevice();
        }
    }
    void SetUp() override {
        if (IsAudioDeviceReady()) {
            return;
        }
        // Under with-display-and-sound a sound server is named, and then the device must open.
        ASSERT_EQ(std::getenv("PULSE_SERVER"), nullptr)
            << "the named PulseAudio server gave no device";
        GTEST_SKIP() << "no audio device; tests/data/with-display-and-sound provides one";
    }
};

TEST_P(MusicStream, LoadsWithItsLength) {
    const MusicBounds& bounds = GetParam();
    Music music = LoadMusicStream(bounds.path);
    ASSERT_TRUE(IsMusicValid(music));
    EXPECT_GE(GetMusicTimeLength(music), bounds.minSeconds);
    UnloadMusicStream(music);
}

INSTANTIATE_TEST_SUITE_P(Data, MusicStream, testing::ValuesIn(kMusic), pathName<MusicBounds>);

// --- Fonts ---------------------------------------------------------------------------------------

constexpr const char* kLoadingFontPath = "data/fonts/ocratolvinrus_lat.otf";
constexpr const char* kDefaultFontPath = "data/fonts/defaultfont.fnt";
constexpr int kLoadingFontSize = 50;  // px, as the boot screen loads it
constexpr int kPrintableAscii = 95;   // ' ' to '~': what LoadFontEx loads without a code point list

// The boot screen loads the font with no code point list and draws Latin text with it.
TEST(LoadingFont, GivesEveryPrintableAsciiGlyphWithInk) {
    int size = 0;
    unsigned char* bytes = LoadFileData(kLoadingFontPath, &size);
    ASSERT_NE(bytes, nullptr);
    int count = 0;
    GlyphInfo* glyphs =
        LoadFontData(bytes, size, kLoadingFontSize, nullptr, 0, FONT_DEFAULT, &count);
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(count, kPrintableAscii);
    for (int i = 0; i < count; ++i) {
        const int codepoint = ' ' + i;
        EXPECT_EQ(glyphs[i].value, codepoint);
        EXPECT_GT(glyphs[i].advanceX, 0) << static_cast<char>(codepoint);
        if (codepoint != ' ') {
            EXPECT_GT(inkedPixels(glyphs[i].image), 0) << static_cast<char>(codepoint);
        }
    }
    UnloadFontData(glyphs, count);
    UnloadFileData(bytes);
}

// Every text the game draws with its default font, numbers included.
const char* const kDefaultFontLabels[] = {
    "МОЧИТЬ НЕМЦЕВ",
    "Мультиплеер",
    "Создать Игру",
    "Подключение",
    "Лобби",
    "Вернуться в меню",
    "В Меню",
    "hold any key or LMB to skip",
    "GAME OVER",
    "Final Score: -1234567890",
    "High Score: 0",
    "GLOBAL SCOREBOARD",
    "Work In Progress ;)",
    "Score: 0",
    "Enemy Speed: 70.000000 pixels/s",
};

// LoadFont uploads the pages as textures, so the suite opens a hidden window for its context.
class DefaultFont : public testing::Test {
protected:
    static void SetUpTestSuite() {
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(kWindowWidth, kWindowHeight, "data_tests");
        if (IsWindowReady()) {
            font = LoadFont(kDefaultFontPath);
        }
    }
    static void TearDownTestSuite() {
        if (IsWindowReady()) {
            UnloadFont(font);
            CloseWindow();
        }
    }
    void SetUp() override {
        ASSERT_TRUE(IsWindowReady()) << "no OpenGL context; tests/data/with-display-and-sound "
                                        "provides a display";
    }

    // raylib falls back to the '?' glyph for a code point the font lacks, so the glyph found must
    // be the code point's own, with a box on the page that shows something.
    static void expectOwnGlyphs(const std::vector<int>& codepoints, const std::string& text) {
        for (int codepoint : codepoints) {
            const int index = GetGlyphIndex(font, codepoint);
            EXPECT_EQ(font.glyphs[index].value, codepoint)
                << codepointName(codepoint) << " in \"" << text << "\"";
            if (codepoint != ' ') {
                EXPECT_GT(font.recs[index].width, 0) << codepointName(codepoint);
                EXPECT_GT(inkedPixels(font.glyphs[index].image), 0) << codepointName(codepoint);
            }
        }
    }

    static Font font;
};

Font DefaultFont::font{};

TEST_F(DefaultFont, LoadsItsOwnPagesNotTheBuiltInFont) {
    EXPECT_NE(font.texture.id, 0u);
    EXPECT_NE(font.texture.id, GetFontDefault().texture.id);
    EXPECT_GT(font.baseSize, 0);
}

TEST_F(DefaultFont, EveryLabelHasItsOwnGlyphs) {
    for (const char* label : kDefaultFontLabels) {
        int count = 0;
        int* codepoints = LoadCodepoints(label, &count);
        expectOwnGlyphs(std::vector<int>(codepoints, codepoints + count), label);
        UnloadCodepoints(codepoints);
    }
}

TEST_F(DefaultFont, HoldsTheWholeRussianAlphabet) {
    std::vector<int> alphabet = {0x401, 0x451};                     // Ё, ё
    for (int codepoint = 0x410; codepoint <= 0x44F; ++codepoint) {  // А to я
        alphabet.push_back(codepoint);
    }
    expectOwnGlyphs(alphabet, "А-я, Ё, ё");
}

// --- Coverage ------------------------------------------------------------------------------------

// A data file the game could load but no check above decodes would slip through.
TEST(DataFiles, EveryLoadableFileIsChecked) {
    std::set<std::string> checked = {kLoadingFontPath, kDefaultFontPath};
    for (const ImageBounds& image : kImages) {
        checked.insert(image.path);
    }
    for (const WaveBounds& wave : kWaves) {
        checked.insert(wave.path);
    }
    for (const MusicBounds& music : kMusic) {
        checked.insert(music.path);
    }
    const std::set<std::string> loadable = {".png", ".wav", ".ogg", ".xm", ".otf", ".fnt"};
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data")) {
        if (entry.is_regular_file() && loadable.count(entry.path().extension().string()) > 0) {
            found.insert(entry.path().generic_string());
        }
    }
    EXPECT_EQ(found, checked);
}

}  // namespace
