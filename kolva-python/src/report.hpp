// Python reports: Report and ReportKind, their printing, and the reports of parse and preprocessor
// errors.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/error.hpp"
#include "kolva-python/src/span_record.hpp"

namespace kolva_python {

enum class ReportKindRecord : uint8_t { Error, Warning, Advice, Note };

struct ReportLabelRecord {
  SpanRecord span;
  ReportKindRecord kind;
  std::string msg;

  bool operator==(const ReportLabelRecord&) const = default;
};

struct ReportRecord {
  ReportKindRecord kind;
  SpanRecord span;
  std::string code;
  std::string msg;
  std::vector<ReportLabelRecord> labels;
  std::vector<std::pair<std::string, std::string>> includes;  // (file name, text)

  bool operator==(const ReportRecord&) const = default;
};

PyTypeObject* report_type();
PyTypeObject* report_kind_type();

// ---- the parse-error report ---------------------------------------------------------------------

// What a parse-error report is made from: the token found (absent at end of input), what was
// expected, and the owned span of the failure. Tokens and labels may borrow from the error's own
// record for the length of one call.
struct ParseErrorParts {
  std::optional<kolva_parser::Token> found;
  std::vector<kolva_parser::Expectation> expected;
  const SpanRecord* span;
};

// The pieces of a parse error's record, borrowing its texts.
ParseErrorParts parse_error_parts(const VerboseErrorRecord& error);

// report_with_code: the report, or the OSError text of a failed look-up of the file's size at end
// of input.
struct ReportOutcome {
  bool ok;
  ReportRecord report;
  std::string error;
};
ReportOutcome report_with_code(const ParseErrorParts& error, std::string code);

// A new Report object, or the OSError raised.
PyObject* report_object(ReportOutcome outcome);

// VerboseError.report, for the method table of a class whose objects hold a parse error:
// `Parts(self)` lends its pieces. Listed as
//     {"report", verbose_error_report<parts_of_verbose_error>, METH_NOARGS, "Generate an error report for the [`VerboseError`]"}
template <ParseErrorParts (*Parts)(PyObject* self)>
PyObject* verbose_error_report(PyObject* self, PyObject*) {
  return report_object(report_with_code(Parts(self), "P1"));
}

// PreprocessorError::report: the report of one error; the VerboseError kind reports its parse
// error under its own code, and so may fail at end of input like report_with_code.
ReportOutcome preprocessor_error_report(const PreprocessorErrorRecord& error);

}  // namespace kolva_python
