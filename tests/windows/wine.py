"""A private wine prefix for one test run, made once with wineboot and shared by every run of the
game in it, and the environment that runs Windows programs there."""

import os
import subprocess

# The player's Windows user name: Cyrillic with a space, so that the profile's folders
# (%LOCALAPPDATA% among them) have both in their paths.
USER = "Игрок Тест"
BOOT_TIMEOUT = 300  # s for wineboot to make the prefix on a loaded machine (8 s to a minute here)


class Wine:
    def __init__(self, root, log_path):
        self.prefix = os.path.join(root, "wine-prefix")
        # No offer to download Mono or Gecko, no debugging output, and paths given in UTF-8.
        self.env = {"WINEPREFIX": self.prefix, "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=", "USER": USER, "LC_ALL": "C.UTF-8"}
        with open(log_path, "wb") as log:
            subprocess.run(["wineboot", "-i"], env=self.full_env(), stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, timeout=BOOT_TIMEOUT, check=True)
        self.wait()

    def full_env(self):
        return dict(os.environ, **self.env)

    def local_app_data(self):
        """%LOCALAPPDATA% of the prefix's user, as a path on this machine."""
        return os.path.join(self.prefix, "drive_c", "users", USER, "AppData", "Local")

    def wait(self):
        """Waits until the prefix's wineserver has ended, so that the next run starts afresh."""
        subprocess.run(["wineserver", "-w"], env=self.full_env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60,
                       check=False)

    def stop(self):
        """Ends the prefix's wineserver and every program it serves."""
        subprocess.run(["wineserver", "-k"], env=self.full_env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60,
                       check=False)
