/*
 * Turns Python arguments into C++ values and builds the binding's type objects, reporting failure
 * as a pending Python exception with a false, null or -1 result. bind_arguments yields borrowed
 * pointers in parameter order, which the arg_ converters can then take one at a time, naming the
 * parameter in a note on the error. Type objects are made on demand by make_class_type and kept in
 * the cell of their ClassSpec, where class_type finds them later. An Enumeration sends its base
 * and its variants down that same path, and its attribute callbacks tie them together.
 */
#include "kolva-python/src/binding.hpp"

#include <cstring>

namespace kolva_python {

// ---- errors -------------------------------------------------------------------------------------

void set_refused_conversion(PyObject* obj, const char* target) {
  if (obj == Py_None) {
    PyErr_Format(PyExc_TypeError, "'None' is not an instance of '%s'", target);
    return;
  }
  // The text below points into the string that this reference owns, so it has to live until the
  // message is formatted.
  Ref name = Ref::steal(PyType_GetQualName(Py_TYPE(obj)));
  const char* text = name ? PyUnicode_AsUTF8AndSize(name.get(), nullptr) : nullptr;
  if (text == nullptr) {
    // The failed name look-up left its own exception, which must not stand in for the refusal
    // reported here.
    PyErr_Clear();
    text = "<failed to extract type name>";
  }
  PyErr_Format(PyExc_TypeError, "'%s' object is not an instance of '%s'", text, target);
}

void add_argument_note(const char* param) {
  PyObject *type, *value, *traceback;
  // Fetching takes the exception out of the interpreter, so that add_note runs with none pending.
  // Normalizing then makes the value a real exception instance, as it may be only a message or
  // null until then.
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value != nullptr) {
    if (traceback != nullptr) PyException_SetTraceback(value, traceback);
    const std::string note = std::string("while processing '") + param + "'";
    Ref done = Ref::steal(PyObject_CallMethod(value, "add_note", "s", note.c_str()));
    // Where add_note is missing or fails, the original exception is still restored, only without
    // the note.
    if (!done) PyErr_Clear();
  }
  // Hands back the three references taken by the fetch, so none of them is released here.
  PyErr_Restore(type, value, traceback);
}

void set_os_error(const std::string& message) {
  Ref text = Ref::steal(PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
  // If the message cannot be made into a str, the error from that attempt stays pending instead of
  // the OSError.
  if (text) PyErr_SetObject(PyExc_OSError, text.get());
}

std::string os_error_text(int err) {
  return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

// ---- argument binding ---------------------------------------------------------------------------

namespace {

std::string quoted_list(const std::vector<const char*>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Two names give "'a' and 'b'"; three give "'a', 'b', and 'c'".
    if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    out += "'";
    out += names[i];
    out += "'";
  }
  return out;
}

}  // namespace

// The caller provides room in `out` for as many pointers as there are parameters. They are
// borrowed from `args` and `kwargs`, either of which may be null, and after a failure `out` may be
// partly filled.
bool bind_arguments(const char* display, std::initializer_list<const char*> params, PyObject* args,
                    PyObject* kwargs, PyObject** out) {
  const size_t count = params.size();
  const Py_ssize_t given = args != nullptr ? PyTuple_Size(args) : 0;
  if (given < 0) return false;
  if (static_cast<size_t>(given) > count) {
    PyErr_Format(PyExc_TypeError, "%s takes %zu positional arguments but %zd %s given", display, count, given,
                 given == 1 ? "was" : "were");
    return false;
  }
  // Null marks a parameter as not yet bound; both the check for duplicates and the check for
  // missing ones rely on it.
  for (size_t i = 0; i < count; ++i) out[i] = i < static_cast<size_t>(given) ? PyTuple_GetItem(args, i) : nullptr;
  if (kwargs != nullptr) {
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, nullptr) : nullptr;
      // Reached for a key that is no str, and also for a str that has no UTF-8 form, such as one
      // with a lone surrogate.
      if (name == nullptr) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "%s keywords must be strings", display);
        return false;
      }
      size_t index = 0;
      for (const char* p : params) {
        if (std::strcmp(p, name) == 0) break;
        ++index;
      }
      // The search ran past the last parameter without a match.
      if (index == count) {
        PyErr_Format(PyExc_TypeError, "%s got an unexpected keyword argument '%s'", display, name);
        return false;
      }
      // With parameters a and b, the call f(1, a=2) has already bound a from the positional 1, so
      // the keyword is refused.
      if (out[index] != nullptr) {
        PyErr_Format(PyExc_TypeError, "%s got multiple values for argument '%s'", display, name);
        return false;
      }
      out[index] = value;
    }
  }
  // Collects the unbound names first, so that one error lists them together.
  std::vector<const char*> missing;
  size_t index = 0;
  for (const char* p : params) {
    if (out[index++] == nullptr) missing.push_back(p);
  }
  if (!missing.empty()) {
    PyErr_Format(PyExc_TypeError, "%s missing %zu required positional %s: %s", display, missing.size(),
                 missing.size() == 1 ? "argument" : "arguments", quoted_list(missing).c_str());
    return false;
  }
  return true;
}

