/*
 * Moves parser errors between the C++ core and Python. Core errors are copied into records, and a
 * record is wrapped in a Python object whose class, for Expectation and PreprocessorError, follows
 * from the alternative it holds; the constructors go the other way and build records from checked
 * arguments. The classes of Expectation are written out by hand, while those of PreprocessorError
 * are generated from the parser's error table and share one constructor and one getter. In both
 * families the position of a class in its enumeration must equal the index of the alternative in
 * the record, because lookups use that number alone.
 */
#include "kolva-python/src/error.hpp"

#include "kolva-python/src/node.hpp"
#include "kolva-python/src/report.hpp"

namespace kolva_python {

// ---- Expectation and VerboseError ---------------------------------------------------------------

namespace {

// The alternatives of an Expectation record, in the order of its variant classes.
enum ExpectationVariant : size_t { kTokenExpected, kLabelExpected, kEndExpected };

}  // namespace

// The label is copied into a string of the record's own. The end-of-input kind leaves the switch
// and is served by the last return.
ExpectationRecord ExpectationRecord::from(const kolva_parser::Expectation& expectation) {
  using Kind = kolva_parser::Expectation::Kind;
  switch (expectation.kind) {
    case Kind::Token:
      return ExpectationRecord{TokenRecord::from(expectation.token)};
    case Kind::Label:
      return ExpectationRecord{std::string(expectation.label)};
    case Kind::EOI:
      break;
  }
  return ExpectationRecord{EndOfInput{}};
}

kolva_parser::Expectation ExpectationRecord::core() const {
  // The index is compared with ExpectationVariant, so that enum must keep the order of the
  // variant's alternatives. A new alternative needs its own case here, or the default would turn
  // it into end of input.
  switch (value.index()) {
    case kTokenExpected:
      return kolva_parser::Expectation::of_token(std::get<kTokenExpected>(value).core());
    case kLabelExpected:
      return kolva_parser::Expectation::of_label(std::get<kLabelExpected>(value));
    default:
      return kolva_parser::Expectation::end_of_input();
  }
}

VerboseErrorRecord VerboseErrorRecord::from(kolva_parser::VerboseError error) {
  VerboseErrorRecord record;
  record.span = SpanRecord::from(error.span);
  // An unset `found` stands for the end of the file, and the property getter shows it as None.
  if (error.found) record.found = TokenRecord::from(*error.found);
  record.expected.reserve(error.expected.size());
  for (const kolva_parser::Expectation& e : error.expected) record.expected.push_back(ExpectationRecord::from(e));
  return record;
}

namespace {

// ---- Expectation --------------------------------------------------------------------------------

Enumeration& expectation_enumeration();

PyObject* expectation_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<ExpectationRecord>(self, other, op, expectation_type());
}

PyObject* new_token_expectation(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  PyObject* values[1];
  if (!bind_arguments("Token.__new__()", {"token"}, args, kwargs, values)) return nullptr;
  if (!arg_instance(values[0], "token", token_type())) return nullptr;
  // The type of the value picks the alternative: a TokenRecord lands at index 0, a std::string at
  // 1 and EndOfInput at 2. The `type` passed to wrap must be the class with the same index.
  return wrap(type, ExpectationRecord{record_of<TokenRecord>(values[0])});
}

PyObject* new_label_expectation(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  PyObject* values[1];
  if (!bind_arguments("Label.__new__()", {"label"}, args, kwargs, values)) return nullptr;
  std::string label;
  if (!arg_str(values[0], "label", label)) return nullptr;
  return wrap(type, ExpectationRecord{std::move(label)});
}

PyObject* new_end_expectation(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  // No parameter is bound here; the array has one slot because standard C++ has no arrays of
  // length zero.
  PyObject* values[1];
  if (!bind_arguments("EOI.__new__()", {}, args, kwargs, values)) return nullptr;
  return wrap(type, ExpectationRecord{EndOfInput{}});
}

PyObject* expected_token(PyObject* self, void*) {
  // std::get throws if the record holds another alternative. This getter is listed only in the
  // Token class's table, so it relies on objects of that class being built with a token record.
  return new_token(std::get<kTokenExpected>(record_of<ExpectationRecord>(self).value));
}

PyObject* expected_label(PyObject* self, void*) {
  const std::string& label = std::get<kLabelExpected>(record_of<ExpectationRecord>(self).value);
  return PyUnicode_FromStringAndSize(label.data(), static_cast<Py_ssize_t>(label.size()));
}

PyGetSetDef token_expectation_getset[] = {
    {"token", expected_token, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyGetSetDef label_expectation_getset[] = {
    {"label", expected_label, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Built on the first call and kept on the heap without being freed, so no destructor runs for it
// at process exit. The order of the variant list sets the class indices, Token 0, Label 1 and EOI
// 2. Swapping the first two would make new_expectation wrap a label record in the Token class,
// whose getter would then ask for the wrong alternative.
Enumeration& expectation_enumeration() {
  static Enumeration* enumeration = new Enumeration(
      ClassSpec{
          .name = "Expectation",
          .doc = "An expectation instead of what was found",
          .basicsize = sizeof(Object<ExpectationRecord>),
          .subclassable = true,
          .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<ExpectationRecord>)},
                    {Py_tp_richcompare, reinterpret_cast<void*>(expectation_richcompare)}},
      },
      {
          VariantSpec{.name = "Token",
                      .fields = {"token"},
                      .signature = "Token(token)\n--\n\nA specific token",
                      .constructor = new_token_expectation,
                      .slots = {},
                      .getset = token_expectation_getset},
          VariantSpec{.name = "Label",
                      .fields = {"label"},
                      .signature = "Label(label)\n--\n\nA verbose human-readable label",
                      .constructor = new_label_expectation,
                      .slots = {},
                      .getset = label_expectation_getset},
          VariantSpec{.name = "EOI",
                      .fields = {},
                      .signature = "EOI()\n--\n\nThe end of a file",
                      .constructor = new_end_expectation,
                      .slots = {},
                      .getset = nullptr},
      });
  return *enumeration;
}

// ---- VerboseError -------------------------------------------------------------------------------

PyObject* error_span(PyObject* self, void*) { return new_span(record_of<VerboseErrorRecord>(self).span); }

int set_error_span(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "span", span_type())) return -1;
  // The span is copied out of the argument before the hold on the error is taken, so only the
  // final move happens under it.
  SpanRecord span = record_of<SpanRecord>(value);
  const Hold hold = Hold::exclusive<VerboseErrorRecord>(self);
  if (!hold) return -1;
  record_of<VerboseErrorRecord>(self).span = std::move(span);
  return 0;
}

