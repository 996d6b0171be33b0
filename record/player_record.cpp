#include "record/player_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

std::int32_t highScore = 0;

namespace {

constexpr const char* kRecordPath = "userdata.qrud";
// A record is a few dozen bytes; anything much bigger is not one, and is not read into memory.
constexpr std::size_t kMaxRecordBytes = std::size_t{64} * 1024;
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

bool writeAll(int fd, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The rename itself is only durable once the directory entry is on disk.
void syncDirectory(const char* path) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    fsync(fd);
    close(fd);
}

// Replaces the file at path, in the working directory, so that it holds either its old content or
// text at every moment, even if the process dies or the disk fills up halfway: the text goes to a
// temporary file beside it, reaches the disk, and is then renamed over it. A failure leaves the old
// file and no temporary one.
void replaceFileAtomically(const std::string& path, const std::string& text) {
    // The pid keeps two running games from writing into each other's temporary file.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    bool written = writeAll(fd, text) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return;
    }
    syncDirectory(".");
}

// Up to limit bytes from fd, to its end; nothing when a read fails.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
    std::string text(limit, '\0');
    std::size_t length = 0;
    while (length < limit) {
        ssize_t got = read(fd, &text[length], limit - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return text;
}

// The record file's content when it is a regular file of at most kMaxRecordBytes; nothing
// otherwise. Only a regular file ends and answers at once: a directory fails the read, a device
// may never end, and a named pipe blocks the open until a writer comes. So the open does not wait,
// and what was opened is checked before a byte is read.
std::optional<std::string> readRecordFile(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) <= kMaxRecordBytes) {
        // One byte more than allowed tells a file that grew since the check.
        text = readUpTo(fd, kMaxRecordBytes + 1);
        if (text && text->size() > kMaxRecordBytes) {
            text.reset();
        }
    }
    close(fd);
    return text;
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
    std::optional<std::string> text = readRecordFile(kRecordPath);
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
    replaceFileAtomically(kRecordPath, text.str());
}
