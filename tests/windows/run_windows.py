#!/usr/bin/python3
"""Checks the Windows build's portable zip and plays its quarnet.exe under wine, a private X server
and a private sound server.

    run_windows.py --zip ZIP --second-zip ZIP --record-writer PROGRAM --artifacts DIR
                   [--timeout S] [-k PATTERN]...

The zip is unpacked into a folder whose path has spaces and Cyrillic letters, and the game runs in
a wine prefix of the run's own whose user, and so whose %LOCALAPPDATA%, has a Cyrillic name.
Screenshots, the game's output, log and record files and the servers' logs go to DIR."""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import processes  # noqa: E402
import scenario  # noqa: E402
import suite  # noqa: E402
import windows_game  # noqa: E402
from wine import Wine  # noqa: E402

MODULES = ["zip_test", "windows_session_test", "windows_bad_input_test"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zip", required=True)
    parser.add_argument("--second-zip", required=True,
                        help="the zip of a second build of the same sources")
    parser.add_argument("--record-writer", required=True,
                        help="the Linux build's tests/record/record_writer, which writes records")
    suite.add_common_arguments(parser, timeout=900)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    root = tempfile.mkdtemp(prefix="quarnet-windows-")
    wine = None

    def stop_everything():
        processes.stop_all()
        if wine:
            wine.stop()
        for path in scenario.temporary_roots + [root]:
            shutil.rmtree(path, ignore_errors=True)

    try:
        # One prefix for every run: making one takes seconds and hundreds of megabytes.
        wine = Wine(root, os.path.join(args.artifacts, "wineboot.log"))
        windows_game.configure(os.path.abspath(args.zip), os.path.abspath(args.second_zip),
                               wine, os.path.abspath(args.record_writer))
        scenario.configure(binary="quarnet.exe", data="data", artifacts=args.artifacts)
        return suite.run("WINDOWS", MODULES, args, stop_everything)
    finally:
        stop_everything()


if __name__ == "__main__":
    sys.exit(main())
