#!/usr/bin/python3
"""Finishes the site that the web build linked into SITE: writes index.html from web/index.html and
the page's scripts (web/page.js, web/touch.js, web/gamepad.js), with the sizes and CRC-32 checksums
of the files the page loads, and puts the licences of what the site holds into SITE/licenses."""

import argparse
import json
import os
import shutil
import zlib

CHECKED = ("quarnet.wasm", "quarnet.data")
PAGE_SCRIPTS = ("page.js", "touch.js", "gamepad.js")  # in web/, put into the page in this order


def checksum(path):
    with open(path, "rb") as f:
        data = f.read()
    return {"size": len(data), "crc32": zlib.crc32(data) & 0xFFFFFFFF}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the repository's root")
    parser.add_argument("--site", required=True)
    parser.add_argument("--raylib-licence", required=True)
    args = parser.parse_args()

    files = {name: checksum(os.path.join(args.site, name)) for name in CHECKED}
    scripts = []
    for name in PAGE_SCRIPTS:
        with open(os.path.join(args.source, "web", name), encoding="utf-8") as f:
            scripts.append(f.read().rstrip("\n"))
    script = "\n".join(scripts).replace("@SITE_FILES@", json.dumps(files, sort_keys=True))
    with open(os.path.join(args.source, "web", "index.html"), encoding="utf-8") as f:
        page = f.read().replace("@PAGE_SCRIPT@", script.rstrip("\n"))
    temporary = os.path.join(args.site, "index.html.tmp")
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(temporary, os.path.join(args.site, "index.html"))

    licences = os.path.join(args.site, "licenses")
    shutil.rmtree(licences, ignore_errors=True)
    os.makedirs(licences)
    for name in ("LICENSE",):
        path = os.path.join(args.source, name)
        if os.path.exists(path):
            shutil.copy(path, os.path.join(licences, "quarnet.LICENSE"))
    shutil.copy(args.raylib_licence, os.path.join(licences, "raylib.LICENSE"))
    fonts = os.path.join(args.source, "data", "fonts")
    for name in sorted(os.listdir(fonts)):
        if name.endswith(".LICENSE"):
            shutil.copy(os.path.join(fonts, name), os.path.join(licences, name))


if __name__ == "__main__":
    main()
