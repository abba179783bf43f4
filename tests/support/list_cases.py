#!/usr/bin/env python3
"""list_cases.py SCRIPT: what CTest runs of the unittest module SCRIPT, one name a line, so that
`ctest -j` spreads its cases: each case as Class.test_name; a class that sets itself up once for
all its cases (setUpClass) as Class, so that its set-up is not made again for each; nothing but
"*" for a module that sets itself up once (setUpModule), which runs whole. The module is imported
without running its main."""

import importlib.machinery
import os
import sys
import types
import unittest


def cases(script):
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    module = types.ModuleType("listed_module")
    module.__file__ = script
    importlib.machinery.SourceFileLoader("listed_module", script).exec_module(module)
    if hasattr(module, "setUpModule"):
        return ["*"]

    def each(suite):
        for test in suite:
            yield from each(test) if isinstance(test, unittest.TestSuite) else [test]

    names = []
    for test in each(unittest.defaultTestLoader.loadTestsFromModule(module)):
        kind = type(test)
        whole_class = kind.setUpClass.__func__ is not unittest.TestCase.setUpClass.__func__
        name = kind.__name__ if whole_class else f"{kind.__name__}.{test._testMethodName}"
        if name not in names:
            names.append(name)
    return names


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print("\n".join(cases(sys.argv[1])))
