// User-defined primitive tables: combinational and sequential bodies, their rows and the table
// symbols, each read from ordinary tokens by kind and text, as whole files through `parse`.
#include <gtest/gtest.h>

#include <string>

#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_body.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::at;
using testing::ErrorCase;
using testing::SourceFile;

// primitive p ( q , a ) ; output q ; input a ; : the body begins at token 14.
std::string primitive_with(const std::string& body) {
  // Puts a table body, with an optional initial statement before it, into a minimal primitive with
  // one output and one input. The header is the same for each case, so a token's index in the file
  // is its index in the body plus a fixed offset. The spaces around the body keep its first and
  // last tokens apart from the text on either side.
  return "primitive p (q, a); output q; input a; " + body + " endprimitive";
}
// Must change together with the header in primitive_with. Counted from zero, `primitive` is token
// 0, the port list closes at 6, its semicolon is 7, `output q ;` takes 8 to 10 and `input a ;`
// takes 11 to 13, so the body's first token is 14.
constexpr int kBody = 14;
// The steps from the root to the table's node, by node name. Tests that look deeper append further
// steps to it, such as `/SequentialBody/UdpInitialStatement/InitVal`.
constexpr const char* kBodyPath = "Description/UdpDeclaration/UdpBody";

// Reads the alternative a symbol node holds, as a number. The cast of the record is unchecked, so
// the caller must have matched the node's kind to Symbol first, as the switch in symbol_variant
// does.
template <class Symbol>
int variant_of(Node node) {
  const typename Symbol::Alt alt = static_cast<const Symbol*>(node.record)->alt;
  return static_cast<int>(alt);
}

// Gives -1 for a node that is no table symbol, which lets symbols() use one call both to tell the
// symbols apart and to get the number it prints.
int symbol_variant(Node node) {
  switch (node.kind) {
    case NodeKind::LevelSymbol: return variant_of<LevelSymbol>(node);
    case NodeKind::OutputSymbol: return variant_of<OutputSymbol>(node);
    case NodeKind::EdgeSymbol: return variant_of<EdgeSymbol>(node);
    case NodeKind::InitVal: return variant_of<InitVal>(node);
    default: return -1;
  }
}

// A tree as nested names, each table symbol as Name<variant:the source its span covers>.
std::string symbols(Node node, const std::string& source) {
  // A symbol is a leaf of the printed tree: the function returns here without going into its
  // children. The number is the enumerator's value, so reordering an Alt changes the expected
  // strings below even where parsing stays the same.
  if (const int variant = symbol_variant(node); variant >= 0) {
    const Span span = node.span();
    // The span's end is exclusive, so the difference is the length. Printing the source text
    // beside the variant checks both at once: `01` read as a joined pair must give
    // `LevelSymbol<0:0> LevelSymbol<1:1>`, which fails if either half covers both digits. `source`
    // has to be the very text that was parsed, because the offsets index into it.
    return std::string(node.name()) + "<" + std::to_string(variant) + ":" +
           source.substr(span.bytes.start, span.bytes.end - span.bytes.start) + ">";
  }
  // Identifiers go to the shared printer, so a port shows as its plain name, as in
  // `OutputPortIdentifier(q)`.
  if (node.kind == NodeKind::Identifier) return testing::tree(node);
  std::string out = node.name();
  const NodeIter children = node.children();
  // A node without children prints as its bare name, with no parentheses. That is how a next state
  // of `-` appears: `NextState` alone, where a 0 or 1 gives `NextState(OutputSymbol<...>)`.
  if (children.empty()) return out;
  out += "(";
  for (size_t i = 0; i < children.size(); ++i) {
    if (i != 0) out += ' ';
    out += symbols(children[i], source);
  }
  return out + ")";
}

// One table that parses: `body` is the text handed to primitive_with, and `tree` is what symbols()
// prints for its UdpBody node. `name` becomes part of the test's name, so it must be unique in the
// list and made of letters, digits and underscores.
struct BodyCase {
  std::string name;
  std::string body;
  std::string tree;
};

class UdpBodyTree : public ::testing::TestWithParam<BodyCase> {};

