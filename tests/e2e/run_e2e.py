#!/usr/bin/python3
"""Plays the real Quarnet binary under a private X server and sound server and checks what it does.

    run_e2e.py --binary BUILD/quarnet --data DATA_DIR --artifacts DIR [--timeout S] [-k PATTERN]...

Screenshots, the game's output, log and record files and the servers' logs go to DIR, one
directory per scenario. Exits 0 when every scenario passed."""

import argparse
import os
import shutil
import signal
import sys
import time
import unittest

import processes
import scenario

MODULES = ["session_test", "early_endings_test", "record_test", "read_only_test"]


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
    args = parser.parse_args()
    scenario.configure(args.binary, args.data, args.artifacts)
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
        processes.stop_all()
    passed = result.wasSuccessful() and result.testsRun > 0
    print("E2E %s in %.0f s; artefacts in %s" % ("PASS" if passed else "FAIL",
                                                  time.monotonic() - started, args.artifacts))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
