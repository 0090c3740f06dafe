// Choice records in one word: the alternative and its payload read back as they were made, a
// payload the word cannot hold is refused, and a choice of a choice shares the inner one's word.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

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

// A number's chain of choices, made as the parser makes it: each wraps the last one made.
struct NumberChain {
  UnsignedNumber* digits;
  DecimalNumber* decimal;
  IntegralNumber* integral;
  Number* number;
  PrimaryLiteral* literal;
};
NumberChain number_chain(Arena& arena, const TokenSpan& digits) {
  NumberChain c{arena.make<UnsignedNumber>(Lexeme{&digits})};
  c.decimal = DecimalNumber::make_unsigned_number(arena, c.digits);
  c.integral = IntegralNumber::make_decimal_number(arena, c.decimal);
  c.number = Number::make_integral_number(arena, c.integral);
  c.literal = PrimaryLiteral::make_number(arena, c.number);
  return c;
}

// The names of the nodes from `node` down its only children.
std::vector<std::string> chain_names(Node node) {
  std::vector<std::string> names{node.name()};
  for (std::vector<Node> children = node.children(); children.size() == 1; children = children[0].children()) {
    names.push_back(children[0].name());
  }
  return names;
}

const std::vector<std::string> kNumberChain{"PrimaryLiteral", "Number", "IntegralNumber", "DecimalNumber",
                                            "UnsignedNumber"};

// The whole chain is the one word of its innermost choice: every choice reads its own alternative
// there, the walk meets each as a node of its own, and the payload at the end reads back.
TEST(ChoiceChain, SharesTheWordOfItsInnermostChoice) {
  Arena arena;
  const SpanPlace place{"top.sv"};
  const TokenSpan digits{&place, 4, 7};
  const size_t before = arena.bytes_used();
  const NumberChain c = number_chain(arena, digits);
  EXPECT_EQ(arena.bytes_used() - before, 2 * sizeof(uint64_t));  // the digits and one word
  EXPECT_EQ(static_cast<const void*>(c.literal), static_cast<const void*>(c.decimal));
  EXPECT_EQ(c.literal->alt, PrimaryLiteral::Alt::Number);
  EXPECT_EQ(c.literal->number, c.number);
  EXPECT_EQ(c.number->alt, Number::Alt::IntegralNumber);
  EXPECT_EQ(c.integral->alt, IntegralNumber::Alt::DecimalNumber);
  EXPECT_EQ(c.decimal->alt, DecimalNumber::Alt::UnsignedNumber);
  EXPECT_EQ(c.decimal->unsigned_number, c.digits);
  EXPECT_EQ(chain_names(Node(c.literal)), kNumberChain);
  EXPECT_EQ(Node(c.literal).span().bytes.start, 4u);
  EXPECT_EQ(Node(c.number).span().bytes.end, 7u);
}

// A choice kept where its word must not change (here a record of another arena; a constant, a
// name shared between readings) is left as it is, and so is one inside another choice's chain:
// the new chain gets a word of its own, and what held the payload reads it as before. The same
// alternative over the same payload again, even inside a longer chain, gives the record it gave.
TEST(ChoiceChain, LeavesAWordItMayNotChange) {
  Arena arena;
  Arena elsewhere;
  const SpanPlace place{"top.sv"};
  const TokenSpan digits{&place, 4, 7};
  DecimalNumber* kept = DecimalNumber::make_unsigned_number(elsewhere, elsewhere.make<UnsignedNumber>(Lexeme{&digits}));
  IntegralNumber* over_kept = IntegralNumber::make_decimal_number(arena, kept);
  EXPECT_NE(static_cast<const void*>(over_kept), static_cast<const void*>(kept));
  EXPECT_EQ(chain_names(Node(over_kept)), (std::vector<std::string>{"IntegralNumber", "DecimalNumber", "UnsignedNumber"}));
  EXPECT_EQ(chain_names(Node(kept)), (std::vector<std::string>{"DecimalNumber", "UnsignedNumber"}));

  const NumberChain c = number_chain(arena, digits);
  EXPECT_EQ(Number::make_integral_number(arena, c.integral), c.number);
  ConstantPrimary* constant = ConstantPrimary::make_primary_literal(arena, c.literal);
  EXPECT_EQ(static_cast<const void*>(constant), static_cast<const void*>(c.literal));
  Primary* primary = Primary::make_primary_literal(arena, c.literal);
  EXPECT_NE(static_cast<const void*>(primary), static_cast<const void*>(c.literal));
  std::vector<std::string> from_primary{"Primary"};
  from_primary.insert(from_primary.end(), kNumberChain.begin(), kNumberChain.end());
  EXPECT_EQ(chain_names(Node(primary)), from_primary);
  EXPECT_EQ(primary->primary_literal->number->integral_number->decimal_number->unsigned_number, c.digits);
  EXPECT_EQ(constant->alt, ConstantPrimary::Alt::PrimaryLiteral);
  EXPECT_EQ(Node(constant).children().at(0), Node(c.literal));
  EXPECT_EQ(chain_names(Node(c.literal)), kNumberChain);
}

}  // namespace
}  // namespace kolva_syntax
