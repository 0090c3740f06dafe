// Span ordering across includes and expansions, the rule that widens node spans, and the compact
// spans of tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-syntax/src/metadata.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_syntax {
namespace {

// Checks spans linked to their parents by address, so a parent has to stay in place while its
// children are in use. Ordering is tested against results written out in a table and, for chains
// too deep or tangled for that, against index lists built separately. Token spans are made through
// SpanPlaces, which keeps the file, the parents and, for far offsets, a base in a place that many
// tokens share. They are then read back and compared by address as well as by value.
Span at(size_t start, size_t end = 0, const Span* expanded = nullptr, const Span* included = nullptr,
        std::string_view file = "top.sv") {
  // An end of 0 means one byte past the start, so at(40) is 40..41. An empty range is still
  // possible where the end is not 0, as in at(9, 9).
  return Span{file, {start, end == 0 ? start + 1 : end}, expanded, included};
}

TEST(SpanIndeces, IncludeChainIsOutermostFirst) {
  const Span top = at(40);
  const Span mid = at(12, 13, nullptr, &top, "a.svh");
  const Span one_deep = at(3, 4, nullptr, &top, "a.svh");
  const Span two_deep = at(3, 4, nullptr, &mid, "b.svh");
  EXPECT_EQ(Span::include_indeces(at(7)), (std::vector<size_t>{7}));
  EXPECT_EQ(Span::include_indeces(one_deep), (std::vector<size_t>{40, 3}));
  // The walk goes from the span outwards and the list is turned round: 3 is its own start, 12 that
  // of mid, 40 that of top. Ends and file names do not enter.
  EXPECT_EQ(Span::include_indeces(two_deep), (std::vector<size_t>{40, 12, 3}));
}

TEST(SpanIndeces, ExpansionAddsOneListPerLevel) {
  const Span body = at(20, 21, nullptr, nullptr, "");
  const Span expanded = at(100, 104, &body);
  // The span's own position makes the first list and the span it was expanded from the next, so
  // position 100 is compared before 20.
  EXPECT_EQ(Span::indeces_to_compare(expanded), (std::vector<std::vector<size_t>>{{100}, {20}}));
}

struct CompareCase {
  const char* name;
  // Each span holds bare addresses of its parents, so the parents must live until the case has
  // run.
  Span a;
  Span b;
  SpanOrder expected;
};

class SpanCompare : public ::testing::TestWithParam<CompareCase> {};

// These are the parents of the cases below. They have static storage because the cases keep their
// addresses until the tests run.
const Span kUse = at(100, 104);
const Span kBody20 = at(20, 21, nullptr, nullptr, "");
const Span kBody25 = at(25, 26, nullptr, nullptr, "");
const Span kInclude40 = at(40, 48);

// The cases follow from the index lists. Text at 900 included from 40 gives {40, 900}, which sorts
// before {41} because 40 decides first. An expansion at 100 gives {{100}, {25}}, before {{150}}.
// Offsets alone count, so the same offset in two files is Same. The names become test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanCompare,
    ::testing::Values(
        CompareCase{"self", at(5), at(5), SpanOrder::Same},
        CompareCase{"other_file_same_offset", at(5), at(5, 6, nullptr, nullptr, "other.sv"), SpanOrder::Same},
        CompareCase{"earlier", at(3), at(5), SpanOrder::Before},
        CompareCase{"later", at(9), at(5), SpanOrder::After},
        CompareCase{"body_order_decides", at(100, 104, &kBody20), at(100, 104, &kBody25), SpanOrder::Before},
        CompareCase{"body_order_reversed", at(100, 104, &kBody25), at(100, 104, &kBody20), SpanOrder::After},
        CompareCase{"expansion_before_later_token", at(100, 104, &kBody25), at(150), SpanOrder::Before},
        CompareCase{"later_token_after_expansion", at(150), at(100, 104, &kBody20), SpanOrder::After},
        CompareCase{"included_before_next_top_token", at(900, 901, nullptr, &kInclude40, "a.svh"), at(41),
                    SpanOrder::Before},
        CompareCase{"included_after_previous_top_token", at(0, 1, nullptr, &kInclude40, "a.svh"), at(39),
                    SpanOrder::After},
        CompareCase{"same_body_token_twice", at(100, 104, &kBody20), at(100, 104, &kBody20), SpanOrder::Same},
        // Shapes that differ: a prefix sorts first, at either level.
        CompareCase{"use_before_its_expansion", kUse, at(100, 104, &kBody20), SpanOrder::Before},
        CompareCase{"expansion_after_its_use", at(100, 104, &kBody20), kUse, SpanOrder::After},
        CompareCase{"directive_before_included_text", kInclude40, at(40, 41, nullptr, &kInclude40, "a.svh"),
                    SpanOrder::Before}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SpanCompare, Orders) { EXPECT_EQ(compare(GetParam().a, GetParam().b), GetParam().expected); }

// The order the index lists give, built as lists: what compare must agree with for any shapes.
SpanOrder by_lists(const Span& a, const Span& b) {
  // Vectors compare item by item and a prefix sorts first, which gives the rule at both levels:
  // expansions in the outer list, includes in the inner ones.
  const auto la = Span::indeces_to_compare(a);
  const auto lb = Span::indeces_to_compare(b);
  // Equality has to be settled first, since the line after it takes whatever is not less to be
  // After.
  if (la == lb) return SpanOrder::Same;
  return la < lb ? SpanOrder::Before : SpanOrder::After;
}

TEST(SpanCompare, DeepChainsAgreeWithTheIndexLists) {
  // Include chains deeper than any real nesting, and expansions below them, as Python can build.
  std::vector<Span> chain;
  // Each span points at the one before it in this vector. Without room for all 200 from the start,
  // a push would move them and leave those links dangling.
  chain.reserve(200);
  chain.push_back(at(7));
  // Starts repeat in the cycle 1, 2, 3, 4, 0, so single offsets say little and the depth matters.
  // The end is given because it is never 0 here.
  for (size_t i = 1; i < 200; ++i) chain.push_back(at(i % 5, i % 5 + 1, nullptr, &chain.back(), "x.svh"));
  const Span body = at(20, 21, nullptr, &chain[150], "b.svh");
  // A shorter chain is a prefix of a longer one: those ending at 63, 64 and 65 differ in length
  // only, so the shorter must come first.
  const std::vector<Span> spans = {chain[199], chain[198], chain[70], chain[63], chain[64], chain[65],
                                   at(3, 4, &body, &chain[199]), at(3, 4, &chain[120], &chain[199]), at(7)};
  for (const Span& a : spans) {
    // Pairs are taken in both orders and with themselves, so Before, After and Same are all
    // reached.
    for (const Span& b : spans) EXPECT_EQ(compare(a, b), by_lists(a, b));
  }
}

TEST(SpanMerge, EmptyFirstTakesNextWithLinks) {
  const Span parent = at(1);
  const Span next = at(10, 14, &parent);
  // An empty span has no file. Were it not handled apart, the files would differ and next would be
  // ignored, as in OtherFileIsIgnored.
  const Span merged = merge(Span{}, next);
  EXPECT_EQ(merged.bytes.start, 10u);
  EXPECT_EQ(merged.bytes.end, 14u);
  EXPECT_EQ(merged.expanded_from, &parent);
}

TEST(SpanMerge, SameFileWidensAndKeepsFirstLinks) {
  const Span parent = at(1);
  // The start of 2 comes from the second span and the end of 14 from the first, yet the link is
  // the first one's. The order of the arguments therefore matters.
  const Span merged = merge(at(10, 14, &parent), at(2, 5));
  EXPECT_EQ(merged.bytes.start, 2u);
  EXPECT_EQ(merged.bytes.end, 14u);
  EXPECT_EQ(merged.expanded_from, &parent);
}

TEST(SpanMerge, OtherFileIsIgnored) {
  const Span merged = merge(at(10, 14), at(2, 50, nullptr, nullptr, "other.sv"));
  EXPECT_EQ(merged.bytes.start, 10u);
  EXPECT_EQ(merged.bytes.end, 14u);
  EXPECT_EQ(merged.file, "top.sv");
}

// Compares addresses, not text, for the file name and the parents. compare() would not do here,
// since it gives Same for spans that differ in file or end.
bool same_span(const Span& a, const Span& b) {
  return a.file.data() == b.file.data() && a.file.size() == b.file.size() && a.bytes.start == b.bytes.start &&
         a.bytes.end == b.bytes.end && a.expanded_from == b.expanded_from && a.included_from == b.included_from;
}

TEST(TokenSpans, ReadBackTheSpanTheyWereMadeFrom) {
  SpanPlaces places;
  // Each name is held in one string that the spans view, so an equal data pointer shows that the
  // view itself was kept.
  const std::string main = "top.sv";
  const std::string header = "a.svh";
  const Span directive = at(40, 48, nullptr, nullptr, main);
  const Span body = at(3, 4, nullptr, nullptr, header);
  for (const Span& span : {at(7, 9, nullptr, nullptr, main), at(0, 1, nullptr, &directive, header),
                           at(100, 104, &body, &directive, main), Span{}}) {
    EXPECT_TRUE(same_span(places.token_span(span), span));
  }
}

TEST(TokenSpans, ShareOnePlaceForEachFileAndParents) {
  SpanPlaces places;
  const std::string main = "top.sv";
  // The same characters at another address, for the check on file views below.
  const std::string copy = main;
  const Span use = at(100, 104, nullptr, nullptr, main);
  const TokenSpan a = places.token_span(at(0, 1, nullptr, nullptr, main));
  const TokenSpan b = places.token_span(at(100, 104, &use, nullptr, main));
  // The range is no part of what a near token's place is found by: 5..6 shares the place of 0..1.
  // A different parent is, so b has another place.
  EXPECT_EQ(places.token_span(at(5, 6, nullptr, nullptr, main)).place, a.place);
  EXPECT_EQ(places.token_span(at(9, 9, &use, nullptr, main)).place, b.place);
  EXPECT_NE(a.place, b.place);
  // A file name of the same characters elsewhere is another file view: spans name the view they got.
  EXPECT_NE(places.token_span(at(0, 1, nullptr, nullptr, copy)).place, a.place);
  EXPECT_EQ(places.token_span(Span{}).place, SpanPlace::none());
}

// The first offset that 32 bits cannot hold. The shift needs a 64-bit size_t, so this does not
// compile where size_t is narrower.
constexpr size_t k4GiB = size_t{1} << 32;

// Offsets are 32 bits wide: past them a span counts from a base its place keeps.
TEST(TokenSpans, ReadBackRangesPastThirtyTwoBits) {
  SpanPlaces places;
  const Span use = at(100, 104);
  const Span directive = at(40, 48);
  // The first range just fits in 32 bits; the second is one byte long but ends one past them. The
  // last lies at the very top of size_t, where adding 2 to its start would already wrap.
  const ByteRange ranges[] = {
      {0, UINT32_MAX},
      {UINT32_MAX, k4GiB},
      {k4GiB + 5, k4GiB + 9},
      {k4GiB + 0x7FFFFFFF, k4GiB + 0x80000001},                     // across the end of a window
      {(size_t{1} << 40) + 3, (size_t{1} << 40) + 3 + UINT32_MAX},  // too long for a window
      {7, 3 * k4GiB},                                                // longer than 32 bits
      {SIZE_MAX - 1, SIZE_MAX},
  };
  for (const ByteRange& bytes : ranges) {
    // Each range is tried with and without parents, since a place has to keep a base and both
    // links together.
    for (const Span& span : {Span{"a.svh", bytes, nullptr, nullptr}, Span{"a.svh", bytes, &use, &directive}}) {
      EXPECT_TRUE(same_span(places.token_span(span), span)) << bytes.start << ".." << bytes.end;
    }
  }
}

TEST(TokenSpans, FarSpansShareThePlaceOfTheirWindow) {
  SpanPlaces places;
  const std::string main = "top.sv";
  const TokenSpan near = places.token_span(at(0, 1, nullptr, nullptr, main));
  const TokenSpan far = places.token_span(at(k4GiB + 1, k4GiB + 2, nullptr, nullptr, main));
  // Far offsets near each other share a base: 4 GiB + 1 and 4 GiB + 100 lie in one window, so the
  // second needs no new place.
  EXPECT_EQ(places.token_span(at(k4GiB + 100, k4GiB + 200, nullptr, nullptr, main)).place, far.place);
  EXPECT_NE(far.place, near.place);
  EXPECT_EQ(far.file().data(), main.data());
  // This range starts in another window and is 4 GiB long, one more than 32 bits can count, so it
  // cannot use the place of far.
  EXPECT_NE(places.token_span(at(5 * k4GiB, 6 * k4GiB, nullptr, nullptr, main)).place, far.place);
}

TEST(SpanCompare, SharedChainsAgreeWithTheIndexLists) {
  // Chains that meet in one span at every depth, beside copies of those spans that meet nowhere.
  const Span top = at(40, 48);
  // Equal in value but at another address. Chains through it have the same lists as those through
  // top, so an address that differs must not decide the order.
  const Span top_copy = top;
  const Span mid = at(12, 20, nullptr, &top, "a.svh");
  const Span mid_copy = at(12, 20, nullptr, &top_copy, "a.svh");
  // Shares its parent with mid but starts at 30, not 12, so the lists agree on 40 and part at the
  // next item.
  const Span other_mid = at(30, 38, nullptr, &top, "a.svh");
  const Span use = at(5, 9, nullptr, &mid, "b.svh");
  const Span use_copy = at(5, 9, nullptr, &mid_copy, "b.svh");
  const Span body = at(20, 21, nullptr, nullptr, "m.svh");
  const Span body_in_use = at(5, 9, &body, &mid, "b.svh");
  // The last rows share lists as prefixes. use gives {40, 12, 5} alone, the span expanded from use
  // gives that list twice, and the one expanded from body_in_use adds {20} after the two. They
  // must sort in that order.
  const std::vector<Span> spans = {
      at(3, 4, nullptr, &mid, "b.svh"),      at(3, 4, nullptr, &mid_copy, "b.svh"), at(7, 8, nullptr, &mid, "b.svh"),
      at(3, 4, nullptr, &other_mid, "b.svh"), at(1, 2, nullptr, &use, "c.svh"),      at(1, 2, nullptr, &use_copy, "c.svh"),
      mid,                                    other_mid,                             at(41),
      at(5, 9, &body, &mid, "b.svh"),         at(5, 9, &body, &mid_copy, "b.svh"),   body_in_use,
      at(5, 9, &body_in_use, &mid, "b.svh"),  at(5, 9, &use, &mid, "b.svh"),         use};
  for (const Span& a : spans) {
    for (const Span& b : spans) EXPECT_EQ(compare(a, b), by_lists(a, b));
  }
}

// Thousands of expansion parents, as a long expansion makes, each found again as first kept
// whatever the store grew to since.
TEST(TokenSpans, KeepEachPlaceOnceAsTheStoreGrows) {
  SpanPlaces places;
  const std::string main = "top.sv";
  std::vector<Span> uses;
  for (size_t i = 0; i < 5000; ++i) uses.push_back(at(i, i + 1, nullptr, nullptr, main));
  std::vector<const SpanPlace*> first;
  // Addresses into uses are taken only now that the vector has stopped growing, because the places
  // keep them as parents.
  for (const Span& use : uses) first.push_back(places.token_span(at(0, 1, &use, nullptr, main)).place);
  // Goes backwards, so the places kept last are looked up first. Testing before the decrement ends
  // the loop at 0 without wrapping the unsigned index.
  for (size_t i = uses.size(); i-- > 0;) {
    ASSERT_EQ(places.token_span(at(2, 3, &uses[i], nullptr, main)).place, first[i]) << "use " << i;
  }
  // The second round of 5000 lookups must have added nothing.
  EXPECT_EQ(places.size(), uses.size());
}

// Places made new, as expansions make them, stand beside those looked up, and both count.
TEST(TokenSpans, NewPlacesStandBesideThoseLookedUp) {
  SpanPlaces places;
  const Span use = at(9);
  const SpanPlace* found = places.place("top.sv", nullptr, nullptr);
  // Made without a lookup, so the caller gets a new place that is counted in size() as well.
  const SpanPlace* made = places.new_place("top.sv", &use, nullptr);
  // The range given here is part of what a place is looked up by: 100 different ranges give 100
  // places, although file and parents stay the same.
  for (int i = 0; i < 100; ++i) places.place("top.sv", nullptr, &use, {size_t(i), size_t(i)});
  EXPECT_EQ(places.place("top.sv", nullptr, nullptr), found);
  const Span read = TokenSpan{made, 1, 2}.get();
  EXPECT_EQ(read.file, "top.sv");
  EXPECT_EQ(read.expanded_from, &use);
  EXPECT_EQ(read.bytes.start, 1u);
  // One looked up first, one made new and 100 from the loop make 102; asking for the first again
  // added none.
  EXPECT_EQ(places.size(), 102u);
}

TEST(Metadata, PointsAtEitherKindOfSpan) {
  SpanPlaces places;
  const Span use = at(100, 104);
  // Holds the same kind of data as token below, but as a whole Span, so get() has to tell the two
  // apart from the pointer it was given.
  const Span split = at(3, 4, &use);
  const TokenSpan token = places.token_span(at(10, 12, &use));
  EXPECT_TRUE(same_span(Metadata{&token}.get(), token));
  EXPECT_TRUE(same_span(Metadata{&split}.get(), split));
  EXPECT_TRUE(Metadata{nullptr}.span == nullptr);
  EXPECT_FALSE(Metadata{&split}.span == nullptr);
  EXPECT_TRUE(Metadata{&token}.span == &token);
  // A place pointer of 8 bytes and two 32-bit offsets fill the 16 bytes, which is why far offsets
  // need a base in the place. Metadata stays as small as a pointer, so the kind of span has to be
  // marked within it.
  static_assert(sizeof(Metadata) == sizeof(void*) && sizeof(TokenSpan) == 16);
}

}  // namespace
}  // namespace kolva_syntax
