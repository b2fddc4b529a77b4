#!/usr/bin/env python3
"""Both programs and the installer link only DLLs that Windows takes from
System32 whatever lies beside them, and both programs start at the code that
keeps every later DLL search to System32 (the installer's own start does so).

Windows takes a KnownDLL from System32 always, and the common controls from
the side-by-side store when the manifest names version 6; any other DLL it
looks for in the program's folder first, where the portable zip is unpacked.
A DLL not named here is loaded from System32 at run time instead
(src/platform/system_libraries_win32.h).

usage: program_imports_test.py OBJDUMP NM MORVANE_EXE MORVANE_CLI_EXE INSTALLER
"""
import re
import subprocess
import sys
import unittest

OBJDUMP, NM, MORVANE_EXE, MORVANE_CLI, INSTALLER = sys.argv[1:6]

# KnownDLLs of Windows 7 to 11 that the programs use.
KNOWN_DLLS = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll",
}
SIDE_BY_SIDE = {"comctl32.dll"}
COMMON_CONTROLS_6 = b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'


def headers(program):
    return subprocess.run([OBJDUMP, "-p", program], check=True, capture_output=True,
                          text=True).stdout


def imported_dlls(program):
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers(program))}


def entry_point(program):
    text = headers(program)
    image_base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", text, re.M).group(1), 16)
    entry = int(re.search(r"^AddressOfEntryPoint\s+([0-9a-fA-F]+)", text, re.M).group(1), 16)
    return image_base + entry


def symbol_address(program, name):
    symbols = subprocess.run([NM, program], check=True, capture_output=True, text=True).stdout
    found = re.search(r"^([0-9a-fA-F]+) T " + re.escape(name) + "$", symbols, re.M)
    return int(found.group(1), 16) if found else None


class ProgramImports(unittest.TestCase):
    def test_the_window_links_only_known_and_side_by_side_dlls(self):
        self.assertLessEqual(imported_dlls(MORVANE_EXE), KNOWN_DLLS | SIDE_BY_SIDE)

    def test_the_installer_links_only_known_and_side_by_side_dlls(self):
        self.assertLessEqual(imported_dlls(INSTALLER), KNOWN_DLLS | SIDE_BY_SIDE)
        # Its manifest, which NSIS writes uncompressed, takes the common
        # controls from the side-by-side store.
        with open(INSTALLER, "rb") as installer:
            self.assertTrue(COMMON_CONTROLS_6 in installer.read(),
                            "the installer's manifest names no common controls 6")

    def test_the_console_program_links_only_known_dlls(self):
        self.assertLessEqual(imported_dlls(MORVANE_CLI), KNOWN_DLLS)

    def test_both_start_where_the_dll_search_is_kept_to_system32(self):
        for program, start in ((MORVANE_EXE, "morvaneWindowStart"),
                               (MORVANE_CLI, "morvaneCliStart")):
            with self.subTest(program):
                self.assertEqual(entry_point(program), symbol_address(program, start))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
