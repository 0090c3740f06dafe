// Python equivalent:
//     class ReportKind: Error(), Warning(), Advice(), Note()
//     class Report:
//         def __init__(self, kind, span, code, msg): ...
//         def label(self, span, kind, msg): ...
//         def include(self, file_name, file_content): ...
//         def print(self): ...   # to file descriptor 1
//         def eprint(self): ...  # to file descriptor 2
#include "kolva-python/src/report.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "kolva-parser/src/files.hpp"
#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/report.hpp"
#include "kolva-parser/src/report/render.hpp"
#include "kolva-parser/src/report/terminal.hpp"
#include "kolva-python/src/node.hpp"

namespace kolva_python {

namespace {

// ---- ReportKind ---------------------------------------------------------------------------------

Enumeration& report_kinds();

ReportKindRecord kind_of(PyObject* obj) {
  return static_cast<ReportKindRecord>(report_kinds().variant_index(Py_TYPE(obj)));
}

PyObject* report_kind_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  const ptrdiff_t index = report_kinds().variant_index(type);
  const std::string display = report_kinds().variant(static_cast<size_t>(index)).name + ".__new__()";
  PyObject* none[1];
  if (!bind_arguments(display.c_str(), {}, args, kwargs, none)) return nullptr;
  return allocate_object(type);
}

PyObject* report_kind_richcompare(PyObject* self, PyObject* other, int op) {
  if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, report_kind_type())) Py_RETURN_NOTIMPLEMENTED;
  return PyBool_FromLong((Py_TYPE(self) == Py_TYPE(other)) == (op == Py_EQ));
}

VariantSpec kind_variant(const char* name) {
  return VariantSpec{
      .name = name, .fields = {}, .signature = std::string(name) + "()\n--\n\n", .constructor = report_kind_new};
}

Enumeration& report_kinds() {
  // Kept for the process, like the types it creates.
  static Enumeration* kinds = new Enumeration(
      ClassSpec{
          .name = "ReportKind",
          .doc = "The type of report being generated, used for coloring output",
          .basicsize = static_cast<int>(sizeof(PyObject)),
          .subclassable = true,
          .slots = {{Py_tp_richcompare, reinterpret_cast<void*>(report_kind_richcompare)}},
      },
      {kind_variant("Error"), kind_variant("Warning"), kind_variant("Advice"), kind_variant("Note")});
  return *kinds;
}

// ---- Report::report: the core report ------------------------------------------------------------

kolva_parser::ReportKind core_kind(ReportKindRecord kind) {
  switch (kind) {
    case ReportKindRecord::Error: return kolva_parser::ReportKind::error();
    case ReportKindRecord::Warning: return kolva_parser::ReportKind::warning();
    case ReportKindRecord::Advice: return kolva_parser::ReportKind::advice();
    case ReportKindRecord::Note: return kolva_parser::ReportKind::custom("note", kolva_parser::Colour::palette(81));
  }
  return kolva_parser::ReportKind::error();
}

// The renderer cannot draw a range that ends before it starts; such a label is refused whole.
bool check_label_span(const SpanRecord& span) {
  for (const SpanRecord* link = &span; link != nullptr; link = link->expanded_from.get()) {
    if (link->bytes.start > link->bytes.end) {
      PyErr_Format(PyExc_ValueError, "a label span ends before it starts (bytes %llu..%llu of '%s')",
                   static_cast<unsigned long long>(link->bytes.start), static_cast<unsigned long long>(link->bytes.end),
                   link->file.c_str());
      return false;
    }
  }
  return true;
}

std::optional<kolva_parser::Report> core_report(const ReportRecord& record) {
  for (const ReportLabelRecord& label : record.labels) {
    if (!check_label_span(label.span)) return std::nullopt;
  }
  // The core report copies what it keeps, so the spans need live only while it is built.
  kolva_parser::preprocessor::PreprocessorCache cache;
  kolva_parser::Report report(core_kind(record.kind), *record.span.to_span_ref(cache), record.code, record.msg);
  for (const ReportLabelRecord& label : record.labels)
    report = std::move(report).with_label(*label.span.to_span_ref(cache), core_kind(label.kind), label.msg);
  return report;
}

// ---- Report::sources ----------------------------------------------------------------------------

uint64_t length_as_read(const std::string& name) {
  const FileText text = read_whole_file(name);
  return text.ok ? text.text.size() : 0;
}

