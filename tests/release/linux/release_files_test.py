#!/usr/bin/env python3
"""The Linux release: the tarball holds the installed tree under one folder,
with the modes and owner of a package, the Debian package holds the same
files under /usr and says what it needs, and the program in them runs.

usage: release_files_test.py TARBALL DEB_FOLDER VERSION

DEB_FOLDER holds the one package that cpack made, named for the
architecture it found.
"""
import glob
import gzip
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

TARBALL, DEB_FOLDER, VERSION = sys.argv[1:4]
(DEB,) = glob.glob(os.path.join(DEB_FOLDER, "*.deb"))
TOP = os.path.basename(TARBALL)[: -len(".tar.gz")]
FILES = {
    "bin/morvane-cli",
    "share/bash-completion/completions/morvane-cli",
    "share/doc/morvane-cli/changelog.gz",
    "share/doc/morvane-cli/copyright",
    "share/man/man1/morvane-cli.1.gz",
    "share/man/zh_CN/man1/morvane-cli.1.gz",
}


def folders_of(files):
    return {os.path.dirname(f)[: i] for f in files for i in range(1, len(os.path.dirname(f)) + 1)
            if i == len(os.path.dirname(f)) or os.path.dirname(f)[i] == "/"}


def tarball_files():
    """The tarball's regular files, by their place under its folder."""
    with tarfile.open(TARBALL) as archive:
        return {
            member.name[len(TOP) + 1:]: archive.extractfile(member).read()
            for member in archive.getmembers() if member.isfile()
        }


def deb_files():
    """The package's regular files, by their place under /usr."""
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", DEB], capture_output=True,
                          check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return {
            member.name[len("./usr/"):]: archive.extractfile(member).read()
            for member in archive.getmembers() if member.isfile()
        }


def deb_field(name):
    return subprocess.run(["dpkg-deb", "--field", DEB, name], capture_output=True, text=True,
                          check=True).stdout.strip()


class Tarball(unittest.TestCase):
    def test_holds_the_installed_files_under_one_folder(self):
        with tarfile.open(TARBALL) as archive:
            members = archive.getmembers()
        names = [m.name for m in members]
        expected = {TOP} | {f"{TOP}/{p}" for p in FILES | folders_of(FILES)}
        self.assertEqual(set(names), expected)
        self.assertEqual(names, sorted(names), "in the order of their names")

    def test_entries_are_roots_with_a_packages_modes_and_one_date(self):
        with tarfile.open(TARBALL) as archive:
            members = archive.getmembers()
        for member in members:
            with self.subTest(member.name):
                self.assertEqual((member.uid, member.gid), (0, 0))
                self.assertEqual((member.uname, member.gname), ("", ""))
                executable = member.isdir() or member.name.endswith("/bin/morvane-cli")
                self.assertEqual(member.mode, 0o755 if executable else 0o644)
        self.assertEqual(len({m.mtime for m in members}), 1)

    def test_its_program_runs(self):
        with tempfile.TemporaryDirectory() as folder:
            with tarfile.open(TARBALL) as archive:
                archive.extractall(folder)
            program = os.path.join(folder, TOP, "bin/morvane-cli")
            run = subprocess.run([program, "--version"], capture_output=True, text=True)
            self.assertEqual((run.returncode, run.stdout), (0, f"morvane-cli {VERSION}\n"))

    def test_pages_and_licences_read_as_such(self):
        files = tarball_files()
        for page in ("share/man/man1/morvane-cli.1.gz", "share/man/zh_CN/man1/morvane-cli.1.gz"):
            self.assertTrue(gzip.decompress(files[page]).startswith(b".TH MORVANE-CLI 1"), page)
        copyright = files["share/doc/morvane-cli/copyright"]
        self.assertIn(b"MIT License", copyright)
        self.assertIn(b"License: ISC", copyright, "libsodium's, linked into the program")


class DebianPackage(unittest.TestCase):
    def test_holds_the_tarballs_files_under_usr(self):
        self.assertEqual(deb_files(), tarball_files())

    def test_names_itself_and_what_it_needs(self):
        self.assertEqual(deb_field("Package"), "morvane-cli")
        self.assertEqual(deb_field("Version"), VERSION)
        architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                                      text=True, check=True).stdout.strip()
        self.assertEqual(deb_field("Architecture"), architecture)
        # Each library the program needs comes from a package it depends on.
        depends = {d.split()[0] for d in deb_field("Depends").split(", ") if d}
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "morvane-cli")
            with open(program, "wb") as file:
                file.write(deb_files()["bin/morvane-cli"])
            dynamic = subprocess.run(["readelf", "--dynamic", program], capture_output=True,
                                     text=True, check=True).stdout
        needed = [line.split("[")[1].rstrip("]") for line in dynamic.splitlines()
                  if "(NEEDED)" in line]
        self.assertIn("libc.so.6", needed)
        for library in needed:
            with self.subTest(library):
                owners = subprocess.run(["dpkg", "--search", f"*/{library}"],
                                        capture_output=True, text=True, check=True).stdout
                packages = {line.split(":")[0] for line in owners.splitlines()}
                self.assertTrue(packages & depends, f"{library} from {packages}: {depends}")

    # Down to its informational tags: among them, that the program is built
    # hardened as Debian builds its own (hardening-no-bindnow,
    # hardening-no-fortify-functions) and stripped as Debian strips.
    @unittest.skipUnless(shutil.which("lintian"), "lintian is not installed")
    def test_lintian_finds_nothing_down_to_information(self):
        run = subprocess.run(["lintian", "--tag-display-limit", "0", "--display-info", DEB],
                             capture_output=True, text=True)
        tags = [line for line in run.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")]
        self.assertEqual(tags, [], run.stdout + run.stderr)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
