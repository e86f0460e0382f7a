#!/usr/bin/env python3
"""Synthesises the demo's music track: eight seconds of plucked arpeggios over a bass line,
44.1 kHz stereo 16-bit, written as a WAV file for oggenc to encode.
    make_track.py OUT.wav
"""
import math
import struct
import sys
import wave

RATE = 44100
BEAT = 0.25  # seconds per eighth note at 120 beats a minute
CHORDS = [  # (bass, arpeggio) as MIDI note numbers, two seconds each
    (48, [60, 64, 67, 72, 76, 72, 67, 64]),  # C
    (45, [57, 60, 64, 69, 72, 69, 64, 60]),  # A minor
    (41, [53, 57, 60, 65, 69, 65, 60, 57]),  # F
    (43, [55, 59, 62, 67, 71, 67, 62, 59]),  # G
]


def frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def add_note(left, right, start, seconds, note, level, pan, decay):
    """A plucked tone (fundamental, a softer octave, exponential decay) mixed in at start."""
    f = frequency(note)
    first = int(start * RATE)
    count = min(int(seconds * RATE), len(left) - first)
    gain_left, gain_right = level * (1 - pan) / 2, level * (1 + pan) / 2
    for i in range(count):
        t = i / RATE
        attack = min(1.0, t / 0.005)  # no click at the onset
        v = attack * math.exp(-t * decay) * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
        left[first + i] += v * gain_left
        right[first + i] += v * gain_right


def main():
    seconds = len(CHORDS) * 8 * BEAT
    frames = int(seconds * RATE)
    left, right = [0.0] * frames, [0.0] * frames
    for c, (bass, arpeggio) in enumerate(CHORDS):
        bar = c * 8 * BEAT
        for beat in range(0, 8, 2):
            add_note(left, right, bar + beat * BEAT, 2 * BEAT, bass, 0.45, -0.4, 3.0)
        for i, note in enumerate(arpeggio):
            add_note(left, right, bar + i * BEAT, 3 * BEAT, note, 0.30, 0.4, 5.0)
    # The last note rings out instead of stopping dead.
    fade = int(0.3 * RATE)
    for i in range(fade):
        g = (fade - i) / fade
        left[frames - fade + i] *= g
        right[frames - fade + i] *= g
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        clamp = lambda v: max(-32767, min(32767, int(round(v * 32767))))
        out.writeframes(b"".join(struct.pack("<hh", clamp(l), clamp(r)) for l, r in zip(left, right)))


if __name__ == "__main__":
    main()
