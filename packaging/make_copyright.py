#!/usr/bin/python3
"""Writes the package's machine-readable copyright file from the sources it is made of.

    make_copyright.py OUTPUT PROJECT_DIR COMPILER INCLUDE_DIR LIBRARY...

LIBRARY is NAME=SOURCE_DIR:ARCHIVE:DEFINES (DEFINES separated by commas), one for each static
library
linked into the game. The project's part comes from LICENSE and the licence files beside the fonts;
each library's part from the copyright file of its Debian source package, keeping only the entries
that cover a file the compiler reads when it builds the objects that are in the library's archive.
"""

import fnmatch
import glob
import os
import re
import subprocess
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# DEP-5 short names of the licences LICENSE may carry, by its first line.
PROJECT_LICENCES = {"MIT License": "Expat"}


def paragraphs(text):
    """DEP-5 paragraphs as lists of (field, value) pairs; a value keeps its continuation lines."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields = []
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and fields:
                fields[-1] = (fields[-1][0], fields[-1][1] + "\n" + line.rstrip())
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.append((name.strip(), value.strip()))
        if fields:
            result.append(fields)
    return result


def field(paragraph, name):
    for key, value in paragraph:
        if key.lower() == name.lower():
            return value
    return None


def licence_names(expression):
    """The licence names in a License expression, without the or/and operators."""
    return [t for t in re.findall(r"[^\s(),]+", expression) if t.lower() not in ("or", "and")]


def indented(text):
    """Free text as a field's continuation lines."""
    lines = text.strip("\n").splitlines()
    return "\n".join(" " + line.rstrip() if line.strip() else " ." for line in lines)


def files_read(source_dir, archive, defines, compiler, include_dir):
    """Paths, relative to SOURCE_DIR, of every file the compiler reads to build the archive's
    objects."""
    listing = subprocess.run(["ar", "t", archive], check=True, capture_output=True, text=True)
    members = listing.stdout.split()
    used = set()
    for member in members:
        # Objects end in .o, or .obj from a Windows build.
        unit = os.path.join("src", re.sub(r"\.o(bj)?$", "", member))
        if not os.path.isfile(os.path.join(source_dir, unit)):
            sys.exit(f"make_copyright: {archive} holds {member}, but {source_dir} has no {unit}")
        command = [compiler, "-x", "c", "-MM",
                   "-I", os.path.join(source_dir, "src"), "-I", include_dir]
        command += ["-D" + d for d in defines] + [os.path.join(source_dir, unit)]
        rule = subprocess.run(command, check=True, capture_output=True, text=True).stdout
        for path in rule.replace("\\\n", " ").split(":", 1)[1].split():
            relative = os.path.relpath(os.path.realpath(path), os.path.realpath(source_dir))
            if not relative.startswith(".."):
                used.add(relative)
    return used


def library_part(name, source_dir, used):
    """The library's Files paragraphs that cover a used file, and its licence texts."""
    with open(os.path.join(source_dir, "debian", "copyright"), encoding="utf-8") as f:
        entries = paragraphs(f.read())
    with open(os.path.join(source_dir, "debian", "changelog"), encoding="utf-8") as f:
        package, version = re.match(r"(\S+) \(([^)]+)\)", f.readline()).groups()
    files, texts = [], []
    for entry in entries[1:]:
        patterns = field(entry, "Files")
        licence = field(entry, "License")
        if patterns is None:
            short, _, text = licence.partition("\n")
            texts.append((short, text, field(entry, "Comment")))
            continue
        patterns = patterns.split()
        if not any(fnmatch.fnmatchcase(path, p) for path in used for p in patterns):
            continue
        short, _, text = licence.partition("\n")
        if text:
            texts.append((short, text, None))
        comment = None
        if not files:
            comment = (f"{name} from the Debian source package {package} {version}, "
                       "linked statically.")
        paths = " ".join(f"{name}/{p}" for p in patterns)
        files.append((paths, field(entry, "Copyright"), short, comment))
    return files, texts


