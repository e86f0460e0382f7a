#!/usr/bin/env python3
"""Makes the seed files of the image fuzz targets with ImageMagick's convert.

usage: make_seeds.py CONVERT OUTDIR

OUTDIR/<target>/ gets real files of every kind the target's reader takes apart: each PNG colour
type at its bit depths, plain and interlaced; baseline and progressive JPEG with several
samplings; still, interlaced and animated GIF with local palettes; TGA plain and run-length in
each image type; BMP at every depth, with run-length and bit fields. A fuzzer that starts from
these reaches the decoders' inner paths in seconds instead of having to invent the formats.
Each file is checked for what it must be, so that a convert that quietly writes something else
fails the build rather than leaving a kind out.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SMALL = '37x5'    # wider than the vector loops, with an odd tail
BLOCKS = '61x19'  # several 8x8 blocks and partial MCUs for the JPEG coder


def die(message):
    sys.exit('make_seeds: ' + message)


class Maker:
    def __init__(self, convert, out):
        self.convert, self.out = convert, out
        self.work = tempfile.mkdtemp()
        self.counts = {}

    def run(self, *args):
        subprocess.run([self.convert, *args], check=True, stdout=subprocess.DEVNULL)

    def source(self, name, size, seed, *extra):
        """A picture with smooth areas and edges: plasma, made the same on every run."""
        path = os.path.join(self.work, name + '.miff')
        if not os.path.exists(path):
            self.run('-seed', str(seed), '-size', size, 'plasma:fractal', *extra, path)
        return path

    def alpha(self):
        """The colour picture with an alpha ramp across it, fully clear and fully opaque at the ends."""
        path = os.path.join(self.work, 'alpha.miff')
        if not os.path.exists(path):
            self.run(self.source('colour', SMALL, 7), '(', '-size', '5x37', 'gradient:white-black', '-rotate', '90',
                     ')', '-alpha', 'off', '-compose', 'CopyOpacity', '-composite', path)
        return path

    def put(self, target, name, data):
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
        self.counts[target] = self.counts.get(target, 0) + 1

    def make(self, target, name, *args, check=None):
        """Runs convert with ARGS ending in the output's coder prefix (PNG24: ...) and keeps it."""
        path = os.path.join(self.work, name)
        self.run(*args[:-1], args[-1] + path)
        with open(path, 'rb') as f:
            data = f.read()
        if check:
            problem = check(data)
            if problem:
                die(f'{target}/{name}: {problem}')
        self.put(target, name, data)
        return data


# --- PNG ---------------------------------------------------------------------------------------

def png_header(colour_type, depth, interlace):
    def check(data):
        if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
            return 'not a PNG'
        _, _, d, t, _, _, i = struct.unpack('>IIBBBBB', data[16:29])
        if (t, d, i) != (colour_type, depth, interlace):
            return f'colour type {t} depth {d} interlace {i}, wanted {colour_type} {depth} {interlace}'
        return None
    return check


def make_png(m):
    colour, alpha = m.source('colour', SMALL, 7), m.alpha()
    kinds = [  # colour type, depths, source, extra options
        (0, [1, 2, 4, 8, 16], colour, ['-colorspace', 'Gray']),
        (2, [8, 16], colour, []),
        (3, [1, 2, 4, 8], colour, []),
        (4, [8, 16], alpha, ['-colorspace', 'Gray']),
        (6, [8, 16], alpha, []),
    ]
    for colour_type, depths, src, extra in kinds:
        for depth in depths:
            for interlace in (0, 1):
                opts = list(extra)
                channel = depth
                if colour_type == 3:
                    # convert widens the indices of a full palette by a step (and of a 2-colour one
                    # unless the channels are 1-bit too): one entry short keeps the width asked for.
                    colours = {1: 2, 2: 3, 4: 15, 8: 200}[depth]
                    opts += ['-colors', str(colours)]
                    channel = 1 if depth == 1 else 8
                elif colour_type == 0 and depth < 8:
                    opts += ['-colors', str(2 ** depth)]
                name = f'type{colour_type}_{depth}bit{"_interlaced" if interlace else ""}.png'
                m.make('plugin_png', name, src, *opts, '-depth', str(channel),
                       '-define', f'png:color-type={colour_type}', '-define', f'png:bit-depth={depth}',
                       '-interlace', 'PNG' if interlace else 'None', 'PNG:',
                       check=png_header(colour_type, depth, interlace))
    # Transparency by a tRNS chunk: a transparent grey level, a transparent RGB colour, and a
    # palette with alpha entries.
    for colour_type, src in ((0, colour), (2, colour), (3, alpha)):
        name = f'type{colour_type}_trns.png'
        opts = ['-colorspace', 'Gray'] if colour_type == 0 else []
        if colour_type == 3:
            opts += ['-colors', '64']
        else:
            opts += ['-fuzz', '30%', '-transparent', 'black']
        # A palette keeps its alpha only through the PNG8 coder; a colour type defined drops it.
        coder = ['PNG8:'] if colour_type == 3 else ['-define', f'png:color-type={colour_type}', 'PNG:']
        data = m.make('plugin_png', name, src, *opts, '-depth', '8', '-define', 'png:bit-depth=8', *coder,
                      check=png_header(colour_type, 8, 0))
        if b'tRNS' not in data:
            die(f'plugin_png/{name}: no tRNS chunk')