// The location's file and the files of the report's own labels must be read. The files that only
// the steps of a macro expansion name are read where they can be; one that cannot is left out,
// and the renderer says which source it could not fetch.
bool sources(const ReportRecord& record, const kolva_parser::Report& report, kolva_parser::report::SourceMap& map) {
  std::vector<std::pair<std::string, std::string>> list = record.includes;
  // Every name is looked at once, however many labels name it.
  std::unordered_set<std::string_view> seen;
  for (const auto& [file, text] : record.includes) seen.insert(file);
  std::vector<std::string_view> names{record.span.file};
  for (const ReportLabelRecord& label : record.labels) names.push_back(label.span.file);
  for (std::string_view name : names) {
    if (!seen.insert(name).second) continue;
    FileText text = read_whole_file(std::string(name));
    if (!text.ok) {
      set_os_error(text.text);
      return false;
    }
    list.emplace_back(std::string(name), std::move(text.text));
  }
  for (const kolva_parser::Label& label : report.labels) {
    const std::string& name = label.location.file;
    if (!seen.insert(name).second) continue;
    FileText text = read_whole_file(name);
    if (text.ok) list.emplace_back(name, std::move(text.text));
  }
  for (auto& [file, text] : list) map.add(std::move(file), std::move(text));
  return true;
}

// ---- Report -------------------------------------------------------------------------------------

PyObject* report_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  PyObject* arg[4];
  if (!bind_arguments("Report.__new__()", {"kind", "span", "code", "msg"}, args, kwargs, arg)) return nullptr;
  ReportRecord record;
  if (!arg_instance(arg[0], "kind", report_kind_type())) return nullptr;
  record.kind = kind_of(arg[0]);
  if (!arg_instance(arg[1], "span", span_type())) return nullptr;
  record.span = record_of<SpanRecord>(arg[1]);
  if (!arg_str(arg[2], "code", record.code) || !arg_str(arg[3], "msg", record.msg)) return nullptr;
  return wrap(type, std::move(record));
}

PyObject* report_label(PyObject* self, PyObject* args, PyObject* kwargs) {
  PyObject* arg[3];
  if (!bind_arguments("Report.label()", {"span", "kind", "msg"}, args, kwargs, arg)) return nullptr;
  const Hold hold = Hold::exclusive<ReportRecord>(self);
  if (!hold) return nullptr;
  ReportLabelRecord label;
  if (!arg_instance(arg[0], "span", span_type())) return nullptr;
  label.span = record_of<SpanRecord>(arg[0]);
  if (!arg_instance(arg[1], "kind", report_kind_type())) return nullptr;
  label.kind = kind_of(arg[1]);
  if (!arg_str(arg[2], "msg", label.msg)) return nullptr;
  record_of<ReportRecord>(self).labels.push_back(std::move(label));
  Py_RETURN_NONE;
}

PyObject* report_include(PyObject* self, PyObject* args, PyObject* kwargs) {
  PyObject* arg[2];
  if (!bind_arguments("Report.include()", {"file_name", "file_content"}, args, kwargs, arg)) return nullptr;
  const Hold hold = Hold::exclusive<ReportRecord>(self);
  if (!hold) return nullptr;
  std::string name, content;
  if (!arg_str(arg[0], "file_name", name) || !arg_str(arg[1], "file_content", content)) return nullptr;
  record_of<ReportRecord>(self).includes.emplace_back(std::move(name), std::move(content));
  Py_RETURN_NONE;
}

// Python's own buffered streams go first, so that what was printed before keeps its place.
void flush_python_streams() {
  for (const char* name : {"stdout", "stderr"}) {
    PyObject* stream = PySys_GetObject(name);
    if (stream == nullptr || stream == Py_None) continue;
    Ref done = Ref::steal(PyObject_CallMethod(stream, "flush", nullptr));
    // The report goes to the file descriptor whatever the Python stream thinks of itself.
    if (!done) PyErr_Clear();
  }
}

// The rendering is made under a shared hold and written after it: flushing Python's streams runs
// Python code, which may change the report.
std::optional<kolva_parser::report::Rendering> render_report(PyObject* self, kolva_parser::report::Stream stream) {
  const Hold hold = Hold::shared<ReportRecord>(self);
  if (!hold) return std::nullopt;
  const ReportRecord& record = record_of<ReportRecord>(self);
  std::optional<kolva_parser::Report> report = core_report(record);
  if (!report) return std::nullopt;
  kolva_parser::report::SourceMap map;
  if (!sources(record, *report, map)) return std::nullopt;
  return kolva_parser::report::render(*report, map, kolva_parser::report::colour_enabled(stream));
}

