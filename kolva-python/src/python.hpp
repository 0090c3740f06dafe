// The one include of the interpreter's headers: only the stable ABI of 3.11 is visible, so any
// call outside it fails to compile.
#pragma once

#ifndef Py_LIMITED_API
#define Py_LIMITED_API 0x030B0000
#endif
#define PY_SSIZE_T_CLEAN
#include <Python.h>
