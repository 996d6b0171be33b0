/*
 * Tests the player record: its JSON form through nlohmann::json, loadPlayerRecord reading a file
 * into the global highScore, and submitFinalScore rewriting the file only on a new high score.
 * Each test scripts the file's contents or its absence, sets highScore, calls load and/or submit,
 * then checks highScore, the file's bytes and the directory listing. highScore is shared by every
 * test, so the fixture zeroes it before and after each one. The two failure tests run the code in
 * a child process under a zero file size limit or without write permission, and the parent checks
 * what was left on disk.
 */
#include "record/player_record.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/record/record_files.h"

namespace {

// A relative path, so loading, submitting and every check here find it in the current directory.
constexpr const char* kRecordPath = "userdata.qrud";
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
// The user and group id the child process switches to when it runs as root.
constexpr uid_t kNobody = 65534;

// compactRecord("1500") gives {"hiscore":1500,"name":"Unnamed"}: members in key order, no spaces,
// the name fixed.
std::string compactRecord(const std::string& score) {
    return "{\"hiscore\":" + score + ",\"name\":\"Unnamed\"}";
}

class PlayerRecordTest : public ::testing::Test {
protected:
    // highScore is global, so a value left by one test would otherwise become the next test's
    // starting score.
    void SetUp() override { highScore = 0; }
    void TearDown() override { highScore = 0; }

