// The binding's shared machinery: owned references, argument binding and conversion with the
// module's error texts, and the creation of classes, enumeration bases and their variants.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolva-parser/src/interrupt.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-python/src/python.hpp"

namespace kolva_python {

// An owned reference; no C++ exception ever crosses into the interpreter, so this is the only
// place references are released.
class Ref {
 public:
  Ref() = default;
  static Ref steal(PyObject* p) { return Ref(p); }
  static Ref borrow(PyObject* p) {
    Py_XINCREF(p);
    return Ref(p);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Py_XDECREF(p_);
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~Ref() { Py_XDECREF(p_); }

  PyObject* get() const { return p_; }
  PyObject* release() { return std::exchange(p_, nullptr); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  explicit Ref(PyObject* p) : p_(p) {}
  PyObject* p_ = nullptr;
};

// ---- the boundary -----------------------------------------------------------------------------

// No C++ exception may cross into the interpreter: an entry point wrapped as KOLVA_GUARDED(f)
// turns running out of memory into MemoryError and anything else into RuntimeError; a call
// stopped by its interrupt returns with what the signal handler raised.
template <class R>
R failed_result() {
  if constexpr (std::is_pointer_v<R>) {
    return nullptr;
  } else {
    return R(-1);
  }
}

template <auto F>
struct Guard;

template <class R, class... Args, R (*F)(Args...)>
struct Guard<F> {
  static R call(Args... args) {
    try {
      return F(args...);
    } catch (const kolva_parser::Interrupted&) {
      // The interrupt's check left the exception a signal handler raised.
    } catch (const std::bad_alloc&) {
      PyErr_NoMemory();
    } catch (const std::length_error&) {
      PyErr_NoMemory();
    } catch (const std::exception& e) {
      PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return failed_result<R>();
  }
};

#define KOLVA_GUARDED(f) (&::kolva_python::Guard<f>::call)

// A guarded entry point that takes keywords, as the PyCFunction of a METH_VARARGS |
// METH_KEYWORDS method entry.
#define KOLVA_GUARDED_KEYWORDS(f) reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(KOLVA_GUARDED(f)))

// ---- errors -------------------------------------------------------------------------------------

// TypeError "'<type>' object is not an instance of '<target>'" (or the form for None).
void set_refused_conversion(PyObject* obj, const char* target);
// Attaches "while processing '<param>'" to the pending exception; a failure to attach is dropped.
void add_argument_note(const char* param);
// OSError carrying one message text.
void set_os_error(const std::string& message);
// The text of an operating-system error number: its description and " (os error N)".
std::string os_error_text(int err);

// ---- argument binding ---------------------------------------------------------------------------

// Binds positional and keyword arguments to the parameters, all of them required. `display` is
// the callable's display name ("parse()", "Ok.__new__()"). On failure sets TypeError.
bool bind_arguments(const char* display, std::initializer_list<const char*> params, PyObject* args,
                    PyObject* kwargs, PyObject** out);

// ---- conversions --------------------------------------------------------------------------------
// Each returns false with the error set and the note naming `param` attached.

bool arg_str(PyObject* obj, const char* param, std::string& out);
// The str's own UTF-8 text, not copied: valid while `obj` lives, as an argument does for its call.
bool arg_str_view(PyObject* obj, const char* param, std::string_view& out);
bool arg_u64(PyObject* obj, const char* param, uint64_t& out);
// A path through the file-system-path protocol, encoded with the file-system encoding; sets the
// error without a note.
bool read_path(PyObject* obj, std::string& out);
bool arg_instance(PyObject* obj, const char* param, PyTypeObject* type);

// Sequence arguments: any sequence but a str. `element` converts one item without attaching the
// note (arg_sequence attaches it) and returns false with the error set. A signal handler that
// raises stops the conversion with its exception, which gets no note.
template <class T, class Element>
bool arg_sequence(PyObject* obj, const char* param, std::vector<T>& out, Element element);

// ---- objects that own one C++ record -----------------------------------------------------------

// The classes whose objects Python code can change: each object carries a borrow count.
struct BytesRecord;
struct SpanRecord;
struct SpannedTokenRecord;
class NodeRef;
class NodeWalk;
struct DefineRecord;
struct VerboseErrorRecord;
struct ReportRecord;

template <class Record>
concept Borrowable = std::is_same_v<Record, BytesRecord> || std::is_same_v<Record, SpanRecord> ||
                     std::is_same_v<Record, SpannedTokenRecord> || std::is_same_v<Record, NodeRef> ||
                     std::is_same_v<Record, NodeWalk> || std::is_same_v<Record, DefineRecord> ||
                     std::is_same_v<Record, VerboseErrorRecord> || std::is_same_v<Record, ReportRecord>;

// The record lives inside the object, so making one costs a single allocation.
template <class Record>
struct Object {
  PyObject_HEAD
  Record record;
};

// The borrow count: the number of shared holds, or -1 while one exclusive hold changes the record.
template <Borrowable Record>
struct Object<Record> {
  PyObject_HEAD
  Py_ssize_t borrows;
  Record record;
};

template <class Record>
Record& record_of(PyObject* self) {
  return reinterpret_cast<Object<Record>*>(self)->record;
}

PyObject* allocate_object(PyTypeObject* type);

// Makes the record in the memory of a new object, held by nothing yet.
template <class Record, class... Args>
void emplace_record(PyObject* self, Args&&... args) {
  auto* object = reinterpret_cast<Object<Record>*>(self);
  if constexpr (Borrowable<Record>) object->borrows = 0;
  new (&object->record) Record(std::forward<Args>(args)...);
}

// Moves the record into the memory of a new object, held by nothing yet.
template <class Record>
void place_record(PyObject* self, Record record) {
  emplace_record<Record>(self, std::move(record));
}

// A new object of `type` owning the record.
template <class Record>
PyObject* wrap(PyTypeObject* type, Record record) {
  if (type == nullptr) return nullptr;
  PyObject* self = allocate_object(type);
  if (self == nullptr) return nullptr;
  place_record(self, std::move(record));
  return self;
}

// A hold on the borrow count of an object, released at the end of its scope. Holds guard a record
// while Python code may run inside a call that uses it: creating a list may collect garbage, and
// a finalizer may then reach the same object. A refused hold sets RuntimeError and tests false.
class Hold {
 public:
  // Refused while an exclusive hold exists: "Already mutably borrowed".
  template <Borrowable Record>
  static Hold shared(PyObject* self) {
    return Hold(&reinterpret_cast<Object<Record>*>(self)->borrows, false);
  }
  // Refused while any hold exists: "Already borrowed".
  template <Borrowable Record>
  static Hold exclusive(PyObject* self) {
    return Hold(&reinterpret_cast<Object<Record>*>(self)->borrows, true);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  Hold(Hold&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
  ~Hold() {
    if (count_ != nullptr) *count_ = *count_ < 0 ? 0 : *count_ - 1;
  }
  explicit operator bool() const { return count_ != nullptr; }

 private:
  // Every step of a walk takes a hold: granting one needs no call.
  Hold(Py_ssize_t* count, bool exclusive) : count_(nullptr) {
    if (exclusive ? *count != 0 : *count < 0) {
      refuse(exclusive);
      return;
    }
    *count = exclusive ? -1 : *count + 1;
    count_ = count;
  }
  static void refuse(bool exclusive);
  Py_ssize_t* count_;
};

template <class Record>
void dealloc_object(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  std::destroy_at(&reinterpret_cast<Object<Record>*>(self)->record);
  auto free_slot = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_slot(self);
  Py_DECREF(type);
}

// Equality offered to Python: == and != between objects of `type` (or its subclasses) compare the
// records; every other case is NotImplemented.
template <class Record>
PyObject* compare_records(PyObject* self, PyObject* other, int op, PyTypeObject* type) {
  if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, type)) Py_RETURN_NOTIMPLEMENTED;
  const bool equal = record_of<Record>(self) == record_of<Record>(other);
  return PyBool_FromLong(equal == (op == Py_EQ));
}

// Objects with a borrow count are compared under shared holds: one refused on `self` raises, one
// refused on `other` makes the answer NotImplemented.
template <class Record>
PyObject* richcompare_records(PyObject* self, PyObject* other, int op, PyTypeObject* type) {
  if constexpr (!Borrowable<Record>) {
    return compare_records<Record>(self, other, op, type);
  } else {
    const Hold mine = Hold::shared<Record>(self);
    if (!mine) return nullptr;
    if (!PyObject_TypeCheck(other, type)) Py_RETURN_NOTIMPLEMENTED;
    const Hold theirs = Hold::shared<Record>(other);
    if (!theirs) {
      PyErr_Clear();
      Py_RETURN_NOTIMPLEMENTED;
    }
    return compare_records<Record>(self, other, op, type);
  }
}

// ---- classes ------------------------------------------------------------------------------------

// One class of the binding. Its type object is created on first use and kept for the process.
struct ClassSpec {
  const char* name;
  const char* doc;
  int basicsize;
  bool subclassable;  // enumeration bases only
  std::vector<PyType_Slot> slots;
  PyGetSetDef* getset = nullptr;
  PyMethodDef* methods = nullptr;
  ClassSpec* base = nullptr;
  // Sets the class attributes once the type exists, in declaration order.
  bool (*attributes)(PyObject* type, void* context) = nullptr;
  void* context = nullptr;
  PyObject* cell = nullptr;
};

PyTypeObject* make_class_type(ClassSpec& cls);
// Every object made asks for its class: once made, it is read without a call.
inline PyTypeObject* class_type(ClassSpec& cls) {
  return cls.cell != nullptr ? reinterpret_cast<PyTypeObject*>(cls.cell) : make_class_type(cls);
}

// tp_new of a class without a constructor: "cannot create '<module>.<qualname>' instances".
PyObject* refuse_construction(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// The variants of an enumeration: final subclasses of the base whose `__qualname__` is
// "<Base>.<Variant>" and whose `__match_args__` lists the fields.
struct VariantSpec {
  std::string name;
  std::vector<std::string> fields;
  std::string signature;  // the class doc: "Name(field, ...)\n--\n\n", then any doc text
  newfunc constructor;
  std::vector<PyType_Slot> slots;  // beyond the constructor
  PyGetSetDef* getset = nullptr;
};

class Enumeration {
 public:
  Enumeration(ClassSpec base, std::vector<VariantSpec> variants);
  PyTypeObject* base_type();
  PyTypeObject* variant_type(size_t index);
  // The index of the variant that `type` is, or -1.
  ptrdiff_t variant_index(PyTypeObject* type);
  size_t size() const { return variants_.size(); }
  const VariantSpec& variant(size_t index) const { return variants_[index]; }

 private:
  struct VariantContext {
    Enumeration* enumeration;
    size_t index;
  };
  static bool set_base_attributes(PyObject* type, void* context);
  static bool set_variant_attributes(PyObject* type, void* context);
  ClassSpec base_;
  std::vector<VariantSpec> variants_;
  std::vector<std::unique_ptr<ClassSpec>> variant_specs_;
  std::vector<std::unique_ptr<VariantContext>> contexts_;
};

// Slots shared by fieldless variants: length 0, every index refused. The key goes through the
// unsigned integer conversion first, so a negative or non-integer key fails as such.
Py_ssize_t fieldless_length(PyObject* self);
PyObject* fieldless_subscript(PyObject* self, PyObject* key);

// Deleting a property that has a setter.
int refuse_delete();

// ---- template definitions ----------------------------------------------------------------------

template <class T, class Element>
bool arg_sequence(PyObject* obj, const char* param, std::vector<T>& out, Element element) {
  if (PyUnicode_Check(obj)) {
    PyErr_SetString(PyExc_TypeError, "Can't extract `str` to `Vec`");
    add_argument_note(param);
    return false;
  }
  if (!PySequence_Check(obj)) {
    set_refused_conversion(obj, "Sequence");
    add_argument_note(param);
    return false;
  }
  // The length is only a capacity hint; a sequence that cannot tell it is still iterated, and
  // one that claims more than it could hold reserves no more than a bounded amount. A list or a
  // tuple holds its items already, so its length is reserved whole: growing by copies would
  // hold Ctrl-C off while millions of items move.
  constexpr Py_ssize_t kLargestHint = Py_ssize_t{1} << 16;
  Py_ssize_t hint = PySequence_Size(obj);
  if (hint < 0) {
    PyErr_Clear();
    hint = 0;
  }
  std::vector<T> items;
  const bool holds_items = PyList_CheckExact(obj) || PyTuple_CheckExact(obj);
  items.reserve(static_cast<size_t>(holds_items ? hint : std::min(hint, kLargestHint)));
  kolva_syntax::advise_huge_pages(items.data(), items.capacity() * sizeof(T));
  Ref iter = Ref::steal(PyObject_GetIter(obj));
  if (!iter) {
    add_argument_note(param);
    return false;
  }
  // A long sequence runs the handlers of pending signals now and then, as a loop over it in Python
  // would: Ctrl-C stops its conversion too.
  unsigned countdown = kolva_parser::InterruptPoll::kSteps;
  while (Ref item = Ref::steal(PyIter_Next(iter.get()))) {
    if (--countdown == 0) {
      countdown = kolva_parser::InterruptPoll::kSteps;
      if (PyErr_CheckSignals() != 0) return false;
    }
    if (!element(item.get(), items)) {
      add_argument_note(param);
      return false;
    }
  }
  if (PyErr_Occurred()) {
    add_argument_note(param);
    return false;
  }
  out = std::move(items);
  return true;
}

}  // namespace kolva_python
