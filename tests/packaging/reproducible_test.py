#!/usr/bin/env python3
"""The Debian package as Debian's builds make it: the package's build (CMakePresets.json,
"package") of the same sources in two folders of different names, with SOURCE_DATE_EPOCH set,
one under a umask of 022 (root's, Debian 12's users') and one under 002 (Debian 13's users'),
gives the same .deb byte for byte, its folders 0755 and its files 0644 or 0755; and lintian,
pedantic, finds nothing to say of its hardening or its modes. The sources are the files git
knows of, or, where there is no git checkout (a copied tree), every file but the builds' and
npm's. Exits 77 (skipped) where dpkg-buildflags or lintian is missing.

Usage: reproducible_test.py SOURCE-DIR CMAKE CPACK"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = ""
CMAKE = ""
CPACK = ""
# How many jobs each build runs.
JOBS = ""

TOOLS = ("dpkg-buildflags", "dpkg-deb", "lintian")
# The umask each folder's build runs under.
UMASKS = {"first": 0o022, "the-second-folder": 0o002}
# A time of its own, far from now, so that nothing taken from the clock could pass unnoticed.
SOURCE_DATE_EPOCH = "1600000000"


def run(*command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with status {result.returncode}:\n"
                             f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def source_files():
    """The sources' files, relative to SOURCE."""
    if os.path.exists(os.path.join(SOURCE, ".git")):
        listed = run("git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
        return filter(None, listed.split("\0"))
    names = []
    for folder, subfolders, files in os.walk(SOURCE):
        relative = os.path.relpath(folder, SOURCE)
        subfolders[:] = [name for name in subfolders
                         if name != "node_modules" and not (relative == "." and name in ("build", ".git"))]
        names += [os.path.normpath(os.path.join(relative, name)) for name in files]
    return names


def copy_of_the_sources(folder):
    """The sources' files, as the working tree has them, in `folder`."""
    for name in source_files():
        source = os.path.join(SOURCE, name)
        if os.path.isfile(source):
            os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(source, os.path.join(folder, name))


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def package_built_in(folder, umask):
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
    for name in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS"):
        env.pop(name, None)
    before = os.umask(umask)
    try:
        run(CMAKE, "--preset", "package", cwd=folder, env=env)
        run(CMAKE, "--build", "--preset", "package", "-j", JOBS, cwd=folder, env=env)
        run(CPACK, "--preset", "package", cwd=folder, env=env)
    finally:
        os.umask(before)
    (deb,) = glob.glob(os.path.join(folder, "build", "package", "*.deb"))
    return deb


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="quorbinex-reproducible-")
        # Both copies before either build, so that the two hold the same sources.
        folders = {os.path.join(cls.scratch.name, folder): umask for folder, umask in UMASKS.items()}
        for folder in folders:
            copy_of_the_sources(folder)
        cls.debs = [package_built_in(folder, umask) for folder, umask in folders.items()]

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_two_builds_in_different_folders_make_the_same_deb(self):
        first, second = (read_bytes(deb) for deb in self.debs)
        if first != second:
            listings = [run("dpkg-deb", "--contents", deb) for deb in self.debs]
            self.assertEqual(listings[0], listings[1])
            self.fail("the two packages list the same files but differ in their bytes")

    def test_folders_are_0755_and_files_0644_or_0755_whoever_built_it(self):
        for deb in self.debs:
            listing = run("dpkg-deb", "--contents", deb).splitlines()
            self.assertTrue(listing)
            for line in listing:
                mode, path = line.split()[0], line.split()[-1]
                with self.subTest(deb=os.path.basename(os.path.dirname(os.path.dirname(os.path.dirname(deb)))),
                                  path=path):
                    self.assertIn(mode, ("drwxr-xr-x",) if path.endswith("/") else ("-rw-r--r--", "-rwxr-xr-x"))

    def test_lintian_finds_no_hardening_missing_nor_odd_modes(self):
        for deb in self.debs:
            said = subprocess.run(["lintian", "--pedantic", deb], capture_output=True, text=True).stdout
            self.assertEqual([line for line in said.splitlines() if "hardening" in line or "-perm" in line], [],
                             said)
        # The package's build is hardened as Debian's are: the checks would fail without it.
        headers = run("readelf", "--dynamic", "--program-headers", "--wide",
                      os.path.join(self.scratch.name, "first", "build", "package", "window", "quorbinex"))
        self.assertIn("GNU_RELRO", headers)
        self.assertRegex(headers, r"\(FLAGS\)\s+BIND_NOW|\(FLAGS_1\).*NOW")
        symbols = run("readelf", "--dyn-syms", "--wide",
                      os.path.join(self.scratch.name, "first", "build", "package", "window", "quorbinex"))
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk@")


if __name__ == "__main__":
    SOURCE, CMAKE, CPACK, JOBS = (sys.argv.pop(1) for _ in range(4))
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if os.path.exists(os.path.join(SOURCE, ".git")) and shutil.which("git") is None:
        missing.append("git")
    if missing:
        print("skipped: " + ", ".join("missing " + tool for tool in missing))
        sys.exit(77)
    # The builds take only the processor time the tests beside them leave, as scripts/test's
    # Windows build does: the real-time tests keep their pace, and CTest counts this one test as
    # one processor whatever its jobs.
    os.sched_setscheduler(0, os.SCHED_IDLE, os.sched_param(0))
    unittest.main(verbosity=2)
