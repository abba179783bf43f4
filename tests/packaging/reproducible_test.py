#!/usr/bin/env python3
"""The Debian package as Debian's builds make it: the package's build (CMakePresets.json,
"package") of the same sources in two folders of different names, with SOURCE_DATE_EPOCH set,
gives the same .deb byte for byte; and lintian, pedantic, finds nothing to say of its hardening.
Exits 77 (skipped) where git, dpkg-buildflags or lintian is missing, or the sources are not a git
checkout.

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

TOOLS = ("git", "dpkg-buildflags", "dpkg-deb", "lintian")
# A time of its own, far from now, so that nothing taken from the clock could pass unnoticed.
SOURCE_DATE_EPOCH = "1600000000"


def run(*command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with status {result.returncode}:\n"
                             f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def copy_of_the_sources(folder):
    """The files git knows of, as the working tree has them, in `folder`."""
    listed = run("git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    for name in filter(None, listed.split("\0")):
        source = os.path.join(SOURCE, name)
        if os.path.isfile(source):
            os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(source, os.path.join(folder, name))


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def package_built_in(folder):
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
    for name in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS"):
        env.pop(name, None)
    run(CMAKE, "--preset", "package", cwd=folder, env=env)
    run(CMAKE, "--build", "--preset", "package", "-j", os.environ.get("JOBS", "2"), cwd=folder, env=env)
    run(CPACK, "--preset", "package", cwd=folder, env=env)
    (deb,) = glob.glob(os.path.join(folder, "build", "package", "*.deb"))
    return deb


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="quorbinex-reproducible-")
        # Both copies before either build, so that the two hold the same sources.
        folders = [os.path.join(cls.scratch.name, folder) for folder in ("first", "the-second-folder")]
        for folder in folders:
            copy_of_the_sources(folder)
        cls.debs = [package_built_in(folder) for folder in folders]

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_two_builds_in_different_folders_make_the_same_deb(self):
        first, second = (read_bytes(deb) for deb in self.debs)
        if first != second:
            listings = [run("dpkg-deb", "--contents", deb) for deb in self.debs]
            self.assertEqual(listings[0], listings[1])
            self.fail("the two packages list the same files but differ in their bytes")

    def test_lintian_finds_no_hardening_missing(self):
        said = subprocess.run(["lintian", "--pedantic", self.debs[0]], capture_output=True, text=True).stdout
        self.assertEqual([line for line in said.splitlines() if "hardening" in line], [], said)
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
    SOURCE, CMAKE, CPACK = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing or not os.path.exists(os.path.join(SOURCE, ".git")):
        print("skipped: " + (", ".join("missing " + tool for tool in missing) or "not a git checkout"))
        sys.exit(77)
    unittest.main(verbosity=2)
