// Choice records in one word: the alternative and its payload read back as they were made, and a
// payload the word cannot hold is refused.
#include <gtest/gtest.h>

#include <new>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_syntax {
namespace {

TEST(ChoiceRecord, NodeAlternativeReadsBackItsTagAndPointer) {
  Arena arena;
  const SpanPlace place{"top.sv"};
  const TokenSpan digits{&place, 4, 7};
  auto* number = arena.make<UnsignedNumber>(Lexeme{&digits});
  const DecimalNumber* decimal = DecimalNumber::make_unsigned_number(arena, number);
  static_assert(sizeof(DecimalNumber) == sizeof(uint64_t));
  EXPECT_EQ(decimal->alt, DecimalNumber::Alt::UnsignedNumber);
  EXPECT_EQ(decimal->unsigned_number, number);
}

// A token taken whole is a payload of its own: no box, and its token's text and span read back.
TEST(ChoiceRecord, LexemeAlternativeReadsBackItsToken) {
  Arena arena;
  const SpanPlace place{"top.sv"};
  SpanPlaces places;
  const kolva_parser::SpannedToken name{kolva_parser::Token{kolva_parser::TokenKind::EscapedIdentifier, "\\a+b"},
                                        TokenSpan{&place, 4, 9}, places};
  const Identifier* identifier = Identifier::make_escaped(arena, kolva_parser::lexeme_of(name));
  static_assert(sizeof(Identifier) == sizeof(uint64_t));
  EXPECT_EQ(identifier->alt, Identifier::Alt::Escaped);
  EXPECT_EQ(&kolva_parser::token_of(identifier->escaped), &name);
  EXPECT_EQ(kolva_parser::text_of(identifier->escaped), "\\a+b");
  EXPECT_EQ(Node(identifier).span().bytes.end, 9u);
}

// A token's Metadata points at a token span or, marked in its lowest bit, at a whole Span.
TEST(ChoiceRecord, TokenAlternativeKeepsEitherKindOfSpan) {
  Arena arena;
  const SpanPlace place{"top.sv"};
  const TokenSpan token{&place, 9, 11};
  const Span split{"top.sv", {20, 22}};
  const TimeUnit* from_token = TimeUnit::make(arena, TimeUnit::Alt::Ns, Metadata{&token});
  const TimeUnit* from_span = TimeUnit::make_fs(arena, Metadata{&split});
  EXPECT_EQ(from_token->alt, TimeUnit::Alt::Ns);
  EXPECT_EQ(Metadata(from_token->ns).get().bytes.start, 9u);
  EXPECT_EQ(from_span->alt, TimeUnit::Alt::Fs);
  EXPECT_EQ(Metadata(from_span->fs).get().bytes.end, 22u);
}

TEST(ChoiceRecord, PayloadBeyondFortyEightBitsFailsAsOutOfMemory) {
  Arena arena;
  const Lexeme beyond{reinterpret_cast<const TokenSpan*>(uintptr_t{1} << kPayloadBits)};
  EXPECT_THROW(Identifier::make_simple(arena, beyond), std::bad_alloc);
}

}  // namespace
}  // namespace kolva_syntax
