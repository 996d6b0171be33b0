#!/usr/bin/python3
"""Plays the web build of Quarnet in headless Chromium and checks what it does.

    run_web.py --site SITE_DIR --artifacts DIR [--timeout S] [-k PATTERN]...

SITE_DIR is what scripts/web built (index.html, quarnet.js, quarnet.wasm, quarnet.data). It is
served by Python's standard server with no special headers. Screenshots, console logs and
Chromium's own output go to DIR, one directory per scenario. Exits 0 when every scenario passed."""

import argparse
import os
import signal
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))  # the desktop suite's screens and log lines

import browser  # noqa: E402
import processes  # noqa: E402
import web_scenario  # noqa: E402

MODULES = ["web_session_test", "web_failures_test"]


def give_up(signum, _frame):
    browser.kill_all()
    processes.stop_all()
    reason = "suite timeout" if signum == signal.SIGALRM else "stopped by a signal"
    print("\nWEB FAIL: %s" % reason, flush=True)
    os._exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--timeout", type=int, default=900, help="seconds for the whole suite")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="run only the tests whose names contain this")
    args = parser.parse_args()
    for name in ("index.html", "quarnet.js", "quarnet.wasm", "quarnet.data"):
        if not os.path.isfile(os.path.join(args.site, name)):
            parser.error("no %s in %s" % (name, args.site))
    web_scenario.configure(args.site, args.artifacts)
    os.makedirs(args.artifacts, exist_ok=True)

    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(args.timeout)

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = unittest.TestSuite(loader.loadTestsFromName(name) for name in MODULES)
    started = time.monotonic()
    try:
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        browser.kill_all()
        processes.stop_all()
    passed = result.wasSuccessful() and result.testsRun > 0
    print("WEB %s in %.0f s; artefacts in %s" % (
        "PASS" if passed else "FAIL", time.monotonic() - started, args.artifacts))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
