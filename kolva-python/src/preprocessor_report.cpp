// PreprocessorError.report: the code and severity of each kind come from the error table, its
// wording and the places it labels from the table below.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-python/src/report.hpp"

namespace kolva_python {

namespace {

using kolva_parser::ErrorFieldType;
using kolva_parser::IncludeLimit;
using Kind = kolva_parser::PreprocessorErrorKind;

// A report speaks of its error's fields by name. `location` and `note_at` name span fields; in a
// text, "{name}" stands for a field's text: a token's display text, a text as it is, a count in
// decimal, and "{name.text}" for a token's own text.
struct Wording {
  Kind kind;
  std::string_view location;  // the report's span and the place of `label`
  std::string_view message;
  std::string_view label;     // in the report's own kind
  std::string_view note_at;   // the earlier place the error refers to, labelled first; empty: none
  std::string_view note;
  // Replaces `message` when the token of its placeholder is a string literal.
  std::string_view literal_message;
};

// Every kind but VerboseError, which reports its parse error, in kind order.
constexpr Wording kWordings[] = {
    {Kind::Endif, "endif_span", "Unexpected `endif", "Unexpected `endif"},
    {Kind::NoEndif, "cond_token_span", "No matching `endif for {cond_token}", "No matching `endif"},
    {Kind::Elsif, "elsif_span", "Unexpected `elsif", "Unexpected `elsif"},
    {Kind::Else, "else_span", "Unexpected `else", "Unexpected `else"},
    {Kind::EndKeywords, "end_keywords_span", "`end_keywords with no previous `begin_keywords",
     "No matching `begin_keywords"},
    {Kind::NoEndKeywords, "begin_keywords_span", "`begin_keywords with no matching `end_keywords",
     "No matching `end_keywords"},
    {Kind::InvalidDefineParameter, "other_span",
     "Found {other_token}, expected a preprocessor macro parameter/identifier", "Unexpected {other_token}"},
    {Kind::InvalidDefineArgument, "other_span",
     "Found {other_token}, expected a comma, ), or a preprocessor macro argument", "Unexpected {other_token}"},
    {Kind::InvalidVersionSpecifier, "invalid_version_span", "{invalid_version} isn't a version specifier",
     "Invalid version specifier", "", "", "{invalid_version.text} is not a valid version specifier"},
    {Kind::IncompleteDirective, "directive_span", "Incomplete directive", "Expected a complete directive"},
    {Kind::IncompleteDefine, "other_span", "Found {other_token}, expected more in the preprocessor definition",
     "Expected more after"},
    {Kind::UndefinedMacro, "undefined_span", "{undefined_name} has not been previously defined",
     "Not previously defined"},
    {Kind::DuplicateMacroParameter, "dup_span",
     "'{param_name}' was already declared as a macro parameter for {define_name}", "Duplicate parameter declaration",
     "prev_span", "Previously declared here"},
    {Kind::NoDefaultAfterDefault, "non_default_param_span",
     "No default specified for argument after one with a default", "No default specified for {non_default_param}",
     "default_param_span", "{default_param} had a default specified"},
    {Kind::NoMacroArguments, "use_span", "Expected arguments when using {macro_name}", "Expected arguments not present",
     "define_span", "Macro defined here"},
    {Kind::TooManyMacroArguments, "use_span", "{macro_name} expected {expected} arguments, but {found} were provided",
     "{found} arguments provided", "define_span", "Macro definition expects {expected} arguments"},
    {Kind::MissingMacroArgument, "use_span", "'{param_name}' wasn't specified and has no default", "Missing argument",
     "define_span", "Macro defined here"},
    {Kind::InvalidIdentifierFormation, "arg_span",
     "The argument for '{param_name}' cannot be concatenated into an identifier", "No valid conversion to identifier"},
    {Kind::InvalidRelativeTimescales, "timescale_span", "Time precision is larger than the time unit",
     "Cannot have delay unit be smaller than precision"},
    {Kind::IncompleteMacroWithToken, "error_span", "Usage of {error_token} resulted in an incomplete macro",
     "Expected a complete macro argument or escaped newline after"},
    {Kind::Include, "include_path_span", "Error when reading {include_path}", "{read_err}"},
    {Kind::IncludeDepth, "include_span", "Max include depth reached", "Check for an `include loop"},
    {Kind::NotPreviouslyDefinedMacro, "macro_span", "Undefining {macro_name}, which has not been previously defined",
     "Not previously defined"},
    {Kind::RedefinedMacro, "redef_span", "Redefining {macro_name}", "Redefined here", "prev_def_span",
     "Previously defined here"},
};

// IncludeDepth names the bound that refused the inclusion. The depth's wording is the kind's row
// above; these are the bounds of the whole call, from IncludeLimit::Inclusions on.
constexpr Wording kIncludeLimitWordings[] = {
    {Kind::IncludeDepth, "include_span", "Include limit reached: 65536 files included", "Included here"},
    {Kind::IncludeDepth, "include_span", "Include limit reached: 256 MiB included", "Included here"},
    {Kind::IncludeDepth, "include_span", "Include limit reached: token budget of the call spent", "Included here"},
};
static_assert(kolva_parser::preprocessor::kMaxInclusions == 65536 &&
                  kolva_parser::preprocessor::kMaxIncludedBytes == size_t{256} << 20,
              "the include-limit wordings name the bounds");
// wording_of() picks a row by the limit's value minus one, so the last limit must equal the number
// of rows, here 3. A limit put in before Tokens without a row of its own stops the build.
static_assert(std::size(kIncludeLimitWordings) == static_cast<size_t>(kolva_parser::IncludeLimit::Tokens));

// ---- placeholders -------------------------------------------------------------------------------

struct Placeholder {
  // A view into the wording's text, so it lives as long as that text does.
  std::string_view field;
  bool own_text;  // "{name.text}"
};

// Splits the inside of the braces at the first dot: "other_token" gives the whole name and false,
// "invalid_version.text" gives "invalid_version" and true. Any other suffix also gives false but
// leaves a field shorter than the input, which is how placeholders_fit() tells it from a plain
// name.
constexpr Placeholder placeholder(std::string_view inside) {
  const size_t dot = inside.find('.');
  if (dot == std::string_view::npos) return {inside, false};
  return {inside.substr(0, dot), inside.substr(dot + 1) == "text"};
}

// The placeholder a text begins with.
constexpr Placeholder leading_placeholder(std::string_view text) {
  // Needs a text that starts with "{" and has a closing brace. In "{invalid_version.text} is
  // not..." the brace closes at 21, so the 20 characters from 1 on are taken. wording_fits()
  // checks this form before the result is used at run time.
  return placeholder(text.substr(1, text.find('}') - 1));
}

// The position of the field `name` among the fields of `kind`; the field count when it has none.
constexpr size_t field_index(Kind kind, std::string_view name) {
  // The position found here serves twice: field_type() looks up the type with it at compile time,
  // and with_field() counts to it among the values of an error at run time.
  const kolva_parser::ErrorKindInfo& info = kolva_parser::error_kind_info(kind);
  size_t i = 0;
  while (i < info.field_count && info.fields[i].name != name) ++i;
  return i;
}

// An unknown name gives no type, which compares unequal to every field type, so names_span() turns
// it down without a test of its own.
constexpr std::optional<ErrorFieldType> field_type(Kind kind, std::string_view name) {
  const size_t i = field_index(kind, name);
  const kolva_parser::ErrorKindInfo& info = kolva_parser::error_kind_info(kind);
  if (i == info.field_count) return std::nullopt;
  return info.fields[i].type;
}

// ---- the table checked against the error table --------------------------------------------------

constexpr bool names_span(Kind kind, std::string_view name) { return field_type(kind, name) == ErrorFieldType::Span; }

// Checks at compile time what filled() takes for granted at run time: each "{" has its "}", and
// the name between them is a field of this kind that can be written as text. A text without
// placeholders, the empty one included, passes.
constexpr bool placeholders_fit(Kind kind, std::string_view text) {
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) return false;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const Placeholder p = placeholder(inside);
    const std::optional<ErrorFieldType> type = field_type(kind, p.field);
    // A name shorter than what stood in the braces means there was a dot, and then the suffix has
    // to be "text".
    if (!type || (p.field.size() != inside.size() && !p.own_text)) return false;
    // Only a token has a text of its own to ask for. Without the suffix, spans and parse errors
    // are refused because placeholder_text() has no branch for them and would leave a gap in the
    // sentence.
    if (p.own_text ? type != ErrorFieldType::Token : type == ErrorFieldType::Span || type == ErrorFieldType::Verbose)
      return false;
  }
  return true;
}

