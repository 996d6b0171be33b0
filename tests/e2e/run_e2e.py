#!/usr/bin/python3
"""Plays the real Quarnet binary under a private X server and sound server and checks what it does.

    run_e2e.py --binary BUILD/quarnet --data DATA_DIR --artifacts DIR [--timeout S] [-k PATTERN]...
               [--module NAME]... [--case PATTERN]... [--soak-games N] [--game-env NAME=VALUE]...
               [--sanitized]

Screenshots, the game's output, log and record files and the servers' logs go to DIR, one
directory per scenario. Exits 0 when every scenario passed and no game reported a sanitizer
finding."""

import argparse
import os
import shutil
import signal
import sys
import time
import unittest

import game
import processes
import scenario

MODULES = ["session_test", "early_endings_test", "corrupt_data_test", "record_test",
           "read_only_test", "soak_test"]
# Run only when named with --module: it takes minutes of its own.
SEPARATE_MODULES = ["damaged_data_table_test"]


def give_up(signum, _frame):
    # The whole suite overran its time, or was told to stop: end every process it started.
    processes.stop_all()
    for root in scenario.temporary_roots:
        shutil.rmtree(root, ignore_errors=True)
    reason = "suite timeout" if signum == signal.SIGALRM else "stopped by a signal"
    print("\nE2E FAIL: %s" % reason, flush=True)
    os._exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--timeout", type=int, default=420, help="seconds for the whole suite")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="run only the tests whose names contain this")
    parser.add_argument("--module", dest="modules", action="append",
                        choices=MODULES + SEPARATE_MODULES,
                        help="run only the tests of this module (default: %s)" % ", ".join(MODULES))
    parser.add_argument("--case", dest="cases", action="append", default=[],
                        help="in a table test, run only the cases whose names contain this")
    parser.add_argument("--soak-games", type=int, default=3,
                        help="games in a row for the soak scenario (at least 2)")
    parser.add_argument("--game-env", action="append", default=[], metavar="NAME=VALUE",
                        help="add this to the game's environment only")
    parser.add_argument("--sanitized", action="store_true",
                        help="the game is built with the sanitizers: the soak does not bound its "
                             "resident memory, which holds their shadow memory and quarantine")
    args = parser.parse_args()
    if args.soak_games < 2:
        parser.error("--soak-games must be at least 2")
    game_env = dict(item.split("=", 1) for item in args.game_env)
    scenario.configure(args.binary, args.data, args.artifacts, game_env, args.soak_games,
                       args.sanitized, args.cases)
    os.makedirs(args.artifacts, exist_ok=True)

    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(args.timeout)

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = unittest.TestSuite(loader.loadTestsFromName(name) for name in args.modules or MODULES)
    started = time.monotonic()
    try:
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        processes.stop_all()
    for run, errors in game.sanitizer_reports:
        print("\nSanitizer report of the run %r:\n%s" % (run, errors), flush=True)
    passed = result.wasSuccessful() and result.testsRun > 0 and not game.sanitizer_reports
    print("E2E %s in %.0f s; artefacts in %s"
          % ("PASS" if passed else "FAIL", time.monotonic() - started, args.artifacts))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
