#!/usr/bin/env python3
"""Writes the portable zip: the named files of a folder, at the zip's top level.

usage: make_zip.py ZIP FOLDER NAME...

Names that are not ASCII are stored as UTF-8 and flagged so, which Windows'
own zip folders read; without the flag they would show in the OEM code page.
The zip is written beside its final name and moved there, so an interrupted
build never leaves a zip that looks finished.

The same files give the same zip, byte for byte, wherever and whenever it is
made: the entries come in the order named, each dated SOURCE_DATE_EPOCH when
that is set (the release's commit time, from scripts/package) and else its
file's time, and none carries the builder's permissions.
"""
import os
import sys
import time
import zipfile


def entry(name, path):
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH", os.stat(path).st_mtime))
    info = zipfile.ZipInfo(name, date_time=time.gmtime(seconds)[:6])
    info.compress_type = zipfile.ZIP_DEFLATED
    # Made as on Windows, whose attributes are none of these files' business.
    info.create_system = 0
    info.external_attr = 0
    return info


def main(zip_path, folder, names):
    partial = zip_path + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                archive.writestr(entry(name, path), file.read(), compresslevel=9)
    os.replace(partial, zip_path)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
