// The real raylib's music streams, refilled as the game's frames refill them: a stream that decodes
// nothing, or decodes slower than it plays, is stopped instead of being refilled every frame. Runs
// from the repository root under tests/data/with-display-and-sound, which provides an audio device.
//
// How long decoding takes is scripted: this program's own clock_gettime stands in for the C
// library's, and can make each reading of the main thread's monotonic clock come later than the
// last by a set step, as if each refill took that long.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <raylib.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/data_files.h"

namespace {

const pthread_t kMainThread = pthread_self();
std::atomic<int> slowReadings{0};            // readings still to come late
std::atomic<std::int64_t> slowStepNs{0};     // how much later each comes than the last
std::atomic<std::int64_t> clockOffsetNs{0};  // how far the scripted clock is ahead

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
    using ClockGettime = int (*)(clockid_t, struct timespec*);
    static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, time);
    if (result != 0 || clock != CLOCK_MONOTONIC || !pthread_equal(pthread_self(), kMainThread)) {
        return result;
    }
    if (slowReadings > 0) {
        --slowReadings;
        clockOffsetNs += slowStepNs;
    }
    const std::int64_t ns = time->tv_nsec + clockOffsetNs;
    time->tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    time->tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return result;
}

namespace {

std::vector<unsigned char> fileBytes(const char* path) {
    int size = 0;
    unsigned char* data = LoadFileData(path, &size);
    std::vector<unsigned char> bytes(data, data + size);
    UnloadFileData(data);
    return bytes;
}

// Each restart refills both halves of the stream's buffer: seconds of music in all.
constexpr int kRefills = 60;

// Restarts and refills the stream kRefills times, as many frames would; says whether raylib
// stopped it on the way.
bool stoppedWhileRefilling(Music music) {
    for (int i = 0; i < kRefills; ++i) {
        PlayMusicStream(music);
        UpdateMusicStream(music);
        if (!IsMusicStreamPlaying(music)) {
            return true;
        }
    }
    return false;
}

class MusicStreamStop : public testing::Test {
protected:
    static void SetUpTestSuite() {
        SetTraceLogLevel(LOG_WARNING);
        InitAudioDevice();
    }
    static void TearDownTestSuite() {
        if (IsAudioDeviceReady()) {
            CloseAudioDevice();
        }
    }
    void SetUp() override { ASSERT_TRUE(IsAudioDeviceReady()) << "no audio device"; }
    void TearDown() override { slowReadings = 0; }
};

struct DecodingTime {
    const char* name;
    int slowReadings;
    std::int64_t stepNs;
    bool stopped;
};

void PrintTo(const DecodingTime& time, std::ostream* out) {
    *out << time.name;
}

class DecodingSpeed : public MusicStreamStop, public testing::WithParamInterface<DecodingTime> {};

// Each refill reads the clock twice, so 2 slow readings make one slow refill. A refill holds a
// fraction of a second of music (its size depends on the device's period), so the last case decodes
// several times slower than it plays.
const DecodingTime kDecodingTimes[] = {
    {"as_fast_as_the_machine_decodes", 0, 0, false},
    {"one_refill_of_a_third_of_a_second", 2, 300'000'000, false},
    {"every_refill_a_second", 4 * kRefills, 1'000'000'000, true},
};

TEST_P(DecodingSpeed, StopsOnlyAStreamThatCannotKeepUp) {
    Music music = LoadMusicStream(kMenuMusicFile);
    ASSERT_TRUE(IsMusicValid(music));
    music.looping = true;
    slowStepNs = GetParam().stepNs;
    slowReadings = GetParam().slowReadings;
    EXPECT_EQ(stoppedWhileRefilling(music), GetParam().stopped);
    slowReadings = 0;
    UnloadMusicStream(music);
}

INSTANTIATE_TEST_SUITE_P(Music, DecodingSpeed, testing::ValuesIn(kDecodingTimes),
                         [](const auto& info) { return std::string(info.param.name); });

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, unreflected, over the page with its own
// checksum field zeroed.
std::uint32_t oggChecksum(const unsigned char* page, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
    }
    return crc;
}

// The menu music with every audio page's payload set to ones: its headers and its length (the
// last page's position) are sound, but a packet that starts with a 1 bit is not audio, so every
// one of them is skipped and the stream decodes nothing, from wherever it starts.
std::vector<unsigned char> musicWithoutAudio() {
    std::vector<unsigned char> ogg = fileBytes(kMenuMusicFile);
    constexpr std::size_t kHeaderSize = 27;
    std::size_t at = 0;
    while (at + kHeaderSize <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
        unsigned char* page = &ogg[at];
        const std::size_t segments = page[26];
        std::size_t payload = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            payload += page[kHeaderSize + i];
        }
        const std::size_t size = kHeaderSize + segments + payload;
        std::uint64_t granule = 0;
        std::memcpy(&granule, page + 6, sizeof granule);
        if (granule != 0) {  // the headers' pages have position 0, and audio starts a fresh page
            std::memset(page + kHeaderSize + segments, 0xff, payload);
            std::memset(page + 22, 0, 4);
            const std::uint32_t crc = oggChecksum(page, size);
            for (int i = 0; i < 4; ++i) {
                page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
            }
        }
        at += size;
    }
    return ogg;
}

TEST_F(MusicStreamStop, StopsAStreamThatDecodesNothingEvenFromItsStart) {
    const std::vector<unsigned char> ogg = musicWithoutAudio();
    Music music = LoadMusicStreamFromMemory(".ogg", ogg.data(), static_cast<int>(ogg.size()));
    ASSERT_TRUE(IsMusicValid(music)) << "the fixture no longer loads as a stream";
    music.looping = true;
    PlayMusicStream(music);
    UpdateMusicStream(music);
    EXPECT_FALSE(IsMusicStreamPlaying(music));
    UnloadMusicStream(music);
}

}  // namespace
