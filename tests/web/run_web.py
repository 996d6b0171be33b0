#!/usr/bin/python3
"""Plays the web build of Quarnet in headless Chromium and checks what it does.

    run_web.py --site SITE_DIR --artifacts DIR [--timeout S] [-k PATTERN]...

SITE_DIR is what scripts/web built (index.html, quarnet.js, quarnet.wasm, quarnet.data). It is
served by Python's standard server with no special headers. Screenshots, console logs and
Chromium's own output go to DIR, one directory per scenario. Exits 0 when every scenario passed."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))  # the desktop suite's screens and log lines

import browser  # noqa: E402
import processes  # noqa: E402
import suite  # noqa: E402
import web_scenario  # noqa: E402

MODULES = ["web_session_test", "web_touch_test", "web_gamepad_test", "web_failures_test"]


def stop_everything():
    browser.kill_all()
    processes.stop_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    suite.add_common_arguments(parser, timeout=900)
    args = parser.parse_args()
    for name in ("index.html", "quarnet.js", "quarnet.wasm", "quarnet.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            parser.error("no %s in %s" % (name, args.site))
    web_scenario.configure(args.site, args.artifacts)
    return suite.run("WEB", MODULES, args, stop_everything)


if __name__ == "__main__":
    sys.exit(main())
