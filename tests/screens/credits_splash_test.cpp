/*
 * Tests the credits splash that follows the loading screen. SetUp builds the splash with the
 * default font loaded and fixed image sizes. Each test plays frames through the recording double
 * to see which image is drawn, how frameCounter moves and when the main menu takes over. A frame
 * adds 1 to frameCounter, and a skip by key, left click or gamepad press adds 200 more, which the
 * tests trace through values such as 201, 202 and 403.
 */
#include "screens/credits_splash.h"

#include <gmock/gmock.h>

#include "screens/main_menu.h"
#include "screens/shared_assets.h"
#include "tests/support/game_test.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
const std::string kFirst = "data/fonts/prebaked/prebaked_madeby.png";
const std::string kSecond = "data/fonts/prebaked/prebaked_madeby2.png";
}  // namespace

class CreditsSplashTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rl.windowReady = true;
        // The two images get different sizes so that each one can be told apart in UnloadTexture
        // records, which print the size.
        rl.imageSizes[kFirst] = {600, 240};
        rl.imageSizes[kSecond] = {601, 200};
        defaultFont = LoadFont("data/fonts/defaultfont.fnt");
        currentState = std::make_unique<AlsoStartGameState>();
        currentState->enter();
    }
    AlsoStartGameState* splash() { return dynamic_cast<AlsoStartGameState*>(currentState.get()); }
    // Plays one frame and says which image it drew first.
    std::string frameShowing() {
        rl.clearCalls();
        frame();
        auto drawn = rl.callsNamed("DrawTexture");
        // The texture path is the first word of the recorded call; a frame that draws no texture
        // counts as "nothing".
        return drawn.empty() ? "nothing" : drawn[0].substr(0, drawn[0].find(' '));
    }
};

TEST_F(CreditsSplashTest, EnterLogsAndLoadsTheFirstImage) {
    EXPECT_EQ(loggedLines().back(), "Initialized AlsoStartGameState!");
    EXPECT_THAT(rl.callsNamed("LoadTexture"), ElementsAre(kFirst));
}

TEST_F(CreditsSplashTest, DrawsTheImageCentredAboveTheMiddleAndTheHint) {
    rl.clearCalls();
    frame();
    EXPECT_THAT(
        rl.callsAmong({"ClearBackground", "DrawTexture", "DrawTextEx"}),
        ElementsAre("ClearBackground 0,0,0,255",
                    "DrawTexture " + kFirst + " 600x240 100 60 190,33,55,255",
                    "DrawTextEx data/fonts/defaultfont.fnt 'hold any key or LMB to skip' 250 "
                    "400 30 1 100,100,100,255"));
}

TEST_F(CreditsSplashTest, WithoutSkipsShowsEachImageForItsFramesThenTheMenu) {
    std::map<std::string, int> frames;
    // Plays frames until the state is no longer the splash; the frame cap ends the test if the
    // splash never hands over.
    while (splash() != nullptr) {
        frames[frameShowing()]++;
        ASSERT_LT(rl.frames, 700);
    }
    // The first image is drawn while the counter runs from 0 to 200, which is 201 frames.
    EXPECT_EQ(frames[kFirst], 201);
    EXPECT_EQ(frames[kSecond], 400);  // the last of them hands over after drawing
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_NE(dynamic_cast<MainMenuGameState*>(currentState.get()), nullptr);
    // frameShowing clears the records each frame, so this sees only the last frame, which releases
    // the second image as the splash hands over.
    EXPECT_THAT(rl.callsNamed("UnloadTexture"), ElementsAre(kSecond + " 601x200"));
}

