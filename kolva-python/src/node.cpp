#include "kolva-python/src/node.hpp"

namespace kolva_python {

namespace {

// ---- Bytes --------------------------------------------------------------------------------------

PyObject* bytes_start(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(record_of<BytesRecord>(self).start); }
PyObject* bytes_end(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(record_of<BytesRecord>(self).end); }

int set_bytes_start(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  uint64_t v;
  if (!arg_u64(value, "start", v)) return -1;
  record_of<BytesRecord>(self).start = v;
  return 0;
}

int set_bytes_end(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  uint64_t v;
  if (!arg_u64(value, "end", v)) return -1;
  record_of<BytesRecord>(self).end = v;
  return 0;
}

PyGetSetDef bytes_getset[] = {
    {"start", bytes_start, set_bytes_start, "The start of the byte-span (inclusive)", nullptr},
    {"end", bytes_end, set_bytes_end, "The end of the byte-span (exclusive)", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* bytes_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<BytesRecord>(self, other, op, bytes_type());
}

ClassSpec bytes_spec{
    .name = "Bytes",
    .doc = "A wrapper around a half-open range of unsigned byte offsets",
    .basicsize = sizeof(Object<BytesRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<BytesRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(bytes_richcompare)}},
    .getset = bytes_getset,
};

// ---- Span ---------------------------------------------------------------------------------------

PyObject* span_file(PyObject* self, void*) {
  const SharedText& file = record_of<SpanRecord>(self).file;
  // Included files are named by the bytes of their path, which need not be UTF-8.
  return PyUnicode_DecodeUTF8(file.data(), static_cast<Py_ssize_t>(file.size()), "surrogateescape");
}

int set_span_file(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::string file;
  if (!arg_str(value, "file", file)) return -1;
  record_of<SpanRecord>(self).file = std::move(file);
  return 0;
}

PyObject* span_bytes(PyObject* self, void*) { return wrap(bytes_type(), record_of<SpanRecord>(self).bytes); }

int set_span_bytes(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "bytes", bytes_type())) return -1;
  record_of<SpanRecord>(self).bytes = record_of<BytesRecord>(value);
  return 0;
}

PyObject* span_text(PyObject* self, void*) {
  FileText text = read_span_text(record_of<SpanRecord>(self));
  if (!text.ok) {
    set_os_error(text.text);
    return nullptr;
  }
  return PyUnicode_FromStringAndSize(text.text.data(), static_cast<Py_ssize_t>(text.text.size()));
}

PyGetSetDef span_getset[] = {
    {"file", span_file, set_span_file, "The source file", nullptr},
    {"bytes", span_bytes, set_span_bytes, "The byte-span within the source file", nullptr},
    {"text", span_text, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* span_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<SpanRecord>(self, other, op, span_type());
}

ClassSpec span_spec{
    .name = "Span",
    .doc = "A wrapper around [`kolva_syntax::Span`], providing a location in the\n"
           "source code where a [`Node`] was found",
    .basicsize = sizeof(Object<SpanRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<SpanRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(span_richcompare)}},
    .getset = span_getset,
};

}  // namespace

PyTypeObject* span_type() { return class_type(span_spec); }
PyTypeObject* bytes_type() { return class_type(bytes_spec); }

PyObject* new_span(SpanRecord record) { return wrap(span_type(), std::move(record)); }

}  // namespace kolva_python
