"""What the end-to-end and the web test runners share: their common options, the bound on the whole
suite's time, and the run of the chosen unittest modules with its closing line."""

import os
import signal
import sys
import time
import unittest


def add_common_arguments(parser, timeout):
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--timeout", type=int, default=timeout, help="seconds for the whole suite")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="run only the tests whose names contain this")


def run(label, modules, args, stop_everything, extra_failures=lambda: False):
    """Runs the tests of the named modules within args.timeout and prints "LABEL PASS" or "LABEL
    FAIL"; stop_everything ends every process the suite started, after the run and when the time
    runs out or a signal stops it. Returns the exit status."""
    def give_up(signum, _frame):
        stop_everything()
        reason = "suite timeout" if signum == signal.SIGALRM else "stopped by a signal"
        print("\n%s FAIL: %s" % (label, reason), flush=True)
        os._exit(1)

    os.makedirs(args.artifacts, exist_ok=True)
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(args.timeout)

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = unittest.TestSuite(loader.loadTestsFromName(name) for name in modules)
    started = time.monotonic()
    try:
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        stop_everything()
    passed = result.wasSuccessful() and result.testsRun > 0 and not extra_failures()
    print("%s %s in %.0f s; artefacts in %s"
          % (label, "PASS" if passed else "FAIL", time.monotonic() - started, args.artifacts))
    return 0 if passed else 1
