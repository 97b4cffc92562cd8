#!/usr/bin/env python3
"""Fails when a program needs a shared library it must not need.

Usage: check_links.py --forbid NAME... --program FILE...

Reads each program's needed libraries (readelf -d) and refuses those whose
name starts with "lib" and one of the forbidden names.
"""
import argparse
import re
import subprocess
import sys


def needed(program):
    out = subprocess.run(['readelf', '-d', program], check=True, capture_output=True, text=True).stdout
    return re.findall(r'\(NEEDED\)\s+Shared library: \[([^\]]+)\]', out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--forbid', nargs='+', required=True)
    parser.add_argument('--program', nargs='+', required=True)
    args = parser.parse_args()
    faults = 0
    for program in args.program:
        libraries = needed(program)
        for library in libraries:
            if any(library.startswith('lib' + name + '.') for name in args.forbid):
                print(f'{program} needs {library}')
                faults += 1
        print(f'{program}: {" ".join(libraries)}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
