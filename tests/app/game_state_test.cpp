/*
 * Tests the order of a state switch, using RecordingState, which records its calls in
 * stateJournal. The old state is updated, left and deleted before the new one is entered, all
 * inside one frame with a single BeginDrawing and EndDrawing pair, and a switch with no current
 * state only enters.
 */
#include <gmock/gmock.h>

#include "app/game_state.h"
#include "tests/support/game_test.h"
#include "tests/support/recording_state.h"

using ::testing::ElementsAre;

class GameStateTest : public GameTest {};

TEST_F(GameStateTest, SwitchLeavesAndDeletesTheOldStateBeforeEnteringTheNewOne) {
    stateJournal.clear();
    auto first = std::make_unique<RecordingState>("A");
    first->next = std::make_unique<RecordingState>("B");
    currentState = std::move(first);
    rl.windowReady = true;

    frame();
    // The switch happens inside A's update; the next frame updates only B.
    EXPECT_THAT(stateJournal, ElementsAre("A.update", "A.leave", "A.deleted", "B.enter"));

    stateJournal.clear();
    frame();
    EXPECT_THAT(stateJournal, ElementsAre("B.update"));
}

TEST_F(GameStateTest, TheNewStateIsEnteredInsideTheFrameOfTheSwitch) {
    stateJournal.clear();
    auto first = std::make_unique<RecordingState>("A");
    first->next = std::make_unique<RecordingState>("B");
    currentState = std::move(first);
    rl.windowReady = true;

    frame();
    // One frame is presented even though two states took part in it.
    EXPECT_THAT(rl.callsAmong({"BeginDrawing", "EndDrawing"}),
                ElementsAre("BeginDrawing", "EndDrawing"));
    EXPECT_EQ(rl.frames, 1);
    EXPECT_THAT(stateJournal.back(), "B.enter");
}

TEST_F(GameStateTest, SwitchingFromNoStateOnlyEnters) {
    stateJournal.clear();
    switchState(std::make_unique<RecordingState>("A"));
    EXPECT_THAT(stateJournal, ElementsAre("A.enter"));
}
