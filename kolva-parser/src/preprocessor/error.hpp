// The preprocessor's one error type, generated from the kind table in error.def: the 25 kinds a
// call reports (two of them warnings) and the two signals of raw collection.
//
// Each kind is a struct template over a field family, so the core's borrowed form and the
// binding's owned record share one definition:
//     preprocessor_errors::UndefinedMacro<F> { F::Text undefined_name; F::Span undefined_span; }
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

// ---- the categories of a failed file access ----------------------------------------------------

enum class ReadError : uint8_t {
#define KOLVA_READ_ERROR(number, name, text) name = number,
#include "kolva-parser/src/preprocessor/read_errors.def"
#undef KOLVA_READ_ERROR
};

inline constexpr std::string_view kReadErrorTexts[] = {
#define KOLVA_READ_ERROR(number, name, text) text,
#include "kolva-parser/src/preprocessor/read_errors.def"
#undef KOLVA_READ_ERROR
};

inline constexpr std::string_view read_error_text(ReadError e) { return kReadErrorTexts[static_cast<size_t>(e)]; }

// The category of an operating-system error number.
ReadError read_error_of_errno(int err);

// Which bound of a call refused an "`include": the depth of nesting, or a bound on the inclusions,
// the included bytes or the produced tokens of the whole call.
enum class IncludeLimit : uint8_t { Depth, Inclusions, IncludedBytes, Tokens };

// ---- kinds and their fields ---------------------------------------------------------------------

enum class PreprocessorErrorKind : uint8_t {
#define KOLVA_PP_KIND(number, Name, code, severity) Name = number,
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
};

enum class ErrorSeverity : uint8_t { Error, Warning, Signal };
enum class ErrorFieldType : uint8_t { Span, Token, Text, Count, ReadError, Verbose };

struct ErrorFieldInfo {
  ErrorFieldType type;
  std::string_view name;
  std::string_view doc;
};

struct ErrorKindInfo {
  std::string_view name;
  std::string_view code;  // "PP1" ... "PP24"; empty for the signals
  ErrorSeverity severity;
  const ErrorFieldInfo* fields;
  size_t field_count;
};

// The field types of the core's errors: texts, tokens and spans borrow from the call.
struct CoreErrorFields {
  using Span = kolva_syntax::Span;
  using Token = kolva_parser::Token;
  using Text = std::string_view;
  using Count = uint64_t;
  using ReadError = kolva_parser::ReadError;
  using Verbose = kolva_parser::VerboseError;
};

namespace preprocessor_errors {

#define KOLVA_PP_KIND(number, Name, code, severity)                            \
  template <class F>                                                           \
  struct Name {                                                                \
    static constexpr PreprocessorErrorKind kind = PreprocessorErrorKind::Name; \
    bool operator==(const Name&) const = default;
#define KOLVA_PP_FIELD(Type, name, doc) typename F::Type name;
#define KOLVA_PP_HIDDEN(Type, name) Type name{};
#define KOLVA_PP_END() \
  }                    \
  ;
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_HIDDEN
#undef KOLVA_PP_END

#define KOLVA_PP_KIND(number, Name, code, severity) inline constexpr ErrorFieldInfo k##Name##Fields[] = {
#define KOLVA_PP_FIELD(Type, name, doc) {ErrorFieldType::Type, #name, doc},
#define KOLVA_PP_END() \
  }                    \
  ;
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END

