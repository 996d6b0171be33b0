"""A private X server (Xvfb) on a display number that the server picks itself."""

import os
import select
import subprocess
import time

import processes

SCREEN = "1024x768x24"
START_TIMEOUT = 10.0  # s for Xvfb to report its display number


class XServer:
    def __init__(self, log_path):
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            # -displayfd: the server takes the first free display and writes its number to the pipe,
            # so parallel runs never collide.
            self.process = processes.spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(write_end)
        try:
            number = _read_line(read_end, START_TIMEOUT)
        finally:
            os.close(read_end)
        if not number.isdigit():
            processes.stop(self.process)
            raise RuntimeError("Xvfb gave no display number (see %s)" % log_path)
        self.display = ":" + number

    def stop(self):
        processes.stop(self.process)


def _read_line(fd, timeout):
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()
