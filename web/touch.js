// Touch controls around the canvas: on a device whose main pointer is a finger, or from the first
// touch on any other, the page shows buttons that act as the keys the game reads, held while a
// finger is on them. The game's own screens stay as they are; a tap on the canvas reaches the game
// as a click does.
"use strict";
(function () {
    const root = document.documentElement;
    const status = document.getElementById("status");
    const keys = {  // the key each control holds down, as the game's web platform reads it
        ArrowLeft: { key: "ArrowLeft", keyCode: 37 },
        ArrowRight: { key: "ArrowRight", keyCode: 39 },
        Space: { key: " ", keyCode: 32 },
        KeyM: { key: "m", keyCode: 77 },
    };

    function useTouch() {
        if (root.classList.contains("touch")) return;
        root.classList.add("touch");
        if (status.textContent === "Click to play") status.textContent = "Tap to play";
    }
    if (window.matchMedia("(pointer: coarse)").matches) useTouch();
    window.addEventListener("touchstart", useTouch, { capture: true, passive: true });

    function sendKey(type, code) {
        window.dispatchEvent(new KeyboardEvent(type, { code: code, ...keys[code], bubbles: true }));
    }

    // The game reads its keys once a frame, and a press and release inside one frame go unseen: a
    // key let go is released once the game has run a frame since it went down (the frame schedule
    // moves Module.quarnetFrameDue once per frame, web/page.js). A finger back on the control by
    // then keeps it held.
    function releaseAfterAFrame(code, pressedDue, lifted) {
        if (!lifted()) return;
        const due = window.Module && Module.quarnetFrameDue;
        if (due === undefined || due !== pressedDue) {
            sendKey("keyup", code);
        } else {
            requestAnimationFrame(() => releaseAfterAFrame(code, pressedDue, lifted));
        }
    }

    // Several fingers at once, each on its own control or two on one: a control is held while any
    // finger is on it.
    for (const control of document.querySelectorAll("#controls [data-code]")) {
        const code = control.dataset.code;
        const fingers = new Set();
        let pressedDue;
        const press = (event) => {
            event.preventDefault();
            control.setPointerCapture(event.pointerId);
            if (fingers.size === 0) {
                pressedDue = window.Module && Module.quarnetFrameDue;
                control.classList.add("held");
                sendKey("keydown", code);
            }
            fingers.add(event.pointerId);
        };
        const lift = (event) => {
            if (!fingers.delete(event.pointerId) || fingers.size > 0) return;
            control.classList.remove("held");
            releaseAfterAFrame(code, pressedDue, () => fingers.size === 0);
        };
        control.addEventListener("pointerdown", press);
        control.addEventListener("pointerup", lift);
        control.addEventListener("pointercancel", lift);
        control.addEventListener("lostpointercapture", lift);
    }

    // No long-press menu over the game or its controls.
    const stage = document.getElementById("stage");
    stage.addEventListener("contextmenu", (event) => event.preventDefault());
})();
