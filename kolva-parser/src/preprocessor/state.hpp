// What the directives of one preprocessing call have set so far: macro definitions, the records
// of the other directives, the errors, the files read and the nesting in progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-parser/src/preprocessor/error.hpp"
#include "kolva-parser/src/preprocessor/keywords.hpp"
#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/stack.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser::preprocessor {

using kolva_syntax::Span;

// A name with the span it was read from: macro names and formal argument names.
struct SpannedString {
  std::string_view text;
  Span span;
};

// Whether a token names a macro, a formal argument or an operand of a condition: an identifier,
// or a reserved name that is no keyword (`define sample, `ifdef option).
inline bool is_macro_name(TokenKind kind) {
  return kind == TokenKind::SimpleIdentifier || kind == TokenKind::EscapedIdentifier || is_reserved_name(kind);
}

// The name such a token spells.
inline std::string_view macro_name_text(const SpannedToken& name) {
  return carries_text(name.kind()) ? name.text() : name.as_str();
}

struct FormalArgument {
  SpannedString name;
  struct Default {
    Span eq_span;
    std::vector<SpannedToken> tokens;
  };
  std::optional<Default> default_value;
};

// What the expansions of one body work out once for the call and share (text_macro.cpp).
struct ExpansionMemo {
  // Copies of the body tokens' spans kept in the call's cache: the base of each expanded token's
  // chain. Null for a span in no file.
  std::vector<const Span*> kept_spans;
  // The formal each body token names, or kNamesNoFormal.
  static constexpr uint32_t kNamesNoFormal = UINT32_MAX;
  std::vector<uint32_t> formal_of;
  // The pieces between the "``" of the body's pasted identifiers, each with the formal it names
  // or kNamesNoFormal: those of body token i run from pieces_from[i] to pieces_from[i + 1].
  struct PastePiece {
    uint32_t start;
    uint32_t size;
    uint32_t formal;
  };
  std::vector<PastePiece> paste_pieces;
  std::vector<uint32_t> pieces_from;
  // By the place of a use, the places of the body's tokens expanded there, each filled in when a
  // token of it is first placed: a use's place decides its tokens' places.
  std::unordered_map<const kolva_syntax::SpanPlace*, std::vector<const kolva_syntax::SpanPlace*>> placed;
  // By the expansion chain of a use (never null), the kept chains that lead from it down to each
  // of the body's tokens, each filled in when first made: every expansion of the body at a use of
  // that chain shares them, whatever the use's file, so a token's span holds two pointers
  // whatever the depth of its expansion.
  std::unordered_map<const Span*, std::vector<const Span*>> chained;
};

struct DefineBody {
  enum class Shape : uint8_t { Empty, Text, Function };
  Shape shape = Shape::Empty;
  std::vector<FormalArgument> formals;  // Function only
  std::vector<SpannedToken> tokens;     // Text: the replacement; Function: the body
  mutable ExpansionMemo memo;

  static DefineBody empty() { return DefineBody{}; }
  static DefineBody text(std::vector<SpannedToken> tokens) { return DefineBody{Shape::Text, {}, std::move(tokens), {}}; }
  static DefineBody function(std::vector<FormalArgument> formals, std::vector<SpannedToken> body) {
    return DefineBody{Shape::Function, std::move(formals), std::move(body), {}};
  }
  bool function_like() const { return shape == Shape::Function; }
};

struct Define {
  std::string_view name;
  Span span;  // the macro name in its "`define"; empty for a caller's define
  DefineBody body;
};

enum class TimescaleMagnitude : uint8_t { One, Ten, Hundred };
enum class TimescaleUnit : uint8_t { Fs, Ps, Ns, Us, Ms, S };
enum class DefaultNettype : uint8_t { Wire, Tri, Tri0, Tri1, Wand, Triand, Wor, Trior, Trireg, Uwire, None };
enum class UnconnectedDrive : uint8_t { Pull0, Pull1, None };

struct Timescale {
  Span span;
  TimescaleMagnitude unit_magnitude;
  TimescaleUnit unit;
  TimescaleMagnitude precision_magnitude;
  TimescaleUnit precision;
};