PyObject* error_found(PyObject* self, void*) {
  const std::optional<TokenRecord>& found = record_of<VerboseErrorRecord>(self).found;
  if (!found) Py_RETURN_NONE;
  return new_token(*found);
}

int set_error_found(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::optional<TokenRecord> found;
  // None skips the type check and leaves the local unset, which clears the field below; other
  // values must be Token objects.
  if (value != Py_None) {
    if (!arg_instance(value, "found", token_type())) return -1;
    found = record_of<TokenRecord>(value);
  }
  const Hold hold = Hold::exclusive<VerboseErrorRecord>(self);
  if (!hold) return -1;
  record_of<VerboseErrorRecord>(self).found = std::move(found);
  return 0;
}

// Builds a new list on every read, so appending to the result in Python does not change the error;
// the changed list has to be assigned back. The shared hold covers the loop, which creates Python
// objects while it reads the record's vector.
PyObject* error_expected(PyObject* self, void*) {
  const Hold hold = Hold::shared<VerboseErrorRecord>(self);
  if (!hold) return nullptr;
  const std::vector<ExpectationRecord>& expected = record_of<VerboseErrorRecord>(self).expected;
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(expected.size())));
  if (!list) return nullptr;
  for (size_t i = 0; i < expected.size(); ++i) {
    PyObject* item = new_expectation(expected[i]);
    // On failure the Ref drops the list with the items stored so far; slots not yet filled are
    // null, which list deallocation accepts.
    if (item == nullptr) return nullptr;
    // PyList_SetItem takes over the reference to the item, so it must not be released here.
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

bool expectation_element(PyObject* item, std::vector<ExpectationRecord>& items) {
  PyTypeObject* type = expectation_type();
  if (type == nullptr) return false;
  // The check is against the base class and accepts subtypes, so Token, Label and EOI objects pass
  // alike.
  if (!PyObject_TypeCheck(item, type)) {
    set_refused_conversion(item, "Expectation");
    return false;
  }
  items.push_back(record_of<ExpectationRecord>(item));
  return true;
}

int set_error_expected(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::vector<ExpectationRecord> expected;
  // Elements are gathered in a local vector first. If the third of five is refused, the error
  // keeps its old list in full.
  if (!arg_sequence(value, "expected", expected, expectation_element)) return -1;
  const Hold hold = Hold::exclusive<VerboseErrorRecord>(self);
  if (!hold) return -1;
  record_of<VerboseErrorRecord>(self).expected = std::move(expected);
  return 0;
}

PyGetSetDef verbose_error_getset[] = {
    {"span", error_span, set_error_span, "The [`Span`] that the error occurred at", nullptr},
    {"found", error_found, set_error_found, "What token was found - [`None`] if the end of the file was reached",
     nullptr},
    {"expected", error_expected, set_error_expected, "What was expected instead (listing all possibilities)",
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Adapter given to the verbose_error_report template as an argument, which makes the `report`
// method out of it.
ParseErrorParts parts_of_verbose_error(PyObject* self) {
  return parse_error_parts(record_of<VerboseErrorRecord>(self));
}

PyMethodDef verbose_error_methods[] = {
    {"report", verbose_error_report<parts_of_verbose_error>, METH_NOARGS,
     "Generate an error report for the [`VerboseError`]"},
    {nullptr, nullptr, 0, nullptr},
};

PyObject* verbose_error_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<VerboseErrorRecord>(self, other, op, verbose_error_type());
}

ClassSpec verbose_error_spec{
    .name = "VerboseError",
    .doc = "A wrapper around [`kolva_parser::VerboseError`]",
    .basicsize = sizeof(Object<VerboseErrorRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<VerboseErrorRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(verbose_error_richcompare)}},
    .getset = verbose_error_getset,
    .methods = verbose_error_methods,
};

}  // namespace

