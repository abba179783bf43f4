#!/usr/bin/env python3
"""pe_header.py NM LINKED STRIPPED: the PE header of STRIPPED, the stripped copy of the program
LINKED, as the zip ships it:
- its load configuration directory (data directory 10) pointed at _load_config_used, which
  dll_search.cpp defines and which the linker of Debian 12 (binutils 2.40) leaves unpointed:
  without it Windows never reads the load flags there. The symbol is looked up in LINKED, as
  STRIPPED has no symbols; stripping moves no section.
- no time in it: strip puts its own in the header (the link put none), which would make two
  zips of one commit differ. The checksum is made again for the header as it is then.
STRIPPED is rewritten whole, through a temporary file."""

import os
import struct
import subprocess
import sys

LOAD_CONFIG = 10


def checksum(image, field):
    """The PE checksum: 16-bit words summed with their carries, the field itself left out, plus
    the file's length."""
    total = 0
    padded = image + b"\0" * (len(image) % 2)
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
    total -= struct.unpack_from("<H", padded, field)[0] + struct.unpack_from("<H", padded, field + 2)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def main(nm, linked, stripped):
    symbols = subprocess.run([nm, linked], capture_output=True, text=True, check=True).stdout
    (address,) = [int(line.split()[0], 16) for line in symbols.splitlines() if line.endswith(" _load_config_used")]
    with open(stripped, "rb") as file:
        image = bytearray(file.read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", image, optional)[0] == 0x20B, "not PE32+"
    rva = address - struct.unpack_from("<Q", image, optional + 24)[0]  # less the image base
    # The structure's own Size field, found through the section that holds it.
    table = optional + optional_size
    for index in range(sections):
        virtual_size, virtual_address, _, raw_pointer = struct.unpack_from("<IIII", image, table + 40 * index + 8)
        if virtual_address <= rva < virtual_address + virtual_size:
            size = struct.unpack_from("<I", image, raw_pointer + rva - virtual_address)[0]
            break
    else:
        sys.exit(f"pe_header.py: _load_config_used is in no section of {stripped}")
    struct.pack_into("<II", image, optional + 112 + 8 * LOAD_CONFIG, rva, size)
    struct.pack_into("<I", image, pe + 8, 0)  # TimeDateStamp
    struct.pack_into("<I", image, optional + 64, checksum(image, optional + 64))
    temporary = stripped + ".header"
    with open(temporary, "wb") as file:
        file.write(image)
    os.chmod(temporary, os.stat(stripped).st_mode)
    os.replace(temporary, stripped)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
