/*
 * Tests how the controls functions merge keyboard and gamepad input, with the raylib test double
 * rl supplying both. controlsNow turns one frame's readings into six letters, and pad builds one
 * gamepad slot, so each case states only the letters it expects. The cases cover which buttons and
 * stick directions feed each control, the stick's dead zone, a gamepad pulled out with buttons
 * held, and presses that last a single frame.
 */
#include "app/controls.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/game_test.h"

namespace {

// raylib's gamepad buttons, named here by position: the right-hand face buttons by compass point,
// TRIGGER_1 as the shoulders and TRIGGER_2 as the triggers.
constexpr int kSouth = GAMEPAD_BUTTON_RIGHT_FACE_DOWN;
constexpr int kEast = GAMEPAD_BUTTON_RIGHT_FACE_RIGHT;
constexpr int kNorth = GAMEPAD_BUTTON_RIGHT_FACE_UP;
constexpr int kWest = GAMEPAD_BUTTON_RIGHT_FACE_LEFT;
constexpr int kStart = GAMEPAD_BUTTON_MIDDLE_RIGHT;
constexpr int kSelect = GAMEPAD_BUTTON_MIDDLE_LEFT;
constexpr int kLeftShoulder = GAMEPAD_BUTTON_LEFT_TRIGGER_1;
constexpr int kRightShoulder = GAMEPAD_BUTTON_RIGHT_TRIGGER_1;
constexpr int kLeftTrigger = GAMEPAD_BUTTON_LEFT_TRIGGER_2;
constexpr int kPadLeft = GAMEPAD_BUTTON_LEFT_FACE_LEFT;
constexpr int kPadRight = GAMEPAD_BUTTON_LEFT_FACE_RIGHT;
constexpr int kPadUp = GAMEPAD_BUTTON_LEFT_FACE_UP;

// What every control reads in one frame, as letters: L(eft), R(ight), F(ire), S(tart), B(ack) and
// P for a gamepad press that skips the credits; '-' for none.
std::string controlsNow() {
    // The letter order is fixed; the dead-zone test compares only the first two letters, the
    // steering pair.
    std::string read;
    read += steerLeftHeld() ? 'L' : '-';
    read += steerRightHeld() ? 'R' : '-';
    read += fireHeld() ? 'F' : '-';
    read += startPressed() ? 'S' : '-';
    read += backPressed() ? 'B' : '-';
    read += gamepadButtonPressed() ? 'P' : '-';
    return read;
}

// One gamepad in one slot, a button pressed this frame is also down, as raylib reports it.
GamepadSlot pad(std::set<int> down, std::set<int> pressed = {}, std::map<int, float> axes = {}) {
    GamepadSlot slot;
    slot.available = true;
    slot.buttonsDown = std::move(down);
    // Copied out of pressed before the move on the next line, which would otherwise leave nothing
    // to copy.
    slot.buttonsDown.insert(pressed.begin(), pressed.end());
    slot.buttonsPressed = std::move(pressed);
    slot.axes = std::move(axes);
    return slot;
}

// slot picks which gamepad slot receives gamepad, and read is the controlsNow string expected for
// that frame.
struct ControlsCase {
    const char* name;
    std::set<int> keysDown;
    std::set<int> keysPressed;
    int slot;
    GamepadSlot gamepad;
    std::string read;
};

class ControlsTest : public GameTest {};

TEST_F(ControlsTest, TheGamepadAddsToTheKeys) {
    // Buttons down, a button pressed and the stick pushed, but marked unavailable, so the case
    // expects that nothing in it is read.
    const GamepadSlot unplugged = [] {
        GamepadSlot slot = pad({kSouth, kPadLeft}, {kEast}, {{GAMEPAD_AXIS_LEFT_X, 1.0f}});
        slot.available = false;
        return slot;
    }();
    // Worked example: "south pressed" reads "--FS-P" because the press also counts as held (fire),
    // as a press (start) and as a gamepad press (P), whereas "start held" and "east held" read
    // nothing, since start and back answer only to presses.
    const ControlsCase cases[] = {
        {"nothing", {}, {}, 0, pad({}), "------"},
        {"d-pad left held", {}, {}, 0, pad({kPadLeft}), "L-----"},
        {"d-pad right pressed in the last slot", {}, {}, 3, pad({}, {kPadRight}), "-R---P"},
        {"stick full left", {}, {}, 1, pad({}, {}, {{GAMEPAD_AXIS_LEFT_X, -1.0f}}), "L-----"},
        {"stick half right", {}, {}, 2, pad({}, {}, {{GAMEPAD_AXIS_LEFT_X, 0.5f}}), "-R----"},
        {"south held", {}, {}, 0, pad({kSouth}), "--F---"},
        {"south pressed", {}, {}, 0, pad({}, {kSouth}), "--FS-P"},
        {"left shoulder held", {}, {}, 0, pad({kLeftShoulder}), "--F---"},
        {"right shoulder pressed", {}, {}, 0, pad({}, {kRightShoulder}), "--F--P"},
        {"start pressed", {}, {}, 0, pad({}, {kStart}), "---S-P"},
        {"start held", {}, {}, 0, pad({kStart}), "------"},
        {"east pressed", {}, {}, 1, pad({}, {kEast}), "----BP"},
        {"east held", {}, {}, 1, pad({kEast}), "------"},
        {"buttons the game does not use",
         {},
         {},
         0,
         pad({}, {kNorth, kWest, kSelect, kLeftTrigger, kPadUp}),
         "------"},
        {"other sticks",
         {},
         {},
         0,
         pad({}, {}, {{GAMEPAD_AXIS_LEFT_Y, 1.0f}, {GAMEPAD_AXIS_RIGHT_X, -1.0f}}),
         "------"},
        {"unplugged with buttons held and the stick pushed", {}, {}, 0, unplugged, "------"},
        {"keys alone", {KEY_A, KEY_D, KEY_W}, {KEY_ENTER, KEY_M}, 0, pad({}), "LRFSB-"},
        {"key left and d-pad right at once", {KEY_LEFT}, {}, 0, pad({kPadRight}), "LR----"},
        {"Enter and south pressed at once", {}, {KEY_ENTER}, 0, pad({}, {kSouth}), "--FS-P"},
        {"M with the stick right",
         {},
         {KEY_M},
         0,
         pad({}, {}, {{GAMEPAD_AXIS_LEFT_X, 1.0f}}),
         "-R--B-"},
    };
    for (const ControlsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets a single slot, so the reset keeps the pad of an earlier case, perhaps in
        // another slot, from adding to this one.
        rl.reset();
        rl.keysDown = c.keysDown;
        rl.keysPressed = c.keysPressed;
        rl.gamepads[static_cast<size_t>(c.slot)] = c.gamepad;
        EXPECT_EQ(controlsNow(), c.read);
    }
}

TEST_F(ControlsTest, TheStickSteersOnlyPastTheDeadZone) {
    // Magnitudes up to 0.25 read as centred and 0.26 already steers, so only values strictly
    // beyond 0.25 count.
    const std::pair<float, std::string> cases[] = {
        {-1.0f, "L-"}, {-0.26f, "L-"}, {-0.25f, "--"}, {-0.1f, "--"}, {0.0f, "--"},
        {0.1f, "--"},  {0.25f, "--"},  {0.26f, "-R"},  {1.0f, "-R"},
    };
    for (const auto& [x, read] : cases) {
        SCOPED_TRACE(x);
        rl.gamepads[0] = pad({}, {}, {{GAMEPAD_AXIS_LEFT_X, x}});
        EXPECT_EQ(controlsNow().substr(0, 2), read);
    }
}

TEST_F(ControlsTest, AGamepadUnpluggedWhileHeldLeavesNothingHeldAndTheKeysStillCount) {
    rl.keysDown = {KEY_SPACE};
    rl.gamepads[1] = pad({kSouth, kPadRight}, {}, {{GAMEPAD_AXIS_LEFT_X, -1.0f}});
    // Space and south both feed fire, while the stick pushed left and the d-pad held right steer
    // both ways at once.
    EXPECT_EQ(controlsNow(), "LRF---");

    rl.gamepads[1].available = false;  // pulled out with everything still held
    // Only Space still fires; nothing the unplugged pad had held is read.
    EXPECT_EQ(controlsNow(), "--F---");
    rl.keysDown.clear();
    EXPECT_EQ(controlsNow(), "------");

    rl.gamepads[1] = pad({});  // back in, nothing held
    EXPECT_EQ(controlsNow(), "------");
    // South counts as a press again only after the pad was seen with nothing held.
    rl.gamepads[1] = pad({}, {kSouth});  // and pressed anew
    EXPECT_EQ(controlsNow(), "--FS-P");
}

TEST_F(ControlsTest, PressesLastOneFrameLikeKeyPresses) {
    rl.gamepads[2] = pad({}, {kStart, kEast});
    // The double treats BeginDrawing and EndDrawing as frame bounds: presses are cleared between
    // frames while held buttons stay down, as the last check confirms.
    BeginDrawing();
    EXPECT_EQ(controlsNow(), "---SBP");
    EndDrawing();
    BeginDrawing();
    EXPECT_EQ(controlsNow(), "------");  // still down, no longer pressed
    EndDrawing();
    EXPECT_EQ(rl.gamepads[2].buttonsDown, (std::set<int>{kStart, kEast}));
}

}  // namespace