PyTypeObject* expectation_type() { return expectation_enumeration().base_type(); }
PyTypeObject* verbose_error_type() { return class_type(verbose_error_spec); }

// The index of the held alternative doubles as the class index: a record with a label has index 1
// and becomes a Label object.
PyObject* new_expectation(ExpectationRecord record) {
  PyTypeObject* type = expectation_enumeration().variant_type(record.value.index());
  return wrap(type, std::move(record));
}

PyObject* new_verbose_error(VerboseErrorRecord record) { return wrap(verbose_error_type(), std::move(record)); }

// `out` is written only after the type check has passed, so on failure the caller's record keeps
// its value.
bool arg_verbose_error(PyObject* obj, const char* param, VerboseErrorRecord& out) {
  if (!arg_instance(obj, param, verbose_error_type())) return false;
  out = record_of<VerboseErrorRecord>(obj);
  return true;
}

// ---- PreprocessorError --------------------------------------------------------------------------
// One variant class per public kind of the error table, with its fields in the table's order.

namespace {

using kolva_parser::ErrorFieldType;
using kolva_parser::PreprocessorErrorKind;

// Converts one field of a core error into its counterpart in the record, with the overload chosen
// by the pair of types. zip_fields applies it to matching fields, so a field type new to the error
// table needs an overload here and, to reach Python, in field_object and field_argument too.
struct FromCore {
  void operator()(const kolva_syntax::Span& from, SpanRecord& to) const { to = SpanRecord::from(from); }
  void operator()(const kolva_parser::Token& from, TokenRecord& to) const { to = TokenRecord::from(from); }
  void operator()(std::string_view from, std::string& to) const { to.assign(from); }
  void operator()(uint64_t from, uint64_t& to) const { to = from; }
  void operator()(kolva_parser::IncludeLimit from, kolva_parser::IncludeLimit& to) const { to = from; }
  // A read error is stored as its text, so the record keeps no error code and Python sees a plain
  // string.
  void operator()(kolva_parser::ReadError from, std::string& to) const { to.assign(kolva_parser::read_error_text(from)); }
  void operator()(const kolva_parser::VerboseError& from, VerboseErrorRecord& to) const {
    to = VerboseErrorRecord::from(from);
  }
};

PyObject* field_object(const SpanRecord& v) { return new_span(v); }
PyObject* field_object(const TokenRecord& v) { return new_token(v); }
PyObject* field_object(const std::string& v) {
  // Bytes that are not valid UTF-8 do not raise an error but become lone surrogates: the byte 0xFF
  // turns into U+DCFF.
  return PyUnicode_DecodeUTF8(v.data(), static_cast<Py_ssize_t>(v.size()), "surrogateescape");
}
PyObject* field_object(uint64_t v) { return PyLong_FromUnsignedLongLong(v); }
PyObject* field_object(const VerboseErrorRecord& v) { return new_verbose_error(v); }

// The field_argument overloads are the reverse of field_object: each checks a Python argument
// against the type of the record field it is to fill. They return false when the argument is
// refused, and construct_error then stops converting.
bool field_argument(PyObject* obj, const char* param, SpanRecord& out) {
  if (!arg_instance(obj, param, span_type())) return false;
  out = record_of<SpanRecord>(obj);
  return true;
}
bool field_argument(PyObject* obj, const char* param, TokenRecord& out) {
  if (!arg_instance(obj, param, token_type())) return false;
  out = record_of<TokenRecord>(obj);
  return true;
}
bool field_argument(PyObject* obj, const char* param, std::string& out) { return arg_str(obj, param, out); }
bool field_argument(PyObject* obj, const char* param, uint64_t& out) { return arg_u64(obj, param, out); }
bool field_argument(PyObject* obj, const char* param, VerboseErrorRecord& out) {
  return arg_verbose_error(obj, param, out);
}

// Which field of which kind a property reads.
struct FieldRef {
  // Index of the kind in kPreprocessorErrorKinds.
  size_t kind;
  // Position of the field within its kind, counted from 0 in the table's order.
  size_t field;
};

Enumeration& preprocessor_error_enumeration();

// Getter shared by the properties of the generated classes; the closure is the FieldRef stored for
// that property. Fields differ in type and cannot be indexed at run time, so the visitor walks
// them in order and counts. For field 2 it passes over two values and converts the third. The
// result stays null if the conversion fails.
PyObject* read_error_field(PyObject* self, void* closure) {
  const auto& ref = *static_cast<const FieldRef*>(closure);
  PyObject* result = nullptr;
  size_t index = 0;
  record_of<PreprocessorErrorRecord>(self).visit_fields([&](ErrorFieldType, const auto& value) {
    if (index++ == ref.field) result = field_object(value);
  });
  return result;
}

// bind_arguments takes its parameter names as a braced list; a kind has one to five fields.
bool bind_fields(const char* display, const std::vector<const char*>& p, PyObject* args, PyObject* kwargs,
                 PyObject** out) {
  // The length of a braced list is fixed at compile time, hence one case per count. The default
  // stands for exactly five names; a kind with six would need a further case here and a larger
  // `values` array in construct_error.
  switch (p.size()) {
    case 1: return bind_arguments(display, {p[0]}, args, kwargs, out);
    case 2: return bind_arguments(display, {p[0], p[1]}, args, kwargs, out);
    case 3: return bind_arguments(display, {p[0], p[1], p[2]}, args, kwargs, out);
    case 4: return bind_arguments(display, {p[0], p[1], p[2], p[3]}, args, kwargs, out);
    default: return bind_arguments(display, {p[0], p[1], p[2], p[3], p[4]}, args, kwargs, out);
  }
}

// Constructor shared by the generated classes. It finds the kind from the class being created,
// binds the arguments under the field names of that kind, then fills a blank record field by
// field. The position of the class is cast straight to PreprocessorErrorKind, so the enum and the
// error table must run in the same order.
PyObject* construct_error(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  const ptrdiff_t index = preprocessor_error_enumeration().variant_index(type);
  // A negative index means the type is not one of the variant classes, so there is no kind to
  // build.
  if (index < 0) return refuse_construction(type, args, kwargs);
  const auto& info = kolva_parser::kPreprocessorErrorKinds[static_cast<size_t>(index)];
  // Kept in a named variable because bind_fields receives a pointer into it.
  const std::string display = std::string(info.name) + ".__new__()";
  // The field names are literals of the error table, so their views end in a NUL.
  std::vector<const char*> params;
  for (size_t i = 0; i < info.field_count; ++i) params.push_back(info.fields[i].name.data());
  PyObject* values[5];
  if (!bind_fields(display.c_str(), params, args, kwargs, values)) return nullptr;
  // The blank record already holds the alternative of this kind, so visit_fields below meets the
  // same fields, in the same order, as `params` and `values`.
  auto record = PreprocessorErrorRecord::blank(static_cast<PreprocessorErrorKind>(index));
  size_t field = 0;
  bool ok = true;
  record.visit_fields([&](ErrorFieldType, auto& value) {
    // The visitor cannot stop early, so `ok` guards the rest: once one argument is refused, the
    // later ones are not converted and the first Python exception stays in place.
    ok = ok && field_argument(values[field], params[field], value);
    ++field;
  });
  if (!ok) return nullptr;
  return wrap(type, std::move(record));
}

PyObject* preprocessor_error_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<PreprocessorErrorRecord>(self, other, op, preprocessor_error_type());
}

