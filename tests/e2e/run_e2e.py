#!/usr/bin/python3
"""Plays the real Quarnet binary under a private X server and sound server and checks what it does.

    run_e2e.py --binary BUILD/quarnet --data DATA_DIR --artifacts DIR [--timeout S] [-k PATTERN]...
               [--module NAME]... [--case PATTERN]... [--soak-games N] [--game-env NAME=VALUE]...
               [--sanitized]

Screenshots, the game's output, log and record files and the servers' logs go to DIR, one
directory per scenario. Exits 0 when every scenario passed and no game reported a sanitizer
finding."""

import argparse
import shutil
import sys

import game
import processes
import scenario
import suite

MODULES = ["session_test", "early_endings_test", "corrupt_data_test", "record_test",
           "read_only_test", "soak_test"]
# Run only when named with --module: it takes minutes of its own.
SEPARATE_MODULES = ["damaged_data_table_test"]


def stop_everything():
    processes.stop_all()
    for root in scenario.temporary_roots:
        shutil.rmtree(root, ignore_errors=True)


def sanitizer_findings():
    for run, errors in game.sanitizer_reports:
        print("\nSanitizer report of the run %r:\n%s" % (run, errors), flush=True)
    return bool(game.sanitizer_reports)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    suite.add_common_arguments(parser, timeout=420)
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
    return suite.run("E2E", args.modules or MODULES, args, stop_everything, sanitizer_findings)


if __name__ == "__main__":
    sys.exit(main())
