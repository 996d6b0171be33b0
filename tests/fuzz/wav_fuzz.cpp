// libFuzzer target for raylib's WAV loading (dr_wav) and the conversion LoadSound does to the
// device's format (miniaudio), on a silent audio device.
#include <cstddef>
#include <cstdint>

#include "decoder_fuzz_support.h"
#include "raylib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startRaylib();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Wave wave = LoadWaveFromMemory(".wav", data, static_cast<int>(size));
    Sound sound = LoadSoundFromWave(wave);
    PlaySound(sound);
    StopSound(sound);
    UnloadSound(sound);
    UnloadWave(wave);
    return 0;
}
