// A polarity joined to the arrow or to a data source's colon is cut out of its token: the
// polarity keeps the first byte, and the => or : the rest. Python sees no Metadata, so the
// spans of the punctuation are checked here.
#include <gtest/gtest.h>

#include <string>

#include "kolva-syntax/generated/specify_section/specify_path_declarations.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::at;
using testing::SourceFile;

constexpr const char* kPath = "Description/ModuleDeclaration/ModuleDeclarationAnsi/NonPortModuleItem/SpecifyBlock/"
                              "SpecifyItem/PathDeclaration";

std::string module_with(const std::string& path) { return "module m; specify " + path + " endspecify endmodule"; }

std::string text_of(const std::string& source, const Metadata& token) {
  return source.substr(token.get().bytes.start, token.get().bytes.end - token.get().bytes.start);
}

TEST(JoinedPolarity, ArrowKeepsAllButTheFirstByte) {
  const std::string source = module_with("(a +=> b) = 1;");
  const SourceFile file(source);
  ASSERT_TRUE(file.ok());
  const auto node = at(file.root(), std::string(kPath) + "/SimplePathDeclaration/ParallelPathDescription");
  const auto* description = static_cast<const ParallelPathDescription*>(node->record);
  EXPECT_EQ(description->polarity_operator->alt, PolarityOperator::Alt::Plus);
  EXPECT_EQ(text_of(source, description->polarity_operator->plus), "+");
  EXPECT_EQ(text_of(source, description->arrow), "=>");
  EXPECT_EQ(description->arrow.get().file, "top.sv");
}

TEST(JoinedPolarity, DataSourceColonKeepsTheSecondByte) {
  const std::string source = module_with("(posedge clk -=> (q -: d)) = 1;");
  const SourceFile file(source);
  ASSERT_TRUE(file.ok());
  const auto node = at(file.root(), std::string(kPath) +
                                        "/EdgeSensitivePathDeclaration/ParallelEdgeSensitivePathDescription");
  const auto* description = static_cast<const ParallelEdgeSensitivePathDescription*>(node->record);
  ASSERT_EQ(description->alt, ParallelEdgeSensitivePathDescription::Alt::DataSource);
  const auto& form = *description->data_source;
  EXPECT_EQ(text_of(source, form._3->minus), "-");
  EXPECT_EQ(text_of(source, form._4), "=>");
  EXPECT_EQ(text_of(source, form._7->minus), "-");
  EXPECT_EQ(text_of(source, form._8), ":");
}

}  // namespace
}  // namespace kolva_parser