struct LineDirective {
  std::string_view file_name;
  Span span;
  uint64_t line;            // the number the directive gives
  uint64_t directive_line;  // the line the "`line" token stands on
};

// The macro definitions in definition order, with an index by name so that a use costs no scan.
class DefineTable {
 public:
  void append(Define define);
  // Removes every definition of `name`; true when there was one.
  bool remove(std::string_view name);
  void clear();
  // The earliest live definition of `name`.
  const Define* find(std::string_view name) const;

  template <class Visit>
  void for_each(Visit&& visit) const {
    for (const Entry& e : entries_) {
      if (e.live) visit(e.define);
    }
  }

 private:
  static constexpr uint32_t kNoEntry = UINT32_MAX;
  // The definitions of one name are chained in order from the first to the last.
  struct Entry {
    Define define;
    uint32_t next_of_name;
    bool live;
  };
  struct Chain {
    uint32_t first;
    uint32_t last;
  };
  void compact();
  std::vector<Entry> entries_;
  std::unordered_map<std::string_view, Chain> by_name_;
  size_t removed_ = 0;
};

// Where the line breaks of one file stand, for "`__LINE__" and "`line". A text at hand is counted
// from the offset asked for last: a file's uses come mostly in order, so its text is counted about
// once, and only as far as it is used. Of another only its line-break tokens are known.
struct LineIndex {
  std::vector<size_t> breaks;  // offsets of the "\n" tokens, ascending
  bool sorted = true;
  bool counts = false;  // `text` is at hand
  std::string_view text;
  size_t at = 0;
  uint64_t line_at = 1;
  // 1 plus the number of line breaks before `offset`.
  uint64_t line_of(size_t offset);
};

// Limits that keep one call's work bounded whatever the input.
inline constexpr size_t kMaxIncludeDepth = 50;
inline constexpr size_t kMaxInclusions = 1 << 16;
inline constexpr size_t kMaxIncludedBytes = size_t{1} << 28;
inline constexpr unsigned kMaxMacroNesting = 256;
// The tokens that macro expansion and inclusion may produce in one call, beyond those of the text
// passed in (spans that expansion chains add count as tokens too). A produced token costs at most
// about 180 bytes until preprocess() has handed it to Python, so no call needs more than 3 GiB
// for them, however its files include each other and its macros nest.
inline constexpr size_t kMaxProducedTokens = size_t{1} << 24;

struct MacroUseBuffers;  // text_macro.hpp

class PreprocessorState {
 public:
  PreprocessorState(std::vector<std::string_view> include_paths, std::vector<Define> defines);
  ~PreprocessorState();

  // ---- definitions
  void define(std::string_view name, const Span& span, DefineBody body);
  bool undefine(std::string_view name) { return defines_.remove(name); }
  void undefineall() { defines_.clear(); }
  std::optional<Span> get_define_decl(std::string_view name) const;
  const Define* get_macro(std::string_view name) const { return defines_.find(name); }
  const DefineTable& defines() const { return defines_; }

  // ---- errors
  void err(PreprocessorError error) { errors_.push_back(std::move(error)); }
  const std::vector<PreprocessorError>& errors() const { return errors_; }
  bool only_warnings() const;

  // ---- records of the other directives
  void add_timescale(const Timescale& t) { timescales_.push_back(t); }
  void add_default_nettype(DefaultNettype n, const Span& span) { default_nettypes_.push_back({n, span}); }
  void add_unconnected_drive(UnconnectedDrive d, const Span& span) { unconnected_drives_.push_back({d, span}); }
  void add_cell_define(bool on, const Span& span) { cell_defines_.push_back({on, span}); }
  void reset_all(const Span& span);
  const std::vector<Timescale>& timescales() const { return timescales_; }
  const std::vector<std::pair<DefaultNettype, Span>>& default_nettypes() const { return default_nettypes_; }
  const std::vector<std::pair<UnconnectedDrive, Span>>& unconnected_drives() const { return unconnected_drives_; }
  const std::vector<std::pair<bool, Span>>& cell_defines() const { return cell_defines_; }

