#!/usr/bin/python3
"""Tests of the audio generators' building blocks.

Run: /usr/bin/python3 -m unittest discover -s tools -p 'test_audio_tools.py'
"""

import struct
import unittest

import numpy as np

import music
from audiosynth import RATE, phase, pulse, samples
from check_audio import module_layout_problems
from score import Note, Part, Song, drums, melody, pitch, progression
from xmwriter import C4, C4_RATE, KEY_OFF, Cell, Instrument, Sample, module, tuning


class NotationTest(unittest.TestCase):
    def test_note_names(self):
        for name, number in [("C4", 60), ("A4", 69), ("Bb3", 58), ("F#5", 78), ("Cb4", 59),
                             ("E2", 40), ("G#0", 20)]:
            with self.subTest(name=name):
                self.assertEqual(pitch(name), number)

    def test_melody_places_notes_and_rests(self):
        notes = melody("A4/1.5 r/0.5 G4/2! | C5/4", start=8)
        self.assertEqual(
            [(n.start, n.length, n.pitch) for n in notes], [(8.0, 1.5, 69), (10.0, 2.0, 67),
                                                            (12.0, 4.0, 72)]
        )
        self.assertGreater(notes[1].velocity, notes[0].velocity)

    def test_bar_of_the_wrong_length_is_refused(self):
        for text in ["A4/1 B4/1 | C5/4", "A4/4 | C5/3.5", "A4/4 | C5/2 D5/2 E5/1"]:
            with self.subTest(text=text), self.assertRaises(ValueError):
                melody(text)

    def test_progression_splits_bars_between_chords(self):
        chords = progression("Am | Bb E7")
        self.assertEqual([(c.start, c.length) for c in chords], [(0, 4), (4, 2), (6, 2)])
        self.assertEqual(chords[0].tones(57), [57, 60, 64])
        self.assertEqual(chords[1].tones(50), [58, 62, 65])
        self.assertEqual(chords[2].tones(40), [40, 44, 47, 50])

    def test_drum_grid(self):
        hits = drums("X..x .x..", start=4)
        self.assertEqual([(h.start, h.velocity > 0.9) for h in hits],
                         [(4.0, True), (4.75, False), (5.25, False)])
        with self.assertRaises(ValueError):
            drums("x-x-")


class OscillatorTest(unittest.TestCase):
    def test_pulse_has_no_dc_at_any_duty(self):
        f = 441.0  # a whole number of periods in the buffer
        ph = phase(f, RATE)
        for duty in (0.125, 0.25, 0.5):
            with self.subTest(duty=duty):
                x = pulse(ph, f, duty)
                self.assertLess(abs(np.mean(x)), 1e-3)
                self.assertAlmostEqual(np.mean(x > 1.0 - 2.0 * duty), duty,
                                       delta=0.01)  # above the mid level


class LoopTest(unittest.TestCase):
    def test_folded_render_equals_a_pass_that_follows_another(self):
        """Tails ringing past the loop end must reappear at its start exactly as
        they would when the song repeats."""
        notes = [Note(0, 1, 57, 0.8), Note(2.5, 1.5, 64, 0.8), Note(3.5, 0.5, 69, 0.8)]
        once = Song(bpm=120, bars=1, echo_feedback=0.5,
                    parts=[Part("pad", notes, echo=0.5), Part("bell", notes)])
        twice = Song(
            bpm=120,
            bars=2,
            echo_feedback=0.5,
            parts=[Part(p.instrument,
                        p.notes + [Note(n.start + 4, n.length, n.pitch, n.velocity)
                                   for n in p.notes],
                        echo=p.echo) for p in once.parts],
        )
        looped = music.render(once, np.random.default_rng(1))
        second = music.render(twice, np.random.default_rng(1))[samples(2.0):]
        self.assertEqual(looped.shape, second.shape)
        np.testing.assert_allclose(looped - looped.mean(axis=0), second - second.mean(axis=0),
                                   atol=1e-9)
        self.assertGreater(np.max(np.abs(looped[:100])), 1e-3)  # the start does carry the fold


class ModuleTest(unittest.TestCase):
    def test_tuning_plays_the_requested_rate(self):
        for rate in (8363.0, 16726.0, 16744.04, 22050.0, 44100.0, 4000.0):
            relative, finetune = tuning(rate)
            with self.subTest(rate=rate):
                self.assertTrue(-128 <= finetune <= 127)
                played = C4_RATE * 2.0 ** ((relative + finetune / 128.0) / 12.0)
                self.assertAlmostEqual(1200.0 * np.log2(played / rate), 0.0, delta=0.5)  # cents

    def small_module(self, data):
        rows = [[Cell(C4, 1, 0x40), Cell()], [Cell(KEY_OFF), Cell(C4 + 7, 1, 0, 0x0C, 0x20)]]
        inst = Instrument("t", Sample(data, loop_length=len(data) // 2, loop_start=len(data) // 2),
                          ((0, 0), (4, 64)))
        return module("test", 2, 6, 125, [0, 0], [rows], [inst])

    def test_layout_accounts_for_every_byte(self):
        data = self.small_module(np.sin(np.linspace(0, 20, 300)))
        self.assertEqual(module_layout_problems(data), [])
        self.assertEqual(data[:17], b"Extended Module: ")
        self.assertEqual(struct.unpack_from("<HI", data, 58), (0x0104, 276))
        self.assertNotEqual(module_layout_problems(data[:-2]), [])

    def test_sample_data_is_delta_coded(self):
        original = np.array([0.0, 0.5, -0.5, 1.0, -1.0, 0.25])
        data = self.small_module(original)
        stored = np.frombuffer(data[-2 * len(original) :], "<i2")
        decoded = np.cumsum(stored.astype(np.int64))
        decoded = ((decoded + 32768) % 65536) - 32768
        np.testing.assert_array_equal(decoded, np.round(original * 32767).astype(int))


if __name__ == "__main__":
    unittest.main()
