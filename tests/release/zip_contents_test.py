#!/usr/bin/env python3
"""The portable zip holds the release's files by name, at its top level, and
its programs are the ones this build made and the tests ran.

usage: zip_contents_test.py ZIP MORVANE_EXE MORVANE_CLI_EXE SODIUM_LICENSE LICENSE
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

ZIP, MORVANE_EXE, MORVANE_CLI, SODIUM_LICENSE, LICENSE = sys.argv[1:6]
GUIDE = "使用说明.txt"
NAMES = {"morvane.exe", "morvane-cli.exe", GUIDE, "LICENSE.txt", "libsodium-LICENSE.txt"}
UTF8_NAME_FLAG = 0x800


def read(path):
    with open(path, "rb") as file:
        return file.read()


def windows_text(path):
    return read(path).replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


class ZipContents(unittest.TestCase):
    def setUp(self):
        self.zip = zipfile.ZipFile(ZIP)
        self.addCleanup(self.zip.close)

    def test_holds_the_release_files_and_nothing_else(self):
        self.assertEqual(set(self.zip.namelist()), NAMES)
        self.assertIsNone(self.zip.testzip())

    def test_programs_are_this_builds(self):
        self.assertEqual(self.zip.read("morvane.exe"), read(MORVANE_EXE))
        self.assertEqual(self.zip.read("morvane-cli.exe"), read(MORVANE_CLI))

    def test_guide_is_utf8_with_a_byte_order_mark_and_crlf_lines(self):
        guide = self.zip.read(GUIDE)
        self.assertTrue(guide.startswith(b"\xef\xbb\xbf"))
        guide.decode("utf-8")
        self.assertEqual(guide.count(b"\n"), guide.count(b"\r\n"))
        # Windows shows a name without the UTF-8 flag in the OEM code page.
        self.assertTrue(self.zip.getinfo(GUIDE).flag_bits & UTF8_NAME_FLAG)

    def test_debians_unzip_reads_the_guides_name(self):
        environment = dict(os.environ, LC_ALL="C.UTF-8")
        listed = subprocess.run(["unzip", "-l", ZIP], env=environment, capture_output=True,
                                check=True).stdout.decode("utf-8", "replace")
        self.assertIn(f"   {GUIDE}\n", listed)
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["unzip", "-q", ZIP, "-d", folder], env=environment, check=True)
            self.assertEqual(set(os.listdir(folder)), NAMES)
        # What it reads is the Unicode Path extra field, which other readers
        # take only with the CRC of the name it stands for.
        name = GUIDE.encode("utf-8")
        self.assertEqual(self.zip.getinfo(GUIDE).extra,
                         struct.pack("<HHBI", 0x7075, 5 + len(name), 1, zlib.crc32(name)) + name)

    def test_licences_are_the_projects_and_libsodiums_own(self):
        self.assertEqual(self.zip.read("LICENSE.txt"), windows_text(LICENSE))
        self.assertEqual(self.zip.read("libsodium-LICENSE.txt"), windows_text(SODIUM_LICENSE))
        self.assertIn(b"ISC License", self.zip.read("libsodium-LICENSE.txt"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
