"""Shows what the installed kolva_python module offers."""
import sys

import kolva_python

print("kolva_python:", kolva_python.__doc__)
print("names:", ", ".join(kolva_python.__all__))
if len(sys.argv) > 1:
    print("(parsing files arrives with the parser; given:", " ".join(sys.argv[1:]) + ")")