// A note and its place must be both present or both absent, since worded_report() tests only the
// place. A literal message must open with a token's own text, because message_of() finds the token
// to examine from that first placeholder and uses it without a null check.
constexpr bool wording_fits(const Wording& w) {
  return names_span(w.kind, w.location) && w.note_at.empty() == w.note.empty() &&
         (w.note_at.empty() || names_span(w.kind, w.note_at)) && placeholders_fit(w.kind, w.message) &&
         placeholders_fit(w.kind, w.label) && placeholders_fit(w.kind, w.note) &&
         placeholders_fit(w.kind, w.literal_message) &&
         (w.literal_message.empty() ||
          (w.literal_message.starts_with('{') && leading_placeholder(w.literal_message).own_text));
}

// Steps through the kinds and the rows side by side; VerboseError moves on the kind but not the
// row, which is the shift wording_of() undoes. A missing, misplaced or ill-fitting row fails
// inside the loop, and a surplus row fails the comparison after it.
constexpr bool wordings_cover_the_kinds() {
  size_t row = 0;
  for (size_t k = 0; k < kolva_parser::kPublicErrorKindCount; ++k) {
    if (static_cast<Kind>(k) == Kind::VerboseError) continue;
    // The row bound is tested first, so the table is not read past its end when rows run out.
    if (row == std::size(kWordings) || kWordings[row].kind != static_cast<Kind>(k) || !wording_fits(kWordings[row]))
      return false;
    ++row;
  }
  return row == std::size(kWordings);
}
static_assert(wordings_cover_the_kinds(),
              "every reported kind but VerboseError needs one wording, in kind order, naming fields it has");
