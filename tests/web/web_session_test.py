"""The game played in the page the way a person would, and what the page keeps across a reload."""

import json
import re
import time

import screens
from web_scenario import (CREDITS, DATA_FINE, BOOT, HEADER, MENU, SCREEN_TIMEOUT, START_TIMEOUT,
                          WebScenario)

# A stored best score below any game's, so that the game over writes a record however the game
# went (in software rendering on a busy machine the player may well score nothing).
SEEDED_RECORD = '{"hiscore":-1,"name":"Unnamed"}'
NEW_RECORD = re.compile(r'\{"hiscore":(0|[1-9][0-9]*),"name":"Unnamed"\}')
# Puts a record into the browser's storage through the page's own file system, before the game runs.
SEED_STORAGE = """new Promise((resolve, reject) => {
    FS.writeFile('/storage/userdata.qrud', %s);
    FS.syncfs(false, (error) => error ? reject(error) : resolve(true));
})""" % json.dumps(SEEDED_RECORD)
RECORD_IN_GAME = ("FS.analyzePath('/userdata.qrud').exists ? "
                  "FS.readFile('/userdata.qrud', {encoding: 'utf8'}) : null")
# What IDBFS keeps in the browser's IndexedDB, read past the game.
RECORD_IN_STORAGE = """new Promise((resolve, reject) => {
    const opening = indexedDB.open('/storage');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
        const db = opening.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
        const reading = db.transaction('FILE_DATA').objectStore('FILE_DATA')
            .get('/storage/userdata.qrud');
        reading.onerror = () => reject(reading.error);
        reading.onsuccess = () => {
            db.close();
            resolve(reading.result ? new TextDecoder().decode(reading.result.contents) : null);
        };
    };
})"""
# IndexedDB that refuses every database, as a browser that keeps no storage for the page does.
REFUSING_STORAGE = """IDBFactory.prototype.open = function () {
    throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};"""
# A 120 Hz display as the page sees it: animation frames come twice as often as at 60 Hz.
FAST_DISPLAY = """(() => {
    const period = 1000 / 120;
    let next = performance.now();
    window.requestAnimationFrame = (callback) => {
        next = Math.max(next + period, performance.now());
        return setTimeout(() => callback(performance.now()), next - performance.now());
    };
})();"""
# Animation frames per second over one second, left in window.quarnetDisplayRate.
RATE_PROBE = """(() => {
    let count = 0;
    const start = performance.now();
    const tick = (now) => {
        count += 1;
        if (now - start < 1000) requestAnimationFrame(tick);
        else window.quarnetDisplayRate = count * 1000 / (now - start);
    };
    requestAnimationFrame(tick);
    return true;
})()"""
MEASURE_SECONDS = 3.0  # of credits, for the game's frame rate
HIGHEST_RATE = 66.0  # frames per second: 60 and room for the schedule's catching up


class WebSession(WebScenario):
    def test_whole_session_and_reload(self):
        server = self.serve()
        browser = self.browser()
        browser.navigate(server.url)
        browser.wait_for(lambda: browser.evaluate(
            "typeof FS === 'object' && FS.analyzePath('/storage').exists"), START_TIMEOUT,
            "the page's file system")
        browser.evaluate(SEED_STORAGE, await_promise=True)
        self.open_and_start(browser, server.url)
        self.assertEqual(browser.evaluate(RECORD_IN_GAME), SEEDED_RECORD,
                         "the stored record was not in the game's directory at its start")
        self.boot_to_menu(browser)
        self.toggle_fullscreen(browser)
        self.play_until_game_over(browser)
        game_over_at = time.monotonic()
        browser.click_canvas(*screens.TO_MENU.centre())
        browser.wait_for(lambda: browser.log_lines().count(MENU) == 2, SCREEN_TIMEOUT,
                         "the menu after the game")
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, "menu-after-game")
        self.assertLines(browser.log_lines(), HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU])
        self.assertNoPageErrors(browser)

        record = browser.evaluate(RECORD_IN_GAME)
        self.assertRegex(record, NEW_RECORD)

        # A reload about a second after the game-over screen appeared keeps the record: in the
        # browser's storage, and in the game's working directory before its first frame.
        while time.monotonic() - game_over_at < 1.0:
            browser.pump(0.05)
        browser.reload()
        self.assertEqual(browser.evaluate(RECORD_IN_STORAGE, await_promise=True), record)
        browser.click_canvas(400, 300, started=False)
        browser.wait_for_line(DATA_FINE[-1], START_TIMEOUT)
        self.assertEqual(browser.evaluate(RECORD_IN_GAME), record)
        self.assertLines(browser.log_lines(), HEADER + BOOT + DATA_FINE)
        self.assertNoPageErrors(browser)

    def toggle_fullscreen(self, browser):
        """Left Alt + Enter puts the page into the browser's fullscreen, the canvas scaled to fit
        with its aspect kept, and back; the menu does not start a game on this Enter."""
        fullscreen = "document.fullscreenElement ? document.fullscreenElement.id : null"
        for want in ("stage", None):
            browser.key_down("AltLeft")
            browser.key("Enter")
            browser.key_up("AltLeft")
            browser.wait_for(lambda: browser.evaluate(fullscreen) == want, SCREEN_TIMEOUT,
                             "fullscreen to be %s" % ("on" if want else "off"))
            if want:
                browser.wait_frames(3)
                with open("%s/fullscreen.png" % self.shots, "wb") as shot:
                    shot.write(browser.screenshot_png(canvas_only=False))
                _, _, width, height = browser.canvas_origin()
                screen_width, screen_height = browser.evaluate("[innerWidth, innerHeight]")
                self.assertAlmostEqual(width / height, 4 / 3, delta=0.01)
                self.assertAlmostEqual(min(screen_width / width, screen_height / height), 1.0,
                                       delta=0.01)
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, "menu-after-fullscreen")

    def test_storage_refused_still_plays(self):
        server = self.serve()
        browser = self.browser()
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=REFUSING_STORAGE)
        self.open_and_start(browser, server.url)
        browser.wait_for_line(CREDITS, START_TIMEOUT)
        self.assertIn("best score lasts for this visit",
                      browser.evaluate("document.getElementById('note').textContent"))
        self.assertLines(browser.log_lines(), HEADER + BOOT + DATA_FINE + [CREDITS])
        self.assertNoPageErrors(browser)

    def test_fast_display_keeps_60_frames_per_second(self):
        """On a 120 Hz display the game still runs 60 frames per second, so that the timings it
        counts in frames (credits, game over, fire cooldown) keep their length."""
        server = self.serve()
        browser = self.browser()
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FAST_DISPLAY)
        self.open_and_start(browser, server.url)
        browser.wait_for_line(CREDITS, START_TIMEOUT)
        frames, now = browser.frames(), browser.evaluate("performance.now()")
        browser.evaluate(RATE_PROBE)
        browser.pump(MEASURE_SECONDS)
        frames = browser.frames() - frames
        rate = frames * 1000.0 / (browser.evaluate("performance.now()") - now)
        browser.wait_for(lambda: browser.evaluate("window.quarnetDisplayRate") is not None,
                         SCREEN_TIMEOUT, "the display's rate")
        display = browser.evaluate("window.quarnetDisplayRate")
        with open("%s/frame-rate.txt" % self.shots, "w") as note:
            note.write("display %.0f Hz, game %.1f frames per second\n" % (display, rate))
        self.assertLessEqual(rate, HIGHEST_RATE,
                             "the game ran faster than 60 frames per second on a %.0f Hz display"
                             % display)
        self.assertNoPageErrors(browser)
