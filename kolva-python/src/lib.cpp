// The module kolva_python: its definition, the exec step that registers every function and
// class into __all__, and the only exported symbol.
//
// Python equivalent of what an import leaves behind:
//     __all__ = [<the registration list below, in order>]
//     <each name bound to its function or class>
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/node.hpp"

namespace kolva_python {

namespace {

// One entry of the registration list: the name and how to get the object bound to it.
struct Registration {
  const char* name;
  PyObject* (*make)(PyObject* module);
};

template <PyTypeObject* (*Type)()>
PyObject* class_entry(PyObject*) {
  PyObject* type = reinterpret_cast<PyObject*>(Type());
  Py_XINCREF(type);
  return type;
}

// The order is part of the module's interface.
const Registration kRegistrations[] = {
    {"Bytes", class_entry<bytes_type>},
    {"Node", class_entry<node_type>},
    {"NodeIterator", class_entry<node_iterator_type>},
    {"Span", class_entry<span_type>},
};

bool register_entry(PyObject* module, const Registration& entry) {
  Ref object = Ref::steal(entry.make(module));
  if (!object) return false;
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
    PyErr_Clear();
    all = Ref::steal(PyList_New(0));
    if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return false;
  } else if (!PyList_Check(all.get())) {
    set_refused_conversion(all.get(), "list");
    return false;
  }
  Ref name = Ref::steal(PyUnicode_FromString(entry.name));
  if (!name || PyList_Append(all.get(), name.get()) < 0) return false;
  return PyObject_SetAttr(module, name.get(), object.get()) == 0;
}

int exec_module(PyObject* module) {
  if (!PyModule_Check(module)) {
    set_refused_conversion(module, "module");
    return -1;
  }
  for (const Registration& entry : kRegistrations) {
    if (!register_entry(module, entry)) return -1;
  }
  return 0;
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef module_def = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "kolva_python",
    .m_doc = "The top-level Python module",
    .m_size = 0,
    .m_methods = nullptr,
    .m_slots = module_slots,
    .m_traverse = nullptr,
    .m_clear = nullptr,
    .m_free = nullptr,
};

}  // namespace

}  // namespace kolva_python

PyMODINIT_FUNC PyInit_kolva_python() { return PyModuleDef_Init(&kolva_python::module_def); }