# --- JPEG --------------------------------------------------------------------------------------

def jpeg_frame(progressive, components):
    def check(data):
        if data[:2] != b'\xff\xd8':
            return 'not a JPEG'
        i = 2
        while i + 4 <= len(data):
            if data[i] != 0xFF:
                return 'broken marker chain'
            marker, length = data[i + 1], struct.unpack('>H', data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                if (marker == 0xC2) != progressive:
                    return f'frame marker {marker:#x}'
                if data[i + 9] != components:
                    return f'{data[i + 9]} components'
                return None
            i += 2 + length
        return 'no frame header'
    return check


def make_jpeg(m):
    for size, src in ((SMALL, m.source('colour', SMALL, 7)), (BLOCKS, m.source('blocks', BLOCKS, 11))):
        tag = 'small' if size == SMALL else 'blocks'
        for progressive in (False, True):
            mode = 'progressive' if progressive else 'baseline'
            for sampling in ('1x1', '2x2', '2x1'):
                m.make('plugin_jpeg', f'{mode}_{sampling}_{tag}.jpg', src, '-quality', '85',
                       '-sampling-factor', sampling, '-interlace', 'Plane' if progressive else 'None', 'JPEG:',
                       check=jpeg_frame(progressive, 3))
            m.make('plugin_jpeg', f'{mode}_grey_{tag}.jpg', src, '-colorspace', 'Gray', '-quality', '70',
                   '-interlace', 'Plane' if progressive else 'None', 'JPEG:', check=jpeg_frame(progressive, 1))
    # Optimised Huffman tables and the lowest and highest qualities.
    src = m.source('blocks', BLOCKS, 11)
    for quality in (5, 100):
        m.make('plugin_jpeg', f'baseline_q{quality}_optimised.jpg', src, '-quality', str(quality),
               '-define', 'jpeg:optimize-coding=true', 'JPEG:', check=jpeg_frame(False, 3))


# --- GIF ---------------------------------------------------------------------------------------

def gif_blocks(data):
    """(frames, frames with a local colour table, interlaced frames) of a GIF file."""
    if data[:6] not in (b'GIF87a', b'GIF89a'):
        return None
    flags = data[10]
    i = 13 + (3 * 2 ** ((flags & 7) + 1) if flags & 0x80 else 0)
    frames = local = interlaced = 0
    while i < len(data):
        block = data[i]
        if block == 0x3B:
            break
        if block == 0x21:
            i += 2
            while data[i]:
                i += data[i] + 1
            i += 1
        elif block == 0x2C:
            packed = data[i + 9]
            frames += 1
            local += bool(packed & 0x80)
            interlaced += bool(packed & 0x40)
            i += 10 + (3 * 2 ** ((packed & 7) + 1) if packed & 0x80 else 0)
            i += 1  # LZW minimum code size
            while data[i]:
                i += data[i] + 1
            i += 1
        else:
            return None
    return frames, local, interlaced


def gif_check(frames, local, interlaced):
    def check(data):
        got = gif_blocks(data)
        if got is None:
            return 'not a well-formed GIF'
        if got[0] != frames or got[1] < local or got[2] < interlaced:
            return f'frames, local tables, interlaced = {got}'
        return None
    return check


def make_gif(m):
    colour = m.source('colour', SMALL, 7)
    m.make('plugin_gif', 'still.gif', colour, '-colors', '200', 'GIF:', check=gif_check(1, 0, 0))
    m.make('plugin_gif', 'still_interlaced.gif', colour, '-colors', '16', '-interlace', 'GIF', 'GIF:',
           check=gif_check(1, 0, 1))
    # Three frames of different colours: each gets a palette of its own after the first.
    frames = []
    for i, tint in enumerate(('red', 'green', 'blue')):
        path = os.path.join(m.work, f'frame{i}.miff')
        m.run(m.source(f'frame_src{i}', SMALL, 20 + i), '-fill', tint, '-colorize', '60', '-colors', str(32 + 40 * i),
              path)
        frames.append(path)
    m.make('plugin_gif', 'animated_local_palettes.gif', '-delay', '5', *frames, '-loop', '0', 'GIF:',
           check=gif_check(3, 2, 0))
    # Frames smaller than the screen at offsets, transparent pixels, each disposal method.
    parts = ['-size', '37x5', 'xc:white']
    for i, (geometry, dispose) in enumerate((('20x3+2+1', 'None'), ('15x4+20+0', 'Background'),
                                             ('9x2+0+3', 'Previous'))):
        path = os.path.join(m.work, f'part{i}.miff')
        m.run(m.source(f'part_src{i}', geometry.split('+')[0], 30 + i), '-colors', '8',
              '-fuzz', '40%', '-transparent', 'white', path)
        parts += ['-dispose', dispose, '-page', '37x5+' + '+'.join(geometry.split('+')[1:]), path]
    m.make('plugin_gif', 'animated_offsets_disposal.gif', '-delay', '3', *parts, '-loop', '2', 'GIF:',
           check=gif_check(4, 0, 0))


# --- TGA ---------------------------------------------------------------------------------------

def tga_type(image_type, bits):
    def check(data):
        if len(data) < 18 or data[2] != image_type or data[16] != bits:
            return f'image type {data[2] if len(data) > 2 else None} bits {data[16] if len(data) > 16 else None}'
        return None
    return check


def make_tga(m):
    colour, alpha = m.source('colour', SMALL, 7), m.alpha()
    for rle in (False, True):
        base = 8 if rle else 0
        compress = ['-compress', 'RLE' if rle else 'None']
        tag = 'rle' if rle else 'plain'
        m.make('plugin_tga', f'truecolour24_{tag}.tga', colour, '-type', 'TrueColor', *compress, 'TGA:',
               check=tga_type(base + 2, 24))
        m.make('plugin_tga', f'truecolour32_{tag}.tga', alpha, '-type', 'TrueColorAlpha', *compress, 'TGA:',
               check=tga_type(base + 2, 32))
        m.make('plugin_tga', f'grey_{tag}.tga', colour, '-type', 'Grayscale', *compress, 'TGA:',
               check=tga_type(base + 3, 8))
        m.make('plugin_tga', f'colourmapped_{tag}.tga', colour, '-type', 'Palette', '-colors', '100', *compress,
               'TGA:', check=tga_type(base + 1, 8))


# --- BMP ---------------------------------------------------------------------------------------

def bmp_header(bits, compression):
    def check(data):
        if data[:2] != b'BM':
            return 'not a BMP'
        b, c = struct.unpack_from('<HI', data, 28)
        if (b, c) != (bits, compression):
            return f'{b} bits, compression {c}, wanted {bits} {compression}'
        return None
    return check


def rle4_file(m):
    """A 4-bit run-length file: convert writes none, so the 16-colour file it wrote is encoded
    here with runs, literal groups, end-of-line and end-of-bitmap codes."""
    plain = m.make('plugin_bmp', '4bit.bmp', m.source('colour', SMALL, 7), '-colors', '16', '-type', 'Palette',
                   '-compress', 'None', 'BMP3:', check=bmp_header(4, 0))
    offset = struct.unpack_from('<I', plain, 10)[0]
    width, height = struct.unpack_from('<ii', plain, 18)
    pitch = ((width * 4 + 31) // 32) * 4
    out = bytearray()
    for row in range(height):
        line = plain[offset + row * pitch:offset + (row + 1) * pitch]
        pixels = [(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(width)]
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 255 and pixels[x + run] == pixels[x]:
                run += 1
            if run >= 3 or width - x < 3:
                out += bytes([run, pixels[x] << 4 | pixels[x]])
                x += run
            else:
                count = min(width - x, 20)
                group = pixels[x:x + count] + [0]
                packed = bytes(group[i] << 4 | group[i + 1] for i in range(0, count, 2))
                out += bytes([0, count]) + packed + (b'\0' if len(packed) % 2 else b'')
                x += count
        out += b'\0\0'
    out += b'\0\1'
    header = bytearray(plain[:offset])
    struct.pack_into('<I', header, 2, offset + len(out))
    struct.pack_into('<II', header, 30, 2, len(out))  # BI_RLE4, size of the bits
    data = bytes(header) + bytes(out)
    m.put('plugin_bmp', 'rle4.bmp', data)


def make_bmp(m):
    colour, alpha = m.source('colour', SMALL, 7), m.alpha()
    m.make('plugin_bmp', '1bit.bmp', colour, '-colors', '2', '-type', 'Palette', '-compress', 'None', 'BMP3:',
           check=bmp_header(1, 0))
    rle4_file(m)
    m.make('plugin_bmp', '8bit.bmp', colour, '-colors', '200', '-type', 'Palette', '-compress', 'None', 'BMP3:',
           check=bmp_header(8, 0))
    m.make('plugin_bmp', 'rle8.bmp', colour, '-colors', '60', '-type', 'Palette', '-compress', 'RLE', 'BMP3:',
           check=bmp_header(8, 1))
    m.make('plugin_bmp', '16bit_565.bmp', colour, '-type', 'TrueColor', '-define', 'bmp:subtype=RGB565',
           '-compress', 'None', 'BMP:', check=bmp_header(16, 3))
    m.make('plugin_bmp', '16bit_555.bmp', colour, '-type', 'TrueColor', '-define', 'bmp:subtype=RGB555',
           '-compress', 'None', 'BMP:', check=bmp_header(16, 3))
    m.make('plugin_bmp', '24bit.bmp', colour, '-type', 'TrueColor', '-compress', 'None', 'BMP3:',
           check=bmp_header(24, 0))
    m.make('plugin_bmp', '32bit.bmp', alpha, '-type', 'TrueColorAlpha', '-define', 'bmp3:alpha=true', '-compress', 'None', 'BMP3:',
           check=bmp_header(32, 0))
    m.make('plugin_bmp', '32bit_bitfields_v5.bmp', alpha, '-type', 'TrueColorAlpha', '-compress', 'None', 'BMP:',
           check=bmp_header(32, 3))
    m.make('plugin_bmp', '8bit_v2.bmp', colour, '-colors', '100', '-type', 'Palette', '-compress', 'None', 'BMP2:',
           check=lambda d: None if d[:2] == b'BM' and struct.unpack_from('<I', d, 14)[0] == 12 else 'no core header')


def make_dib_reader(m):
    """The DIB reader's input is a road byte, then the bytes: 0 reads them as a BMP file bounded
    by their length, 1 imports them as a packed bitmap (the file without its 14-byte header)."""
    folder = os.path.join(m.out, 'plugin_bmp')
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as f:
            data = f.read()
        stem = name[:-4]
        m.put('dib_reader', stem + '_file', b'\0' + data)
        m.put('dib_reader', stem + '_packed', b'\1' + data[14:])


def main():
    if len(sys.argv) != 3:
        die('usage: make_seeds.py CONVERT OUTDIR')
    convert, out = sys.argv[1], sys.argv[2]
    if not convert or not shutil.which(convert):
        die(f'no ImageMagick convert ({convert!r}); tools/install-deps.sh installs it')
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    m = Maker(convert, out)
    try:
        make_png(m)
        make_jpeg(m)
        make_gif(m)
        make_tga(m)
        make_bmp(m)
        make_dib_reader(m)
    finally:
        shutil.rmtree(m.work, ignore_errors=True)
    with open(os.path.join(out, 'counts.txt'), 'w') as f:
        for target, n in sorted(m.counts.items()):
            f.write(f'{target} {n}\n')


if __name__ == '__main__':
    main()
