// Things other than a small regular file in the record's place: none of them is read as a record,
// none stalls or crashes the game over, and a new high score still gets written where it can be.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/player_record.h"
#include "tests/record/record_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordPath = "userdata.qrud";
constexpr std::size_t kLimit = 64 * 1024;  // bytes: the largest file still taken for a record
constexpr std::int32_t kInMemory = 4242;   // the best score from earlier games of the run
constexpr unsigned kWatchdogSeconds = 20;  // a stalled read ends the test program instead
const std::string kValidRecord = R"({"hiscore":777,"name":"Unnamed"})";

std::string compactRecord(std::int32_t score) {
    return "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}";
}

// The record, then spaces up to size bytes: a valid record whatever its size.
std::string paddedRecord(std::size_t size) {
    return kValidRecord + std::string(size - kValidRecord.size(), ' ');
}

long maxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Where the record file would be after a new high score.
enum class AfterWrite {
    Record,     // a regular file holding the new record
    Untouched,  // what was there stays, as it was
};

struct KindCase {
    const char* name;
    // Puts the odd thing at kRecordPath; may return a file descriptor the test keeps open.
    std::function<int()> make;
    AfterWrite afterWrite;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

int makeDirectory() {
    fs::create_directory(kRecordPath);
    writeFile(std::string(kRecordPath) + "/keep", kValidRecord);
    return -1;
}

int makeFifo() {
    mkfifo(kRecordPath, 0644);
    return -1;
}

// A pipe that a writer holds open with a whole record waiting in it: still not a record file.
int makeFifoWithRecord() {
    mkfifo(kRecordPath, 0644);
    int fd = open(kRecordPath, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && write(fd, kValidRecord.data(), kValidRecord.size()) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int makeLinkTo(const char* target) {
    fs::create_symlink(target, kRecordPath);
    return -1;
}

class RecordFileKindTest : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        highScore = kInMemory;
        alarm(kWatchdogSeconds);
    }
    void TearDown() override {
        alarm(0);
        if (keptOpen >= 0) {
            close(keptOpen);
        }
        highScore = 0;
    }

    ScratchDirectory scratch;
    int keptOpen = -1;
};

TEST_P(RecordFileKindTest, IsNoRecordAndDoesNotStopANewHighScore) {
    const KindCase& c = GetParam();
    keptOpen = c.make();
    fs::file_status before = fs::symlink_status(kRecordPath);
    ASSERT_TRUE(fs::exists(before)) << "the case made nothing";

    loadPlayerRecord();
    EXPECT_EQ(highScore, kInMemory) << "taken for a record";
    EXPECT_EQ(fs::symlink_status(kRecordPath).type(), before.type()) << "reading changed it";

    submitFinalScore(kInMemory + 1);
    EXPECT_EQ(highScore, kInMemory + 1);
    if (c.afterWrite == AfterWrite::Record) {
        EXPECT_EQ(fs::symlink_status(kRecordPath).type(), fs::file_type::regular);
        EXPECT_EQ(readFile(kRecordPath), compactRecord(kInMemory + 1));
    } else {
        EXPECT_EQ(fs::symlink_status(kRecordPath).type(), before.type());
    }
    for (const std::string& name : directoryEntries()) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a temporary file was left: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFileKindTest,
    ::testing::Values(
        KindCase{"Directory", makeDirectory, AfterWrite::Untouched},
        KindCase{"FifoWithoutWriter", makeFifo, AfterWrite::Record},
        KindCase{"FifoHoldingARecord", makeFifoWithRecord, AfterWrite::Record},
        KindCase{"LinkToDevZero", [] { return makeLinkTo("/dev/zero"); }, AfterWrite::Record},
        KindCase{"LinkToDevNull", [] { return makeLinkTo("/dev/null"); }, AfterWrite::Record},
        KindCase{"LinkToDevUrandom", [] { return makeLinkTo("/dev/urandom"); }, AfterWrite::Record},
        KindCase{"LinkToADirectory", [] { return makeLinkTo("/"); }, AfterWrite::Record},
        KindCase{"LinkToAFifo",
                 [] {
                     mkfifo("pipe", 0644);
                     return makeLinkTo("pipe");
                 },
                 AfterWrite::Record}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// The directory's content survives the game over, not only the directory.
TEST(RecordFileKind, DirectoryInThePlaceKeepsItsContent) {
    ScratchDirectory scratch;
    makeDirectory();
    highScore = 0;

    loadPlayerRecord();
    submitFinalScore(5);

    EXPECT_EQ(highScore, 5);
    EXPECT_EQ(directoryEntries(kRecordPath), std::vector<std::string>{"keep"});
    EXPECT_EQ(readFile(std::string(kRecordPath) + "/keep"), kValidRecord);
    highScore = 0;
}

// A symlink to a small regular file is still a record.
TEST(RecordFileKind, LinkToARecordIsRead) {
    ScratchDirectory scratch;
    writeFile("elsewhere", kValidRecord);
    fs::create_symlink("elsewhere", kRecordPath);
    highScore = 0;

    loadPlayerRecord();

    EXPECT_EQ(highScore, 777);
    highScore = 0;
}

// Size: a record padded to the limit is read; one byte more and the file is no record, even though
// the record at its start would parse.

struct SizeCase {
    const char* name;
    std::size_t size;
    std::optional<std::int32_t> read;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordFileSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    ScratchDirectory scratch;
};

TEST_P(RecordFileSizeTest, OnlyASmallFileIsARecord) {
    writeFile(kRecordPath, paddedRecord(GetParam().size));
    highScore = kInMemory;

    loadPlayerRecord();

    EXPECT_EQ(highScore, GetParam().read.value_or(kInMemory));
    highScore = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordFileSizeTest,
                         ::testing::Values(SizeCase{"Small", kValidRecord.size(), 777},
                                           SizeCase{"AtTheLimit", kLimit, 777},
                                           SizeCase{"OneByteOver", kLimit + 1, std::nullopt},
                                           SizeCase{"OneMebibyte", 1 << 20, std::nullopt}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return info.param.name;
                         });

// 200 MB of opening brackets: read, they would nest deeper than memory goes. The file is made here
// and removed afterwards; it would only fill the disk.
TEST(RecordFileKind, HugeNestedBracketsAreNoRecord) {
    constexpr std::size_t kHugeBytes = 200u * 1000 * 1000;
    constexpr long kGrowthKiB = 64 * 1024;  // far below what parsing the file would take
    ScratchDirectory scratch;
    {
        std::FILE* file = std::fopen(kRecordPath, "wb");
        ASSERT_NE(file, nullptr);
        std::string chunk(1 << 20, '[');
        std::size_t left = kHugeBytes;
        while (left > 0) {
            std::size_t part = std::min(left, chunk.size());
            ASSERT_EQ(std::fwrite(chunk.data(), 1, part, file), part);
            left -= part;
        }
        std::fclose(file);
    }
    highScore = kInMemory;
    long residentBefore = maxResidentKiB();
    alarm(kWatchdogSeconds);

    loadPlayerRecord();

    alarm(0);
    EXPECT_EQ(highScore, kInMemory);
    EXPECT_LT(maxResidentKiB() - residentBefore, kGrowthKiB);
    fs::remove(kRecordPath);
    highScore = 0;
}

}  // namespace
