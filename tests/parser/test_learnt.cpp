// The tables learnt when the build is made: each value is what learning at first use gives, and
// what they lack is still learnt.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/learnt.hpp"
#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {
namespace {

// The masks at `masks`, `mask_bytes` each, one for each token kind and the end of input.
std::vector<uint64_t> masks_of(const void* masks, size_t mask_bytes) {
  std::vector<uint64_t> words(FirstSet::kEndOfInput + 1);
  for (size_t i = 0; i < words.size(); ++i) {
    std::memcpy(&words[i], static_cast<const std::byte*>(masks) + i * mask_bytes, mask_bytes);
  }
  return words;
}

// Each learner of this program that the tables hold a value for, learnt afresh, gives that value;
// the core's learners are held, so some are compared.
TEST(LearntTables, HoldWhatLearningGives) {
  std::set<std::pair<uint64_t, Learnt (*)()>> seen;
  size_t compared = 0;
  for (const Learner& learner : learners()) {
    if (!seen.emplace(learner.key, learner.learn).second) continue;
    const Learnt fresh = learner.learn();
    if (const FirstSet* set = std::get_if<FirstSet>(&fresh.value)) {
      const FirstSet* ahead = first_set_ahead(learner.key);
      if (ahead == nullptr) continue;
      EXPECT_EQ(*ahead, *set) << std::hex << learner.key;
    } else if (const FailureAtStart* failure = std::get_if<FailureAtStart>(&fresh.value)) {
      FailureAtStart ahead;
      if (!failure_at_start_ahead(learner.key, ahead)) continue;
      EXPECT_EQ(ahead.expected, failure->expected) << std::hex << learner.key;
      EXPECT_EQ(ahead.noted, failure->noted) << std::hex << learner.key;
      EXPECT_EQ(ahead.notes, failure->notes) << std::hex << learner.key;
    } else {
      const AlternativeMasks& masks = std::get<AlternativeMasks>(fresh.value);
      const void* ahead = alternative_masks_ahead(learner.key, masks.mask_bytes);
      if (ahead == nullptr) continue;
      EXPECT_EQ(masks_of(ahead, masks.mask_bytes), masks.masks) << std::hex << learner.key;
    }
    ++compared;
  }
  EXPECT_NE(compared, 0u);
}

TEST(LearntTables, HoldTheLevelFrameMeasuredNow) {
  EXPECT_NE(kLearntTables.level_frame, 0u);
  EXPECT_EQ(kLearntTables.level_frame, measure_level_frame());
  EXPECT_EQ(level_frame(), kLearntTables.level_frame);
}

// A production of this file, which the tables, learnt from the core alone, cannot hold.
Parsed<kolva_syntax::Metadata> endmodule_or_semicolon(ParserInput& in) {
  return choice<token_of<TokenKind::Endmodule>, token_of<TokenKind::SColon>>(in);
}

TEST(LearntTables, LeaveWhatTheyLackToBeLearntAtFirstUse) {
  FailureAtStart ahead;
  ASSERT_EQ(first_set_ahead(key_of<learn_first_set<endmodule_or_semicolon>>()), nullptr);
  ASSERT_FALSE(failure_at_start_ahead(key_of<learn_failure_at_start<endmodule_or_semicolon>>(), ahead));
  EXPECT_EQ(first_set<endmodule_or_semicolon>(), (FirstSet{TokenKind::Endmodule, TokenKind::SColon}));
  const std::vector<Expectation> expected{Expectation::of_token(Token{TokenKind::Endmodule}),
                                          Expectation::of_token(Token{TokenKind::SColon})};
  const FailureAtStart* failure = learnt_failure_at_start<endmodule_or_semicolon>();
  EXPECT_EQ(failure->expected, expected);
  EXPECT_FALSE(failure->notes);
}

TEST(LearntTables, LeaveTheMasksOfAChoiceTheyLackToBeLearntAtFirstUse) {
  constexpr auto endmodule = token_of<TokenKind::Endmodule>;
  constexpr auto semicolon = token_of<TokenKind::SColon>;
  ASSERT_EQ(alternative_masks_ahead(key_of<learn_alternative_masks<semicolon, endmodule>>(), 1), nullptr);
  const uint8_t* masks = alternatives_by_kind<semicolon, endmodule>();
  EXPECT_EQ(masks[static_cast<size_t>(TokenKind::SColon)], 0b01);
  EXPECT_EQ(masks[static_cast<size_t>(TokenKind::Endmodule)], 0b10);
  EXPECT_EQ(masks[static_cast<size_t>(TokenKind::Module)], 0);
}

}  // namespace
}  // namespace kolva_parser
