"""The base of the scenarios that play quarnet.exe under wine: the zip unpacked into a folder with
spaces and Cyrillic letters in its path, the game started through wine from another folder, and its
log and record in %LOCALAPPDATA%\\Quarnet."""

import os
import shutil
import zipfile

from game import Game
from scenario import Scenario


class Settings:
    zip = None
    second_zip = None  # from a second build of the same sources
    wine = None
    record_writer = None  # the Linux build's record writer (tests/record/record_writer.cpp)


settings = Settings()


def configure(zip_path, second_zip, wine, record_writer):
    settings.zip = zip_path
    settings.second_zip = second_zip
    settings.wine = wine
    settings.record_writer = record_writer


class WindowsScenario(Scenario):
    # Wine starts itself before the game does.
    boot_timeout = 120.0
    window_timeout = 30.0

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.unpacked = os.path.join(cls.root, "Мои игры", "Старые и новые")
        with zipfile.ZipFile(settings.zip) as archive:
            archive.extractall(cls.unpacked)
        cls.exe = os.path.join(cls.unpacked, "Quarnet", "quarnet.exe")

    def user_files(self, make=True):
        """The folder the game writes in, %LOCALAPPDATA%\\Quarnet: removed, and made again empty
        unless make is False."""
        folder = os.path.join(settings.wine.local_app_data(), "Quarnet")
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        elif os.path.lexists(folder):
            os.remove(folder)
        if make:
            os.makedirs(folder)
        return folder

    def start_exe(self, run, files, exe=None):
        """Starts quarnet.exe (self.exe unless another is given) through wine, in a working
        directory other than the game's folder."""
        settings.wine.wait()
        elsewhere = os.path.join(self.root, self.name, run + "-cwd")
        os.makedirs(elsewhere)
        game = Game(exe or self.exe, elsewhere, os.path.join(self.root, self.name, run),
                    self.shots, self.x_server.display, self.sound, game_env=settings.wine.env,
                    launcher=["wine"], files_dir=files)
        self.addCleanup(game.close)
        return game
