// The module kolva_python: its definition, the exec step that registers every function and
// class into __all__, and the only exported symbol.
//
// Python equivalent of what an import leaves behind:
//     __all__ = [<the registration list below, in order>]
//     <each name bound to its function or class>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/define.hpp"
#include "kolva-python/src/error.hpp"
#include "kolva-python/src/node.hpp"
#include "kolva-python/src/report.hpp"
#include "kolva-python/src/token.hpp"
#include "kolva-python/src/tree_builder.hpp"
#include "kolva-python/src/unlocked.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_python {

namespace {

// ---- result classes -----------------------------------------------------------------------------

// A result class: a base without constructor and one final variant class per outcome, each
// holding one field. `Record` is a std::variant of the payloads in variant order, so its own
// equality is the results' equality: results of different variants are never equal.
template <class Record>
class ResultClass {
 public:
  struct Variant {
    const char* name;
    const char* field;
    // Copies the constructor's argument into the record; on refusal the note names `field`.
    bool (*extract)(PyObject* arg, const char* field, Record& out);
    // A new object holding a copy of the payload, made on every read.
    PyObject* (*read)(const Record& record);
  };

  ResultClass(const char* name, const char* doc, std::vector<Variant> variants)
      : variants_(std::move(variants)), getsets_(variants_.size()), enumeration_(base_spec(name, doc), variant_specs()) {
    self_ = this;
  }

  PyTypeObject* base_type() { return enumeration_.base_type(); }

  // A new object of the variant class of the outcome the record holds.
  PyObject* make(Record record) { return wrap(enumeration_.variant_type(record.index()), std::move(record)); }

 private:
  static PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    const ptrdiff_t index = self_->enumeration_.variant_index(type);
    if (index < 0) return refuse_construction(type, args, kwargs);
    const Variant& variant = self_->variants_[static_cast<size_t>(index)];
    const std::string display = std::string(variant.name) + ".__new__()";
    PyObject* values[1];
    if (!bind_arguments(display.c_str(), {variant.field}, args, kwargs, values)) return nullptr;
    Record record;
    if (!variant.extract(values[0], variant.field, record)) return nullptr;
    return wrap(type, std::move(record));
  }

  static PyObject* read_field(PyObject* self, void* closure) {
    return static_cast<const Variant*>(closure)->read(record_of<Record>(self));
  }

  static PyObject* richcompare(PyObject* self, PyObject* other, int op) {
    return richcompare_records<Record>(self, other, op, self_->base_type());
  }

  static ClassSpec base_spec(const char* name, const char* doc) {
    return ClassSpec{
        .name = name,
        .doc = doc,
        .basicsize = sizeof(Object<Record>),
        .subclassable = true,
        .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<Record>)},
                  {Py_tp_richcompare, reinterpret_cast<void*>(richcompare)}},
    };
  }

  std::vector<VariantSpec> variant_specs() {
    std::vector<VariantSpec> specs;
    for (size_t i = 0; i < variants_.size(); ++i) {
      const Variant& v = variants_[i];
      getsets_[i] = {PyGetSetDef{v.field, read_field, nullptr, nullptr, const_cast<Variant*>(&v)},
                     PyGetSetDef{nullptr, nullptr, nullptr, nullptr, nullptr}};
      specs.push_back(VariantSpec{
          .name = v.name,
          .fields = {v.field},
          .signature = std::string(v.name) + "(" + v.field + ")\n--\n\n",
          .constructor = construct,
          .slots = {},
          .getset = getsets_[i].data(),
      });
    }
    return specs;
  }

  static inline ResultClass* self_ = nullptr;  // one result class per record type
  std::vector<Variant> variants_;
  std::vector<std::array<PyGetSetDef, 2>> getsets_;
  Enumeration enumeration_;
};

// The variant whose payload is alternative I of the record: `Arg` takes it from a constructor
// argument, `New` makes the Python object of a copy.
template <class Record, size_t I, auto Arg, auto New>
typename ResultClass<Record>::Variant result_variant(const char* name, const char* field) {
  using Payload = std::variant_alternative_t<I, Record>;
  return {
      name,
      field,
      [](PyObject* arg, const char* param, Record& out) {
        Payload payload;
        if (!Arg(arg, param, payload)) return false;
        out.template emplace<I>(std::move(payload));
        return true;
      },
      [](const Record& record) -> PyObject* { return New(std::get<I>(record)); },
  };
}

// ---- PreprocessorResult -------------------------------------------------------------------------

using PreprocessorResultRecord = std::variant<std::vector<SpannedTokenRecord>, std::vector<PreprocessorErrorRecord>>;

