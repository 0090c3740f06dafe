// Python classes of errors, their owned records and the conversions from the core's errors.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/preprocessor/error.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/span_record.hpp"
#include "kolva-python/src/token.hpp"

namespace kolva_python {

// ---- Expectation and VerboseError ---------------------------------------------------------------

struct EndOfInput {
  bool operator==(const EndOfInput&) const = default;
};

// The content of a Python Expectation; the alternatives are in the order of its variant classes.
struct ExpectationRecord {
  std::variant<TokenRecord, std::string, EndOfInput> value;

  static ExpectationRecord from(const kolva_parser::Expectation& expectation);
  // The core expectation borrowing this record's texts: valid while the record lives unchanged.
  kolva_parser::Expectation core() const;

  bool operator==(const ExpectationRecord&) const = default;
};

// The content of a Python VerboseError; equality compares the fields in this order.
struct VerboseErrorRecord {
  SpanRecord span;
  std::optional<TokenRecord> found;  // absent at the end of the input
  std::vector<ExpectationRecord> expected;

  // VerboseError::from: consumes the core error.
  static VerboseErrorRecord from(kolva_parser::VerboseError error);

  bool operator==(const VerboseErrorRecord&) const = default;
};

PyTypeObject* expectation_type();
PyTypeObject* verbose_error_type();

// New Python objects owning the records: an Expectation of its variant class, a VerboseError.
PyObject* new_expectation(ExpectationRecord record);
PyObject* new_verbose_error(VerboseErrorRecord record);

// A copy of a VerboseError argument's record, or false with the error set and the note naming
// `param` attached.
bool arg_verbose_error(PyObject* obj, const char* param, VerboseErrorRecord& out);

// ---- PreprocessorError --------------------------------------------------------------------------

// The field types of the Python errors: every field owns its value.
struct RecordErrorFields {
  using Span = SpanRecord;
  using Token = TokenRecord;
  using Text = std::string;
  using Count = uint64_t;
  using ReadError = std::string;  // the text of the failure's category
  using Verbose = VerboseErrorRecord;
};

// The content of a Python PreprocessorError: one of the 25 kinds with its fields.
using PreprocessorErrorRecord = kolva_parser::BasicPreprocessorError<RecordErrorFields>;

// PreprocessorError::from: the owned copy of a recorded core error.
PreprocessorErrorRecord preprocessor_error_record(const kolva_parser::PreprocessorError& error);

PyTypeObject* preprocessor_error_type();
PyObject* new_preprocessor_error(PreprocessorErrorRecord record);
// A new list of PreprocessorError objects, in order.
PyObject* new_preprocessor_error_list(const std::vector<PreprocessorErrorRecord>& errors);
// The element reader for arg_sequence over PreprocessorError sequences.
bool preprocessor_error_element(PyObject* item, std::vector<PreprocessorErrorRecord>& items);

}  // namespace kolva_python
