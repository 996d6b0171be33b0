"""The portable zip: what it holds, the DLLs its quarnet.exe needs, and the same bytes from a second
build of the same commit."""

import os
import subprocess
import tempfile
import unittest
import zipfile

from windows_game import settings

# DLLs that every Windows has; OpenGL is loaded when the window opens.
ALLOWED_DLLS = {"GDI32.dll", "KERNEL32.dll", "msvcrt.dll", "SHELL32.dll", "USER32.dll",
                "WINMM.dll"}
LICENCES = ["Quarnet/LICENSE.txt", "Quarnet/COPYRIGHT.txt",
            "Quarnet/data/fonts/defaultfont.LICENSE",
            "Quarnet/data/fonts/ocratolvinrus_lat.LICENSE"]
# What COPYRIGHT.txt must cover: the game, raylib with the decoders it bundles, GLFW, the fonts.
COVERED = ["Files: *\n", "Files: raylib/", "miniaudio.h", "dr_*.h", "stb_*.h", "jar_xm.h",
           "Files: glfw/", "data/fonts/defaultfont*", "data/fonts/ocratolvinrus_lat*"]


class PortableZip(unittest.TestCase):
    def setUp(self):
        self.archive = zipfile.ZipFile(settings.zip)
        self.addCleanup(self.archive.close)
        self.names = self.archive.namelist()

    def test_contents(self):
        self.assertEqual(self.names, sorted(self.names), "the members are not in a fixed order")
        self.assertTrue(all(n.startswith("Quarnet/") for n in self.names), self.names)
        for name in ["Quarnet/quarnet.exe", "Quarnet/how-to-play.txt", "Quarnet/data/shot.wav",
                     "Quarnet/data/sprites/hivardek.png"] + LICENCES:
            self.assertIn(name, self.names)
        times = {info.date_time for info in self.archive.infolist()}
        self.assertEqual(len(times), 1, "the members have different times: %s" % times)
        copyright = self.archive.read("Quarnet/COPYRIGHT.txt").decode("utf-8")
        for part in COVERED:
            self.assertIn(part, copyright)

    def test_imports_only_dlls_every_windows_has(self):
        with tempfile.TemporaryDirectory() as folder:
            exe = os.path.join(folder, "quarnet.exe")
            with open(exe, "wb") as out:
                out.write(self.archive.read("Quarnet/quarnet.exe"))
            dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], check=True,
                                  capture_output=True, text=True).stdout
        imported = {line.split("DLL Name:")[1].strip() for line in dump.splitlines()
                    if "DLL Name:" in line}
        self.assertTrue(imported, "no imports found in objdump's output")
        self.assertLessEqual(imported, ALLOWED_DLLS)
        self.assertRegex(dump, r"Subsystem\s+\S+\s+\(Windows GUI\)",
                         "quarnet.exe is not a windowed program")

    def test_second_build_gives_the_same_bytes(self):
        with open(settings.zip, "rb") as first, open(settings.second_zip, "rb") as second:
            self.assertTrue(first.read() == second.read(),
                            "%s and %s differ" % (settings.zip, settings.second_zip))

    def test_version_resource(self):
        exe = self.archive.read("Quarnet/quarnet.exe")
        for text in ["ProductName", "Quarnet", "FileDescription", "Quarnet, an arcade game",
                     "ProductVersion", "1.0.0"]:
            self.assertIn(text.encode("utf-16-le") + b"\0\0", exe)
