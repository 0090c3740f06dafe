// Single-token matching, the token choices, and the small helpers every production uses.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/word.hpp"

namespace kolva_parser {

// The Metadata leaf of the token that matched `pattern`; on failure nothing is consumed and
// the pattern is expected.
Parsed<kolva_syntax::Metadata> token(ParserInput& in, const Token& pattern);
// The failure of `token(in, kind)`, out of line so that the test of the kind is all a match costs.
Failure missing_token(ParserInput& in, TokenKind kind);
// The token at the cursor when it matches `kind`, consumed; else null. A keyword or operator
// matches by its kind alone, a pattern of a text kind by its empty text.
// Always inline, as is `token`: the kind is mostly a constant, which folds the test of its text
// away, and a call of their own would cost more than the match.
[[gnu::always_inline]] inline const SpannedToken* take_kind(ParserInput& in, TokenKind kind) {
  const SpannedToken* next = in.next_of(kind);
  if (next == nullptr || (carries_text(kind) && !next->text().empty())) return nullptr;
  in.advance();
  return next;
}
[[gnu::always_inline]] inline Parsed<kolva_syntax::Metadata> token(ParserInput& in, TokenKind kind) {
  if (const SpannedToken* taken = take_kind(in, kind)) [[likely]] return kolva_syntax::Metadata{&taken->span};
  return missing_token(in, kind);
}

// The same as a parser function of its own, for a choice or a lifted alternative: token_of<t>.
template <TokenKind t>
Parsed<kolva_syntax::Metadata> token_of(ParserInput& in) {
  return token(in, t);
}

// Whether a token kind, the end of input counted as one, is one of `kinds`.
inline bool is_one_of(size_t kind, std::initializer_list<TokenKind> kinds) {
  for (TokenKind k : kinds) {
    if (kind == static_cast<size_t>(k)) return true;
  }
  return false;
}

// The kinds of the tokens `identifier` takes: the identifiers, and sample, option and type_option,
// which the lexer keeps apart for the covergroup forms they begin but which name anything else.
inline constexpr std::initializer_list<TokenKind> kNameKinds = {TokenKind::SimpleIdentifier, TokenKind::EscapedIdentifier,
                                                               TokenKind::Sample, TokenKind::Option,
                                                               TokenKind::TypeOption};

// Whether a token kind, the end of input counted as one, is a name: what `identifier` takes.
inline bool is_name_kind(size_t kind) { return is_one_of(kind, kNameKinds); }

// A record that every tree shares, for a part absent wherever it stands: it holds no token, so
// nothing tells one place's from another's. A constant of the process, it lies where no give-back
// of an arena reaches it.
template <class T>
constexpr T* shared_record(const T& record) {
  return const_cast<T*>(&record);
}

// The record that `chain` makes over `payload`: choices that each take the one made before them,
// the first over `payload`, fused into one word (kolva-syntax/src/choice.hpp). The word's tag
// depends on the choices alone, so it is learnt once, by making the chain in an arena of its own,
// and each record after that is the word written at once, not fused again choice by choice. A
// chain whose word does not hold `payload` itself is no such chain: a fault of the code that
// names it, which the first record made shows.
template <auto chain, class Payload>
auto* fused_at_once(kolva_syntax::Arena& arena, Payload payload) {
  using Record = std::remove_pointer_t<decltype(chain(arena, payload))>;
  static_assert(sizeof(Payload) == sizeof(uint64_t));
  static const uint16_t tag = [payload] {
    kolva_syntax::Arena own;
    const uint64_t word = chain(own, payload)->alt.word;
    if ((word & kolva_syntax::kPayloadMask) != std::bit_cast<uint64_t>(payload)) std::abort();
    return static_cast<uint16_t>(word >> kolva_syntax::kPayloadBits);
  }();
  return arena.make<Record>(typename Record::Tag{kolva_syntax::packed_word(tag, std::bit_cast<uint64_t>(payload))});
}

// As `token`, but the cursor stays where it was.
Parsed<kolva_syntax::Metadata> peek_token(ParserInput& in, TokenKind kind);

// Notes the failure of `token(in, kind)` at the cursor: an optional token found absent.
[[gnu::noinline]] void note_recorded_missing_token(ParserInput& in, TokenKind kind);
inline void note_missing_token(ParserInput& in, TokenKind kind) {
  if (in.recording()) note_recorded_missing_token(in, kind);
}

// [ t ]: an absent token is noted and yields a null Metadata.
inline Parsed<kolva_syntax::Metadata> optional_token(ParserInput& in, TokenKind kind) {
  if (const SpannedToken* taken = take_kind(in, kind)) return kolva_syntax::Metadata{&taken->span};
  note_missing_token(in, kind);
  return kolva_syntax::Metadata{nullptr};
}

using TokenPair = kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::Metadata>;
// [ t0 t1 ] where t0 stands at the cursor.
Parsed<TokenPair*> token_pair_from_first(ParserInput& in, TokenKind first, TokenKind second);

// [ t0 t1 ]: both tokens or neither; a missing one is noted and the pair is null. Mostly the
// pair is absent, which costs the test of the first kind.
inline Parsed<TokenPair*> opt_token_pair(ParserInput& in, TokenKind first, TokenKind second) {
  if (in.next_of(first) == nullptr) {
    note_missing_token(in, first);
    return nullptr;
  }
  return token_pair_from_first(in, first, second);
}

// Which of the kinds matched, and its Metadata.
struct TokenMatch {
  uint8_t index;
  kolva_syntax::Metadata token;
};

// The ordered choice among single tokens: the first kind that matches wins; when none does,
// every kind is expected, in the order given.
Parsed<TokenMatch> token_choice(ParserInput& in, std::span<const TokenKind> kinds);
inline Parsed<TokenMatch> token_choice(ParserInput& in, std::initializer_list<TokenKind> kinds) {
  return token_choice(in, std::span<const TokenKind>(kinds.begin(), kinds.size()));
}

// One alternative of a choice node that is nothing but a keyword or operator token.
template <class Choice>
struct TokenAlternative {
  TokenKind kind;
  Choice* (*make)(kolva_syntax::Arena&, kolva_syntax::Metadata);
};

// A token choice that builds the alternative of `Choice` listed with the kind that matched.
template <class Choice, size_t N>
Parsed<Choice*> token_alternatives(ParserInput& in, const TokenAlternative<Choice> (&alternatives)[N]) {
  if (in.probing()) {
    for (const TokenAlternative<Choice>& alternative : alternatives) in.probe_kind(alternative.kind);
  } else if (const size_t kind = in.current_kind(); kind != FirstSet::kEndOfInput) {
    for (const TokenAlternative<Choice>& alternative : alternatives) {
      if (kind != static_cast<size_t>(alternative.kind)) continue;
      const SpannedToken* next = in.checkpoint().next;
      in.advance();
      return alternative.make(in.arena, kolva_syntax::Metadata{&next->span});
    }
  }
  const Failure failure = in.fail();
  if (in.recording()) {
    for (const TokenAlternative<Choice>& alternative : alternatives) {
      in.expect(Expectation::of_token(Token{alternative.kind}));
    }
  }
  return failure;
}

// Fails at the cursor with one label expected: the failure of a parser of a token class.
Failure fail_with_label(ParserInput& in, std::string_view label);

// Adds what was expected to the failure of a step; a success passes unchanged.
template <class T>
Parsed<T> with_expected_token(ParserInput& in, Parsed<T> step, const Token& expected) {
  if (!step) in.expect(Expectation::of_token(expected));
  return step;
}
template <class T>
Parsed<T> with_expected_label(ParserInput& in, Parsed<T> step, std::string_view label) {
  if (!step) in.expect(Expectation::of_label(label));
  return step;
}

// `parser` with `label` expected when it fails, as a parser function of its own:
// labelled<number_parser, kNumberLabel>, the label a constexpr char array.
template <auto parser, const char* label>
Parsed<ValueOf<parser>> labelled(ParserInput& in) {
  return with_expected_label(in, parser(in), label);
}

// A production that only names another one, around `parser`'s value: wrapped<TimingCheckLimit,
// whole_expression>.
template <class Wrapper, auto parser>
Parsed<Wrapper*> wrapped(ParserInput& in) {
  const auto value = parser(in);
  if (!value) return value.failure();
  return in.arena.make<Wrapper>(*value);
}

// A tuple member of a record, built in the arena from its members in grammar order.
template <class... Members>
auto* tuple(kolva_syntax::Arena& arena, Members... members) {
  using namespace kolva_syntax;
  constexpr size_t n = sizeof...(Members);
  static_assert(n >= 2 && n <= 12, "a tuple has 2 to 12 members");
  if constexpr (n == 2) return arena.make<Tuple2<Members...>>(members...);
  if constexpr (n == 3) return arena.make<Tuple3<Members...>>(members...);
  if constexpr (n == 4) return arena.make<Tuple4<Members...>>(members...);
  if constexpr (n == 5) return arena.make<Tuple5<Members...>>(members...);
  if constexpr (n == 6) return arena.make<Tuple6<Members...>>(members...);
  if constexpr (n == 7) return arena.make<Tuple7<Members...>>(members...);
  if constexpr (n == 8) return arena.make<Tuple8<Members...>>(members...);
  if constexpr (n == 9) return arena.make<Tuple9<Members...>>(members...);
  if constexpr (n == 10) return arena.make<Tuple10<Members...>>(members...);
  if constexpr (n == 11) return arena.make<Tuple11<Members...>>(members...);
  if constexpr (n == 12) return arena.make<Tuple12<Members...>>(members...);
}

// [ t item ]: both or neither. A missing t or a backtracking item is undone and noted and the
// pair is null; a Cut passes on. Mostly t is absent, which costs the test of its kind.
template <class T>
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, T>*> opt_token_item(ParserInput& in, TokenKind t, Parser<T> item) {
  const Cursor start = in.checkpoint();
  const SpannedToken* introducer = take_kind(in, t);
  if (introducer == nullptr) {
    note_missing_token(in, t);
    return nullptr;
  }
  const Parsed<T> value = item(in);
  if (value) return tuple(in.arena, kolva_syntax::Metadata{&introducer->span}, *value);
  if (value.is_cut()) return value.failure();
  in.reset(start);
  in.note_failure();
  return nullptr;
}

}  // namespace kolva_parser
