/*
 * Tests that writeLog sends each line unchanged to standard output and to quarnet_log.txt,
 * appending at the file's current end.
 */
#include "app/log.h"

#include <gmock/gmock.h>

#include "tests/support/game_test.h"

using ::testing::ElementsAre;

class LogTest : public GameTest {};

TEST_F(LogTest, LineGoesToStandardOutputAndToTheFileUnchanged) {
    testing::internal::CaptureStdout();
    writeLog("Entering Main Menu!");
    writeLog("");
    // Empty and space-padded lines pass through untrimmed.
    writeLog("  spaced  ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Entering Main Menu!\n\n  spaced  \n");
    EXPECT_THAT(loggedLines(), ElementsAre("Entering Main Menu!", "", "  spaced  "));
}

TEST_F(LogTest, LinesGoToTheEndOfTheFileEvenWhenItGrewMeanwhile) {
    writeLog("first");
    {
        // A second writer appends between the two calls; "second" lands after its line, so
        // writeLog writes at the file's current end.
        std::ofstream other("quarnet_log.txt", std::ios::app);
        other << "written by another run\n";
    }
    writeLog("second");
    EXPECT_THAT(loggedLines(), ElementsAre("first", "written by another run", "second"));
}
