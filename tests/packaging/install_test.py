#!/usr/bin/env python3
"""What the build installs, as a desktop and Debian see it: `cmake --install` into a folder of
its own, checked by the validators of the desktop entry, the AppStream file and the man pages;
then the .deb that cpack makes from the same build, read with dpkg-deb and checked by lintian.
Exits 77 (skipped) where a validator is missing.

Usage: install_test.py BUILD-DIR CPACK"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

BUILD = ""
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CPACK = ""

TOOLS = ("desktop-file-validate", "appstreamcli", "mandoc", "dpkg-deb", "dpkg-shlibdeps", "lintian", "file", "apt-get")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# All a validator may say of a file with nothing wrong: appstreamcli's verdict, and the note of
# AppStream before 1.0 (Debian 12's 0.16) that it does not know <developer>, which 1.0 asks for.
SAID_ON_SUCCESS = (r"✔ Validation was successful(: infos: 1)?\.?"
                   r"|I: org\.quorbinex\.quorbinex:\d+: unknown-tag developer")
# What AppStream 1.0 says of a metainfo without a home page, and its verdict then: a build that
# names none (packaging/metainfo.cmake says why) may hear this, and nothing else.
SAID_WITHOUT_A_HOME_PAGE = (r"W: org\.quorbinex\.quorbinex:~: url-homepage-missing"
                            r"|✘ Validation failed: warnings: 1")
METAINFO_SCRIPT = os.path.join(SOURCE, "packaging", "metainfo.cmake")

# The test's build installs the programs in bin/; the package's build (CMakePresets.json,
# "package") puts them in games/, which Debian wants for a package of section games.
TAGS_OF_THE_TEST_BUILD = ("package-section-games-but-contains-no-game", "package-section-games-but-has-usr-bin")


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="quorbinex-install-")
        cls.prefix = os.path.join(cls.scratch.name, "prefix")
        installed = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        if installed.returncode != 0:
            raise AssertionError(installed.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_the_programs_icons_entry_metainfo_and_man_pages_are_installed(self):
        for program in ("bin/quorbinex", "bin/quorbinex-sim"):
            self.assertTrue(os.access(self.path(program), os.X_OK), program)
        for size in ICON_SIZES:
            icon = self.path(f"share/icons/hicolor/{size}x{size}/apps/quorbinex.png")
            with open(icon, "rb") as file:
                header = file.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", icon)
            self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")),
                             (size, size), icon)
        self.assertTrue(os.path.isfile(self.path("share/doc/quorbinex/copyright")))

    def test_the_validators_find_nothing_to_say(self):
        checks = {
            "desktop entry": ("desktop-file-validate", self.path("share/applications/quorbinex.desktop")),
            "metainfo": ("appstreamcli", "validate", "--no-net", "--pedantic",
                         self.path("share/metainfo/org.quorbinex.quorbinex.metainfo.xml")),
            "quorbinex.6": ("mandoc", "-Tlint", "-W", "all", self.path("share/man/man6/quorbinex.6.gz")),
            "quorbinex-sim.1": ("mandoc", "-Tlint", "-W", "all", self.path("share/man/man1/quorbinex-sim.1.gz")),
        }
        homeless = self.metainfo().findtext("url[@type='homepage']") is None
        for name, command in checks.items():
            with self.subTest(name):
                result = run(*command)
                said = [line for line in (result.stdout + result.stderr).splitlines()
                        if line.strip() and not re.fullmatch(SAID_ON_SUCCESS, line)]
                if name == "metainfo" and homeless and said:
                    self.assertEqual([line for line in said if not re.fullmatch(SAID_WITHOUT_A_HOME_PAGE, line)],
                                     [])
                    continue
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(said, [])

    def metainfo(self):
        return ElementTree.parse(self.path("share/metainfo/org.quorbinex.quorbinex.metainfo.xml")).getroot()

    def test_the_metainfo_says_the_game_takes_a_keyboard_a_gamepad_and_touch(self):
        self.assertEqual(sorted(control.text for control in self.metainfo().iter("control")),
                         ["gamepad", "keyboard", "touch"])

    def test_a_home_page_given_brings_the_readme_s_pictures_there_and_validates(self):
        homepage = "https://games.example.net/quorbinex"
        metainfo = os.path.join(self.scratch.name, "with-home.metainfo.xml")
        written = run("cmake", f"-DHOMEPAGE={homepage}", "-DPROJECT_VERSION=1.0.0", f"-DMETAINFO_OUT={metainfo}",
                      "-P", METAINFO_SCRIPT)
        self.assertEqual(written.returncode, 0, written.stderr)
        validated = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
        said = [line for line in (validated.stdout + validated.stderr).splitlines()
                if line.strip() and not re.fullmatch(SAID_ON_SUCCESS, line)]
        self.assertEqual((validated.returncode, said), (0, []))
        root = ElementTree.parse(metainfo).getroot()
        self.assertEqual(root.findtext("url[@type='homepage']"), homepage)
        images = [image.text for image in root.iter("image")]
        self.assertEqual(len(images), 4)
        with open(os.path.join(SOURCE, "README.md")) as file:
            readme = file.read()
        for image in images:
            with self.subTest(image=image):
                self.assertTrue(image.startswith(homepage + "/"))
                relative = image[len(homepage) + 1:]
                self.assertIn(f"]({relative})", readme)
                self.assertTrue(os.path.isfile(os.path.join(SOURCE, relative)))

    def test_without_a_home_page_the_metainfo_links_nowhere(self):
        for homepage in ("", "http://plain.example.net", "https://trailing.example.net/", "https://a b"):
            with self.subTest(homepage=homepage):
                metainfo = os.path.join(self.scratch.name, "no-home.metainfo.xml")
                written = run("cmake", f"-DHOMEPAGE={homepage}", "-DPROJECT_VERSION=1.0.0",
                              f"-DMETAINFO_OUT={metainfo}", "-P", METAINFO_SCRIPT)
                if homepage:
                    self.assertNotEqual(written.returncode, 0)
                    self.assertIn("not an https address", written.stderr)
                    continue
                self.assertEqual(written.returncode, 0, written.stderr)
                root = ElementTree.parse(metainfo).getroot()
                self.assertEqual((root.find("url"), root.find("screenshots")), (None, None))

    def test_the_man_page_names_every_option_of_the_program(self):
        help_text = run(self.path("bin/quorbinex"), "--help").stdout
        options = {word.split(",")[-1].rstrip(";.:") for word in help_text.split() if word.startswith("-")}
        page = run("mandoc", "-Tutf8", self.path("share/man/man6/quorbinex.6.gz")).stdout
        page = subprocess.run(["col", "-b"], input=page, capture_output=True, text=True).stdout
        self.assertTrue(options)
        for option in options:
            self.assertIn(option, page)


class Package(unittest.TestCase):
    def test_the_deb_has_computed_dependencies_and_lintian_finds_no_error(self):
        with tempfile.TemporaryDirectory(prefix="quorbinex-deb-") as scratch:
            made = run(CPACK, "-G", "DEB", "-B", scratch, "--config", os.path.join(BUILD, "CPackConfig.cmake"))
            self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
            (deb,) = glob.glob(os.path.join(scratch, "*.deb"))
            depends = run("dpkg-deb", "--field", deb, "Depends").stdout
            for library in ("libsdl2-2.0-0", "libpng16-16", "libc6"):
                self.assertIn(library, depends)
            contents = run("dpkg-deb", "--contents", deb).stdout
            for path in ("./usr/share/applications/quorbinex.desktop", "./usr/share/doc/quorbinex/copyright",
                         "./usr/share/man/man6/quorbinex.6.gz", "./usr/share/icons/hicolor/256x256/apps/quorbinex.png"):
                self.assertIn(path, contents)
            # What apt-get install ./x.deb would do: every dependency found, nothing removed.
            apt = run("apt-get", "install", "--simulate", "--no-install-recommends", deb)
            self.assertEqual(apt.returncode, 0, apt.stdout + apt.stderr)
            self.assertRegex(apt.stdout, r"(?m)^Inst quorbinex ")
            self.assertNotRegex(apt.stdout, r"(?m)^Remv ")
            lintian = run("lintian", "--suppress-tags", ",".join(TAGS_OF_THE_TEST_BUILD), deb)
            errors = [line for line in lintian.stdout.splitlines() if line.startswith("E:")]
            self.assertEqual(errors, [], lintian.stdout)
            self.assertEqual(lintian.returncode, 0, lintian.stdout + lintian.stderr)


if __name__ == "__main__":
    BUILD, CPACK = sys.argv.pop(1), sys.argv.pop(1)
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    unittest.main(verbosity=2)