    ScratchDirectory scratch;
};

// Conversion hooks

TEST_F(PlayerRecordTest, RecordConvertsToTheCompactTwoMemberForm) {
    nlohmann::json value = PlayerRecord{1500, "Unnamed"};
    EXPECT_EQ(value.dump(), compactRecord("1500"));
    // 33 bytes: 11 for the opening brace and key, 4 digits, 8 for the comma and name key, 9 for
    // the quoted name and 1 for the closing brace.
    EXPECT_EQ(value.dump().size(), 33u);

    // A non-ASCII name with quotes: dump keeps the UTF-8 bytes as they are, escapes only the
    // quotes, and get gives back the same string.
    nlohmann::json foreign = PlayerRecord{-7, "Вася \"Ас\""};
    EXPECT_EQ(foreign.dump(), "{\"hiscore\":-7,\"name\":\"Вася \\\"Ас\\\"\"}");
    PlayerRecord back = foreign.get<PlayerRecord>();
    EXPECT_EQ(back.hiscore, -7);
    EXPECT_EQ(back.name, "Вася \"Ас\"");
}

TEST_F(PlayerRecordTest, DefaultRecordIsZeroAndUnnamed) {
    EXPECT_EQ(nlohmann::json(PlayerRecord{}).dump(), compactRecord("0"));
}

struct ConversionErrorCase {
    const char* name;
    const char* json;
    bool keyNotFound;  // out_of_range from at(); otherwise a type error
};

void PrintTo(const ConversionErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordConversionErrorTest : public ::testing::TestWithParam<ConversionErrorCase> {};

TEST_P(RecordConversionErrorTest, RaisesTheLibrarysError) {
    // Every case is valid JSON, so parsing succeeds and only the conversion throws; the exception
    // type tells a missing key from a wrong type.
    nlohmann::json value = nlohmann::json::parse(GetParam().json);
    if (GetParam().keyNotFound) {
        EXPECT_THROW(value.get<PlayerRecord>(), nlohmann::json::out_of_range);
    } else {
        EXPECT_THROW(value.get<PlayerRecord>(), nlohmann::json::type_error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordConversionErrorTest,
    ::testing::Values(ConversionErrorCase{"EmptyObject", "{}", true},
                      ConversionErrorCase{"NoName", R"({"hiscore":1})", true},
                      ConversionErrorCase{"NoHiscore", R"({"name":"Unnamed"})", true},
                      ConversionErrorCase{"Array", R"([1,"Unnamed"])", false},
                      ConversionErrorCase{"HiscoreDigits", R"({"hiscore":"1","name":"a"})", false},
                      ConversionErrorCase{"HiscoreNull", R"({"hiscore":null,"name":"a"})", false},
                      ConversionErrorCase{"HiscoreObject", R"({"hiscore":{},"name":"a"})", false},
                      ConversionErrorCase{"NameNumber", R"({"hiscore":1,"name":7})", false}),
    [](const ::testing::TestParamInfo<ConversionErrorCase>& info) { return info.param.name; });

// Reading

struct ReadCase {
    const char* name;
    std::optional<std::string> file;   // none: no record file at all
    std::optional<std::int32_t> read;  // none: not a valid record, the score in memory stays
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordReadTest : public PlayerRecordTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RecordReadTest, SetsHighScoreOnlyFromAValidRecord) {
    // A nonzero score, so a rejected file shows up as the score staying 4242, and a file that
    // holds 0 is told apart from one that was ignored.
    constexpr std::int32_t kInMemory = 4242;  // from an earlier game of the run
    const ReadCase& c = GetParam();
    if (c.file) {
        writeFile(kRecordPath, *c.file);
    }
    highScore = kInMemory;

    loadPlayerRecord();

    EXPECT_EQ(highScore, c.read.value_or(kInMemory));
    // readFile gives no value when there is no file, so MissingFile also checks that loading
    // creates none.
    EXPECT_EQ(readFile(kRecordPath), c.file) << "reading never changes the file";
}

// The expected reads: floats truncate toward zero and saturate at the int32 limits, integers
// beyond 32 bits keep their low 32 bits (4294967301 is 2^32 + 5, giving 5; 2147483648 is 2^31,
// giving kInt32Min), true and false give 1 and 0, only the first JSON value counts, and comments
// or 1e400 make the file invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReadTest,
    ::testing::Values(
        ReadCase{"MissingFile", std::nullopt, std::nullopt},
        ReadCase{"EmptyFile", "", std::nullopt},
        ReadCase{"OnlyWhitespace", " \n\t\n", std::nullopt},
        ReadCase{"NotJson", "hiscore = 1500", std::nullopt},
        ReadCase{"Truncated", R"({"hiscore":1500,"na)", std::nullopt},
        ReadCase{"Array", R"([1500,"Unnamed"])", std::nullopt},
        ReadCase{"BareNumber", "1500", std::nullopt}, ReadCase{"EmptyObject", "{}", std::nullopt},
        ReadCase{"NoName", R"({"hiscore":1500})", std::nullopt},
        ReadCase{"NoHiscore", R"({"name":"Unnamed"})", std::nullopt},
        ReadCase{"HiscoreStringOfDigits", R"({"hiscore":"1500","name":"Unnamed"})", std::nullopt},
        ReadCase{"HiscoreNull", R"({"hiscore":null,"name":"Unnamed"})", std::nullopt},
        ReadCase{"HiscoreArray", R"({"hiscore":[1500],"name":"Unnamed"})", std::nullopt},
        ReadCase{"NameNotString", R"({"hiscore":1500,"name":7})", std::nullopt},
        ReadCase{"NameNull", R"({"hiscore":1500,"name":null})", std::nullopt},
        ReadCase{"CommentBeforeRecord", "/* best */" + compactRecord("1500"), std::nullopt},
        ReadCase{"FloatBeyondDouble", R"({"hiscore":1e400,"name":"Unnamed"})", std::nullopt},
        ReadCase{"Compact", compactRecord("1500"), 1500}, ReadCase{"Zero", compactRecord("0"), 0},
        ReadCase{"FloatTruncated", compactRecord("12.9"), 12},
        ReadCase{"NegativeFloatTowardZero", compactRecord("-12.9"), -12},
        ReadCase{"Exponent", compactRecord("1.5e3"), 1500},
        ReadCase{"True", compactRecord("true"), 1}, ReadCase{"False", compactRecord("false"), 0},
        ReadCase{"TwoTo32KeepsLowBits", compactRecord("4294967296"), 0},
        ReadCase{"TwoTo32PlusFive", compactRecord("4294967301"), 5},
        ReadCase{"TwoTo31WrapsNegative", compactRecord("2147483648"), kInt32Min},
        ReadCase{"Uint64MaxIsMinusOne", compactRecord("18446744073709551615"), -1},
        ReadCase{"NegativeBeyond32Bits", compactRecord("-4294967297"), -1},
        ReadCase{"Negative", compactRecord("-5"), -5},
        ReadCase{"Int32Min", compactRecord("-2147483648"), kInt32Min},
        ReadCase{"Int32Max", compactRecord("2147483647"), kInt32Max},
        ReadCase{"FloatJustBelowLimit", compactRecord("2147483647.9"), kInt32Max},
        ReadCase{"FloatJustAboveLowerLimit", compactRecord("-2147483648.9"), kInt32Min},
        ReadCase{"HugeFloatSaturates", compactRecord("1e12"), kInt32Max},
        ReadCase{"HugeNegativeFloatSaturates", compactRecord("-1e12"), kInt32Min},
        ReadCase{"PrettyWithExtraMembers",
                 "{\n    \"hiscore\": 1500,\n    \"level\": [1, 2],\n    \"name\": \"Вася\"\n}\n",
                 1500},
        ReadCase{"StrayTextAfterRecord", compactRecord("77") + " trailing {[ garbage", 77},
        ReadCase{"SecondRecordNotRead", compactRecord("77") + compactRecord("88"), 77}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Writing

struct WriteCase {
    const char* name;
    std::optional<std::string> file;  // before the game over; none: no file
    std::int32_t inMemory;            // highScore from earlier games of the run
    std::int32_t finalScore;
    std::int32_t highScore;                // afterwards
    std::optional<std::string> fileAfter;  // none: still no file
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordWriteTest : public PlayerRecordTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RecordWriteTest, RewritesTheFileOnlyOnANewHighScore) {
    const WriteCase& c = GetParam();
    if (c.file) {
        writeFile(kRecordPath, *c.file);
    }
    // The score from earlier games; loading may replace it: in FileWinsOverMemory the file's 300
    // replaces 900, so 400 becomes a new high score.
    highScore = c.inMemory;

    loadPlayerRecord();
    // The file is rewritten only when the final score is strictly above highScore after loading,
    // and always in the compact form, dropping the file's other members and name.
    submitFinalScore(c.finalScore);

    EXPECT_EQ(highScore, c.highScore);
    EXPECT_EQ(readFile(kRecordPath), c.fileAfter);
    // Only the record file, or nothing, may be in the directory afterwards.
    std::vector<std::string> expectedEntries;
    if (c.fileAfter) {
        expectedEntries.push_back(kRecordPath);
    }
    EXPECT_EQ(directoryEntries(), expectedEntries) << "no temporary file is left";
}

// Hand-formatted, so unchanged bytes afterwards prove the file was not rewritten.
const std::string kPretty300 = "{ \"hiscore\": 300, \"name\": \"Bob\" }\n";

// NegativeScoreDoesNotBeatZero: -3 is not above 0, so no file; ZeroBeatsNegativeStored: the file's
// -5 is loaded, and 0 is above it, so 0 is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordWriteTest,
    ::testing::Values(
        WriteCase{"FirstGameWithZeroCreatesNoFile", std::nullopt, 0, 0, 0, std::nullopt},
        WriteCase{"FirstGameWith250", std::nullopt, 0, 250, 250, compactRecord("250")},
        WriteCase{"FirstGameWith1500", std::nullopt, 0, 1500, 1500, compactRecord("1500")},
        WriteCase{"EqualScoreWritesNothing", kPretty300, 0, 300, 300, kPretty300},
        WriteCase{"LowerScoreWritesNothing", kPretty300, 0, 299, 300, kPretty300},
        WriteCase{"NewHighReplacesForeignNameAndMembers",
                  R"({"hiscore":300,"level":3,"name":"Вася"})", 0, 400, 400, compactRecord("400")},
        WriteCase{"ZeroBeatsNegativeStored", compactRecord("-5"), 0, 0, 0, compactRecord("0")},
        WriteCase{"NegativeScoreDoesNotBeatZero", std::nullopt, 0, -3, 0, std::nullopt},
        WriteCase{"MissingFileKeepsMemory", std::nullopt, 900, 500, 900, std::nullopt},
        WriteCase{"InvalidFileKeepsMemory", "garbage", 900, 500, 900, "garbage"},
        WriteCase{"InvalidFileReplacedOnNewHigh", "garbage", 900, 901, 901, compactRecord("901")},
        WriteCase{"FileWinsOverMemory", compactRecord("300"), 900, 400, 400, compactRecord("400")},
        WriteCase{"Int32Max", std::nullopt, 0, kInt32Max, kInt32Max, compactRecord("2147483647")}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST_F(PlayerRecordTest, EachNewHighScoreReplacesTheWholeFile) {
    // 5 and 123456 are each a new high and rewrite the file; 7 is below 123456 and writes nothing.
    for (std::int32_t finalScore : {5, 123456, 7}) {
        submitFinalScore(finalScore);
    }
    EXPECT_EQ(highScore, 123456);
    // One record only: each rewrite replaces the file instead of adding to it.
    EXPECT_EQ(readFile(kRecordPath), compactRecord("123456"));
}

// Write failures are silent: the new score holds in memory, the old file stays, and no temporary
// file is left behind.

TEST_F(PlayerRecordTest, RecordPathTakenByADirectory) {
    // A directory at the record's path makes every write there fail.
    std::filesystem::create_directory(kRecordPath);
    highScore = 10;

    submitFinalScore(20);

    EXPECT_EQ(highScore, 20);
    EXPECT_TRUE(std::filesystem::is_directory(kRecordPath));
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{kRecordPath});
}

// A file size limit of 0 fails every write as a full disk does. It is set in a child process so
// that the test program keeps writing normally.
TEST_F(PlayerRecordTest, DiskFullKeepsTheOldRecord) {
    writeFile(kRecordPath, compactRecord("300"));

    // EXPECT_EXIT runs the block in a child process, so the lowered limit and the child's
    // highScore never reach the test program.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limit);
            loadPlayerRecord();
            submitFinalScore(400);
            std::_Exit(highScore == 400 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // The parent sees the file as it was before the child ran.
    EXPECT_EQ(readFile(kRecordPath), compactRecord("300"));
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{kRecordPath});
}

// Root writes into any directory, so the child gives up root first.
TEST_F(PlayerRecordTest, UnwritableDirectoryCreatesNothing) {
    std::filesystem::create_directory("locked");
    // Readable and searchable by all, writable by none.
    chmod("locked", 0555);

    EXPECT_EXIT(
        {
            bool ready = chdir("locked") == 0;
            if (ready && geteuid() == 0) {
                // The group goes first, because once the user id is no longer root, setgid would
                // be refused.
                ready = setgid(kNobody) == 0 && setuid(kNobody) == 0;
            }
            highScore = 10;
            submitFinalScore(20);
            std::_Exit(ready && highScore == 20 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // Neither the record nor any temporary file was created.
    EXPECT_EQ(directoryEntries("locked"), std::vector<std::string>{});
}

}  // namespace