TEST_F(CreditsSplashTest, SkipPressesInTheFirstFrameAndLaterOnes) {
    rl.keyPressedQueue.push_back(KEY_A);
    EXPECT_EQ(frameShowing(), kFirst);
    // A key queued before the first frame counts as a skip: 0 + 1 + 200 = 201.
    EXPECT_EQ(splash()->frameCounter, 201);
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);
    EXPECT_EQ(frameShowing(), kSecond);
    rl.keyPressedQueue.push_back(KEY_SPACE);
    frameShowing();
    EXPECT_EQ(splash()->frameCounter, 603);
    // These records hold only the space-press frame: while the second image is showing, a skip
    // advances the counter and loads nothing.
    EXPECT_THAT(rl.callsNamed("LoadTexture"), IsEmpty());

    rl.keyPressedQueue.push_back(KEY_SPACE);
    EXPECT_EQ(frameShowing(), kSecond);
    // The fourth skip hands over within the same frame, which still draws the second image before
    // the menu replaces the splash.
    EXPECT_EQ(splash(), nullptr);
    EXPECT_THAT(rl.callsNamed("GetKeyPressed"), IsEmpty());  // the hand-over frame reads no input
}

TEST_F(CreditsSplashTest, SkipAtTwoHundredReplacesTheImageTwice) {
    // From 200, a skip makes the swap run twice in one frame, as the four calls below show, and
    // leaves the counter at 200 + 1 + 200 = 401.
    splash()->frameCounter = 200;
    rl.keyPressedQueue.push_back(KEY_ENTER);
    rl.clearCalls();
    frame();
    EXPECT_THAT(rl.callsAmong({"LoadTexture", "UnloadTexture"}),
                ElementsAre("UnloadTexture " + kFirst + " 600x240", "LoadTexture " + kSecond,
                            "UnloadTexture " + kSecond + " 601x200", "LoadTexture " + kSecond));
    EXPECT_EQ(splash()->frameCounter, 401);
}

TEST_F(CreditsSplashTest, ALeftClickCountsOnlyWhenNoKeyWasPressed) {
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_RIGHT);
    frameShowing();
    // A right click is not a skip: the counter steps by 1 only.
    EXPECT_EQ(splash()->frameCounter, 1);
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);
    frameShowing();
    EXPECT_EQ(splash()->frameCounter, 202);

    rl.keyPressedQueue.push_back(KEY_B);
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);
    rl.clearCalls();
    frame();
    // With a key pressed, the mouse is not queried at all, so the left click in the same frame
    // adds no second skip: 202 + 1 + 200 = 403.
    EXPECT_THAT(rl.callsNamed("IsMouseButtonPressed"), IsEmpty());
    EXPECT_EQ(splash()->frameCounter, 403);
}

TEST_F(CreditsSplashTest, AGamepadButtonPressSkipsAsAKeyPressDoes) {
    GamepadSlot& gamepad = rl.gamepads[1];
    gamepad.available = true;
    gamepad.buttonsDown = {GAMEPAD_BUTTON_RIGHT_FACE_UP};  // a button the game does not use
    gamepad.buttonsPressed = {GAMEPAD_BUTTON_RIGHT_FACE_UP};
    frameShowing();
    // RIGHT_FACE_UP does not skip, even though it is both down and pressed.
    EXPECT_EQ(splash()->frameCounter, 1);

    gamepad.buttonsDown = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    gamepad.buttonsPressed = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    EXPECT_EQ(frameShowing(), kFirst);
    EXPECT_EQ(splash()->frameCounter, 202);
    EXPECT_EQ(frameShowing(), kSecond);  // still held: no second skip
    EXPECT_EQ(splash()->frameCounter, 203);

    gamepad.buttonsPressed = {GAMEPAD_BUTTON_MIDDLE_RIGHT};
    frameShowing();
    gamepad.buttonsPressed = {GAMEPAD_BUTTON_LEFT_FACE_LEFT};
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);  // one press, one skip
    frameShowing();
    // The MIDDLE_RIGHT press skipped, 203 + 201 = 404, and in the next frame LEFT_FACE_LEFT
    // together with a click skipped only once: 404 + 201 = 605.
    EXPECT_EQ(splash()->frameCounter, 605);

    gamepad.buttonsPressed = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    frameShowing();
    EXPECT_EQ(splash(), nullptr);
    EXPECT_THAT(rl.callsNamed("IsGamepadButtonPressed"), IsEmpty());  // nor gamepads
}
