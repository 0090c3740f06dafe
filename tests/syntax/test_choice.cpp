// Choice records in one word: the alternative and its payload read back as they were made, and a
// payload the word cannot hold is refused.
#include <gtest/gtest.h>

#include <new>

#include "kolva-syntax/generated/nodes.hpp"

namespace kolva_syntax {
namespace {

TEST(ChoiceRecord, NodeAlternativeReadsBackItsTagAndPointer) {
  Arena arena;
  const Span name{"top.sv", {4, 7}};
  auto* escaped = arena.make<Tuple2<Text, Metadata>>(Text("\\a+b"), Metadata{&name});
  const Identifier* identifier = Identifier::make_escaped(arena, escaped);
  static_assert(sizeof(Identifier) == sizeof(uint64_t));
  EXPECT_EQ(identifier->alt, Identifier::Alt::Escaped);
  EXPECT_EQ(identifier->escaped, escaped);
  EXPECT_EQ(identifier->escaped->_0, "\\a+b");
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
  const auto beyond = reinterpret_cast<Identifier::Simple_t>(uintptr_t{1} << kPayloadBits);
  EXPECT_THROW(Identifier::make_simple(arena, beyond), std::bad_alloc);
}

}  // namespace
}  // namespace kolva_syntax