PyObject* preprocessor_error_report_method(PyObject* self, PyObject*) {
  return report_object(preprocessor_error_report(record_of<PreprocessorErrorRecord>(self)));
}

PyMethodDef preprocessor_error_methods[] = {
    {"report", preprocessor_error_report_method, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The property tables of the variants, built once from the error table.
struct ErrorProperties {
  // One entry per property, for the kinds together. The properties hold addresses of these
  // entries, so the vector must not reallocate once filling has begun.
  std::vector<FieldRef> refs;
  // One table per kind. CPython keeps pointers to the entries instead of copying them, so the
  // tables must live as long as the classes.
  std::vector<std::vector<PyGetSetDef>> getsets;
};

// Turns the error table into class descriptions and leaves the data they point to in `properties`,
// which must outlive the classes. It expects `properties` to be empty, as the tables are matched
// to the kinds by position from 0.
std::vector<VariantSpec> preprocessor_error_variants(ErrorProperties& properties) {
  size_t total = 0;
  // Counting comes first so that one reserve covers every push_back: kinds with 2 and 3 fields
  // reserve 5 entries, and the address of the first stays valid when the fifth is added.
  for (size_t k = 0; k < kolva_parser::kPublicErrorKindCount; ++k) total += kolva_parser::kPreprocessorErrorKinds[k].field_count;
  properties.refs.reserve(total);  // the getsets point into it
  std::vector<VariantSpec> variants;
  for (size_t k = 0; k < kolva_parser::kPublicErrorKindCount; ++k) {
    const auto& info = kolva_parser::kPreprocessorErrorKinds[k];
    VariantSpec v{.name = std::string(info.name), .fields = {}, .signature = {}, .constructor = construct_error};
    // Valid only within this round of the loop, since the next emplace_back may move the outer
    // vector's elements.
    std::vector<PyGetSetDef>& getset = properties.getsets.emplace_back();
    std::string signature;
    for (size_t f = 0; f < info.field_count; ++f) {
      const auto& field = info.fields[f];
      v.fields.emplace_back(field.name);
      signature += (f == 0 ? "" : ", ") + std::string(field.name);
      properties.refs.push_back(FieldRef{k, f});
      // Name and doc are passed as bare pointers, so both must end in a NUL and outlive the class.
      // The null setter makes the property read-only.
      getset.push_back(PyGetSetDef{field.name.data(), read_error_field, nullptr, field.doc.data(), &properties.refs.back()});
    }
    // CPython finds the end of a property table by an entry with a null name.
    getset.push_back(PyGetSetDef{nullptr, nullptr, nullptr, nullptr, nullptr});
    // CPython splits such a docstring at the line of two dashes and offers the part before it as
    // the text signature. A kind K with fields a and b gives "K(a, b)" and an empty description.
    v.signature = v.name + "(" + signature + ")\n--\n\n";
    variants.push_back(std::move(v));
  }
  // The table addresses are taken only now, because the push_back calls above may have moved a
  // table's storage while it was growing.
  for (size_t k = 0; k < variants.size(); ++k) variants[k].getset = properties.getsets[k].data();
  return variants;
}

// Both objects are created on the first call and not freed. The properties must come first, as
// building the variants fills them and the classes go on pointing into them.
Enumeration& preprocessor_error_enumeration() {
  static ErrorProperties* properties = new ErrorProperties;
  static Enumeration* enumeration = new Enumeration(
      ClassSpec{
          .name = "PreprocessorError",
          .doc = "A wrapper around [`kolva_parser::PreprocessorError`]\n\nSee its documentation for details on each variant",
          .basicsize = sizeof(Object<PreprocessorErrorRecord>),
          .subclassable = true,
          .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<PreprocessorErrorRecord>)},
                    {Py_tp_richcompare, reinterpret_cast<void*>(preprocessor_error_richcompare)}},
          .methods = preprocessor_error_methods,
      },
      preprocessor_error_variants(*properties));
  return *enumeration;
}

}  // namespace

