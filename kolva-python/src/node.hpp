// Python classes of locations and trees: Span, Bytes, Node and NodeIterator.
#pragma once

#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/span_record.hpp"

namespace kolva_python {

PyTypeObject* span_type();
PyTypeObject* bytes_type();

// A new Python Span owning the record.
PyObject* new_span(SpanRecord record);

}  // namespace kolva_python
