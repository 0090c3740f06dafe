"""The parser tests share `trees`, the helpers that parse a text and spell what came out."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