TEST_P(UdpBodyTree, IsBuilt) {
  const std::string source = primitive_with(GetParam().body);
  const SourceFile file(source);
  // Stops the test on a parse failure, before the lookup below is dereferenced, and names the
  // token to compare with kBody.
  ASSERT_TRUE(file.ok()) << "fails at token " << file.stream().index_of(file.error());
  EXPECT_EQ(symbols(*at(file.root(), kBodyPath), source), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UdpBodyTree,
    ::testing::Values(
        BodyCase{"combinational", "table 0 1 : 1 ; 1 ? : 0 ; endtable",
                 "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol<0:0> LevelSymbol<1:1>) "
                 "OutputSymbol<1:1>) CombinationalEntry(LevelInputList(LevelSymbol<1:1> LevelSymbol<4:?>) "
                 "OutputSymbol<0:0>)))"},
        BodyCase{"every_level_symbol", "table B ? X b x 0 1 : X ; endtable",
                 "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol<6:B> LevelSymbol<4:?> "
                 "LevelSymbol<3:X> LevelSymbol<5:b> LevelSymbol<2:x> LevelSymbol<0:0> LevelSymbol<1:1>) "
                 "OutputSymbol<3:X>)))"},
        // A number and a following letter are two tokens.
        BodyCase{"digit_then_letter", "table 0x : 1 ; endtable",
                 "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol<0:0> LevelSymbol<2:x>) "
                 "OutputSymbol<1:1>)))"},
        // The combinational form fails at the second colon; the table is read again.
        BodyCase{"sequential_levels", "table 0 1 : 0 : 1 ; endtable",
                 "UdpBody(SequentialBody(SequentialEntry(SeqInputList(LevelInputList(LevelSymbol<0:0> "
                 "LevelSymbol<1:1>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>))))"},
        // One number token between the parentheses gives both levels, each over its half.
        BodyCase{"initial_and_joined_edge", "initial q = 1'b0; table (01) 0 : ? : 0 ; endtable",
                 "UdpBody(SequentialBody(UdpInitialStatement(OutputPortIdentifier(q) InitVal<0:1'b0>) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<0:0> LevelSymbol<1:1>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<4:?>) NextState(OutputSymbol<0:0>))))"},
        BodyCase{"edges_without_levels_before_or_after", "table r 0 : 0 : 1 ; 0 r : 0 : 1 ; ? (01) : ? : - ; endtable",
                 "UdpBody(SequentialBody(SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(EdgeSymbol<0:r>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(LevelSymbol<0:0> EdgeIndicator(EdgeSymbol<0:r>))) "
                 "CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(LevelSymbol<4:?> EdgeIndicator(LevelSymbol<0:0> "
                 "LevelSymbol<1:1>))) CurrentState(LevelSymbol<4:?>) NextState)))"},
        BodyCase{"edge_symbols", "table * 0 : 0 : 1 ; R 0 : 0 : 1 ; N 0 : 0 : 1 ; endtable",
                 "UdpBody(SequentialBody(SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(EdgeSymbol<8:*>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(EdgeSymbol<1:R>) LevelSymbol<0:0>)) "
                 "CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(EdgeSymbol<7:N>) LevelSymbol<0:0>)) "
                 "CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>))))"},
        // Pairs of two tokens, and pairs joined into one identifier or number.
        BodyCase{"level_pairs", "table (0x) ? : ? : - ; (x1) 0 : 0 : 1 ; (bX) 0 : 0 : 1 ; (0 1) 0 : 0 : 1 ; "
                 "(1x) 0 : 0 : 1 ; (?\?) 0 : 0 : 1 ; endtable",
                 "UdpBody(SequentialBody(SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<0:0> "
                 "LevelSymbol<2:x>) LevelSymbol<4:?>)) CurrentState(LevelSymbol<4:?>) NextState) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<2:x> LevelSymbol<1:1>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<5:b> LevelSymbol<3:X>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<0:0> LevelSymbol<1:1>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<1:1> LevelSymbol<2:x>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>)) "
                 "SequentialEntry(SeqInputList(EdgeInputList(EdgeIndicator(LevelSymbol<4:?> LevelSymbol<4:?>) "
                 "LevelSymbol<0:0>)) CurrentState(LevelSymbol<0:0>) NextState(OutputSymbol<1:1>))))"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

// The case of the base letter and of the value both count: `1'bX` is LowerBUpperX and `1'Bx` is
// UpperBLowerX. The unsized `1` and `0` have alternatives of their own, apart from `1'b1` and
// `1'B0`.
TEST(UdpInitVal, EachSpellingIsItsOwnVariant) {
  const struct {
    const char* text;
    InitVal::Alt alt;
  } cases[] = {
      {"1'b1", InitVal::Alt::LowerB1}, {"1'bX", InitVal::Alt::LowerBUpperX}, {"1'B0", InitVal::Alt::UpperB0},
      {"1'Bx", InitVal::Alt::UpperBLowerX}, {"1", InitVal::Alt::One}, {"0", InitVal::Alt::Zero},
  };
  for (const auto& c : cases) {
    // The row has two colons because the initial statement belongs to a sequential body; the path
    // below goes through SequentialBody to reach it.
    const SourceFile file(primitive_with(std::string("initial q = ") + c.text + "; table 0 : 0 : 1 ; endtable"));
    ASSERT_TRUE(file.ok()) << c.text;
    const auto node = at(file.root(), std::string(kBodyPath) + "/SequentialBody/UdpInitialStatement/InitVal");
    EXPECT_EQ(static_cast<const InitVal*>(node->record)->alt, c.alt) << c.text;
  }
}

// The halves of a joined pair keep the token's file; the edge runs from "(" to ")".
TEST(UdpSpans, AJoinedPairIsCutInHalf) {
  const std::string source = primitive_with("table (01) 0 : 0 : 1 ; endtable");
  const SourceFile file(source);
  ASSERT_TRUE(file.ok());
  const auto edge = at(file.root(),
                       std::string(kBodyPath) + "/SequentialBody/SequentialEntry/SeqInputList/EdgeInputList/EdgeIndicator");
  // The search starts at `table` because the port list has an earlier parenthesis, which a plain
  // find would return.
  const size_t open = source.find('(', source.find("table"));
  EXPECT_EQ(edge->span().bytes.start, open);
  // `(01)` is four bytes and the end is exclusive, so the edge ends four past its opening
  // parenthesis, with both parentheses included.
  EXPECT_EQ(edge->span().bytes.end, open + 4);
  for (const Node& level : edge->children()) EXPECT_EQ(level.span().file, "top.sv");
}

class UdpBodyError : public ::testing::TestWithParam<ErrorCase> {};
// The shared helper does the checking, so a case here is data alone: a name, a whole source, the
// index of the token where parsing stops, and what was expected there.
TEST_P(UdpBodyError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// Token indexes are written as kBody plus the position in the body. In `table (x) 0 ...`, `table`
// is 0, `(` is 1, `x` is 2 and `)` is 3, so the missing second level is reported at kBody + 3. A
// joined pair is a single token, so `(02)` fails at kBody + 2, on the number itself. In `table 0 :
// 1 ; 0 r ...` the error is at the `r`, kBody + 6, well past the first row. An expectation may be
// listed twice, as for `edge_as_current_state`.
INSTANTIATE_TEST_SUITE_P(
    Tables, UdpBodyError,
    ::testing::Values(
        // Between the parentheses: a second level missing, a number or identifier that is no
        // pair, an escaped identifier.
        ErrorCase{"one_level_in_parentheses", primitive_with("table (x) 0 : 0 : 1 ; endtable"), kBody + 3,
                  {"an identifier", "an unsigned number", "Quest"}},
        ErrorCase{"number_that_is_no_pair", primitive_with("table (02) 0 : 0 : 1 ; endtable"), kBody + 2,
                  {"an identifier", "Quest", "an identifier"}},
        ErrorCase{"identifier_that_is_no_pair", primitive_with("table (xr) 0 : 0 : 1 ; endtable"), kBody + 2,
                  {"an unsigned number", "Quest"}},
        ErrorCase{"three_levels_joined", primitive_with("table (x01) 0 : 0 : 1 ; endtable"), kBody + 2,
                  {"an unsigned number", "Quest"}},
        ErrorCase{"escaped_pair", primitive_with("table (\\x1 ) 0 : 0 : 1 ; endtable"), kBody + 2,
                  {"an unsigned number", "Quest"}},
        ErrorCase{"table_without_rows", primitive_with("table endtable"), kBody + 1,
                  {"an identifier", "an unsigned number", "Quest", "Paren"}, false},
        ErrorCase{"edge_as_current_state", primitive_with("table 0 : r : 1 ; endtable"), kBody + 3,
                  {"an unsigned number", "an unsigned number", "Quest"}},
        ErrorCase{"quest_as_next_state", primitive_with("table 0 : 0 : ? ; endtable"), kBody + 5,
                  {"an identifier", "an unsigned number", "Minus"}},
        ErrorCase{"level_that_is_no_output", primitive_with("table 0 : 0 : b ; endtable"), kBody + 5,
                  {"an unsigned number", "Minus"}},
        // Neither body takes rows of both kinds; the bad row is reported where it went wrong.
        ErrorCase{"rows_of_both_kinds", primitive_with("table 0 : 1 ; 0 r : 0 : 1 ; endtable"), kBody + 6,
                  {"an unsigned number", "Quest", "Colon"}},
        ErrorCase{"two_edges_in_a_row", primitive_with("table (01) (10) : 0 : 1 ; endtable"), kBody + 4,
                  {"Colon", "an identifier", "an unsigned number", "Quest"}},
        // A statement that is no initial statement leaves `table` expected where it stands;
        // its own failure lies further.
        ErrorCase{"initial_value_that_is_no_number", primitive_with("initial q = 2; table 0 : 0 : 1 ; endtable"),
                  kBody + 3, {"a binary number"}},
        ErrorCase{"initial_value_with_z", primitive_with("initial q = 1'bz; table 0 : 0 : 1 ; endtable"), kBody + 3,
                  {"an unsigned number"}},
        ErrorCase{"initial_value_of_two_bits", primitive_with("initial q = 2'b1; table 0 : 0 : 1 ; endtable"),
                  kBody + 3, {"an unsigned number"}},
        ErrorCase{"initial_value_unsized", primitive_with("initial q = 'b1; table 0 : 0 : 1 ; endtable"), kBody + 3,
                  {"an unsigned number"}},
        ErrorCase{"initial_value_signed", primitive_with("initial q = 1'sb1; table 0 : 0 : 1 ; endtable"),
                  kBody + 3, {"an unsigned number"}}),
    testing::error_case_name);

}  // namespace
}  // namespace kolva_parser
