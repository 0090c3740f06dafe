/*
 * Carries macro definitions between Python and the parser. A Define object wraps a DefineRecord,
 * filled by one of the two factory functions or changed through the property setters, and core()
 * rebuilds the parser's own Define from it. A missing body and a body with no tokens are kept
 * apart throughout: the first reads as None in Python, the second is still a token list. Setters
 * convert the Python value before they take an exclusive hold, so a refused value leaves the
 * record as it was.
 */
#include "kolva-python/src/define.hpp"

#include "kolva-parser/src/lexer/lexer.hpp"

namespace kolva_python {

using kolva_parser::preprocessor::DefineBody;

kolva_parser::preprocessor::Define DefineRecord::core(kolva_parser::preprocessor::PreprocessorCache& cache) const {
  if (!body) return {name, {}, DefineBody::empty()};
  std::vector<kolva_parser::SpannedToken> tokens;
  tokens.reserve(body->size());
  CoreSpans spans(cache);
  for (size_t i = 0; i < body->size(); ++i) {
    // The conversion of a token also looks at its predecessor, and the first token gets null. For
    // three tokens the calls receive null, token 0 and token 1.
    const SpannedTokenRecord* before = i != 0 ? &(*body)[i - 1] : nullptr;
    tokens.push_back({(*body)[i].core_after(before), spans.token_span((*body)[i].span), cache.places()});
  }
  return {name, {}, DefineBody::text(std::move(tokens))};
}

namespace {

PyObject* define_get_name(PyObject* self, void*) {
  const std::string& name = record_of<DefineRecord>(self).name;
  return PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
}

int define_set_name(PyObject* self, PyObject* value, void*) {
  // CPython calls a setter with a null value for `del obj.name`, so this check must come before
  // the value is used.
  if (value == nullptr) return refuse_delete();
  std::string name;
  if (!arg_str(value, "name", name)) return -1;
  const Hold hold = Hold::exclusive<DefineRecord>(self);
  if (!hold) return -1;
  record_of<DefineRecord>(self).name = std::move(name);
  return 0;
}

PyObject* define_get_body(PyObject* self, void*) {
  // The reference below points into the record while Python objects are built from it. The body
  // setter needs an exclusive hold before it replaces that vector.
  const Hold hold = Hold::shared<DefineRecord>(self);
  if (!hold) return nullptr;
  const auto& body = record_of<DefineRecord>(self).body;
  if (!body) Py_RETURN_NONE;
  return new_spanned_tokens_from_records(*body);
}

int define_set_body(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::optional<std::vector<SpannedTokenRecord>> body;
  // None leaves the optional unset. Only for other values does emplace() create the vector that
  // arg_sequence fills, so an empty sequence gives a body that is present and holds zero tokens.
  if (value != Py_None && !arg_sequence(value, "body", body.emplace(), spanned_token_element)) return -1;
  const Hold hold = Hold::exclusive<DefineRecord>(self);
  if (!hold) return -1;
  record_of<DefineRecord>(self).body = std::move(body);
  return 0;
}

PyGetSetDef define_getset[] = {
    {"name", define_get_name, define_set_name, "The name being defined", nullptr},
    {"body", define_get_body, define_set_body, "The replacement tokens, if any, to use", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* define_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<DefineRecord>(self, other, op, define_type());
}

ClassSpec define_spec{
    .name = "Define",
    .doc = "A wrapper around [`kolva_parser::preprocessor::Define`]",
    .basicsize = sizeof(Object<DefineRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<DefineRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(define_richcompare)}},
    .getset = define_getset,
};

PyObject* define_empty(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[1];
  if (!bind_arguments("define_empty()", {"name"}, args, kwargs, values)) return nullptr;
  // The body stays unset, so the new object reports None for it.
  DefineRecord record;
  if (!arg_str(values[0], "name", record.name)) return nullptr;
  return wrap(define_type(), std::move(record));
}

// The body is the whole output of the lexer over `text`, unfiltered, spanned in no file.
PyObject* define_text(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[2];
  if (!bind_arguments("define_text()", {"name", "text"}, args, kwargs, values)) return nullptr;
  DefineRecord record;
  std::string text;
  if (!arg_str(values[0], "name", record.name) || !arg_str(values[1], "text", text)) return nullptr;
  std::vector<SpannedTokenRecord> body;
  kolva_syntax::SpanPlaces places;
  kolva_parser::Lexer lexer(text, places, nullptr);
  // Tokens become records at once, since the text, the places and the lexer are locals that end
  // with this call.
  for (kolva_parser::SpannedToken token; lexer.next(token);) body.push_back(SpannedTokenRecord::from(token));
  record.body = std::move(body);
  return wrap(define_type(), std::move(record));
}

}  // namespace

PyTypeObject* define_type() { return class_type(define_spec); }

bool define_element(PyObject* item, std::vector<DefineRecord>& items) {
  PyTypeObject* type = define_type();
  if (type == nullptr) return false;
  if (!PyObject_TypeCheck(item, type)) {
    set_refused_conversion(item, "Define");
    return false;
  }
  // Appends a copy, so a later assignment to the object's name or body does not reach the
  // collected items.
  items.push_back(record_of<DefineRecord>(item));
  return true;
}

PyMethodDef define_empty_def = {
    "define_empty", KOLVA_GUARDED_KEYWORDS(define_empty), METH_VARARGS | METH_KEYWORDS,
    "define_empty(name)\n--\n\nCreate a [`Define`] for a name with no replacement text"};

PyMethodDef define_text_def = {
    "define_text", KOLVA_GUARDED_KEYWORDS(define_text), METH_VARARGS | METH_KEYWORDS,
    "define_text(name, text)\n--\n\nCreate a [`Define`] for a name with some replacement text"};

}  // namespace kolva_python
