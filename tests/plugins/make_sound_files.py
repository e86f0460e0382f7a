#!/usr/bin/env python3
"""Makes the WAV and Ogg Vorbis files of the sound plug-ins' agreement test, with sox and oggenc.

usage: make_sound_files.py SOX OGGENC OGGDEC OUTDIR

For each case OUTDIR gets the file and NAME.raw, the samples the tool's own decoder gives for
that very file: sox for WAV (in the file's own PCM layout, or 16-bit signed for float files,
without dither), oggdec for Ogg (16-bit signed little-endian). OUTDIR/cases.txt lists one case
a line: NAME FILE CHANNELS BITS RATE. The sounds are tones and noise, so every sample varies.
"""
import os
import struct
import subprocess
import sys


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def extensible(path):
    """Rewrites a sox PCM WAV's format chunk as the extensible header with the PCM sub-format."""
    with open(path, 'rb') as f:
        data = f.read()
    at = data.index(b'fmt ')
    size = struct.unpack('<I', data[at + 4:at + 8])[0]
    tag, channels, rate, avg, align, bits = struct.unpack('<HHIIHH', data[at + 8:at + 24])
    if tag != 1:
        sys.exit(f'make_sound_files: {path}: sox wrote format tag {tag}, not PCM')
    guid = struct.pack('<H', 1) + bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    fmt = struct.pack('<HHIIHHHHI', 0xFFFE, channels, rate, avg, align, bits, 22, bits, 3 if channels == 2 else 4)
    fmt += guid
    body = data[12:at] + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + data[at + 8 + size + (size & 1):]
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sox, oggenc, oggdec, out = sys.argv[1:]
    for tool in (sox, oggenc, oggdec):
        if not os.access(tool, os.X_OK):
            sys.exit(f'make_sound_files: {tool} cannot be run: install sox and vorbis-tools (tools/install-deps.sh)')
    os.makedirs(out, exist_ok=True)
    cases = []

    def source(name, channels, rate, seconds, *effects):
        path = os.path.join(out, name + '.source.wav')
        tones = ['sine', '440', 'sine', '660'][:2 * channels]
        run(sox, '-R', '-n', '-r', str(rate), '-c', str(channels), '-b', '16', path, 'synth', str(seconds), *tones,
            'synth', 'pinknoise', 'mix', 'gain', '-3', *effects)
        return path

    # WAV: name, channels, bits, encoding, rate
    for name, channels, bits, encoding, rate in [
        ('pcm8_mono_11025', 1, 8, 'unsigned-integer', 11025),
        ('pcm8_stereo_8000', 2, 8, 'unsigned-integer', 8000),
        ('pcm16_mono_44100', 1, 16, 'signed-integer', 44100),
        ('pcm16_stereo_22050', 2, 16, 'signed-integer', 22050),
        ('pcm16_stereo_12345', 2, 16, 'signed-integer', 12345),
        ('float32_stereo_44100', 2, 32, 'floating-point', 44100),
        ('float64_mono_16000', 1, 64, 'floating-point', 16000),
        ('ext16_stereo_32000', 2, 16, 'signed-integer', 32000),
        ('ext8_mono_22050', 1, 8, 'unsigned-integer', 22050),
    ]:
        wav = os.path.join(out, name + '.wav')
        # An odd number of frames: 8-bit mono gets an odd data chunk and its pad byte.
        run(sox, '-R', '-n', '-r', str(rate), '-c', str(channels), '-e', encoding, '-b', str(bits), wav, 'synth',
            '3321s', *(['sine', '440', 'sine', '660'][:2 * channels]), 'gain', '-2')
        if name.startswith('ext'):
            extensible(wav)
        raw_bits = 16 if encoding == 'floating-point' else bits
        raw_encoding = 'signed-integer' if raw_bits == 16 else 'unsigned-integer'
        run(sox, '-R', '-D', wav, '-t', 'raw', '-e', raw_encoding, '-b', str(raw_bits), '-L',
            os.path.join(out, name + '.raw'))
        cases.append((name, name + '.wav', channels, raw_bits, rate))

    # Ogg Vorbis: name, channels, rate, quality
    for name, channels, rate, quality in [
        ('vorbis_mono_22050_q0', 1, 22050, '0'),
        ('vorbis_stereo_44100_q5', 2, 44100, '5'),
        ('vorbis_stereo_8000_qm1', 2, 8000, '-1'),
        ('vorbis_mono_48000_q10', 1, 48000, '10'),
    ]:
        wav = source(name, channels, rate, 1.7)
        ogg = os.path.join(out, name + '.ogg')
        run(oggenc, '-Q', '-q', quality, '-o', ogg, wav)
        os.remove(wav)
        run(oggdec, '-Q', '-R', '-b', '16', '-e', '0', '-s', '1', '-o', os.path.join(out, name + '.raw'), ogg)
        cases.append((name, name + '.ogg', channels, 16, rate))

    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        for c in cases:
            f.write(' '.join(str(x) for x in c) + '\n')


main()