bool arg_tokens(PyObject* obj, const char* param, std::vector<SpannedTokenRecord>& out) {
  return arg_sequence(obj, param, out, spanned_token_element);
}

bool arg_preprocessor_errors(PyObject* obj, const char* param, std::vector<PreprocessorErrorRecord>& out) {
  return arg_sequence(obj, param, out, preprocessor_error_element);
}

ResultClass<PreprocessorResultRecord>& preprocessor_result() {
  static auto* result = new ResultClass<PreprocessorResultRecord>(
      "PreprocessorResult", "The result of preprocessing a SystemVerilog source",
      {
          result_variant<PreprocessorResultRecord, 0, arg_tokens, new_spanned_tokens_from_records>("Ok", "tokens"),
          result_variant<PreprocessorResultRecord, 1, arg_preprocessor_errors, new_preprocessor_error_list>("Err",
                                                                                                          "errors"),
      });
  return *result;
}

PyTypeObject* preprocessor_result_type() { return preprocessor_result().base_type(); }

// ---- ParserResult -------------------------------------------------------------------------------

using ParserResultRecord = std::variant<NodeRef, VerboseErrorRecord, std::vector<PreprocessorErrorRecord>>;

ResultClass<ParserResultRecord>& parser_result() {
  static auto* result = new ResultClass<ParserResultRecord>(
      "ParserResult", "The result of parsing a SystemVerilog source",
      {
          result_variant<ParserResultRecord, 0, arg_node, new_node>("Ok", "root"),
          result_variant<ParserResultRecord, 1, arg_verbose_error, new_verbose_error>("ParserErr", "error"),
          result_variant<ParserResultRecord, 2, arg_preprocessor_errors, new_preprocessor_error_list>(
              "PreprocessorErr", "errors"),
      });
  return *result;
}

PyTypeObject* parser_result_type() { return parser_result().base_type(); }


// ---- module functions ---------------------------------------------------------------------------
// Each converts its arguments with the interpreter lock held, does the core's work and builds its
// outcome's records without it (kolva-python/src/unlocked.hpp), and makes the Python objects once
// the lock is back.

