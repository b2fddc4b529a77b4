#!/usr/bin/env python3
"""Writes the portable zip: the named files of a folder, at the zip's top level.

usage: make_zip.py ZIP FOLDER NAME...

Names that are not ASCII are stored as UTF-8 and flagged so, which Windows'
own zip folders read; without the flag they would show in the OEM code page.
The zip is written beside its final name and moved there, so an interrupted
build never leaves a zip that looks finished.
"""
import os
import sys
import zipfile


def main(zip_path, folder, names):
    partial = zip_path + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in names:
            archive.write(os.path.join(folder, name), name)
    os.replace(partial, zip_path)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
