#!/usr/bin/env python3
"""Fails when a library source includes a header of a higher layer.

Usage: check_layers.py LIB_DIR LAYERS_FILE

LAYERS_FILE lists the library's folders by layer, lowest first, one layer a
line, folders separated by blanks (lib/CMakeLists.txt writes it). Folders of
one layer may include each other; a folder includes only its own layer and
those below it.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/')


def main(lib_dir, layers_file):
    layer_of = {}
    for number, line in enumerate(pathlib.Path(layers_file).read_text().splitlines()):
        for folder in line.split():
            layer_of[folder] = number
    lib = pathlib.Path(lib_dir)
    faults = []
    for path in sorted(lib.rglob('*')):
        if path.suffix not in ('.h', '.cpp', '.inc'):
            continue
        folder = path.relative_to(lib).parts[0]
        if folder not in layer_of:
            faults.append(f'{path.relative_to(lib)}: folder "{folder}" has no layer in {layers_file}')
            continue
        for number, text in enumerate(path.read_text(errors='replace').splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            target = match.group(1)
            if target in layer_of and layer_of[target] > layer_of[folder]:
                faults.append(f'{path.relative_to(lib)}:{number}: "{folder}" includes "{target}", a higher layer')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