// Visits the fields in their fixed order: v(index, field).
#define KOLVA_PP_KIND(number, Name, code, severity) \
  template <class F, class V>                       \
  void for_each_field(KOLVA_PP_CONST Name<F>& e, V&& v) {
#define KOLVA_PP_FIELD(Type, name, doc) v(ErrorFieldType::Type, e.name);
#define KOLVA_PP_END() }
#define KOLVA_PP_CONST const
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_CONST
#define KOLVA_PP_CONST
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_CONST
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END

// Visits the fields of two errors of one kind (of any two families) side by side, the hidden parts
// too: v(a.f, b.f).
#define KOLVA_PP_KIND(number, Name, code, severity) \
  template <class F, class B, class V>              \
  void zip_fields(const Name<F>& a, B& b, V&& v) {
#define KOLVA_PP_FIELD(Type, name, doc) v(a.name, b.name);
#define KOLVA_PP_HIDDEN(Type, name) v(a.name, b.name);
#define KOLVA_PP_END() }
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_HIDDEN
#undef KOLVA_PP_END

// The same kind over another field family: rebind_t<Endif<F>, G> is Endif<G>.
template <class Kind, class G>
struct rebind;
template <template <class> class K, class F, class G>
struct rebind<K<F>, G> {
  using type = K<G>;
};
template <class Kind, class G>
using rebind_t = typename rebind<Kind, G>::type;

}  // namespace preprocessor_errors

inline constexpr ErrorKindInfo kPreprocessorErrorKinds[] = {
#define KOLVA_PP_KIND(number, Name, code, severity)                                          \
  {#Name, code, ErrorSeverity::severity, preprocessor_errors::k##Name##Fields, \
   std::size(preprocessor_errors::k##Name##Fields)},
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
};

// The kinds a call reports and Python knows: every kind before the signals.
inline constexpr size_t kPublicErrorKindCount = 25;

namespace error_table_checks {
constexpr bool numbered_in_order() {
  size_t expected = 0;
  bool ok = true;
#define KOLVA_PP_KIND(number, Name, code, severity) ok = ok && (number) == expected++;
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
  return ok && expected == std::size(kPreprocessorErrorKinds);
}
static_assert(numbered_in_order(), "error.def must list its kinds 0, 1, 2, ... in order");
static_assert(kPreprocessorErrorKinds[kPublicErrorKindCount].severity == ErrorSeverity::Signal &&
              kPreprocessorErrorKinds[kPublicErrorKindCount - 1].severity != ErrorSeverity::Signal);
}  // namespace error_table_checks

inline constexpr const ErrorKindInfo& error_kind_info(PreprocessorErrorKind kind) {
  return kPreprocessorErrorKinds[static_cast<size_t>(kind)];
}

// ---- the error value ----------------------------------------------------------------------------

template <class F>
struct BasicPreprocessorError {
  using Value = std::variant<
#define KOLVA_PP_KIND(number, Name, code, severity) preprocessor_errors::Name<F>,
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
      std::monostate>;  // never held: it only closes the list the table opens

  Value value;

  template <class Kind>
    requires requires { Kind::kind; }
  BasicPreprocessorError(Kind kind) : value(std::move(kind)) {}

  // An error of `kind` whose fields are default values, to be filled field by field.
  static BasicPreprocessorError blank(PreprocessorErrorKind kind) {
    BasicPreprocessorError e{preprocessor_errors::Endif<F>{}};
    switch (kind) {
#define KOLVA_PP_KIND(number, Name, code, severity) \
  case PreprocessorErrorKind::Name:                 \
    e.value.template emplace<number>();             \
    break;
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
    }
    return e;
  }

  PreprocessorErrorKind kind() const { return static_cast<PreprocessorErrorKind>(value.index()); }
  // Equal kinds with equal fields; only families whose fields all compare have it.
  bool operator==(const BasicPreprocessorError&) const = default;
  bool is_warning() const { return error_kind_info(kind()).severity == ErrorSeverity::Warning; }

  template <class Kind>
  const Kind* get() const {
    return std::get_if<Kind>(&value);
  }

  // v(field type, field) for every field, in order.
  template <class V>
  void visit_fields(V&& v) const {
    std::visit(
        [&](const auto& k) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(k)>, std::monostate>) preprocessor_errors::for_each_field(k, v);
        },
        value);
  }
  template <class V>
  void visit_fields(V&& v) {
    std::visit(
        [&](auto& k) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(k)>, std::monostate>) preprocessor_errors::for_each_field(k, v);
        },
        value);
  }
};

using PreprocessorError = BasicPreprocessorError<CoreErrorFields>;

// The core's kinds by name, for the places that raise them: `errors::UndefinedMacro{name, span}`.
namespace errors {
#define KOLVA_PP_KIND(number, Name, code, severity) using Name = preprocessor_errors::Name<CoreErrorFields>;
#define KOLVA_PP_FIELD(Type, name, doc)
#define KOLVA_PP_END()
#include "kolva-parser/src/preprocessor/error.def"
#undef KOLVA_PP_KIND
#undef KOLVA_PP_FIELD
#undef KOLVA_PP_END
}  // namespace errors

}  // namespace kolva_parser