  // ---- file texts
  const std::vector<std::string_view>& include_paths() const { return include_paths_; }
  void set_main_source(std::string_view file, std::string_view text);
  // The text of the file a span names: an included file, or the main source.
  std::optional<std::string_view> file_text(std::string_view file) const;
  // The text a span covers, or nothing when its file's text is unknown or the range lies outside it.
  std::optional<std::string_view> get_slice(const Span& span) const;
  // The stored path text and the contents of a file already read, or null.
  const std::pair<const std::string_view, std::string_view>* find_file(std::string_view path) const;
  void add_file(std::string_view path, std::string_view contents) { files_.emplace(path, contents); }

  // ---- include guards
  // What a file included again is known to hold: the guard around the whole of it, if any, and
  // the tokens its lexer gives, which its inclusion spends whether or not it yields them.
  struct IncludeGuard {
    std::string macro;  // empty where the file has none
    size_t tokens = 0;
  };
  // The files included so far by stored path: nothing is known of one after its first inclusion,
  // its guard from its second on (include.cpp).
  std::unordered_map<std::string_view, std::optional<IncludeGuard>>& include_guards() { return include_guards_; }

  // ---- lines
  // The line of the end of `span` in its file. Files whose text is unknown (tokens from the
  // caller) count the line breaks the caller's tokens have shown so far.
  uint64_t line_of(const Span& span);
  void note_line_break(const Span& newline);
  void add_line_directive(std::string_view file_name, uint64_t line, const Span& span);
  std::string_view get_line_directive_file(const Span& span) const;
  std::string_view get_line_directive_line(const Span& span, PreprocessorCache& cache);
  const std::vector<LineDirective>& line_directives() const { return line_directives_; }

  // ---- nesting and bounds
  size_t include_depth = 0;
  size_t inclusions = 0;
  size_t included_bytes = 0;
  unsigned macro_nesting = 0;  // macro uses whose actual arguments are being collected
  StackBudget stack;  // what the calling thread's stack has left for includes and macro uses nested
  Interrupt* interrupt = nullptr;  // the call's, polled as tokens go by
  bool in_define = false;
  bool in_macro_arguments = false;
  KeywordStandard keyword_standard = KeywordStandard::V1800_2023;

  // The buffers of the macro uses being expanded, one for each level of nesting: kept for the
  // call, so that once they have grown a use allocates nothing of its own (text_macro.cpp).
  std::vector<std::unique_ptr<MacroUseBuffers>>& macro_use_buffers() { return macro_use_buffers_; }
  size_t macro_use_level = 0;
  // What the "`define" being read has collected, kept for the call: grown once, it serves every
  // definition, which are read one at a time and copied out at their size (define.cpp).
  struct DefineReading {
    std::vector<FormalArgument> formals;
    std::vector<SpannedToken> tokens;  // of the body, or of a default value
  };
  DefineReading& define_reading() { return define_reading_; }

  // Takes `tokens` from what the call may still produce; false, taking nothing, when too few are left.
  bool spend_produced(size_t tokens) {
    if (tokens > produced_budget_) return false;
    produced_budget_ -= tokens;
    return true;
  }
  size_t produced_left() const { return produced_budget_; }

 private:
  std::vector<std::string_view> include_paths_;
  DefineTable defines_;
  std::vector<Timescale> timescales_;
  std::vector<std::pair<DefaultNettype, Span>> default_nettypes_;
  std::vector<std::pair<UnconnectedDrive, Span>> unconnected_drives_;
  std::vector<std::pair<bool, Span>> cell_defines_;
  std::vector<LineDirective> line_directives_;
  std::vector<PreprocessorError> errors_;
  std::unordered_map<std::string_view, std::string_view> files_;
  std::unordered_map<std::string_view, std::optional<IncludeGuard>> include_guards_;
  std::string_view main_file_;
  std::optional<std::string_view> main_text_;
  std::unordered_map<std::string_view, LineIndex> lines_;
  size_t produced_budget_ = kMaxProducedTokens;
  std::vector<std::unique_ptr<MacroUseBuffers>> macro_use_buffers_;
  DefineReading define_reading_;
};

}  // namespace kolva_parser::preprocessor
