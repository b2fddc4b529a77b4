#!/usr/bin/env python3
"""`cmake --install` puts morvane-cli, its man pages, its bash completion and
its licences where a Linux system looks for them, under the prefix given
when installing, or else the one the build was configured with, inside
DESTDIR when that is set; and the program installed runs.

usage: install_test.py CMAKE BUILD_TREE CONFIGURED_PREFIX SOURCE_TREE VERSION
"""
import gzip
import os
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD, CONFIGURED_PREFIX, SOURCE, VERSION = sys.argv[1:6]

# Each installed file by its place under the prefix, and where it comes from
# in the source tree (None: made by the build).
INSTALLED = {
    "bin/morvane-cli": None,
    "share/man/man1/morvane-cli.1.gz": "docs/morvane-cli.1",
    "share/man/zh_CN/man1/morvane-cli.1.gz": "docs/morvane-cli.zh_CN.1",
    "share/bash-completion/completions/morvane-cli": "packaging/morvane-cli.bash",
    "share/doc/morvane-cli/copyright": None,
    "share/doc/morvane-cli/changelog.gz": None,
}


def files_under(folder):
    return {
        os.path.relpath(os.path.join(path, name), folder)
        for path, _, names in os.walk(folder)
        for name in names
    }


def read(path):
    with open(path, "rb") as file:
        return file.read()


def completions(script, words):
    """What bash completes the last of `words` to, as it would on a command
    line, with the completion that `script` sets for morvane-cli."""
    program = (
        'source "$1"; shift\n'
        'function=$(complete -p morvane-cli | sed -n "s/.* -F \\([^ ]*\\) .*/\\1/p")\n'
        'COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))\n'
        '"$function" morvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"\n'
        'printf "%s\\n" "${COMPREPLY[@]}"\n'
    )
    run = subprocess.run(["bash", "-c", program, "bash", script, *words],
                         capture_output=True, text=True, check=True)
    return set(run.stdout.split())


class Install(unittest.TestCase):
    def install(self, arguments, destdir=None, umask=0o022):
        environment = dict(os.environ)
        environment.pop("DESTDIR", None)
        if destdir is not None:
            environment["DESTDIR"] = destdir
        subprocess.run([CMAKE, "--install", BUILD, *arguments], env=environment, check=True,
                       stdout=subprocess.DEVNULL, preexec_fn=lambda: os.umask(umask))

    def test_puts_each_file_in_its_place(self):
        with tempfile.TemporaryDirectory() as folder:
            prefix = os.path.join(folder, "prefix")
            staged = os.path.join(folder, "staged")
            cases = [
                ("--prefix, no DESTDIR", ["--prefix", prefix], None, prefix),
                ("--prefix inside DESTDIR", ["--prefix", "/usr"], staged, staged + "/usr"),
                ("the configured prefix inside DESTDIR", [], staged + "2",
                 staged + "2" + CONFIGURED_PREFIX),
            ]
            for what, arguments, destdir, root in cases:
                with self.subTest(what):
                    self.install(arguments, destdir)
                    top = destdir if destdir is not None else prefix
                    self.assertEqual(files_under(top),
                                     {os.path.relpath(os.path.join(root, f), top) for f in INSTALLED})
                    for place, source in INSTALLED.items():
                        if source is None:
                            continue
                        installed = read(os.path.join(root, place))
                        if place.endswith(".gz"):
                            installed = gzip.decompress(installed)
                        self.assertEqual(installed, read(os.path.join(SOURCE, source)), place)

                    program = os.path.join(root, "bin/morvane-cli")
                    version = subprocess.run([program, "--version"], capture_output=True,
                                             text=True, check=True)
                    self.assertEqual(version.stdout, f"morvane-cli {VERSION}\n")

    def test_installed_files_read_as_what_they_are(self):
        # The modes of a package, whatever the umask of whoever installs it:
        # under 000 a folder that anyone may write in would let any user of
        # the computer replace the program.
        for umask in (0o077, 0o000):
            with self.subTest(umask=oct(umask)), tempfile.TemporaryDirectory() as folder:
                root = os.path.join(folder, "prefix")
                self.install(["--prefix", root], umask=umask)
                for place in INSTALLED:
                    mode = os.stat(os.path.join(root, place)).st_mode & 0o7777
                    self.assertEqual(mode, 0o755 if place.startswith("bin/") else 0o644, place)
                for path, folders, _ in os.walk(root):
                    for name in [path] + [os.path.join(path, f) for f in folders]:
                        self.assertEqual(os.stat(name).st_mode & 0o7777, 0o755, name)
        with tempfile.TemporaryDirectory() as root:
            self.install(["--prefix", root])
            self.assertIn(b"ISC", read(os.path.join(root, "share/doc/morvane-cli/copyright")))
            completion = os.path.join(root, "share/bash-completion/completions/morvane-cli")
            self.assertEqual(completions(completion, ["morvane-cli", "enc"]), {"encrypt"})
            self.assertEqual(completions(completion, ["morvane-cli", "verify", "--password-f"]),
                             {"--password-file"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
