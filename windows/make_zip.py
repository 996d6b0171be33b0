#!/usr/bin/python3
"""Packs the portable Windows zip: Quarnet/quarnet.exe, Quarnet/data/, the licences and how to
play, in a fixed order with fixed file times, so that the same commit gives the same bytes.

    make_zip.py --output ZIP --exe EXE --data DIR --file NAME=PATH... [--epoch SECONDS]
"""

import argparse
import os
import time
import zipfile

TOP = "Quarnet"
EARLIEST_ZIP_TIME = 315532800  # 1980-01-01, where a zip's DOS times begin


def members(args):
    """(name in the zip, path on disk) for every file, sorted by name."""
    found = [(TOP + "/quarnet.exe", args.exe)]
    for entry in args.file:
        name, path = entry.split("=", 1)
        found.append((TOP + "/" + name, path))
    for folder, _, files in os.walk(args.data):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, args.data).replace(os.sep, "/")
            found.append((TOP + "/data/" + relative, path))
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--epoch", default="", help="the files' time; the current time if empty")
    args = parser.parse_args()

    epoch = int(args.epoch) if args.epoch else int(time.time())
    stamp = time.gmtime(max(epoch, EARLIEST_ZIP_TIME))[:6]
    temporary = args.output + ".tmp"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in members(args):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: Windows tools read no Unix modes
            info.external_attr = 0x20  # the archive attribute, as Windows' own zips set it
            with open(path, "rb") as f:
                archive.writestr(info, f.read())
    os.replace(temporary, args.output)


if __name__ == "__main__":
    main()
