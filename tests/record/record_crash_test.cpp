// Kills a process that keeps recording new high scores at random moments and checks after every
// kill that the record file still holds a whole record, never a lower one than before.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/record/record_files.h"

namespace {

constexpr const char* kRecordPath = "userdata.qrud";
constexpr int kKills = 300;
constexpr auto kTimeBudget = std::chrono::seconds(20);  // the run stops early rather than drag on
constexpr int kMaxDelayMicroseconds = 3000;             // after the writer's first new record
constexpr auto kPollInterval = std::chrono::microseconds(200);

// The score in a record exactly as the game writes it; nothing for anything else, including an
// empty or half-written file.
std::optional<std::int64_t> recordedScore() {
    const std::string head = "{\"hiscore\":";
    const std::string tail = ",\"name\":\"Unnamed\"}";
    std::optional<std::string> text = readFile(kRecordPath);
    if (!text || text->size() <= head.size() + tail.size() ||
        text->compare(0, head.size(), head) != 0 ||
        text->compare(text->size() - tail.size(), tail.size(), tail) != 0) {
        return std::nullopt;
    }
    std::string number = text->substr(head.size(), text->size() - head.size() - tail.size());
    std::size_t sign = number[0] == '-' ? 1 : 0;
    if (number.size() == sign ||
        number.find_first_not_of("0123456789", sign) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(number);
}

pid_t startWriter() {
    char* argv[] = {const_cast<char*>(RECORD_WRITER_PATH), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, RECORD_WRITER_PATH, nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    return pid;
}

class RecordCrashTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(RecordCrashTest, KilledWriterAlwaysLeavesAWholeRecord) {
    writeFile(kRecordPath, R"({"hiscore":1,"name":"Unnamed"})");
    std::int64_t last = 1;
    unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    int kills = 0;
    int killsDuringWrite = 0;  // a temporary file was there when the writer died

    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        pid_t writer = startWriter();
        ASSERT_GT(writer, 0) << "cannot start " << RECORD_WRITER_PATH;
        // Kill only once it is writing, so that the kills land among the writes rather than in
        // the program's start-up.
        while (recordedScore().value_or(last) == last &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPollInterval);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        std::optional<std::int64_t> score = recordedScore();
        ASSERT_TRUE(score.has_value())
            << "after kill " << kills + 1 << " (seed " << seed << ") the file holds '"
            << readFile(kRecordPath).value_or("(no file)") << "'";
        ASSERT_GE(*score, last) << "after kill " << kills + 1 << " (seed " << seed << ")";
        last = *score;

        std::vector<std::string> entries = directoryEntries();
        killsDuringWrite += entries.size() > 1 ? 1 : 0;
        // A killed writer cannot clean up after itself.
        for (const std::string& name : entries) {
            if (name != kRecordPath) {
                std::filesystem::remove(name);
            }
        }
    }

    EXPECT_GT(last, kills) << "every writer recorded at least one new score";
    std::printf("%d kills, %d of them with a temporary file present, final score %lld, seed %u\n",
                kills, killsDuringWrite, static_cast<long long>(last), seed);
    RecordProperty("kills", kills);
    RecordProperty("killsDuringWrite", killsDuringWrite);
}

}  // namespace
