"""Helpers of the report tests: child interpreters that print reports to pipes."""
import os

import kolva_python

COLOUR_VARIABLES = ("NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "TERM", "COLORTERM")


def environment(**changes):
    """The test's environment without the colour variables, plus `changes`."""
    env = {k: v for k, v in os.environ.items() if k not in COLOUR_VARIABLES}
    env.update(changes)
    # Children run in other folders; they import the module this suite tests.
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kolva_python.__file__), env.get("PYTHONPATH", "")])
    return env
