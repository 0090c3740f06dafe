// The module kolva_python: its definition, the exec step that registers every function and
// class into __all__, and the only exported symbol.
//
// Python equivalent of what an import leaves behind:
//     __all__ = [<the registration list below, in order>]
//     <each name bound to its function or class>
#include <string>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/node.hpp"
#include "kolva-python/src/report.hpp"
#include "kolva-python/src/token.hpp"

namespace kolva_python {

namespace {

// ---- module functions ---------------------------------------------------------------------------

PyObject* lex(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[2];
  if (!bind_arguments("lex()", {"src", "file_name"}, args, kwargs, values)) return nullptr;
  std::string src, file_name;
  if (!arg_str(values[0], "src", src) || !arg_str(values[1], "file_name", file_name)) return nullptr;
  Ref list = Ref::steal(PyList_New(0));
  if (!list) return nullptr;
  kolva_parser::Lexer lexer(src, file_name);
  FileNames names;
  for (kolva_parser::SpannedToken token; lexer.next(token);) {
    Ref item = Ref::steal(new_spanned_token(token, names));
    if (!item || PyList_Append(list.get(), item.get()) < 0) return nullptr;
  }
  return list.release();
}

PyMethodDef lex_def = {"lex", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(lex)),
                       METH_VARARGS | METH_KEYWORDS,
                       "lex(src, file_name)\n--\n\nSeparate a source file into syntactic tokens"};

// ---- registration -------------------------------------------------------------------------------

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

template <PyMethodDef* Def>
PyObject* function_entry(PyObject* module) {
  Ref name = Ref::steal(PyModule_GetNameObject(module));
  if (!name) return nullptr;
  return PyCFunction_NewEx(Def, module, name.get());
}

// The order is part of the module's interface.
const Registration kRegistrations[] = {
    {"lex", function_entry<&lex_def>},
    {"Bytes", class_entry<bytes_type>},
    {"Report", class_entry<report_type>},
    {"ReportKind", class_entry<report_kind_type>},
    {"Span", class_entry<span_type>},
    {"SpannedToken", class_entry<spanned_token_type>},
    {"Token", class_entry<token_type>},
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
