"""A site with a missing or damaged file: the page says so in words and the game does not start."""

import os

from web_scenario import SCREEN_TIMEOUT, WebScenario


def remove(name):
    return lambda site: os.remove(os.path.join(site, name))


def cut_short(name):
    def damage(site):
        path = os.path.join(site, name)
        os.truncate(path, os.path.getsize(path) // 2)
    return damage


def altered(name):
    def damage(site):
        with open(os.path.join(site, name), "r+b") as f:
            f.seek(os.path.getsize(f.name) // 2)
            byte = f.read(1)
            f.seek(-1, os.SEEK_CUR)
            f.write(bytes([byte[0] ^ 0xFF]))
    return damage


CASES = [  # name, damage, words the message must hold
    ("data-missing", remove("quarnet.data"), ["game data pack", "quarnet.data", "404"]),
    ("data-cut-short", cut_short("quarnet.data"), ["game data pack", "quarnet.data", "damaged"]),
    ("data-altered", altered("quarnet.data"), ["game data pack", "quarnet.data", "damaged"]),
    ("wasm-missing", remove("quarnet.wasm"), ["game program", "quarnet.wasm", "404"]),
    ("wasm-cut-short", cut_short("quarnet.wasm"), ["game program", "quarnet.wasm", "damaged"]),
    ("wasm-altered", altered("quarnet.wasm"), ["game program", "quarnet.wasm", "damaged"]),
    ("script-missing", remove("quarnet.js"), ["quarnet.js", "could not be loaded"]),
]


class DamagedSite(WebScenario):
    def test_damaged_site_shows_a_message(self):
        browser = self.browser()
        for name, damage, words in CASES:
            with self.subTest(name):
                server = self.serve(self.damaged_site(damage))
                browser.navigate(server.url)
                browser.wait_for(
                    lambda: browser.evaluate("document.getElementById('overlay').className")
                    == "failed", SCREEN_TIMEOUT, "a message on the page")
                message = browser.evaluate("document.getElementById('status').textContent")
                for word in words:
                    self.assertIn(word, message)
                browser.click_canvas(400, 300, started=False)
                browser.pump(1.0)
                with open(os.path.join(self.shots, name + ".png"), "wb") as shot:
                    shot.write(browser.screenshot_png(canvas_only=False))
                self.assertEqual(browser.log_lines(), [], "the game started")
                self.assertEqual(browser.errors, [])