def font_part(licence_file):
    """The Files paragraph and licence text for a font, from the licence file beside it."""
    stem = os.path.basename(licence_file).removesuffix(".LICENSE")
    with open(licence_file, encoding="utf-8") as f:
        header, _, body = f.read().partition("\n\n")
    # The header says what the files are and which Debian package they come from.
    header = " ".join(line.split(";")[0].rstrip(".") + "." for line in header.splitlines())
    for entry in paragraphs(body):
        licence = field(entry, "License")
        if field(entry, "Files") and field(entry, "Copyright") and licence and "\n" in licence:
            short, _, text = licence.partition("\n")
            paragraph = (f"data/fonts/{stem}*", field(entry, "Copyright"), short, header)
            return paragraph, (short, text, None)
    # An older free-form copyright file: the author and the licence each on the line after their
    # label.
    lines = [line.strip() for line in body.splitlines() if line.strip()]
    try:
        author = lines[lines.index("Upstream Author:") + 1]
        short = lines[lines.index("License:") + 1].rstrip(".").lower().replace(" ", "-")
    except (ValueError, IndexError):
        sys.exit(f"make_copyright: {licence_file} names no copyright and licence that can be read")
    return (f"data/fonts/{stem}*", author, short, header), (short, indented(body), None)


def project_part(project_dir):
    with open(os.path.join(project_dir, "LICENSE"), encoding="utf-8") as f:
        title, _, rest = f.read().partition("\n\n")
    notice, _, text = rest.partition("\n\n")
    if title not in PROJECT_LICENCES or not notice.startswith("Copyright (c) "):
        sys.exit("make_copyright: LICENSE is not a licence this script knows")
    short = PROJECT_LICENCES[title]
    comment = "The game's code, and the game data that the tools in tools/ generate."
    paragraph = ("*", notice.removeprefix("Copyright (c) "), short, comment)
    return paragraph, (short, indented(text), None)


def main():
    output, project_dir, compiler, include_dir, *libraries = sys.argv[1:]
    files, texts = [], []
    paragraph, text = project_part(project_dir)
    files.append(paragraph)
    texts.append(text)
    for licence_file in sorted(glob.glob(os.path.join(project_dir, "data", "fonts", "*.LICENSE"))):
        paragraph, text = font_part(licence_file)
        files.append(paragraph)
        texts.append(text)
    for library in libraries:
        name, where = library.split("=", 1)
        source_dir, archive, defines = where.split(":")
        macros = [d for d in defines.split(",") if d]
        used = files_read(source_dir, archive, macros, compiler, include_dir)
        library_files, library_texts = library_part(name, source_dir, used)
        files += library_files
        texts += library_texts

    # One text for each licence name, in the spelling of its first definition (names are not case
    # sensitive). Where a library repeats a licence defined before, the earlier text stays: raylib's
    # own text of Expat is cut off and runs into its first sentence again.
    spelling, definitions = {}, []
    for short, text, comment in texts:
        if short.lower() not in spelling:
            spelling[short.lower()] = short
            definitions.append((short, text, comment))
    used_names = set()
    out = [f"Format: {FORMAT}\nUpstream-Name: Quarnet\n"]
    for patterns, copyright, licence, comment in files:
        for token in licence_names(licence):
            if token.lower() not in spelling:
                sys.exit(f"make_copyright: no text for the licence {token} of {patterns}")
            used_names.add(token.lower())
        licence = re.sub(r"[^\s(),]+",
                         lambda m: spelling.get(m.group().lower(), m.group().lower()), licence)
        entry = f"Files: {patterns}\nCopyright: {copyright.strip()}\nLicense: {licence}\n"
        if comment:
            entry += f"Comment: {comment}\n"
        out.append(entry)
    for short, text, comment in definitions:
        if short.lower() in used_names:
            note = f"Comment: {comment}\n" if comment else ""
            out.append(f"License: {short}\n{text.rstrip()}\n" + note)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
