#pragma once

// The game's controls. Each reads the keyboard and then every gamepad plugged in: a gamepad only
// adds to the keys, and one plugged in or out between two frames simply counts or stops counting.
// Held controls follow raylib's "down", pressed ones its "pressed" (true only in the frame the key
// or button went down), so a button keeps the timelines its key has.

// Left stick travel, as a fraction of the full tilt either way, that still counts as centred: worn
// sticks rest a little off centre.
constexpr float kStickDeadZone = 0.25f;

// Left or A; the d-pad's left, or the left stick pushed left past the dead zone.
bool steerLeftHeld();
// Right or D; the d-pad's right, or the left stick pushed right past the dead zone.
bool steerRightHeld();
// Space, Up, W, Left Shift or Right Shift; the south face button (A, cross) or either shoulder.
bool fireHeld();
// Enter; Start or the south face button.
bool startPressed();
// M; the east face button (B, circle).
bool backPressed();
// Any gamepad button the game uses (the ones above), as a key press skips the credits.
bool gamepadButtonPressed();
