/*
 * Maps the game's controls onto raylib's keyboard and gamepad queries. Each control checks its
 * keys first and stops there if one matches. Only then does anyGamepad try slots 0 to 3, skipping
 * any that are not available, and test them against a fixed button table or the left stick.
 */
#include "app/controls.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "raylib.h"

namespace {

constexpr int kGamepadSlots = 4;  // raylib's gamepad indices 0 to 3

// Any one of these five keys held is enough to fire; fireHeld tests them with IsKeyDown in this
// order.
constexpr int kFireKeys[] = {KEY_SPACE, KEY_UP, KEY_W, KEY_LEFT_SHIFT, KEY_RIGHT_SHIFT};

// raylib names buttons by place on the standard layout: the right face's bottom is the south
// button, its right the east button, and the shoulders are its first triggers.
constexpr int kSouth = GAMEPAD_BUTTON_RIGHT_FACE_DOWN;
constexpr int kEast = GAMEPAD_BUTTON_RIGHT_FACE_RIGHT;
constexpr int kStart = GAMEPAD_BUTTON_MIDDLE_RIGHT;
constexpr int kLeftShoulder = GAMEPAD_BUTTON_LEFT_TRIGGER_1;
constexpr int kRightShoulder = GAMEPAD_BUTTON_RIGHT_TRIGGER_1;
constexpr int kPadLeft = GAMEPAD_BUTTON_LEFT_FACE_LEFT;
constexpr int kPadRight = GAMEPAD_BUTTON_LEFT_FACE_RIGHT;

// The south button is in this table and in kStartButtons, so its first frame down counts as both
// start and fire.
constexpr int kFireButtons[] = {kSouth, kLeftShoulder, kRightShoulder};
constexpr int kStartButtons[] = {kStart, kSouth};
constexpr int kBackButtons[] = {kEast};
// Every button of the tables above, plus both d-pad sides.
constexpr int kGameButtons[] = {kSouth,         kEast,    kStart,   kLeftShoulder,
                                kRightShoulder, kPadLeft, kPadRight};

template <typename Test>
bool anyGamepad(Test test) {
    for (int gamepad = 0; gamepad < kGamepadSlots; ++gamepad) {
        if (IsGamepadAvailable(gamepad) && test(gamepad)) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool anyButtonDown(const int (&buttons)[N]) {
    return anyGamepad([&](int gamepad) {
        return std::any_of(std::begin(buttons), std::end(buttons),
                           [&](int button) { return IsGamepadButtonDown(gamepad, button); });
    });
}

template <std::size_t N>
bool anyButtonPressed(const int (&buttons)[N]) {
    return anyGamepad([&](int gamepad) {
        return std::any_of(std::begin(buttons), std::end(buttons),
                           [&](int button) { return IsGamepadButtonPressed(gamepad, button); });
    });
}

// direction is -1 for left, +1 for right.
bool steerHeldOnGamepad(int padButton, float direction) {
    return anyGamepad([&](int gamepad) {
        // With direction -1, a stick at -0.6 gives 0.6, past the 0.25 dead zone; a stick at -0.2
        // gives 0.2 and does not count.
        return IsGamepadButtonDown(gamepad, padButton) ||
               GetGamepadAxisMovement(gamepad, GAMEPAD_AXIS_LEFT_X) * direction > kStickDeadZone;
    });
}

}  // namespace

bool steerLeftHeld() {
    return IsKeyDown(KEY_LEFT) || IsKeyDown(KEY_A) || steerHeldOnGamepad(kPadLeft, -1.0f);
}

bool steerRightHeld() {
    return IsKeyDown(KEY_RIGHT) || IsKeyDown(KEY_D) || steerHeldOnGamepad(kPadRight, 1.0f);
}

bool fireHeld() {
    return std::any_of(std::begin(kFireKeys), std::end(kFireKeys),
                       [](int key) { return IsKeyDown(key); }) ||
           anyButtonDown(kFireButtons);
}

bool startPressed() {
    return IsKeyPressed(KEY_ENTER) || anyButtonPressed(kStartButtons);
}

bool backPressed() {
    return IsKeyPressed(KEY_M) || anyButtonPressed(kBackButtons);
}

bool gamepadButtonPressed() {
    return anyButtonPressed(kGameButtons);
}
