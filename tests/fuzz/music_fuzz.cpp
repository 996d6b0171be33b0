// libFuzzer target for raylib's music streams of one file type (MUSIC_FILE_TYPE: ".ogg" for
// stb_vorbis, ".xm" for jar_xm): load, then decode several buffers' worth through
// UpdateMusicStream, as the game's frames do. Restarting the stream marks both of its buffers for
// refilling, so each update decodes without waiting for the (silent) device to play them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "decoder_fuzz_support.h"
#include "raylib.h"

namespace {

constexpr int kRefills = 6;
constexpr unsigned int kHighestSampleRate = 384000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Music music = LoadMusicStreamFromMemory(MUSIC_FILE_TYPE, data, static_cast<int>(size));
    // The mixer resamples every stream to the device's rate while it holds the audio lock: past
    // miniaudio's highest rate it works through tens of thousands of frames for each it plays, and
    // the game's audio calls wait on it.
    if (music.stream.sampleRate > kHighestSampleRate) {
        std::fprintf(stderr, "a music stream loaded at %u Hz\n", music.stream.sampleRate);
        std::abort();
    }
    if (IsMusicValid(music)) {
        music.looping = true;
        for (int i = 0; i < kRefills; ++i) {
            PlayMusicStream(music);
            UpdateMusicStream(music);
        }
        GetMusicTimePlayed(music);
        StopMusicStream(music);
    }
    UnloadMusicStream(music);
    return 0;
}
