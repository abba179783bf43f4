#!/usr/bin/env python3
"""load_config.py NM EXE: points EXE's load configuration directory (the PE header's data
directory 10) at its _load_config_used, which dll_search.cpp defines and which the linker of
Debian 12 (binutils 2.40) leaves unpointed: without it Windows never reads the load flags there.
EXE is rewritten whole, through a temporary file."""

import os
import struct
import subprocess
import sys

LOAD_CONFIG = 10

def main(nm, exe):
    symbols = subprocess.run([nm, exe], capture_output=True, text=True, check=True).stdout
    (address,) = [int(line.split()[0], 16) for line in symbols.splitlines() if line.endswith(" _load_config_used")]
    with open(exe, "rb") as file:
        image = bytearray(file.read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", image, optional)[0] == 0x20B, "not PE32+"
    image_base = struct.unpack_from("<Q", image, optional + 24)[0]
    rva = address - image_base
    # The structure's own Size field, found through the section that holds it.
    table = optional + optional_size
    for index in range(sections):
        virtual_size, virtual_address, _, raw_pointer = struct.unpack_from("<IIII", image, table + 40 * index + 8)
        if virtual_address <= rva < virtual_address + virtual_size:
            size = struct.unpack_from("<I", image, raw_pointer + rva - virtual_address)[0]
            break
    else:
        sys.exit(f"load_config.py: _load_config_used is in no section of {exe}")
    struct.pack_into("<II", image, optional + 112 + 8 * LOAD_CONFIG, rva, size)
    temporary = exe + ".load-config"
    with open(temporary, "wb") as file:
        file.write(image)
    os.chmod(temporary, os.stat(exe).st_mode)
    os.replace(temporary, exe)

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