// ---- conversions --------------------------------------------------------------------------------

bool arg_str_view(PyObject* obj, const char* param, std::string_view& out) {
  if (!PyUnicode_Check(obj)) {
    set_refused_conversion(obj, "str");
    add_argument_note(param);
    return false;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(obj, &size);
  if (text == nullptr) {
    add_argument_note(param);
    return false;
  }
  out = std::string_view(text, static_cast<size_t>(size));
  return true;
}

bool arg_str(PyObject* obj, const char* param, std::string& out) {
  std::string_view text;
  if (!arg_str_view(obj, param, text)) return false;
  // Copies the text, so the result stays valid after `obj` is gone.
  out.assign(text);
  return true;
}

bool arg_u64(PyObject* obj, const char* param, uint64_t& out) {
  // Accepts an int or an object with __index__; a float is refused rather than truncated.
  Ref index = Ref::steal(PyNumber_Index(obj));
  if (!index) {
    add_argument_note(param);
    return false;
  }
  const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
  // The all-ones value is also the valid result for 2^64 - 1, so only a pending exception tells
  // failure apart. Negative and larger numbers fail here.
  if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
    add_argument_note(param);
    return false;
  }
  out = value;
  return true;
}

bool read_path(PyObject* obj, std::string& out) {
  Ref path = Ref::steal(PyOS_FSPath(obj));
  if (!path) return false;
  // The protocol also lets bytes through, which are refused here.
  if (!PyUnicode_Check(path.get())) {
    set_refused_conversion(path.get(), "str");
    return false;
  }
  Ref encoded = Ref::steal(PyUnicode_EncodeFSDefault(path.get()));
  char* data = nullptr;
  Py_ssize_t size = 0;
  // Asking for the size as well lets a path with embedded null bytes through whole, instead of
  // failing.
  if (!encoded || PyBytes_AsStringAndSize(encoded.get(), &data, &size) < 0) return false;
  out.assign(data, static_cast<size_t>(size));
  return true;
}

bool arg_instance(PyObject* obj, const char* param, PyTypeObject* type) {
  // class_type returns null when it could not create the class, with the exception already set, so
  // nothing is added here.
  if (type == nullptr) return false;
  if (PyObject_TypeCheck(obj, type)) return true;
  Ref name = Ref::steal(PyType_GetQualName(type));
  const char* text = name ? PyUnicode_AsUTF8AndSize(name.get(), nullptr) : nullptr;
  if (text == nullptr) return false;
  set_refused_conversion(obj, text);
  add_argument_note(param);
  return false;
}

// ---- objects ------------------------------------------------------------------------------------

PyObject* allocate_object(PyTypeObject* type) {
  // The memory comes without a constructed record: one must be placed in it before the object may
  // reach dealloc_object, which destroys the record.
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
  return alloc(type, 0);
}

void Hold::refuse(bool exclusive) {
  PyErr_SetString(PyExc_RuntimeError, exclusive ? "Already borrowed" : "Already mutably borrowed");
}