PyObject* lex(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[2];
  if (!bind_arguments("lex()", {"src", "file_name"}, args, kwargs, values)) return nullptr;
  std::string_view src;
  std::string file_name;
  if (!arg_str_view(values[0], "src", src) || !arg_str(values[1], "file_name", file_name)) return nullptr;
  kolva_syntax::SpanPlaces places;
  const std::vector<kolva_parser::SpannedToken> tokens = unlocked([&](Unlocked& call) {
    std::vector<kolva_parser::SpannedToken> out;
    kolva_parser::reserve_for_text(out, src.size());
    kolva_parser::Lexer lexer(src, places, places.place(file_name, nullptr, nullptr));
    kolva_parser::InterruptPoll interrupt(&call.interrupt, true);
    for (kolva_parser::SpannedToken token; lexer.next(token);) {
      interrupt.step();
      out.push_back(token);
    }
    return out;
  });
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(tokens.size())));
  if (!list) return nullptr;
  SpanConverter spans;
  TokenTexts texts;
  LockedInterrupt locked;
  kolva_parser::InterruptPoll interrupt(&locked, true);
  for (size_t i = 0; i < tokens.size(); ++i) {
    interrupt.step();
    PyObject* item = new_spanned_token(tokens[i], spans, texts);
    if (item == nullptr) return nullptr;
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

PyMethodDef lex_def = {"lex", KOLVA_GUARDED_KEYWORDS(lex), METH_VARARGS | METH_KEYWORDS,
                       "lex(src, file_name)\n--\n\nSeparate a source file into syntactic tokens"};

// The parser's outcome as a record, converted while the tokens that the tree borrows from live;
// the tree is released before the caller makes the Python object. The tokens' places are kept in
// `places`. A parse read on one thread hands its descriptions over as it reads them, and the
// tree is converted as it goes; one read in stretches is converted once it is read. Either way
// the tokens may be given back as the conversion passes them.
ParserResultRecord run_parser(std::span<kolva_parser::SpannedToken> tokens, const kolva_syntax::SpanPlaces& places,
                              Unlocked& call) {
  kolva_syntax::Arena arena;
  TreeReading reading(tokens, places.size(), call.pool);
  kolva_parser::ParseOutcome outcome = kolva_parser::parse(tokens, arena, {.pool = &call.pool, .sink = reading.sink()});
  if (outcome.source_text == nullptr) {
    return ParserResultRecord(std::in_place_index<1>, VerboseErrorRecord::from(std::move(outcome.error)));
  }
  if (reading.took()) return ParserResultRecord(std::in_place_index<0>, reading.finish());
  const kolva_syntax::Node root(kolva_syntax::NodeKind::SourceText, outcome.source_text);
  return ParserResultRecord(std::in_place_index<0>, Tree::from(root, arena, places.size(), call.pool));
}

// The texts the preprocessor read: the main text and every included file.
class StateTexts final : public kolva_parser::SourceTexts {
 public:
  explicit StateTexts(const kolva_parser::preprocessor::PreprocessorState& state) : state_(state) {}
  std::optional<std::string_view> text_of(std::string_view file) override { return state_.file_text(file); }

 private:
  const kolva_parser::preprocessor::PreprocessorState& state_;
};

// The texts of the files that the caller's tokens name, read as Span.text reads them, each once. A
// file that cannot be read has no text here.
class FileTexts final : public kolva_parser::SourceTexts {
 public:
  std::optional<std::string_view> text_of(std::string_view file) override {
    auto [it, fresh] = texts_.try_emplace(std::string(file));
    if (fresh) {
      FileText text = read_whole_file(it->first);
      if (text.ok) it->second = std::move(text.text);
    }
    if (!it->second) return std::nullopt;
    return std::string_view(*it->second);
  }

 private:
  std::unordered_map<std::string, std::optional<std::string>> texts_;
};

// ---- preprocess and preprocess_from_lex ---------------------------------------------------------

// One include directory; the note naming the argument is arg_sequence's.
bool path_element(PyObject* item, std::vector<std::string>& items) {
  std::string path;
  if (!read_path(item, path)) return false;
  items.push_back(std::move(path));
  return true;
}

// The include directories and defines of a call, converted in signature order.
struct PreprocessArguments {
  std::vector<std::string> include_paths;
  std::vector<DefineRecord> defines;

  bool read(PyObject* include_paths_arg, PyObject* defines_arg) {
    return arg_sequence(include_paths_arg, "include_paths", include_paths, path_element) &&
           arg_sequence(defines_arg, "defines", defines, define_element);
  }
};

// The four arguments of preprocess and parse, converted in signature order.
struct SourceArguments : PreprocessArguments {
  // The argument's own text, read without the lock: a str never changes, and the call's
  // arguments hold it until the call returns.
  std::string_view src;
  std::string file_name;

  bool read(PyObject* const* values) {
    return arg_str_view(values[0], "src", src) && arg_str(values[1], "file_name", file_name) &&
           PreprocessArguments::read(values[2], values[3]);
  }
};

// One preprocessing run: the cache is made first and dropped last, since the state and the
// tokens refer into it.
class PreprocessRun {
 public:
  explicit PreprocessRun(const PreprocessArguments& arguments)
      : state_(std::in_place, directories(arguments.include_paths), core_defines(arguments.defines)) {}

  // Runs the preprocessor into `tokens`; false when an error that is no warning was recorded.
  template <class Run>
  bool run(Run run, std::vector<kolva_parser::SpannedToken>& tokens) {
    return run(*state_, cache_, tokens);
  }

  // Once a run has succeeded, its tokens need only the cache: their texts and spans lie there or
  // in the source.
  void drop_state() { state_.reset(); }

  // Every recorded error in recorded order, warnings included.
  std::vector<PreprocessorErrorRecord> errors() const {
    std::vector<PreprocessorErrorRecord> out;
    for (const kolva_parser::PreprocessorError& e : state_->errors()) out.push_back(preprocessor_error_record(e));
    return out;
  }

  // The outcome of a run for PreprocessorResult; the warnings of a run that succeeds reach
  // Python nowhere.
  template <class Run>
  PreprocessorResultRecord outcome_of(Run run, kolva_parser::Interrupt& interrupt) {
    std::vector<kolva_parser::SpannedToken> tokens;
    if (!this->run(run, tokens)) return PreprocessorResultRecord(std::in_place_index<1>, errors());
    SpanConverter spans;
    TokenTexts texts;
    std::vector<SpannedTokenRecord> records;
    records.reserve(tokens.size());
    kolva_syntax::advise_huge_pages(records.data(), records.capacity() * sizeof(SpannedTokenRecord));
    kolva_parser::InterruptPoll poll(&interrupt, true);
    for (const kolva_parser::SpannedToken& t : tokens) {
      poll.step();
      records.push_back(SpannedTokenRecord::from(t, spans, texts));
    }
    return PreprocessorResultRecord(std::in_place_index<0>, std::move(records));
  }

  kolva_parser::preprocessor::PreprocessorCache& cache() { return cache_; }
  kolva_parser::preprocessor::PreprocessorState& state() { return *state_; }

 private:
  static std::vector<std::string_view> directories(const std::vector<std::string>& paths) {
    return std::vector<std::string_view>(paths.begin(), paths.end());
  }
  std::vector<kolva_parser::preprocessor::Define> core_defines(const std::vector<DefineRecord>& defines) {
    std::vector<kolva_parser::preprocessor::Define> out;
    out.reserve(defines.size());
    for (const DefineRecord& d : defines) out.push_back(d.core(cache_));
    return out;
  }

  kolva_parser::preprocessor::PreprocessorCache cache_;
  std::optional<kolva_parser::preprocessor::PreprocessorState> state_;
};

// The caller's tokens, each converted when the preprocessor reaches it.
class RecordTokenSource final : public kolva_parser::preprocessor::TokenSource {
 public:
  RecordTokenSource(const std::vector<SpannedTokenRecord>& records, PreprocessRun& run)
      : records_(records), run_(run), spans_(run.cache()) {}

  bool next(kolva_parser::SpannedToken& out) override {
    if (next_ == records_.size()) return false;
    const SpannedTokenRecord* before = next_ != 0 ? &records_[next_ - 1] : nullptr;
    const SpannedTokenRecord& r = records_[next_++];
    out = {r.core_after(before), spans_.token_span(r.span), run_.cache().places()};
    // These files have no text here; their line breaks are counted as they go by.
    if (out.kind() == kolva_parser::TokenKind::Newline) run_.state().note_line_break(out.span);
    return true;
  }

 private:
  const std::vector<SpannedTokenRecord>& records_;
  PreprocessRun& run_;
  CoreSpans spans_;
  size_t next_ = 0;
};

PyObject* preprocess(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[4];
  if (!bind_arguments("preprocess()", {"src", "file_name", "include_paths", "defines"}, args, kwargs, values)) {
    return nullptr;
  }
  SourceArguments arguments;
  if (!arguments.read(values)) return nullptr;
  return preprocessor_result().make(unlocked([&](Unlocked& call) {
    PreprocessRun run(arguments);
    return run.outcome_of(
        [&](auto& state, auto& cache, auto& tokens) {
          return kolva_parser::preprocessor::preprocess_text(arguments.src, arguments.file_name, state, cache, tokens,
                                                             &call.pool);
        },
        call.interrupt);
  }));
}

PyObject* preprocess_from_lex(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[3];
  if (!bind_arguments("preprocess_from_lex()", {"tokens", "include_paths", "defines"}, args, kwargs, values)) {
    return nullptr;
  }
  std::vector<SpannedTokenRecord> records;
  PreprocessArguments arguments;
  if (!arg_tokens(values[0], "tokens", records) || !arguments.read(values[1], values[2])) return nullptr;
  return preprocessor_result().make(unlocked([&](Unlocked& call) {
    PreprocessRun run(arguments);
    RecordTokenSource source(records, run);
    return run.outcome_of(
        [&](auto& state, auto& cache, auto& tokens) {
          return kolva_parser::preprocessor::preprocess(source, state, cache, tokens, &call.interrupt);
        },
        call.interrupt);
  }));
}

PyMethodDef preprocess_def = {
    "preprocess", KOLVA_GUARDED_KEYWORDS(preprocess), METH_VARARGS | METH_KEYWORDS,
    "preprocess(src, file_name, include_paths, defines)\n--\n\n"
    "Preprocess a token stream, elaborating compiler directives"};

PyMethodDef preprocess_from_lex_def = {
    "preprocess_from_lex", KOLVA_GUARDED_KEYWORDS(preprocess_from_lex), METH_VARARGS | METH_KEYWORDS,
    "preprocess_from_lex(tokens, include_paths, defines)\n--\n\n"
    "Same as [`preprocess`], but operates on the output of [`lex`]\n\n"
    "Comparitively, this incurs overhead from copying data between the native and Python\n"
    "ownership models; use it only when the output of [`lex`] has to be modified before\n"
    "preprocessing"};

// ---- parse and parse_from_preprocess -----------------------------------------------------------

PyObject* parse(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[4];
  if (!bind_arguments("parse()", {"src", "file_name", "include_paths", "defines"}, args, kwargs, values)) {
    return nullptr;
  }
  SourceArguments arguments;
  if (!arguments.read(values)) return nullptr;
  // The tokens and the cache are gone before any Python object is made.
  return parser_result().make(unlocked([&](Unlocked& call) {
    PreprocessRun run(arguments);
    std::vector<kolva_parser::SpannedToken> tokens;
    const bool preprocessed = run.run(
        [&](auto& state, auto& cache, auto& out) {
          return kolva_parser::preprocessor::preprocess_text(arguments.src, arguments.file_name, state, cache, out,
                                                             &call.pool);
        },
        tokens);
    if (!preprocessed) return ParserResultRecord(std::in_place_index<2>, run.errors());
    StateTexts texts(run.state());
    kolva_parser::drop_pragma_lines(tokens, texts);
    run.drop_state();
    return run_parser(tokens, run.cache().places(), call);
  }));
}

PyObject* parse_from_preprocess(PyObject*, PyObject* args, PyObject* kwargs) {
  PyObject* values[1];
  if (!bind_arguments("parse_from_preprocess()", {"tokens"}, args, kwargs, values)) return nullptr;
  std::vector<SpannedTokenRecord> records;
  if (!arg_tokens(values[0], "tokens", records)) return nullptr;
  return parser_result().make(unlocked([&](Unlocked& call) {
    // The core tokens borrow the records' texts; their spans' parents live in the cache.
    kolva_parser::preprocessor::PreprocessorCache cache;
    std::vector<kolva_parser::SpannedToken> tokens;
    tokens.reserve(records.size());
    CoreSpans spans(cache);
    kolva_parser::InterruptPoll interrupt(&call.interrupt, true);
    for (size_t i = 0; i < records.size(); ++i) {
      interrupt.step();
      const SpannedTokenRecord* before = i != 0 ? &records[i - 1] : nullptr;
      tokens.push_back({records[i].core_after(before), spans.token_span(records[i].span), cache.places()});
    }
    FileTexts texts;
    kolva_parser::drop_pragma_lines(tokens, texts);
    return run_parser(tokens, cache.places(), call);
  }));
}

PyMethodDef parse_def = {"parse", KOLVA_GUARDED_KEYWORDS(parse), METH_VARARGS | METH_KEYWORDS,
                         "parse(src, file_name, include_paths, defines)\n--\n\n"
                         "Parse the token stream into a concrete syntax tree"};

PyMethodDef parse_from_preprocess_def = {
    "parse_from_preprocess", KOLVA_GUARDED_KEYWORDS(parse_from_preprocess), METH_VARARGS | METH_KEYWORDS,
    "parse_from_preprocess(tokens)\n--\n\n"
    "Same as [`parse`], but operates on the output of [`preprocess`]\n\n"
    "Comparitively, this incurs overhead from copying data between the native and Python\n"
    "ownership models, so it is only to be used when the output of [`preprocess`] has to be\n"
    "modified before parsing"};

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
    {"Expectation", class_entry<expectation_type>},
    {"Node", class_entry<node_type>},
    {"NodeIterator", class_entry<node_iterator_type>},
    {"Report", class_entry<report_type>},
    {"ReportKind", class_entry<report_kind_type>},
    {"Span", class_entry<span_type>},
    {"SpannedToken", class_entry<spanned_token_type>},
    {"Token", class_entry<token_type>},
    {"VerboseError", class_entry<verbose_error_type>},
    {"Define", class_entry<define_type>},
    {"define_empty", function_entry<&define_empty_def>},
    {"define_text", function_entry<&define_text_def>},
    {"ParserResult", class_entry<parser_result_type>},
    {"parse", function_entry<&parse_def>},
    {"parse_from_preprocess", function_entry<&parse_from_preprocess_def>},
    {"PreprocessorError", class_entry<preprocessor_error_type>},
    {"PreprocessorResult", class_entry<preprocessor_result_type>},
    {"preprocess", function_entry<&preprocess_def>},
    {"preprocess_from_lex", function_entry<&preprocess_from_lex_def>},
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

// The bounds of the module's zero-filled statics, as the linker names them.
extern "C" [[gnu::visibility("hidden")]] char __bss_start[];
extern "C" [[gnu::visibility("hidden")]] char _end[];

// The first sets and settled choices the parser looks up at first use, and their guards, lie
// spread over the module's zero-filled statics: a first call would fault each page of them in
// twice, once reading the shared zero page and once writing a page of its own. Written in at
// import in one request, about 150 KB, the pages come together and once.
void fault_in_statics() { kolva_syntax::fault_in(__bss_start, static_cast<size_t>(_end - __bss_start)); }

int exec_module(PyObject* module) {
  if (!PyModule_Check(module)) {
    set_refused_conversion(module, "module");
    return -1;
  }
  fault_in_statics();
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
