#!/usr/bin/env python3
"""Makes the BMP files of the reader's agreement test with ImageMagick's convert.

usage: make_bmp_files.py CONVERT OUTDIR

For each case OUTDIR gets NAME.bmp and, for the files the library must read, NAME.rgba: the
pixels as ImageMagick decodes that very file (8-bit red, green, blue, alpha, top row first).
OUTDIR/cases.txt lists one case a line: NAME WIDTH HEIGHT read|refuse.

Where convert cannot write a variant itself (40-byte 16-bit headers, top-down rows, short
colour tables, a version-4 header), the script rearranges the bytes of a file convert wrote and
lets convert decode the result, so the reference is always ImageMagick's reading of the file
the library is given.
"""
import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 37, 5


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def info_header(data):
    return struct.unpack_from('<IiiHHIIiiII', data, 14)


def pack_file(header, masks, table, rows):
    """A BMP file with a 40-byte header; rows as stored (bottom-up for a positive height)."""
    body = struct.pack('<IiiHHIIiiII', *header) + masks + table
    offset = 14 + len(body)
    pixels = b''.join(rows)
    return struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset) + body + pixels


def split(data):
    """(header fields, masks, colour table, stored rows) of a file convert wrote."""
    hs, w, h, planes, bits, comp, size, xp, yp, used, important = info_header(data)
    offset = struct.unpack_from('<I', data, 10)[0]
    pitch = ((w * bits + 31) // 32) * 4
    after = 14 + hs
    masks = b''
    if comp == 3:
        masks = data[14 + 40:14 + 52] if hs >= 52 else data[after:after + 12]
        after += 0 if hs >= 52 else 12
    table = data[after:offset]
    rows = [data[offset + r * pitch:offset + (r + 1) * pitch] for r in range(abs(h))]
    return [40, w, h, planes, bits, comp, size, xp, yp, used, important], masks, table, rows


class Maker:
    def __init__(self, convert, out):
        self.convert, self.out, self.cases = convert, out, []

    def path(self, name, ext):
        return os.path.join(self.out, name + ext)

    def convert_to(self, name, *options, fmt='BMP3'):
        run(self.convert, '-seed', '7', '-size', f'{WIDTH}x{HEIGHT}', 'plasma:', *options, f'{fmt}:' + self.path(name, '.bmp'))
        return open(self.path(name, '.bmp'), 'rb').read()

    def write(self, name, data):
        with open(self.path(name, '.bmp'), 'wb') as f:
            f.write(data)

    def expect(self, name, fields):
        """Fails loudly when convert did not write what the case is about."""
        got = info_header(open(self.path(name, '.bmp'), 'rb').read())
        for index, value in fields.items():
            if got[index] != value:
                sys.exit(f'{name}: header field {index} is {got[index]}, expected {value}')

    def read_case(self, name):
        run(self.convert, self.path(name, '.bmp'), '-depth', '8', 'rgba:' + self.path(name, '.rgba'))
        size = os.path.getsize(self.path(name, '.rgba'))
        if size != WIDTH * HEIGHT * 4:
            sys.exit(f'{name}: convert decoded {size} bytes')
        self.cases.append(f'{name} {WIDTH} {HEIGHT} read')

    def refuse_case(self, name):
        self.cases.append(f'{name} {WIDTH} {HEIGHT} refuse')


def main(convert, out):
    os.makedirs(out, exist_ok=True)
    m = Maker(convert, out)
    bits, comp, used = 4, 5, 9  # indices into the header fields

    m.convert_to('bits1', '-colors', '2', '-compress', 'none')
    m.expect('bits1', {bits: 1, comp: 0})
    m.read_case('bits1')
    m.convert_to('bits4', '-colors', '16', '-compress', 'none')
    m.expect('bits4', {bits: 4, comp: 0})
    m.read_case('bits4')
    data = m.convert_to('bits8', '-colors', '200', '-compress', 'none')
    m.expect('bits8', {bits: 8, comp: 0})
    m.read_case('bits8')
    m.convert_to('bits24', '-type', 'truecolor', '-compress', 'none')
    m.expect('bits24', {bits: 24, comp: 0})
    m.read_case('bits24')
    m.convert_to('bits32', '-alpha', 'set', '-channel', 'A', '-fx', '(i+j)/(w+h)', '+channel', '-define',
                 'bmp3:alpha=true', '-compress', 'none')
    m.expect('bits32', {bits: 32, comp: 0})
    m.read_case('bits32')
    m.convert_to('bits32_opaque', '-alpha', 'set', '-alpha', 'opaque', '-define', 'bmp3:alpha=true', '-compress', 'none')
    m.expect('bits32_opaque', {bits: 32, comp: 0})
    m.read_case('bits32_opaque')

    # A short colour table: 20 colours, the table cut to the entries the pixels use.
    header, masks, table, rows = split(m.convert_to('bits8_full', '-colors', '20', '-compress', 'none'))
    m.expect('bits8_full', {bits: 8, comp: 0})
    entries = max(max(row[:WIDTH]) for row in rows) + 1
    header[used] = entries
    m.write('bits8_short', pack_file(header, masks, table[:4 * entries], rows))
    m.read_case('bits8_short')

    # Top-down rows: the same pixels stored the other way with a negative height.
    for name in ('bits24', 'bits8'):
        header, masks, table, rows = split(open(m.path(name, '.bmp'), 'rb').read())
        header[2] = -header[2]
        m.write(name + '_topdown', pack_file(header, masks, table, rows[::-1]))
        m.read_case(name + '_topdown')

    # 16 bits with a 40-byte header, from the version-5 files convert writes for them.
    for name, subtype, compression in (('bits16_555', 'RGB555', 0), ('bits16_565', 'RGB565', 3)):
        header, masks, table, rows = split(m.convert_to(name, '-define', f'bmp:subtype={subtype}', fmt='BMP'))
        if header[bits] != 16:
            sys.exit(f'{name}: convert wrote {header[bits]} bits')
        header[comp] = compression
        m.write(name, pack_file(header, masks if compression == 3 else b'', b'', rows))
        m.read_case(name)

    # What the library does not read: other header versions and run-length compression.
    v5 = m.convert_to('header_v5', '-type', 'truecolor', fmt='BMP')
    m.expect('header_v5', {0: 124})
    m.refuse_case('header_v5')
    offset = struct.unpack_from('<I', v5, 10)[0]
    v4 = bytearray(v5[:14 + 108] + v5[14 + 124:])
    struct.pack_into('<I', v4, 14, 108)
    struct.pack_into('<I', v4, 10, offset - 16)
    struct.pack_into('<I', v4, 2, len(v4))
    m.write('header_v4', bytes(v4))
    m.refuse_case('header_v4')
    m.convert_to('rle8', '-colors', '200', '-compress', 'RLE')
    m.expect('rle8', {bits: 8, comp: 1})
    m.refuse_case('rle8')
    # convert's own 40-byte 16-bit file says BI_BITFIELDS but leaves no room for the masks.
    m.convert_to('bits16_no_masks', '-define', 'bmp:subtype=RGB565')
    m.expect('bits16_no_masks', {bits: 16, comp: 3})
    m.refuse_case('bits16_no_masks')

    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        f.write('\n'.join(m.cases) + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 3 or not os.access(sys.argv[1], os.X_OK):
        sys.exit('usage: make_bmp_files.py CONVERT OUTDIR (ImageMagick\'s convert must exist: tools/install-deps.sh)')
    main(sys.argv[1], sys.argv[2])
