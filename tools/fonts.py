#!/usr/bin/python3
"""Copies the loading screen's OCR-A font into the data directory, each font's licence beside it."""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tools directory free of caches

import bmfont  # noqa: E402

OCR_PACKAGE = "fonts-ocr-a"
OCR_NAME = "ocratolvinrus_lat"


def package_file(package, basename):
    """Where an installed Debian package keeps a file."""
    listing = subprocess.run(["dpkg", "-L", package], check=True, capture_output=True,
                             text=True).stdout
    for path in listing.splitlines():
        if os.path.basename(path) == basename:
            return path
    sys.exit(f"{package} has no {basename}")


def licence_text(package):
    """The upstream part of a package's copyright file.

    Debian's own packaging terms are not ours to ship."""
    with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
        lines = f.read().splitlines()
    kept = []
    for line in lines:
        if line.startswith("Files: debian/") or line.startswith("The Debian packaging is"):
            break
        if not line.startswith("Format:"):
            kept.append(line)
    return "\n".join(kept).strip() + "\n"


def write_licence(path, what, package):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"{what}\nFrom the Debian package {package}; its licence follows.\n\n"
                f"{licence_text(package)}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    out = os.path.join(data, "fonts")
    os.makedirs(out, exist_ok=True)
    # OCR-A has TrueType outlines; raylib reads them the same under an .otf name
    shutil.copyfile(package_file(OCR_PACKAGE, "OCRA.ttf"), os.path.join(out, OCR_NAME + ".otf"))
    write_licence(os.path.join(out, OCR_NAME + ".LICENSE"),
                  f"{OCR_NAME}.otf is OCR-A by John Sauter.", OCR_PACKAGE)
    write_licence(
        os.path.join(out, bmfont.NAME + ".LICENSE"),
        f"{bmfont.NAME}.fnt and {bmfont.NAME}_0.png are rendered from DejaVu Sans Bold.",
        "fonts-dejavu-core",
    )


if __name__ == "__main__":
    main()