PyObject* print_to(PyObject* self, kolva_parser::report::Stream stream) {
  const std::optional<kolva_parser::report::Rendering> rendering = render_report(self, stream);
  if (!rendering) return nullptr;
  flush_python_streams();
  if (const int err = kolva_parser::report::write_rendering(*rendering, stream)) {
    set_os_error(os_error_text(err));
    return nullptr;
  }
  Py_RETURN_NONE;
}

PyObject* report_print(PyObject* self, PyObject*) { return print_to(self, kolva_parser::report::Stream::Output); }
PyObject* report_eprint(PyObject* self, PyObject*) { return print_to(self, kolva_parser::report::Stream::Error); }

PyObject* report_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<ReportRecord>(self, other, op, report_type());
}

PyMethodDef report_methods[] = {
    {"label", KOLVA_GUARDED_KEYWORDS(report_label), METH_VARARGS | METH_KEYWORDS,
     "label($self, span, kind, msg)\n--\n\nAdds a label to the [`Report`]\n\n"
     "A label includes a [`Span`] to highlight, as well as a message to\nattach at that location"},
    {"include", KOLVA_GUARDED_KEYWORDS(report_include), METH_VARARGS | METH_KEYWORDS,
     "include($self, file_name, file_content)\n--\n\nInclude additional sources to use when printing"},
    {"print", KOLVA_GUARDED(report_print), METH_NOARGS, "print($self)\n--\n\nPrint the report to `stdout`"},
    {"eprint", KOLVA_GUARDED(report_eprint), METH_NOARGS, "eprint($self)\n--\n\nPrint the report to `stderr`"},
    {nullptr, nullptr, 0, nullptr},
};

ClassSpec report_spec{
    .name = "Report",
    .doc = "Report(kind, span, code, msg)\n--\n\n"
           "A wrapper around [`kolva_parser::report::Report`]\n\n"
           "Here, since we can't pass in a cache from Python, we track which\n"
           "files are added in labels, so that we can re-read them in during\n"
           "printing",
    .basicsize = sizeof(Object<ReportRecord>),
    .subclassable = false,
    .slots = {{Py_tp_new, reinterpret_cast<void*>(report_new)},
              {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<ReportRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(report_richcompare)}},
    .methods = report_methods,
};

}  // namespace

PyTypeObject* report_type() { return class_type(report_spec); }
PyTypeObject* report_kind_type() { return report_kinds().base_type(); }

// ---- the parse-error report ---------------------------------------------------------------------

ParseErrorParts parse_error_parts(const VerboseErrorRecord& error) {
  ParseErrorParts parts{std::nullopt, {}, &error.span};
  if (error.found) parts.found = error.found->core();
  parts.expected.reserve(error.expected.size());
  for (const ExpectationRecord& e : error.expected) parts.expected.push_back(e.core());
  return parts;
}

ReportOutcome report_with_code(const ParseErrorParts& error, std::string code) {
  SpanRecord location = *error.span;
  if (!error.found) {
    // At end of input the report points after the last byte of the file as it is on disk.
    if (location.file.find('\0') != std::string::npos)
      return ReportOutcome{false, {}, "file name contained an unexpected NUL byte"};
    struct stat info;
    if (::stat(location.file.c_str(), &info) != 0) return ReportOutcome{false, {}, os_error_text(errno)};
    auto size = static_cast<uint64_t>(info.st_size);
    // A file of /proc tells a size of 0 whatever it holds: its end is where it reads to.
    if (size == 0 && S_ISREG(info.st_mode)) size = length_as_read(std::string(location.file.view()));
    location.bytes = BytesRecord{size, size};
  }
  ReportRecord report{
      .kind = ReportKindRecord::Error,
      .span = location,
      .code = std::move(code),
      .msg = kolva_parser::parse_error_message(error.found, error.expected),
      .labels = {},
      .includes = {},
  };
  report.labels.push_back(
      ReportLabelRecord{std::move(location), ReportKindRecord::Error, kolva_parser::parse_error_label(error.found)});
  return ReportOutcome{true, std::move(report), {}};
}

PyObject* report_object(ReportOutcome outcome) {
  if (!outcome.ok) {
    set_os_error(outcome.error);
    return nullptr;
  }
  return wrap(report_type(), std::move(outcome.report));
}

}  // namespace kolva_python
