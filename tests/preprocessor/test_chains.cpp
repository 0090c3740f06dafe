// What Python cannot see of a preprocessing run: the expansion and include chains of the output
// spans, and the records of directives that nothing reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"

namespace kolva_parser::preprocessor {
namespace {

struct Preprocessed {
  PreprocessorCache cache;
  PreprocessorState state{{}, {}};
  std::vector<SpannedToken> out;
  bool ok;

  explicit Preprocessed(std::string_view text) { ok = preprocess_text(text, "top.sv", state, cache, out); }
};

// The starts of a span's expansion chain, outermost first, beginning with the span itself.
std::vector<size_t> chain_starts(const Span& span) {
  std::vector<size_t> starts;
  for (const Span* s = &span; s != nullptr; s = s->expanded_from) starts.push_back(s->bytes.start);
  return starts;
}

TEST(ExpansionChains, LeadFromTheOutermostUseInwardToTheBodyToken) {
  // B's body token z at 10; the use of B at 23 in A's body; the use of A at 30.
  const std::string text = "`define B z\n`define A [`B]\nq  `A";
  ASSERT_EQ(text.find('z'), 10u);
  ASSERT_EQ(text.find("`B]"), 23u);
  ASSERT_EQ(text.rfind("`A"), 30u);
  Preprocessed run(text);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.out.size(), 4u);
  const SpannedToken& z = run.out[2];
  EXPECT_EQ(z.text(), "z");
  EXPECT_EQ(chain_starts(z.span), (std::vector<size_t>{30, 23, 10}));
  EXPECT_EQ(z.span.bytes().end, 32u);
  EXPECT_EQ(chain_starts(run.out[1].span), (std::vector<size_t>{30, 22}));
  EXPECT_EQ(chain_starts(run.out[0].span), (std::vector<size_t>{27}));
}

TEST(ExpansionChains, LeadThroughBothUsesOfAPastedMacroName) {
  // dv_info's body token z at 20; the use `dv_ at 38 in LOG's body; the use of LOG at 50.
  const std::string text = "`define dv_info(x) <z>\n`define LOG(S) `dv_``S(1)\n `LOG(info)";
  ASSERT_EQ(text.find('z'), 20u);
  ASSERT_EQ(text.find("`dv_``"), 38u);
  ASSERT_EQ(text.rfind("`LOG"), 50u);
  Preprocessed run(text);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.out.size(), 3u);
  EXPECT_EQ(run.out[1].text(), "z");
  EXPECT_EQ(chain_starts(run.out[1].span), (std::vector<size_t>{50, 38, 20}));
}

TEST(ExpansionChains, ASizeJoinedToItsValueLiesAtTheValueAlongTheSizesChain) {
  // The size 8 at 10 in W's body; the use of W at 12; the value 'hff at 14.
  const std::string text = "`define W 8\n`W'hff";
  Preprocessed run(text);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.out.size(), 1u);
  EXPECT_EQ(run.out[0].kind(), TokenKind::HexNumber);
  EXPECT_EQ(run.out[0].text(), "8'hff");
  EXPECT_EQ(chain_starts(run.out[0].span), (std::vector<size_t>{14, 10}));
  EXPECT_EQ(run.out[0].span.bytes().end, 18u);
}

TEST(ExpansionChains, CallerBodiesWithoutLocationAddNoLink) {
  PreprocessorCache cache;
  std::vector<Define> defines;
  defines.push_back(Define{"A", {}, DefineBody::text({SpannedToken{Token{TokenKind::SimpleIdentifier, "x"}, {}, cache.places()}})});
  PreprocessorState state({}, std::move(defines));
  std::vector<SpannedToken> out;
  ASSERT_TRUE(preprocess_text("  `A", "top.sv", state, cache, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].span.expanded_from(), nullptr);
  EXPECT_EQ(out[0].span.bytes().start, 2u);
}

TEST(Records, DirectivesThatChangeNoTokensAreRecorded) {
  Preprocessed run("`timescale 10ns/1ps\n`default_nettype none\n`unconnected_drive pull1\n`celldefine\n`resetall\n");
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.state.timescales().size(), 2u);
  const Timescale& first = run.state.timescales()[0];
  EXPECT_EQ(first.unit_magnitude, TimescaleMagnitude::Ten);
  EXPECT_EQ(first.unit, TimescaleUnit::Ns);
  EXPECT_EQ(first.precision, TimescaleUnit::Ps);
  EXPECT_EQ(run.state.timescales()[1].unit, TimescaleUnit::Ns);
  EXPECT_EQ(run.state.default_nettypes().front().first, DefaultNettype::None);
  EXPECT_EQ(run.state.default_nettypes().back().first, DefaultNettype::Wire);
  EXPECT_EQ(run.state.unconnected_drives().front().first, UnconnectedDrive::Pull1);
  EXPECT_EQ(run.state.unconnected_drives().back().first, UnconnectedDrive::None);
  EXPECT_EQ(run.state.cell_defines().size(), 2u);
  EXPECT_FALSE(run.state.cell_defines().back().first);
}

TEST(Records, LineDirectivesRememberWhereTheyStand) {
  Preprocessed run("\n\n`line 40 \"f.v\" 1\n");
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.state.line_directives().size(), 1u);
  const LineDirective& d = run.state.line_directives()[0];
  EXPECT_EQ(d.file_name, "f.v");
  EXPECT_EQ(d.line, 40u);
  EXPECT_EQ(d.directive_line, 3u);
}

}  // namespace
}  // namespace kolva_parser::preprocessor
