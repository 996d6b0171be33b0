#include "record/player_record.h"

#include "app/user_files.h"
#include "record/record_file.h"

#include <limits>
#include <optional>
#include <sstream>
#include <string>

std::int32_t highScore = 0;

namespace {

constexpr double kTwoTo31 = 2147483648.0;  // one past the largest 32-bit score

// Two's complement reading of the low 32 bits, spelled out so that no narrowing is left to the
// compiler.
std::int32_t lowBits(std::uint64_t value) {
    std::uint32_t low = static_cast<std::uint32_t>(value);
    if (low <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(low);
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(low) - (std::int64_t{1} << 32));
}

// Toward zero, clamped to the 32-bit range: a hand-edited 1e12 becomes the largest score instead of
// an arbitrary one. The negated comparisons also send NaN to a bound rather than into the cast.
std::int32_t truncatedSaturated(double value) {
    if (!(value < kTwoTo31)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (!(value > -kTwoTo31 - 1.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t scoreFromJson(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::number_integer:
            return lowBits(static_cast<std::uint64_t>(value.get<std::int64_t>()));
        case Type::number_unsigned:
            return lowBits(value.get<std::uint64_t>());
        case Type::number_float:
            return truncatedSaturated(value.get<double>());
        case Type::boolean:
            return value.get<bool>() ? 1 : 0;
        default:
            // Nothing else is a score, a string of digits included: the library's own number
            // conversion rejects every remaining type with its type error.
            return value.get<std::int32_t>();
    }
}

}  // namespace

void to_json(nlohmann::json& j, const PlayerRecord& record) {
    j = nlohmann::json::object();
    j["hiscore"] = record.hiscore;
    j["name"] = record.name;
}

void from_json(const nlohmann::json& j, PlayerRecord& record) {
    record.hiscore = scoreFromJson(j.at("hiscore"));
    record.name = j.at("name").get<std::string>();
}

void loadPlayerRecord() {
    std::optional<std::string> text = readRecordFile(userFilePath(kRecordPath));
    if (!text) {
        return;
    }
    std::istringstream file(*text);
    try {
        nlohmann::json value;
        file >> value;  // the first JSON value only; whatever follows it is not read
        PlayerRecord record = value.get<PlayerRecord>();
        highScore = record.hiscore;
    } catch (const nlohmann::json::exception&) {
        // Not a valid record: treated like no file, so the score held in memory stays.
    }
}

void submitFinalScore(std::int32_t finalScore) {
    if (finalScore <= highScore) {
        return;
    }
    highScore = finalScore;
    PlayerRecord record;
    record.hiscore = finalScore;
    std::ostringstream text;
    text << nlohmann::json(record);
    // A record that cannot be written is not reported: the new high score still holds for this run.
    replaceFileAtomically(userFilePath(kRecordPath), text.str());
}