// Copies a core error into a record of the same kind. The blank record fixes the alternative, then
// the visitor finds the matching record type by rebinding the core error's field types and copies
// field by field. An error that holds std::monostate has nothing to copy, so its record stays
// blank.
PreprocessorErrorRecord preprocessor_error_record(const kolva_parser::PreprocessorError& error) {
  auto record = PreprocessorErrorRecord::blank(error.kind());
  std::visit(
      [&](const auto& core) {
        using Core = std::decay_t<decltype(core)>;
        if constexpr (!std::is_same_v<Core, std::monostate>) {
          using Record = kolva_parser::preprocessor_errors::rebind_t<Core, RecordErrorFields>;
          // std::get throws unless the blank record holds exactly the rebound type, so kind() and
          // the held alternative must agree.
          kolva_parser::preprocessor_errors::zip_fields(core, std::get<Record>(record.value), FromCore{});
        }
      },
      error.value);
  return record;
}

PyTypeObject* preprocessor_error_type() { return preprocessor_error_enumeration().base_type(); }

// Classes exist only for kinds below kPublicErrorKindCount, so the record's kind must lie in that
// range.
PyObject* new_preprocessor_error(PreprocessorErrorRecord record) {
  PyTypeObject* type = preprocessor_error_enumeration().variant_type(static_cast<size_t>(record.kind()));
  return wrap(type, std::move(record));
}

// Returns a new list in the order of the vector, empty for an empty vector. The records are copied
// into the Python objects, so the caller keeps its own.
PyObject* new_preprocessor_error_list(const std::vector<PreprocessorErrorRecord>& errors) {
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(errors.size())));
  if (!list) return nullptr;
  for (size_t i = 0; i < errors.size(); ++i) {
    PyObject* item = new_preprocessor_error(errors[i]);
    // The Ref releases the partly filled list here, along with the errors already stored in it.
    if (item == nullptr) return nullptr;
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

bool preprocessor_error_element(PyObject* item, std::vector<PreprocessorErrorRecord>& items) {
  PyTypeObject* type = preprocessor_error_type();
  if (type == nullptr) return false;
  // Objects of the variant classes pass because they are subtypes of the base class asked for
  // here.
  if (!PyObject_TypeCheck(item, type)) {
    set_refused_conversion(item, "PreprocessorError");
    return false;
  }
  items.push_back(record_of<PreprocessorErrorRecord>(item));
  return true;
}

}  // namespace kolva_python
