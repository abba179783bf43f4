#!/usr/bin/env python3
"""run_case.py SCRIPT CASE [ARGUMENTS...]: the unittest module SCRIPT run as its own main with
ARGUMENTS, as CTest would run it whole, but only its case or class CASE (a name list_cases.py
gives; "*" for all). The script's own main still checks its arguments and tools and skips (77)
where they are missing."""

import os
import runpy
import sys
import unittest

if len(sys.argv) < 3:
    sys.exit(__doc__)
script, case = sys.argv[1], sys.argv[2]
sys.argv = [script] + sys.argv[3:]
sys.path.insert(0, os.path.dirname(os.path.abspath(script)))


class OneCase(unittest.TestProgram):
    """unittest.main, whatever test names the script passes it, with CASE alone."""

    def __init__(self, *args, **kwargs):
        kwargs["argv"] = [script] + ([] if case == "*" else [case])
        super().__init__(*args, **kwargs)


if case != "*":
    unittest.main = OneCase
runpy.run_path(script, run_name="__main__")
