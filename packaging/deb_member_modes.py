#!/usr/bin/python3
"""Sets the mode of each member of a .deb (an ar archive) to rw-r--r--, as dpkg-deb writes it.

cpack copies the modes of its temporary files into the archive's member headers, so without this
they follow the umask of whoever builds the package.
    deb_member_modes.py PACKAGE.deb...
"""

import sys

MAGIC = b"!<arch>\n"
HEADER = 60  # name 16, time 12, owner 6, group 6, mode 8, size 10, end 2


def main():
    for path in sys.argv[1:]:
        with open(path, "r+b") as f:
            data = bytearray(f.read())
            if not data.startswith(MAGIC):
                sys.exit(f"deb_member_modes: {path} is not an ar archive")
            offset = len(MAGIC)
            while offset < len(data):
                header = data[offset:offset + HEADER]
                if len(header) != HEADER or header[58:60] != b"`\n":
                    sys.exit(f"deb_member_modes: {path}: no member header at byte {offset}")
                data[offset + 40:offset + 48] = b"100644  "
                size = int(header[48:58])
                offset += HEADER + size + size % 2
            f.seek(0)
            f.write(data)


if __name__ == "__main__":
    main()
