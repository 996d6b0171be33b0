#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/raylib_double/raylib_double.h"

// Base fixture for tests that drive the game through the raylib double. Every test starts from a
// fresh double and fresh game globals, and ends with the worker stopped and nothing left current.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the data directory and every file the boot checks exist.
    static void provideGameData();
    // One pass of the frame loop; false when the loop would end.
    static bool frame();
    // The lines the game has logged since the test began.
    std::vector<std::string> loggedLines() const;

private:
    std::streamoff logStart = 0;
};

// Ends whatever the game holds: the current state (without leaving it), every actor, the tick
// worker.
void resetGameGlobals();
