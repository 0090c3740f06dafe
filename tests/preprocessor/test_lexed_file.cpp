// A file's tokens are kept from its second inclusion on, and are exactly its lexer's, texts and
// spans, in the buffer of each inclusion; contents too large to keep are not kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/preprocessor/lexed_file.hpp"

namespace kolva_parser::preprocessor {
namespace {

// A token as a list compares it: the place of its text in `contents` where it has one there.
struct Seen {
  TokenKind kind;
  std::string text;
  std::ptrdiff_t text_at;  // -1: no text in the contents
  uint32_t start, end;
  const kolva_syntax::SpanPlace* place;
  bool touches_number;
  bool operator==(const Seen&) const = default;
};

Seen seen(const SpannedToken& t, std::string_view contents) {
  const std::string_view text = t.text();
  const bool inside = text.data() >= contents.data() && text.data() <= contents.data() + contents.size();
  return Seen{t.kind(), std::string(text), inside ? text.data() - contents.data() : -1,
              t.span.start, t.span.end, t.span.place, t.touches_number()};
}

std::vector<Seen> lexed(std::string_view contents, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place) {
  std::vector<Seen> out;
  Lexer lexer(contents, places, place);
  for (SpannedToken t; lexer.next(t);) out.push_back(seen(t, contents));
  return out;
}

std::vector<Seen> kept(const LexedFile& file, std::string_view contents, kolva_syntax::SpanPlaces& places,
                       const kolva_syntax::SpanPlace* place) {
  std::vector<SpannedToken> tokens(file.size());
  LexedFile::Reader reader(file, contents, place, places);
  // Read in runs of two, as an inclusion reads them in runs.
  for (size_t at = 0; reader.left() != 0; at += 2) reader.read(tokens.data() + at, std::min<size_t>(2, reader.left()));
  std::vector<Seen> out;
  for (const SpannedToken& t : tokens) out.push_back(seen(t, contents));
  return out;
}

struct Case {
  const char* name;
  std::string contents;
};

const Case kKept[] = {
    {"macros", "`ifndef G\n`define G\n`define F(a, b=1) a``_x + b \\\n  // c\n`endif\n"},
    {"long texts", "`define L " + std::string(100, 'n') + " \"" + std::string(80, 's') + "\"\n"},
    {"empty string and numbers", "x = \"\"; y = 4'b10_1z; z = 1.5e3;\r\n"},
    {"byte order mark", "\xEF\xBB\xBFmodule m; endmodule"},
    {"comments", "/* a\n b */ // c\nwire w;"},
    {"error tokens", "wire \x01 w; \"open"},
    {"empty", ""},
};

TEST(LexedFile, KeptTokensAreTheLexersInTheBufferOfEachInclusion) {
  for (const Case& c : kKept) {
    SCOPED_TRACE(c.name);
    const std::string other = c.contents;  // the same bytes read again, elsewhere
    EXPECT_EQ(LexedFile::of(c.contents), nullptr);
    const auto second = LexedFile::of(c.contents);
    ASSERT_NE(second, nullptr);
    const auto again = LexedFile::of(other);
    EXPECT_EQ(again, second);
    kolva_syntax::SpanPlaces places;
    const kolva_syntax::SpanPlace* place = places.place("h.svh", nullptr, nullptr);
    EXPECT_EQ(kept(*again, other, places, place), lexed(other, places, place));
  }
}

TEST(LexedFile, ContentsOfOtherBytesAreLexedAnew) {
  for (std::string_view contents : {"`define A 1\n", "`define B 2\n"}) LexedFile::of(contents);
  const auto a = LexedFile::of("`define A 1\n");
  const auto b = LexedFile::of("`define B 2\n");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  kolva_syntax::SpanPlaces places;
  const kolva_syntax::SpanPlace* place = places.place("h.svh", nullptr, nullptr);
  EXPECT_EQ(kept(*b, "`define B 2\n", places, place), lexed("`define B 2\n", places, place));
}

TEST(LexedFile, LargeContentsAreNotKept) {
  const std::string large(size_t{3} << 20, ' ');
  EXPECT_EQ(LexedFile::of(large), nullptr);
  EXPECT_EQ(LexedFile::of(large), nullptr);
}

}  // namespace
}  // namespace kolva_parser::preprocessor