// The rows here share one kind, so the check in kind order cannot cover them and each is tested by
// itself.
static_assert(std::all_of(std::begin(kIncludeLimitWordings), std::end(kIncludeLimitWordings), wording_fits));

// ---- filling a report ---------------------------------------------------------------------------

// The table holds every kind in order but VerboseError; an inclusion refused by a bound of the
// whole call takes that bound's wording.
const Wording& wording_of(const PreprocessorErrorRecord& error) {
  using IncludeDepth = kolva_parser::preprocessor_errors::IncludeDepth<RecordErrorFields>;
  if (const IncludeDepth* refused = error.get<IncludeDepth>(); refused && refused->limit != IncludeLimit::Depth) {
    // Depth is excluded above, so the bounds of the whole call start at row 0; Tokens, with value
    // 3, takes row 2.
    return kIncludeLimitWordings[static_cast<size_t>(refused->limit) - 1];
  }
  const auto k = static_cast<size_t>(error.kind());
  // Kinds before VerboseError sit at their own number, later ones a row earlier because it has
  // none. VerboseError itself would land on its predecessor's row, so callers must deal with it
  // before coming here.
  return kWordings[error.kind() < Kind::VerboseError ? k : k - 1];
}

// Hands the field of `error` named `name` to `use`.
template <class Use>
void with_field(const PreprocessorErrorRecord& error, std::string_view name, Use&& use) {
  // This relies on visit_fields() passing the fields in the order of the error table. `use` is
  // compiled for the type of every field, not just the one wanted, so callers sort out types with
  // if constexpr.
  const size_t index = field_index(error.kind(), name);
  size_t at = 0;
  error.visit_fields([&](ErrorFieldType, const auto& value) {
    if (at++ == index) use(value);
  });
}

// The result refers into `error` and must not outlive it. The name has to be a span field of the
// error's kind, as the compile-time checks establish for a wording's location and note_at; with
// another name there would be nothing to dereference.
const SpanRecord& span_field(const PreprocessorErrorRecord& error, std::string_view name) {
  const SpanRecord* span = nullptr;
  with_field(error, name, [&](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, SpanRecord>) span = &value;
  });
  return *span;
}

