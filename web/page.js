// The page around the game: it loads and checks the game's files, waits for the player's click
// (browsers keep sound off until then), and shows what went wrong in words instead of a blank canvas.
"use strict";
(function () {
    const expected = @SITE_FILES@;  // name -> {size, crc32}, written when the site is built
    const canvas = document.getElementById("canvas");
    const stage = document.getElementById("stage");
    const overlay = document.getElementById("overlay");
    const status = document.getElementById("status");
    const note = document.getElementById("note");
    const loading = document.getElementById("loading");
    const loadingBar = document.getElementById("loading-bar");
    const loadingText = document.getElementById("loading-text");
    let failed = false;

    function fail(text) {
        failed = true;
        loading.className = "hidden";
        status.textContent = text;
        overlay.className = "failed";
    }

    const crcTable = new Uint32Array(256).map((_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c;
    });
    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }

    // The download's progress on the canvas, counted against the sizes the site was built with (a
    // server that compresses its answers announces fewer bytes than the page receives).
    const received = {};
    const totalBytes = Object.values(expected).reduce((sum, file) => sum + file.size, 0);
    function showProgress(name, bytes) {
        received[name] = bytes;
        const done = Object.values(received).reduce((sum, count) => sum + count, 0);
        const megabytes = (count) => (count / 1e6).toFixed(1);
        loadingBar.value = done / totalBytes;
        const percent = Math.floor(100 * done / totalBytes);
        loadingText.textContent = `Loading the game: ${megabytes(done)} of ` +
                                  `${megabytes(totalBytes)} MB (${percent} %)`;
    }

    async function readCounting(name, response) {
        const parts = [];
        let length = 0;
        const reader = response.body.getReader();
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            parts.push(value);
            length += value.length;
            showProgress(name, length);
        }
        const bytes = new Uint8Array(length);
        let offset = 0;
        for (const part of parts) {
            bytes.set(part, offset);
            offset += part.length;
        }
        return bytes;
    }

    // A file that is missing, cut short or altered stops the start with a message naming it.
    async function fetchChecked(name, what) {
        let response;
        try {
            response = await fetch(name);
        } catch (error) {
            throw new Error(`The ${what} (${name}) could not be loaded: ${error.message}`);
        }
        if (!response.ok) {
            throw new Error(`The ${what} (${name}) could not be loaded: the server answered ` +
                            `${response.status} ${response.statusText}.`);
        }
        let bytes;
        try {
            bytes = await readCounting(name, response);
        } catch (error) {
            throw new Error(`The ${what} (${name}) could not be loaded: ${error.message}`);
        }
        const want = expected[name];
        if (bytes.length !== want.size) {
            throw new Error(`The ${what} (${name}) is damaged: it holds ${bytes.length} bytes ` +
                            `instead of ${want.size}.`);
        }
        if (crc32(bytes) !== want.crc32) {
            throw new Error(`The ${what} (${name}) is damaged: its content is not the one this ` +
                            `page was built with.`);
        }
        return bytes.buffer;
    }

    let startGame;
    const started = new Promise((resolve) => { startGame = resolve; });
    function onStart(event) {
        if (failed) return;
        event.preventDefault();
        overlay.className = "hidden";
        canvas.focus();
        startGame();
        overlay.removeEventListener("click", onStart);
        window.removeEventListener("keydown", onStartKey, true);
    }
    function onStartKey(event) {
        if (event.code === "Enter" || event.code === "Space") onStart(event);
    }
    overlay.addEventListener("click", onStart);
    window.addEventListener("keydown", onStartKey, true);

    // Keys the game uses that the browser would otherwise act on (scrolling, the menu bar).
    const gameKeys = new Set(["Space", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "AltLeft"]);
    window.addEventListener("keydown", (event) => {
        if (gameKeys.has(event.code)) event.preventDefault();
    });

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => {});
        }
    }

    // The game's clock (web/web_clock.cpp): the page's time less the time the game spent waiting
    // for its hidden page to show again, so that time spent hidden does not count as play. It
    // stops when the page is hidden between two frames, or else at the end of the frame under
    // way, never inside a frame, where raylib may wait for the clock to reach a moment (a stopped
    // clock would never get there); it goes on from there when the page shows again, and no frame
    // runs while it stands still.
    let stoppedAt = null;  // performance.now() when the clock stopped, null while it runs
    let stoppedTime = 0;  // ms the clock stood still before
    let betweenFrames = false;  // the game waits for its next frame
    function stopClockIfHidden() {
        if (document.hidden && stoppedAt === null) stoppedAt = performance.now();
    }
    function restartClock() {
        if (!document.hidden && stoppedAt !== null) {
            stoppedTime += performance.now() - stoppedAt;
            stoppedAt = null;
        }
    }
    document.addEventListener("visibilitychange", () => {
        if (betweenFrames) stopClockIfHidden();
        restartClock();
    });
    function playClock() {
        return (stoppedAt === null ? performance.now() : stoppedAt) - stoppedTime;
    }

    // Resolves at the first display refresh at or after the moment the next frame is due. A refresh
    // that comes less than a quarter of a frame early counts as due, so that the jitter of a 60 Hz
    // display does not skip frames, while a 120 Hz display runs a frame at every second refresh. A
    // frame that is already late runs at once, unless the page is hidden; after a long stall (a
    // hidden tab) the schedule starts afresh. The moment due is kept on the module, where the tests
    // count frames by it.
    const framePeriod = 1000 / 60;  // ms
    function nextFrame() {
        stopClockIfHidden();
        const now = performance.now();
        if (Module.quarnetFrameDue === undefined || now - Module.quarnetFrameDue > 4 * framePeriod) {
            Module.quarnetFrameDue = now;
        }
        Module.quarnetFrameDue += framePeriod;
        if (now >= Module.quarnetFrameDue && stoppedAt === null) return Promise.resolve();
        betweenFrames = true;
        return new Promise((resolve) => {
            const onRefresh = (time) => {
                restartClock();
                if (time < Module.quarnetFrameDue - framePeriod / 4) {
                    requestAnimationFrame(onRefresh);
                } else {
                    betweenFrames = false;
                    resolve();
                }
            };
            requestAnimationFrame(onRefresh);
        });
    }

    window.Module = {
        canvas: canvas,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [],
        onAbort: (what) => fail(`The game stopped with an error: ${what}`),
        quarnetPage: {
            started: started,
            // The game's Left Alt + Enter: the whole page goes fullscreen, the canvas scaled to fit.
            takeFullscreen: () => {
                Module.requestFullscreen = toggleFullscreen;
                Module.exitFullscreen = toggleFullscreen;
            },
            nextFrame: nextFrame,
            playClock: playClock,
            runEnded: (reason) => fail(reason),
            storageRefused: () => {
                note.textContent = "This browser keeps no storage for this page: " +
                                   "the best score lasts for this visit only.";
            },
        },
    };
    window.addEventListener("error", (event) => {
        if (!failed) fail(`The game stopped with an error: ${event.message}`);
    });

    Promise.all([fetchChecked("quarnet.data", "game data pack"),
                 fetchChecked("quarnet.wasm", "game program")])
        .then(([pack, program]) => {
            loading.className = "hidden";
            Module.getPreloadedPackage = () => pack;
            Module.instantiateWasm = (imports, receive) => {
                WebAssembly.instantiate(program, imports)
                    .then((result) => receive(result.instance, result.module))
                    .catch((error) => fail(`The game program (quarnet.wasm) cannot run here: ${error.message}`));
                return {};
            };
            const script = document.createElement("script");
            script.src = "quarnet.js";
            script.onerror = () => fail("The game's script (quarnet.js) could not be loaded.");
            document.body.appendChild(script);
        })
        .catch((error) => fail(error.message));
})();
