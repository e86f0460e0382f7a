#!/usr/bin/env python3
"""The sound the win32 sound benchmark streams: 10 s of 44.1 kHz stereo 16-bit tones and noise
(the host decoding bench's signal) as a WAV file, and the same encoded by oggenc at quality 4.
   make_bench_sounds.py OGGENC OUT_DIR"""
import math
import os
import struct
import subprocess
import sys

RATE, SECONDS = 44100, 10


def main():
    oggenc, out = sys.argv[1], sys.argv[2]
    frames = RATE * SECONDS
    pcm = bytearray()
    noise = 1
    for i in range(frames):
        noise = (noise * 1103515245 + 12345) & 0xFFFFFFFF
        t = i / RATE
        n = (((noise >> 16) & 0x7FFF) - 16384) / 16384.0
        left = 0.4 * math.sin(2 * math.pi * 440 * t) + 0.2 * math.sin(2 * math.pi * 1250 * t) + 0.1 * n
        right = 0.4 * math.sin(2 * math.pi * 660 * t) + 0.15 * math.sin(2 * math.pi * 97 * t) + 0.1 * n
        pcm += struct.pack('<hh', int(left * 32767), int(right * 32767))
    header = b'RIFF' + struct.pack('<I', 36 + len(pcm)) + b'WAVEfmt ' + struct.pack(
        '<IHHIIHH', 16, 1, 2, RATE, RATE * 4, 4, 16) + b'data' + struct.pack('<I', len(pcm))
    wav = os.path.join(out, 'bench_sound.wav')
    with open(wav + '.part', 'wb') as f:
        f.write(header + pcm)
    os.replace(wav + '.part', wav)
    ogg = os.path.join(out, 'bench_sound.ogg')
    subprocess.run([oggenc, '-Q', '-q', '4', '-o', ogg + '.part', wav], check=True)
    os.replace(ogg + '.part', ogg)


if __name__ == '__main__':
    main()
