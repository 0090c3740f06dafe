// Recorded errors against the merge rule on whole lists: the store must give what merging the
// errors' own lists gives, past the bound on long lists included, and copies must keep their lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/recorded_error.hpp"
#include "tests/parser/token_list.hpp"

namespace kolva_parser {
namespace {

const kolva_syntax::Span kEnd{"top.sv", {90, 90}};

// Tokens 0 and 1 share a span, as a doubled token does: errors there lie at one position.
std::vector<SpannedToken> tokens() {
  std::vector<SpannedToken> out = testing::token_list({testing::id("a"), testing::id("b"), testing::id("c")});
  out[1].span = out[0].span;
  return out;
}

constexpr const char* kLabels[] = {"a label", "another label", "a third label"};
constexpr const char* kNames[] = {"x", "y"};

Expectation expectation(uint64_t n) {
  if (n % 4 == 3) return Expectation::of_label(kLabels[n % 3]);
  if (n % 8 == 2) return Expectation::of_token(Token{TokenKind::SimpleIdentifier, kNames[n % 5 % 2]});
  const auto kind = static_cast<TokenKind>(n % 61 + 1);
  return Expectation::of_token(Token{carries_text(kind) ? TokenKind::Error : kind});
}

VerboseError plain(const SpannedToken* at, const std::vector<Expectation>& expected) {
  return at != nullptr ? VerboseError{at->token(), expected, at->span} : VerboseError{std::nullopt, expected, kEnd};
}

std::string text(const VerboseError& e) {
  std::string out = e.found ? std::to_string(e.span.bytes.start) : "end";
  for (const Expectation& x : e.expected) {
    if (x.kind == Expectation::Kind::Label) {
      out.append(" ").append(x.label);
    } else {
      out.append(" #").append(std::to_string(static_cast<int>(x.token.kind))).append(x.token.text());
    }
  }
  return out;
}

// Numbers drawn below a bound, the same each run for one seed.
struct Draws {
  uint64_t state;
  uint64_t operator()(uint64_t bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % bound;
  }
};

// One of the tokens of `list`, or the end of input.
const SpannedToken* drawn_position(const std::vector<SpannedToken>& list, Draws& next) {
  const uint64_t where = next(4);
  return where == 3 ? nullptr : &list[where];
}

// Takes up an error folded before, with the expectations it held and where it lay.
void take_up(const std::pair<RecordedError, VerboseError>& former, RecordedError& error,
             std::vector<Expectation>& expected, const SpannedToken*& at) {
  error = former.first;
  expected = former.second.expected;
  at = former.first.at();
}

// Folds errors of random positions and lengths, some long enough to pass the bound, in both
// representations; some are merged again later, as remembered results are replayed.
TEST(RecordedError, MergesAsWholeListsDo) {
  const std::vector<SpannedToken> list = tokens();
  Draws next{7};
  for (int round = 0; round < 40; ++round) {
    ExpectationStore store;
    RecordedError held;
    VerboseError reference;
    std::vector<std::pair<RecordedError, VerboseError>> replayed;
    for (int step = 0; step < 60; ++step) {
      RecordedError error;
      std::vector<Expectation> expected;
      const SpannedToken* at = nullptr;
      if (!replayed.empty() && next(3) == 0) {
        take_up(replayed[next(replayed.size())], error, expected, at);
      } else {
        at = drawn_position(list, next);
        const size_t length = next(5) == 0 ? 300 + next(900) : next(6);
        store.locate(error, at);
        for (size_t i = 0; i < length; ++i) {
          expected.push_back(expectation(next(40) + static_cast<uint64_t>(step)));
          store.expect(error, expected.back());
        }
        if (next(4) == 0) replayed.emplace_back(error, plain(at, expected));
      }
      if (step == 0) {
        held = std::move(error);
        reference = plain(at, expected);
        continue;
      }
      store.merge(held, std::move(error));
      reference.or_in_place(plain(at, expected));
      ASSERT_EQ(text(store.error_of(held, kEnd)), text(reference)) << "round " << round << ", step " << step;
    }
  }
}

// Lists made as the parse makes them: lasting arrays, whole or in part and shared by many errors,
// and held lists merged again later, into themselves or into what is held then, so that past the
// bound the store reads parts cut by the bound, parts it read before and parts it keeps.
TEST(RecordedError, MergesSharedAndLastingListsAsWholeListsDo) {
  const std::vector<SpannedToken> list = tokens();
  Draws next{11};
  // Each array draws from kinds of its own, so that merging one adds expectations the other lacks.
  const auto varied = [](uint64_t n) {
    if (n % 7 == 3) return expectation(n);
    const auto kind = static_cast<TokenKind>(n % 380 + 1);
    return Expectation::of_token(Token{carries_text(kind) ? TokenKind::Error : kind});
  };
  std::vector<std::vector<Expectation>> lasting;
  for (const size_t length : {1, 7, 40, 150, 400, 900}) {
    std::vector<Expectation>& items = lasting.emplace_back();
    const uint64_t kinds = 60 * lasting.size();
    for (size_t i = 0; i < length; ++i) items.push_back(varied(kinds + next(70)));
  }
  // Two errors are folded at once, as the parse folds several, and each takes in lists the other
  // held before.
  for (int round = 0; round < 150; ++round) {
    ExpectationStore store;
    RecordedError held[2];
    VerboseError reference[2];
    std::vector<std::pair<RecordedError, VerboseError>> former;
    for (int step = 0; step < 40; ++step) {
      const size_t into = step < 2 ? static_cast<size_t>(step) : next(2);
      RecordedError error;
      std::vector<Expectation> expected;
      const SpannedToken* at = nullptr;
      if (step > 1 && next(3) == 0) {
        const size_t of = next(2);
        former.emplace_back(held[of], reference[of]);
        take_up(former[next(former.size())], error, expected, at);
      } else {
        at = drawn_position(list, next);
        store.locate(error, at);
        const std::vector<Expectation>& items = lasting[next(lasting.size())];
        const size_t start = next(2) == 0 ? 0 : next(items.size());
        const std::span<const Expectation> part(items.data() + start, 1 + next(items.size() - start));
        store.expect_all(error, part);
        expected.assign(part.begin(), part.end());
      }
      for (size_t i = next(3); i > 0; --i) {
        expected.push_back(varied(next(400)));
        store.expect(error, expected.back());
      }
      if (step < 2) {
        held[into] = std::move(error);
        reference[into] = plain(at, expected);
        continue;
      }
      store.merge(held[into], std::move(error));
      reference[into].or_in_place(plain(at, expected));
      ASSERT_EQ(text(store.error_of(held[into], kEnd)), text(reference[into]))
          << "round " << round << ", step " << step;
    }
  }
}

TEST(RecordedError, ACopyKeepsItsListWhenTheOriginalGrows) {
  const std::vector<SpannedToken> list = tokens();
  ExpectationStore store;
  RecordedError error;
  store.locate(error, &list[0]);
  store.expect(error, Expectation::of_label("first"));
  const RecordedError copy = error;
  RecordedError more;
  store.locate(more, &list[1]);
  static const Expectation kLasting[] = {Expectation::of_label("second"), Expectation::of_label("third")};
  store.expect_all(more, kLasting);
  store.merge(error, std::move(more));
  EXPECT_EQ(text(store.error_of(copy, kEnd)), text(plain(&list[0], {Expectation::of_label("first")})));
  EXPECT_EQ(text(store.error_of(error, kEnd)),
            text(plain(&list[0], {Expectation::of_label("first"), Expectation::of_label("second"),
                                  Expectation::of_label("third")})));
}

}  // namespace
}  // namespace kolva_parser
