#!/usr/bin/env python3
"""Makes the GIF and TGA files of the plug-ins' agreement test with ImageMagick's convert.

usage: make_imagemagick_files.py CONVERT OUTDIR

For each case OUTDIR gets NAME.gif or NAME.tga and NAME.rgba: every frame as ImageMagick
composes it from that very file (8-bit red, green, blue, alpha, top row first, frame after
frame). OUTDIR/cases.txt lists one case a line: NAME FILE WIDTH HEIGHT FRAMES.

The GIFs are animations whose frames reach past the logical screen, as convert writes them when
a frame's page offset puts it partly outside. convert writes colour-mapped TGAs with their map
starting at entry 0, so the script moves the map of such a file up (the header's first entry,
and every pixel value with it) and lets convert decode the result, so the reference is always
ImageMagick's reading of the file the plug-in is given.
"""
import os
import struct
import subprocess
import sys


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def rgba(convert, path, coalesce):
    # ImageMagick keeps a TGA's rows as stored and notes their orientation: -auto-orient puts
    # the top row first, as the plug-ins deliver it.
    args = [convert, path] + (['-coalesce'] if coalesce else ['-auto-orient']) + ['-depth', '8', 'rgba:-']
    return subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout


def tga_packets(body, count, pixel_bytes, rle, change):
    """The pixel data of count pixels with change applied to each pixel value, and its length."""
    out, at, done = bytearray(), 0, 0
    while done < count:
        if not rle:
            n, raw = count - done, True
        else:
            head = body[at]
            out.append(head)
            at += 1
            n, raw = (head & 0x7F) + 1, not head & 0x80
        for _ in range(n if raw else 1):
            value = int.from_bytes(body[at:at + pixel_bytes], 'little')
            out += change(value).to_bytes(pixel_bytes, 'little')
            at += pixel_bytes
        done += n
    return bytes(out), at


def moved_map(data, first, ident=b''):
    """The colour-mapped TGA with its map starting at entry first and an identification field."""
    id_length, map_type, kind, map_first, map_length, map_bits = struct.unpack_from('<BBBHHB', data, 0)
    width, height, bits = struct.unpack_from('<HHB', data, 12)
    assert map_type == 1 and map_first == 0 and kind in (1, 9), 'convert wrote no colour-mapped TGA'
    map_bytes = map_length * ((map_bits + 7) // 8)
    start = 18 + id_length
    colour_map = data[start:start + map_bytes]
    body = data[start + map_bytes:]
    pixels, used = tga_packets(body, width * height, (bits + 7) // 8, kind == 9, lambda v: v + first)
    header = bytearray(data[:18])
    header[0] = len(ident)
    struct.pack_into('<H', header, 3, first)
    return bytes(header) + ident + colour_map + pixels + body[used:]


def main():
    convert, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    cases = []

    def gif(name, *layers):
        """An animation from convert's layers; the first sets the screen."""
        path = os.path.join(out, name + '.gif')
        run(convert, *layers, path)
        reference = rgba(convert, path, True)
        info = subprocess.run([convert, path, '-format', '%W %H\n', 'info:'], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.split('\n')
        w, h = info[0].split()
        frames = len(reference) // (int(w) * int(h) * 4)
        with open(os.path.join(out, name + '.rgba'), 'wb') as f:
            f.write(reference)
        cases.append(f'{name} {name}.gif {w} {h} {frames}')

    def tga(name, source, first, ident=b'', rle=False):
        plain = os.path.join(out, name + '.plain.tga')
        run(convert, *source, '-type', 'Palette', *(['-compress', 'RLE'] if rle else ['-compress', 'None']),
            plain)
        with open(plain, 'rb') as f:
            data = f.read()
        os.remove(plain)
        path = os.path.join(out, name + '.tga')
        with open(path, 'wb') as f:
            f.write(moved_map(data, first, ident))
        reference = rgba(convert, path, False)
        width, height = struct.unpack_from('<HH', data, 12)
        with open(os.path.join(out, name + '.rgba'), 'wb') as f:
            f.write(reference)
        cases.append(f'{name} {name}.tga {width} {height} 1')

    pattern = ['-size', '37x5', 'gradient:#1040C0-#F0A020']
    # Frames offset past the right, the bottom and both; one with a transparent colour.
    gif('gif_past_right', *pattern, '(', '-size', '20x3', 'xc:#20C040', '-set', 'page', '+30+1', ')',
        '-set', 'dispose', 'None', '-loop', '0')
    gif('gif_past_corner', *pattern, '(', '-size', '9x4', 'plasma:fractal', '-seed', '3', '-set', 'page',
        '+33+3', ')', '(', '-size', '6x9', 'xc:#FF00FF', '-set', 'page', '+2+2', ')', '-set', 'dispose',
        'None', '-loop', '0')
    gif('gif_past_with_holes', *pattern, '(', '-size', '12x6', 'pattern:checkerboard', '-transparent', 'white',
        '-set', 'page', '+28+2', ')', '-set', 'dispose', 'None', '-loop', '0')
    # Colour maps starting above entry 0, plain and run-length, with an identification field.
    tga('tga_map_from_3', pattern, 3)
    tga('tga_map_from_100_rle', pattern, 100, rle=True)
    tga('tga_map_from_200_with_id', ['-size', '9x7', 'plasma:fractal', '-colors', '40'], 200, ident=b'orvane')
    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        f.write('\n'.join(cases) + '\n')


main()
