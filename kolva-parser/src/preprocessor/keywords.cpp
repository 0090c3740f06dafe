/*
 * Decides which keyword tokens read as plain names under a selected standard, and handles both
 * ends of a keyword region. A version string becomes a KeywordStandard, a token kind becomes a
 * group, and the two are compared. The standard in force lives in the shared state: the caller
 * saves it in a frame before changing it, and keyword_event puts it back.
 */
#include "kolva-parser/src/preprocessor/keywords.hpp"

#include <array>

#include "kolva-parser/src/preprocessor/state.hpp"

namespace kolva_parser::preprocessor {

namespace {

// In the order of KeywordStandard, since an entry's index is cast to the enum: "1364-2005" at
// index 3 gives V1364_2005.
constexpr std::array<std::string_view, 9> kVersions = {
    "1364-1995", "1364-2001", "1364-2001-noconfig", "1364-2005", "1800-2005",
    "1800-2009", "1800-2012", "1800-2017", "1800-2023",
};

// The keyword groups by the revision that reserved them, and the oldest standard that reserves
// each. The configuration keywords of 1364-2001 are left out by its "noconfig" variant.
enum class Group : uint8_t { Always, V2001, V2001Config, V2005, Sv2005, Sv2009, Sv2012 };

// Works from the numeric order of TokenKind, so renumbering keywords means moving these bounds.
// Kind 105 falls in V2001Config, so it stays a name under 1364-2001-noconfig, while kind 103 is
// reserved there.
Group group_of(size_t kind) {
  if (kind <= 102) return Group::Always;
  if (kind <= 123) {
    const bool config = (kind >= 104 && kind <= 107) || (kind >= 111 && kind <= 115) || kind == 123;
    return config ? Group::V2001Config : Group::V2001;
  }
  if (kind == 124) return Group::V2005;
  if (kind <= 221) return Group::Sv2005;
  if (kind <= 244) return Group::Sv2009;
  return Group::Sv2012;
}

bool reserved(Group group, KeywordStandard s) {
  using K = KeywordStandard;
  switch (group) {
    case Group::Always: return true;
    case Group::V2001: return s != K::V1364_1995;
    case Group::V2001Config: return s != K::V1364_1995 && s != K::V1364_2001_Noconfig;
    case Group::V2005: return s >= K::V1364_2005;
    case Group::Sv2005: return s >= K::V1800_2005;
    case Group::Sv2009: return s >= K::V1800_2009;
    case Group::Sv2012: return s >= K::V1800_2012;
  }
  return true;
}

}  // namespace

std::optional<KeywordStandard> keyword_standard_of(std::string_view version) {
  for (size_t i = 0; i < kVersions.size(); ++i) {
    if (kVersions[i] == version) return static_cast<KeywordStandard>(i);
  }
  return std::nullopt;
}

bool keyword_replace_under_older(TokenKind kind, KeywordStandard standard) {
  // Must come first: group_of would put any kind into some group, even one that is no keyword.
  if (token_group(kind) != TokenGroup::Keyword) return false;
  return !reserved(group_of(static_cast<size_t>(kind)), standard);
}

Outcome preprocess_keyword_standard(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                    const kolva_syntax::Span& directive, KeywordStandard& standard) {
  SpannedToken t;
  if (auto e = read_directive_argument(stream, state, cache, directive, t)) return e;
  if (t.kind() == TokenKind::StringLiteral) {
    if (auto s = keyword_standard_of(t.text())) {
      standard = *s;
      return std::nullopt;
    }
  }
  return errors::InvalidVersionSpecifier{t.token(), t.span};
}

FrameStep keyword_event(const KeywordFrame& frame, Outcome& event, PreprocessorState& state) {
  // Restored whatever the event is, so an error that closes the region cannot leave its standard
  // in force.
  state.keyword_standard = frame.saved;
  if (!event) {
    event = errors::NoEndKeywords{frame.begin_span};
    return FrameStep::Propagate;
  }
  if (event->kind() == PreprocessorErrorKind::EndKeywords) {
    event.reset();
    return FrameStep::Close;
  }
  return FrameStep::Propagate;
}

}  // namespace kolva_parser::preprocessor
