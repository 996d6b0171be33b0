// Gamepads in the browser. raylib's web platform hears gamepads connect but never reports one to the
// game, so the page reads the Gamepad API once a frame, as raylib reads gamepads on the desktop, and
// holds the keys the game already reads while a gamepad's control is held: the desktop's mapping
// (app/controls.cpp), in keys. A key the player holds on the keyboard stays held whatever the gamepad
// does, and the other way round; a gamepad unplugged lets go of what it held.
(function () {
    "use strict";
    if (!navigator.getGamepads) return;  // no Gamepad API (a page served over plain http)
    const deadZone = 0.25;  // of the left stick's full tilt either way, as on the desktop
    // The Gamepad API's standard layout: buttons, and the left stick's x axis.
    const south = 0, east = 1, leftShoulder = 4, rightShoulder = 5, start = 9;
    const padLeft = 14, padRight = 15;
    const stickX = 0;
    const keys = {  // code: what a keyboard's event for that key carries
        ArrowLeft: {key: "ArrowLeft", keyCode: 37},
        ArrowRight: {key: "ArrowRight", keyCode: 39},
        Space: {key: " ", keyCode: 32},
        Enter: {key: "Enter", keyCode: 13},
        KeyM: {key: "m", keyCode: 77},
    };

    const fromKeyboard = new Set();  // codes held on the keyboard
    const fromGamepads = new Set();  // codes the gamepads hold

    function send(type, code) {
        window.dispatchEvent(new KeyboardEvent(type, {code: code, key: keys[code].key,
                                                      keyCode: keys[code].keyCode,
                                                      bubbles: true}));
    }

    function down(pad, button) {
        return button < pad.buttons.length && pad.buttons[button].pressed;
    }

    // The codes one gamepad holds now.
    function heldBy(pad, held) {
        const x = stickX < pad.axes.length ? pad.axes[stickX] : 0;
        const fire = down(pad, south) || down(pad, leftShoulder) || down(pad, rightShoulder);
        if (down(pad, padLeft) || x < -deadZone) held.add("ArrowLeft");
        if (down(pad, padRight) || x > deadZone) held.add("ArrowRight");
        if (fire) held.add("Space");
        if (down(pad, south) || down(pad, start)) held.add("Enter");
        if (down(pad, east)) held.add("KeyM");
    }

    function poll() {
        const held = new Set();
        for (const pad of navigator.getGamepads()) {
            if (pad && pad.connected) heldBy(pad, held);
        }
        for (const code of fromGamepads) {
            if (!held.has(code)) {
                fromGamepads.delete(code);
                if (!fromKeyboard.has(code)) send("keyup", code);
            }
        }
        for (const code of held) {
            if (!fromGamepads.has(code)) {
                fromGamepads.add(code);
                if (!fromKeyboard.has(code)) send("keydown", code);
            }
        }
    }

    window.addEventListener("keydown", (event) => {
        if (event.isTrusted) fromKeyboard.add(event.code);
    }, true);
    window.addEventListener("keyup", (event) => {
        if (!event.isTrusted) return;
        fromKeyboard.delete(event.code);
        // raylib has just been told that the key went up; told at once that it is down again, it
        // reads both in one frame and the key stays held for the game.
        if (fromGamepads.has(event.code)) queueMicrotask(() => send("keydown", event.code));
    }, true);

    // Read as each frame of the game ends, before the page waits for the next one: on a slow machine
    // several frames run between two display refreshes, and a press must last as long for a
    // gamepad as for a key.
    const nextFrame = Module.quarnetPage.nextFrame;
    Module.quarnetPage.nextFrame = () => {
        poll();
        return nextFrame();
    };
})();
