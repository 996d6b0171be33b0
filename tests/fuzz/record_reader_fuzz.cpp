// libFuzzer target for the record reader. Each input becomes "userdata.qrud" in a scratch
// directory; after loadPlayerRecord the high score must be either unchanged or exactly what a
// second, independent reading of the same text gives.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "record/player_record.h"

namespace {

constexpr std::int32_t kUntouched = 0x5EED;  // a score no short input is likely to hold
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

std::string scratch;  // the directory the inputs are written into
int home = -1;        // the fuzzer's own working directory, where it keeps its corpus

void removeScratch() {
    std::filesystem::remove_all(scratch);
}

// The reading rules, stated a second way: integers by their bit pattern, floats clamped in long
// double before truncation.
std::optional<std::int32_t> expectedScore(const std::string& text) {
    nlohmann::json value;
    try {
        std::istringstream in(text);
        in >> value;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    auto hiscore = value.find("hiscore");
    auto name = value.find("name");
    if (hiscore == value.end() || name == value.end() || !name->is_string()) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    if (hiscore->is_boolean()) {
        bits = hiscore->get<bool>() ? 1 : 0;
    } else if (hiscore->is_number_unsigned()) {
        bits = static_cast<std::uint32_t>(hiscore->get<std::uint64_t>() & 0xFFFFFFFFu);
    } else if (hiscore->is_number_integer()) {
        std::int64_t wide = hiscore->get<std::int64_t>();
        std::uint64_t pattern = 0;
        std::memcpy(&pattern, &wide, sizeof pattern);
        bits = static_cast<std::uint32_t>(pattern & 0xFFFFFFFFu);
    } else if (hiscore->is_number_float()) {
        long double clamped = std::trunc(static_cast<long double>(hiscore->get<double>()));
        clamped = std::fmax(clamped, -2147483648.0L);
        clamped = std::fmin(clamped, 2147483647.0L);
        return static_cast<std::int32_t>(clamped);
    } else {
        return std::nullopt;
    }
    std::int32_t score = 0;
    std::memcpy(&score, &bits, sizeof score);
    return score;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/record-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratch = pattern;
    home = open(".", O_RDONLY | O_DIRECTORY);
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (chdir(scratch.c_str()) != 0) {
        std::abort();
    }
    {
        std::ofstream file("userdata.qrud", std::ios::binary | std::ios::trunc);
        file << text;
    }
    highScore = kUntouched;
    loadPlayerRecord();
    std::int32_t read = highScore;
    if (fchdir(home) != 0) {
        std::abort();
    }

    // A file larger than 64 KiB is no record, whatever it starts with.
    std::int32_t expected =
        size > kMaxRecordBytes ? kUntouched : expectedScore(text).value_or(kUntouched);
    if (read != expected) {
        std::fprintf(stderr, "high score %d, expected %d\n", read, expected);
        std::abort();
    }
    return 0;
}