int refuse_delete() {
  PyErr_SetString(PyExc_AttributeError, "property has no deleter");
  // The failure value of a property setter, so a setter can return this call directly.
  return -1;
}

// ---- classes ------------------------------------------------------------------------------------

PyObject* refuse_construction(PyTypeObject* type, PyObject*, PyObject*) {
  PyObject* as_object = reinterpret_cast<PyObject*>(type);
  Ref module = Ref::steal(PyObject_GetAttrString(as_object, "__module__"));
  // For a variant this is the dotted name given by set_variant_attributes.
  Ref qualname = Ref::steal(PyObject_GetAttrString(as_object, "__qualname__"));
  if (!module || !qualname) return nullptr;
  PyErr_Format(PyExc_TypeError, "cannot create '%S.%S' instances", module.get(), qualname.get());
  return nullptr;
}

// Returns a borrowed pointer: the one owned reference stays in the cell. Called with the cell
// empty, and creates the base class first where there is one.
PyTypeObject* make_class_type(ClassSpec& cls) {
  Ref bases;
  if (cls.base != nullptr) {
    PyTypeObject* base = class_type(*cls.base);
    if (base == nullptr) return nullptr;
    bases = Ref::steal(PyTuple_Pack(1, reinterpret_cast<PyObject*>(base)));
    if (!bases) return nullptr;
  }
  // The interpreter keeps pointers to the name and the slot tables for the life of the type,
  // which is the life of the process.
  auto* name = new std::string(std::string("kolva_python.") + cls.name);
  auto* slots = new std::vector<PyType_Slot>(cls.slots);
  bool has_new = false;
  for (const PyType_Slot& s : *slots) has_new = has_new || s.slot == Py_tp_new;
  // Without this slot the type would inherit a tp_new from its base, and Python could make objects
  // whose record was never constructed.
  if (!has_new) slots->push_back({Py_tp_new, reinterpret_cast<void*>(refuse_construction)});
  if (cls.doc != nullptr) slots->push_back({Py_tp_doc, const_cast<char*>(cls.doc)});
  if (cls.getset != nullptr) slots->push_back({Py_tp_getset, cls.getset});
  if (cls.methods != nullptr) slots->push_back({Py_tp_methods, cls.methods});
  // The zero entry ends the table, so it comes last; the spec below takes the vector's data
  // pointer, which a later push_back could invalidate.
  slots->push_back({0, nullptr});
  auto* type_spec = new PyType_Spec{
      .name = name->c_str(),
      .basicsize = cls.basicsize,
      .itemsize = 0,
      .flags = static_cast<unsigned int>(Py_TPFLAGS_DEFAULT | (cls.subclassable ? Py_TPFLAGS_BASETYPE : 0)),
      .slots = slots->data(),
  };
  PyObject* type = PyType_FromSpecWithBases(type_spec, bases.get());
  if (type == nullptr) return nullptr;
  // Set before the attribute step, because an enumeration base creates its variants there and each
  // asks class_type for this base. With the cell still empty that would start creating the base
  // again, without end.
  cls.cell = type;
  if (cls.attributes != nullptr && !cls.attributes(type, cls.context)) {
    // Emptying the cell makes the next request try again rather than hand out a half-finished
    // class.
    cls.cell = nullptr;
    Py_DECREF(type);
    return nullptr;
  }
  return reinterpret_cast<PyTypeObject*>(type);
}

// ---- enumerations -------------------------------------------------------------------------------

