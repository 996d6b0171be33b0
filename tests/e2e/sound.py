"""A private PulseAudio server with a null sink, paced in real time, and recordings of what it
plays."""

import array
import math
import os
import subprocess
import time

import processes

SINK = "cap"
RATE = 44100  # Hz, recorded as signed 16-bit stereo
START_TIMEOUT = 10.0  # s for the server to answer
SILENCE_RMS = 100  # 16-bit sample units (about -50 dBFS); the menu music alone is far above it


class SoundServer:
    def __init__(self, root, log_path):
        runtime = os.path.join(root, "pulse-runtime")
        home = os.path.join(root, "pulse-home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        self.socket = os.path.join(runtime, "native")
        # What a client needs to reach this server and no other.
        self.client_env = {"PULSE_SERVER": "unix:" + self.socket, "XDG_RUNTIME_DIR": runtime,
                           "HOME": home}
        server_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                      "XDG_RUNTIME_DIR": runtime}
        with open(log_path, "wb") as log:
            # As root pulseaudio only warns, provided it is told this is not the system-wide mode.
            self.process = processes.spawn(
                ["pulseaudio", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                 "--disallow-exit", "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                 "--log-target=stderr", "-n", "--load=module-null-sink sink_name=" + SINK,
                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" + self.socket],
                env=server_env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self._wait_until_ready(log_path)

    def _wait_until_ready(self, log_path):
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                break
            probe = subprocess.run(["pactl", "info"], env=self.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=5)
            if probe.returncode == 0:
                return
            time.sleep(0.1)
        self.stop()
        raise RuntimeError("the PulseAudio server did not come up (see %s)" % log_path)

    def env(self):
        return dict(os.environ, **self.client_env)

    def record(self, path):
        """Starts recording the sink's monitor as raw s16le stereo into path; end it with
        processes.stop."""
        with open(path, "wb") as out:
            return processes.spawn(
                ["parec", "-d", SINK + ".monitor", "--format=s16le", "--rate=%d" % RATE,
                 "--channels=2", "--raw"],
                env=self.env(), stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)

    def stop(self):
        processes.stop(self.process)


def loudness(path, window=0.1):
    """(seconds recorded, overall RMS, share of `window`-second slices louder than silence).

    RMS in 16-bit sample units (full scale 32768)."""
    samples = array.array("h")
    with open(path, "rb") as raw:
        data = raw.read()
    samples.frombytes(data[:len(data) - len(data) % 2])
    if not samples:
        return 0.0, 0.0, 0.0
    per_window = max(2, int(RATE * window) * 2)
    loud = windows = 0
    total = 0
    for start in range(0, len(samples), per_window):
        part = samples[start:start + per_window]
        energy = sum(s * s for s in part)
        total += energy
        windows += 1
        loud += math.sqrt(energy / len(part)) > SILENCE_RMS
    return len(samples) / 2 / RATE, math.sqrt(total / len(samples)), loud / windows


def assert_heard(test, path, note_path):
    """Fails `test` unless the recording at path holds over 5 s of more than silence; its figures
    go into note_path."""
    seconds, rms, loud = loudness(path)
    with open(note_path, "w") as note:
        note.write("%.1f s recorded, RMS %.0f, %.0f %% of 0.1 s slices above RMS %d\n" %
                   (seconds, rms, loud * 100, SILENCE_RMS))
    test.assertGreater(seconds, 5, "the recording is too short to tell")
    test.assertGreater(rms, SILENCE_RMS, "the game was silent")