// Null when the name belongs to a field that is not a token.
const TokenRecord* token_field(const PreprocessorErrorRecord& error, std::string_view name) {
  const TokenRecord* token = nullptr;
  with_field(error, name, [&](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TokenRecord>) token = &value;
  });
  return token;
}

std::string placeholder_text(const PreprocessorErrorRecord& error, Placeholder p) {
  std::string text;
  with_field(error, p.field, [&](const auto& value) {
    using Field = std::decay_t<decltype(value)>;
    // At most one of these three branches is compiled for a given field type, and a field of
    // another type leaves the text empty.
    if constexpr (std::is_same_v<Field, TokenRecord>) text = p.own_text ? std::string(value.text.view()) : value.display();
    if constexpr (std::is_same_v<Field, std::string>) text = value;
    if constexpr (std::is_same_v<Field, uint64_t>) text = std::to_string(value);
  });
  return text;
}

// Copies the wording and swaps each placeholder for its field's text. In "Unexpected
// {other_token}" the 11 characters before the brace are copied, the token follows, and `at`
// becomes 24, the length of the text, so the final append adds nothing.
std::string filled(const PreprocessorErrorRecord& error, std::string_view text) {
  std::string out;
  size_t at = 0;
  // The search runs over the wording and not over the output, so a brace inside a token's text or
  // an error string is kept as it is and not taken for a placeholder.
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', at)) {
    const size_t close = text.find('}', open);
    out.append(text.substr(at, open - at));
    out += placeholder_text(error, placeholder(text.substr(open + 1, close - open - 1)));
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

// Returns a view into the table's text, still with its placeholders, for filled() to complete. Of
// the wordings, only InvalidVersionSpecifier has a second message: a string literal is quoted
// there by its own text, other tokens by their display text.
std::string_view message_of(const PreprocessorErrorRecord& error, const Wording& w) {
  if (w.literal_message.empty()) return w.message;
  const TokenRecord* token = token_field(error, leading_placeholder(w.literal_message).field);
  return token->kind == kolva_parser::TokenKind::StringLiteral ? w.literal_message : w.message;
}

ReportRecord worded_report(const PreprocessorErrorRecord& error, const Wording& w) {
  const kolva_parser::ErrorKindInfo& info = kolva_parser::error_kind_info(error.kind());
  // Every severity other than Warning is reported as an error.
  const ReportKindRecord kind =
      info.severity == kolva_parser::ErrorSeverity::Warning ? ReportKindRecord::Warning : ReportKindRecord::Error;
  const SpanRecord& location = span_field(error, w.location);
  ReportRecord report{
      .kind = kind,
      .span = location,
      .code = std::string(info.code),
      .msg = filled(error, message_of(error, w)),
      .labels = {},
      .includes = {},
  };
  if (!w.note_at.empty()) {
    report.labels.push_back(
        ReportLabelRecord{span_field(error, w.note_at), ReportKindRecord::Note, filled(error, w.note)});
  }
  // The main label repeats the report's span and kind and goes last. A redefined macro thus gets
  // two labels: the note at prev_def_span, then "Redefined here" at redef_span.
  report.labels.push_back(ReportLabelRecord{location, kind, filled(error, w.label)});
  return report;
}

}  // namespace

ReportOutcome preprocessor_error_report(const PreprocessorErrorRecord& error) {
  using VerboseKind = kolva_parser::preprocessor_errors::VerboseError<RecordErrorFields>;
  // This kind has no row in the table, so it has to leave before wording_of() is called. Its
  // report is made from the parse error it carries, together with the code the error table gives
  // this kind.
  if (const VerboseKind* verbose = error.get<VerboseKind>()) {
    const std::string_view code = kolva_parser::error_kind_info(error.kind()).code;
    return report_with_code(parse_error_parts(verbose->err), std::string(code));
  }
  return ReportOutcome{true, worded_report(error, wording_of(error)), {}};
}

}  // namespace kolva_python