Enumeration::Enumeration(ClassSpec base, std::vector<VariantSpec> variants)
    : base_(std::move(base)), variants_(std::move(variants)) {
  base_.subclassable = true;
  base_.attributes = &Enumeration::set_base_attributes;
  // The specs and contexts keep pointers to this object and its base_, so it must stay at one
  // address once constructed.
  base_.context = this;
  for (size_t i = 0; i < variants_.size(); ++i) {
    VariantSpec& v = variants_[i];
    auto cls = std::make_unique<ClassSpec>();
    // Points into variants_, which must not be resized or have its strings changed from here on.
    cls->name = v.name.c_str();
    cls->doc = v.signature.c_str();
    cls->basicsize = base_.basicsize;
    cls->subclassable = false;
    cls->slots = v.slots;
    if (v.constructor != nullptr) cls->slots.push_back({Py_tp_new, reinterpret_cast<void*>(v.constructor)});
    if (v.fields.empty()) {
      cls->slots.push_back({Py_sq_length, reinterpret_cast<void*>(fieldless_length)});
      cls->slots.push_back({Py_mp_subscript, reinterpret_cast<void*>(fieldless_subscript)});
    }
    cls->getset = v.getset;
    cls->base = &base_;
    cls->attributes = &Enumeration::set_variant_attributes;
    // Allocated separately so that its address holds while contexts_ grows.
    contexts_.push_back(std::make_unique<VariantContext>(VariantContext{this, i}));
    cls->context = contexts_.back().get();
    variant_specs_.push_back(std::move(cls));
  }
}

PyTypeObject* Enumeration::base_type() { return class_type(base_); }

// Creating a variant creates its base first; the base's attribute step creates every variant, so
// the base is complete before any variant is handed out.
PyTypeObject* Enumeration::variant_type(size_t index) {
  ClassSpec& cls = *variant_specs_[index];
  if (cls.cell == nullptr && base_type() == nullptr) return nullptr;
  return class_type(cls);
}

ptrdiff_t Enumeration::variant_index(PyTypeObject* type) {
  for (size_t i = 0; i < variant_specs_.size(); ++i) {
    // Compares exact type objects, so the base gives -1. A variant not yet created has a null
    // cell, so `type` must not be null.
    if (variant_specs_[i]->cell == reinterpret_cast<PyObject*>(type)) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

bool Enumeration::set_base_attributes(PyObject* type, void* context) {
  auto& self = *static_cast<Enumeration*>(context);
  for (size_t i = 0; i < self.variants_.size(); ++i) {
    // The base's cell is already set at this point, so the variant finds its base without creating
    // it.
    PyTypeObject* variant = class_type(*self.variant_specs_[i]);
    if (variant == nullptr) return false;
    if (PyObject_SetAttrString(type, self.variants_[i].name.c_str(), reinterpret_cast<PyObject*>(variant)) < 0)
      return false;
  }
  return true;
}

bool Enumeration::set_variant_attributes(PyObject* type, void* context) {
  const auto& owner = *static_cast<VariantContext*>(context);
  const Enumeration& e = *owner.enumeration;
  const VariantSpec& v = e.variants_[owner.index];
  // A variant Leaf of a base Tree becomes "Tree.Leaf".
  const std::string qualname = std::string(e.base_.name) + "." + v.name;
  Ref qual = Ref::steal(PyUnicode_FromString(qualname.c_str()));
  if (!qual || PyObject_SetAttrString(type, "__qualname__", qual.get()) < 0) return false;
  Ref fields = Ref::steal(PyTuple_New(static_cast<Py_ssize_t>(v.fields.size())));
  if (!fields) return false;
  for (size_t i = 0; i < v.fields.size(); ++i) {
    PyObject* name = PyUnicode_FromString(v.fields[i].c_str());
    if (name == nullptr) return false;
    // The tuple takes over the reference to the name, so it is not released here.
    PyTuple_SetItem(fields.get(), static_cast<Py_ssize_t>(i), name);
  }
  // Lets a match statement bind the fields by position; a fieldless variant gets an empty tuple.
  return PyObject_SetAttrString(type, "__match_args__", fields.get()) == 0;
}

Py_ssize_t fieldless_length(PyObject*) { return 0; }

PyObject* fieldless_subscript(PyObject*, PyObject* key) {
  uint64_t index;
  // The converted index is not used further: with length 0, even index 0 is out of range.
  if (!arg_u64(key, "idx", index)) return nullptr;
  PyErr_SetString(PyExc_IndexError, "tuple index out of range");
  return nullptr;
}

}  // namespace kolva_python
