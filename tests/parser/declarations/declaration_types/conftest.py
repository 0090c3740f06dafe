"""These tests share the declaration helpers of the folder above."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(__file__)))
