#!/usr/bin/env python3
"""Writes the portable zip: the named files of a folder, at the zip's top level.

usage: make_zip.py ZIP FOLDER NAME...

Names that are not ASCII are stored as UTF-8 and flagged so, which Windows'
own zip folders read; without the flag they would show in the OEM code page.
Debian's unzip shows such a name of an entry made on Windows as garbage,
flag or not; it takes the name from Info-ZIP's Unicode Path extra field
instead, which each such name is given too.
The zip is written beside its final name and moved there, so an interrupted
build never leaves a zip that looks finished.

The same files give the same zip, byte for byte, wherever and whenever it is
made: the entries come in the order named, each dated SOURCE_DATE_EPOCH when
that is set (the release's commit time, from scripts/package) and else its
file's time, and none carries the builder's permissions.
"""
import os
import struct
import sys
import time
import zipfile
import zlib

# The Info-ZIP Unicode Path extra field: its tag, then the size of what
# follows, a version (1), the CRC-32 of the header's own name field and the
# name in UTF-8. The CRC lets a reader tell that a tool which does not know
# the field renamed the entry, leaving the field behind.
UNICODE_PATH_TAG = 0x7075
UNICODE_PATH_VERSION = 1


def unicode_path_field(name):
    utf8 = name.encode("utf-8")
    return struct.pack("<HHBI", UNICODE_PATH_TAG, 1 + 4 + len(utf8), UNICODE_PATH_VERSION,
                       zlib.crc32(utf8)) + utf8


def entry(name, path):
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH", os.stat(path).st_mtime))
    info = zipfile.ZipInfo(name, date_time=time.gmtime(seconds)[:6])
    info.compress_type = zipfile.ZIP_DEFLATED
    # Made as on Windows, whose attributes are none of these files' business.
    info.create_system = 0
    info.external_attr = 0
    if not name.isascii():
        # zipfile stores such a name in UTF-8, so the header's field and the
        # extra field hold the same bytes.
        info.extra = unicode_path_field(name)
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
