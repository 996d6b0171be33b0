"""Child processes of the suite: each dies with the suite, and stop_all() ends whatever is left."""

import ctypes
import signal
import subprocess

_PR_SET_PDEATHSIG = 1  # from <sys/prctl.h>
_libc = ctypes.CDLL(None, use_errno=True)
_running = []


def _die_with_parent():
    # Runs in the child before exec: if the suite is killed outright (a CI timeout), the kernel ends
    # the X server, the sound server and the game with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, **options):
    """Starts a child process that stop_all() will end."""
    process = subprocess.Popen(args, preexec_fn=_die_with_parent, **options)
    _running.append(process)
    return process


def stop(process, grace=3.0):
    """Ends one child: SIGTERM, then SIGKILL after `grace` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in _running:
        _running.remove(process)


def stop_all():
    """Ends every child still running, the newest first."""
    for process in reversed(list(_running)):
        stop(process)
