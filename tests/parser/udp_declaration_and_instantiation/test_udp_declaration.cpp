// User-defined primitive declarations: the five forms, their headers, port lists and port
// declarations, as whole files through `parse`.
#include <gtest/gtest.h>

#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_declaration.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_ports.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::at;
using testing::ErrorCase;
using testing::SourceFile;
using testing::TreeCase;

// Parses short sources and checks what comes out: the tree at a chosen path, the variant and
// fields of the record behind a node, the token ranges that nodes cover, and where a failed parse
// reports its error. Lists of TreeCase and ErrorCase feed the two parameterized suites, so a new
// case is a new row; the plain tests build a SourceFile themselves and reach nodes with `at`
// through the same path constants. What is expected is syntax alone: end labels, port names and
// table columns that disagree with the rest of a declaration still parse.
class UdpTree : public ::testing::TestWithParam<TreeCase> {};
// A case gives its name, the source, a path and the tree expected at that path. An empty path
// stands for the root, so `among_other_descriptions` compares everything from SourceText down.
TEST_P(UdpTree, IsBuilt) { testing::expect_tree(GetParam()); }

// Paths start below the root, so SourceText is not a step in them. A step names a node kind, and
// `#2` after it picks the second sibling of that kind.
constexpr const char* kUdp = "Description/UdpDeclaration";
// Reaches the port list of an ANSI header alone, so the port cases need not spell out the header
// name and the body. Non-ANSI headers hold a UdpPortList under another node, which this path does
// not reach.
constexpr const char* kAnsiPorts = "Description/UdpDeclaration/UdpAnsiDeclaration/UdpDeclarationPortList";
// The leading space keeps `table` apart from the text before it, and the text stops right at
// `endprimitive` so that a case can append an end label such as ` : p`. Being a std::string, it
// also lets `+` join it to literals, which two literals could not do.
const std::string kTable = " table 0 : 1 ; endtable endprimitive";
// The tree of the body in kTable: one row, `0 : 1 ;`, gives one CombinationalEntry with a single
// LevelSymbol and an OutputSymbol. Change the row there and this must change with it.
const std::string kInverterBody =
    "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol)))";

// In a plain port list position decides the kind: `(y, s, a, b)` gives one OutputPortIdentifier,
// y, and three InputPortIdentifier, before any declaration is read. Attributes, name and ports lie
// in a header node for the ANSI and non-ANSI forms, while the wildcard form has no such node and
// its name and attributes hang directly on UdpDeclaration. An end label is a direct child too, so
// in `end_label_is_not_compared` the path finds `other` and not the `inv` inside the header.
// Escaped names need the space after them, since white space is what ends them.
INSTANTIATE_TEST_SUITE_P(
    Forms, UdpTree,
    ::testing::Values(
        TreeCase{"non_ansi",
                 "primitive mux (y, s, a, b); output y; input s, a, b; table 0 0 ? : 0 ; 1 ? 0 : 0 ; endtable "
                 "endprimitive",
                 kUdp,
                 "UdpDeclaration(UdpNonansiDeclaration(UdpIdentifier(mux) UdpPortList(OutputPortIdentifier(y) "
                 "InputPortIdentifier(s) InputPortIdentifier(a) InputPortIdentifier(b))) "
                 "UdpPortDeclaration(UdpOutputDeclaration(PortIdentifier(y))) "
                 "UdpPortDeclaration(UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(s) PortIdentifier(a) "
                 "PortIdentifier(b)))) "
                 "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol LevelSymbol LevelSymbol) "
                 "OutputSymbol) CombinationalEntry(LevelInputList(LevelSymbol LevelSymbol LevelSymbol) OutputSymbol))))"},
        TreeCase{"ansi_with_end_label", "primitive inv (output y, input a); table 0 : 1 ; 1 : 0 ; endtable endprimitive : inv",
                 kUdp,
                 "UdpDeclaration(UdpAnsiDeclaration(UdpIdentifier(inv) UdpDeclarationPortList(UdpOutputDeclaration("
                 "PortIdentifier(y)) UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a))))) "
                 "UdpBody(CombinationalBody(CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol) "
                 "CombinationalEntry(LevelInputList(LevelSymbol) OutputSymbol))) UdpIdentifier(inv))"},
        TreeCase{"end_label_is_not_compared", "primitive inv (output y, input a);" + kTable + " : other",
                 "Description/UdpDeclaration/UdpIdentifier", "UdpIdentifier(other)"},
        TreeCase{"extern_non_ansi", "extern primitive inv (y, a);", kUdp,
                 "UdpDeclaration(UdpNonansiDeclaration(UdpIdentifier(inv) UdpPortList(OutputPortIdentifier(y) "
                 "InputPortIdentifier(a))))"},
        TreeCase{"extern_ansi", "extern primitive inv (output y, input a);", kUdp,
                 "UdpDeclaration(UdpAnsiDeclaration(UdpIdentifier(inv) UdpDeclarationPortList(UdpOutputDeclaration("
                 "PortIdentifier(y)) UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a))))))"},
        TreeCase{"wildcard_with_port_declarations", "primitive inv (.*); output y; input a;" + kTable, kUdp,
                 "UdpDeclaration(UdpIdentifier(inv) UdpPortDeclaration(UdpOutputDeclaration(PortIdentifier(y))) "
                 "UdpPortDeclaration(UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a)))) " +
                     kInverterBody + ")"},
        TreeCase{"wildcard_spaced_out_without_port_declarations", "primitive inv ( . * );" + kTable, kUdp,
                 "UdpDeclaration(UdpIdentifier(inv) " + kInverterBody + ")"},
        TreeCase{"wildcard_keeps_its_attributes", "(* a *) primitive inv (.*);" + kTable, kUdp,
                 "UdpDeclaration(AttributeInstance(AttrSpec(AttrName(a))) UdpIdentifier(inv) " + kInverterBody + ")"},
        TreeCase{"header_keeps_the_attributes", "(* k *) primitive p (q, a); output q; input a;" + kTable,
                 "Description/UdpDeclaration/UdpNonansiDeclaration",
                 "UdpNonansiDeclaration(AttributeInstance(AttrSpec(AttrName(k))) UdpIdentifier(p) "
                 "UdpPortList(OutputPortIdentifier(q) InputPortIdentifier(a)))"},
        TreeCase{"extern_header_keeps_the_attributes", "extern (* a *) primitive inv (y, a);", kUdp,
                 "UdpDeclaration(UdpNonansiDeclaration(AttributeInstance(AttrSpec(AttrName(a))) UdpIdentifier(inv) "
                 "UdpPortList(OutputPortIdentifier(y) InputPortIdentifier(a))))"},
        TreeCase{"escaped_names", "primitive \\p (\\q , \\a ); output \\q ; input \\a ;" + kTable + " : \\p ", kUdp,
                 "UdpDeclaration(UdpNonansiDeclaration(UdpIdentifier(\\p) UdpPortList(OutputPortIdentifier(\\q) "
                 "InputPortIdentifier(\\a))) UdpPortDeclaration(UdpOutputDeclaration(PortIdentifier(\\q))) "
                 "UdpPortDeclaration(UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(\\a)))) " +
                     kInverterBody + " UdpIdentifier(\\p))"},
        TreeCase{"among_other_descriptions",
                 "module m; endmodule primitive p (output q, input a);" + kTable + " interface i; endinterface", "",
                 "SourceText(Description(ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword "
                 "ModuleIdentifier(m))))) Description(UdpDeclaration(UdpAnsiDeclaration(UdpIdentifier(p) "
                 "UdpDeclarationPortList(UdpOutputDeclaration(PortIdentifier(q)) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a))))) " +
                     kInverterBody +
                     ")) Description(InterfaceDeclaration(InterfaceDeclarationAnsi(InterfaceAnsiHeader("
                     "InterfaceIdentifier(i))))))"}),
    testing::tree_case_name);

// The first case declares y and r although the header lists q and a, so the names need not match.
// `reg` leaves no node of its own in an output declaration. In `input a, b, input d` the comma
// after b is followed by a keyword, so it separates declarations: the first holds a and b, the
// second d. Attributes belong to the output or input declaration they precede, not to the list
// around it.
INSTANTIATE_TEST_SUITE_P(
    Ports, UdpTree,
    ::testing::Values(
        TreeCase{"port_declarations_of_every_kind",
                 "primitive p (q, a); output reg q = 1'b0; (* keep *) output y; reg r; input a;" + kTable, kUdp,
                 "UdpDeclaration(UdpNonansiDeclaration(UdpIdentifier(p) UdpPortList(OutputPortIdentifier(q) "
                 "InputPortIdentifier(a))) UdpPortDeclaration(UdpOutputDeclaration(PortIdentifier(q) "
                 "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(BinaryNumber))))))) "
                 "UdpPortDeclaration(UdpOutputDeclaration(AttributeInstance(AttrSpec(AttrName(keep))) PortIdentifier(y))) "
                 "UdpPortDeclaration(UdpRegDeclaration(VariableIdentifier(r))) "
                 "UdpPortDeclaration(UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a)))) " +
                     kInverterBody + ")"},
        // The names after `input` are its own until a comma that no name follows.
        TreeCase{"one_input_declaration_of_two_names", "primitive p (output q, input a, b);" + kTable, kAnsiPorts,
                 "UdpDeclarationPortList(UdpOutputDeclaration(PortIdentifier(q)) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a) PortIdentifier(b))))"},
        TreeCase{"two_input_declarations", "primitive p (output q, input a, input b);" + kTable, kAnsiPorts,
                 "UdpDeclarationPortList(UdpOutputDeclaration(PortIdentifier(q)) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a))) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(b))))"},
        TreeCase{"names_then_a_declaration", "primitive p (output q, input a, b, input d);" + kTable, kAnsiPorts,
                 "UdpDeclarationPortList(UdpOutputDeclaration(PortIdentifier(q)) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(a) PortIdentifier(b))) "
                 "UdpInputDeclaration(ListOfUdpPortIdentifiers(PortIdentifier(d))))"},
        TreeCase{"ansi_declarations_keep_their_attributes_and_initializer",
                 "primitive p ((* k *) output reg q = 0, (* k *) input a);" + kTable, kAnsiPorts,
                 "UdpDeclarationPortList(UdpOutputDeclaration(AttributeInstance(AttrSpec(AttrName(k))) PortIdentifier(q) "
                 "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                 "UnsignedNumber))))))) UdpInputDeclaration(AttributeInstance(AttrSpec(AttrName(k))) "
                 "ListOfUdpPortIdentifiers(PortIdentifier(a))))"}),
    testing::tree_case_name);

// Each form is its own variant; the output declaration's forms are told apart by `reg`.
TEST(UdpForms, EachFormIsItsOwnVariant) {
  using Alt = UdpDeclaration::Alt;
  // The tree has no node for `extern`, so the variant is checked on the record. An extern form
  // ends at the semicolon of its header, hence the two rows without kTable.
  const struct {
    std::string source;
    Alt alt;
  } cases[] = {
      {"primitive p (q, a); output q; input a;" + kTable, Alt::Nonansi},
      {"primitive p (output q, input a);" + kTable, Alt::Ansi},
      {"extern primitive p (q, a);", Alt::ExternNonansi},
      {"extern primitive p (output q, input a);", Alt::ExternAnsi},
      {"primitive p (.*);" + kTable, Alt::Wildcard},
  };
  for (const auto& c : cases) {
    const SourceFile file(c.source);
    // ASSERT leaves the test at the first source that fails to parse, so the record below is read
    // from a parsed file. The streamed source tells which row it was.
    ASSERT_TRUE(file.ok()) << c.source;
    // The cast is not checked at run time: the record type must be the one that the last step of
    // the path names.
    EXPECT_EQ(static_cast<const UdpDeclaration*>(at(file.root(), kUdp)->record)->alt, c.alt) << c.source;
  }
}

// The three sources differ only in the output declaration: `output reg q = 1'b0`, `output reg q`
// and `output q`.
TEST(UdpPorts, OutputRegWithAndWithoutInitializer) {
  const SourceFile with("primitive p (output reg q = 1'b0, input a);" + kTable);
  const SourceFile without("primitive p (output reg q, input a);" + kTable);
  const SourceFile plain("primitive p (output q, input a);" + kTable);
  for (const SourceFile* file : {&with, &without, &plain}) ASSERT_TRUE(file->ok());
  const auto output = [](const SourceFile& file) {
    // kAnsiPorts is a plain char pointer, so it becomes a std::string before the last step is
    // appended.
    const auto node = at(file.root(), std::string(kAnsiPorts) + "/UdpOutputDeclaration");
    return static_cast<const UdpOutputDeclaration*>(node->record);
  };
  // ASSERT, not EXPECT, because the next line goes through `reg`, which is meaningful only under
  // this alternative.
  ASSERT_EQ(output(with)->alt, UdpOutputDeclaration::Alt::Reg);
  EXPECT_NE(output(with)->reg->_4, nullptr);
  ASSERT_EQ(output(without)->alt, UdpOutputDeclaration::Alt::Reg);
  // An initializer left out is a null pointer rather than an empty node, so code that reads this
  // field has to test it first.
  EXPECT_EQ(output(without)->reg->_4, nullptr);
  EXPECT_EQ(output(plain)->alt, UdpOutputDeclaration::Alt::Plain);
}

// Ranges count tokens from 0 and include both ends. `(*` and `*)` are two tokens each, so `(* k
// *)` takes 0 to 4 and `primitive` is token 5.
TEST(UdpSpans, RunFromTheFirstTokenToTheLast) {
  // (* k *) primitive p ( q , a ) ; output q ; input a ; table 0 : 1 ; endtable endprimitive : p
  const SourceFile file("(* k *) primitive p (q, a); output q; input a;" + kTable + " : p");
  ASSERT_TRUE(file.ok());
  // The end label belongs to the declaration: `endprimitive` is 25, the colon 26 and the last p
  // 27.
  EXPECT_EQ(file.stream().token_range(*at(file.root(), kUdp)), std::make_pair(size_t{0}, size_t{27}));
  // The header starts at its attributes and takes in its own semicolon, token 12.
  EXPECT_EQ(file.stream().token_range(*at(file.root(), "Description/UdpDeclaration/UdpNonansiDeclaration")),
            std::make_pair(size_t{0}, size_t{12}));
  // The second port declaration is `input a ;`, tokens 16 to 18; `output q ;` before it takes 13
  // to 15.
  EXPECT_EQ(file.stream().token_range(*at(file.root(), "Description/UdpDeclaration/UdpPortDeclaration#2")),
            std::make_pair(size_t{16}, size_t{18}));
}

// A case gives its name, the source, the index of the token where the error lies and the names of
// what was wanted there.
class UdpError : public ::testing::TestWithParam<ErrorCase> {};
// Several forms are tried on the same tokens, and the error is that of the attempt that got
// furthest. For `primitive p (input a, ...` they stop together at token 3, which is why the list
// holds an identifier for the plain port list, Output for the ANSI one and Period for the
// wildcard.
TEST_P(UdpError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// Indices count from 0 with punctuation included: in `primitive p (q, a,);` the last comma is
// token 6, and the error lies on the parenthesis after it, token 7. The two cases with -1 are
// those whose text runs out before the wanted token. Expected names may repeat, as Output does, so
// a change in how the forms are tried can alter these lists even when the position stays the same.
INSTANTIATE_TEST_SUITE_P(
    Declarations, UdpError,
    ::testing::Values(
        // Only the forms without `extern` get past the attribute instance; the attribute lists
        // noted where they ended.
        ErrorCase{"attributes_before_extern", "(* a *) extern primitive inv (y, a);", 5,
                  {"Module", "Macromodule", "Module", "Macromodule", "Module", "Macromodule", "Primitive", "Primitive",
                   "Primitive", "Interface"},
                  false},
        // A non-ANSI declaration has at least one port declaration.
        ErrorCase{"non_ansi_without_port_declarations", "primitive inv (y, a);" + kTable, 8,
                  {"Output", "Output", "Input", "Reg", "Paren", "Paren", "Paren", "Paren"}},
        ErrorCase{"output_comes_first", "primitive p (input a, output q);" + kTable, 3,
                  {"an identifier", "Output", "Output", "Period", "Paren", "Paren"}},
        ErrorCase{"non_ansi_needs_an_input", "primitive p (q);", 4, {"Comma"}},
        ErrorCase{"ansi_needs_an_input", "primitive p (output q);" + kTable, 5, {"Comma"}},
        // The list gives the comma back and the header fails there; the item that ended the
        // list lies further.
        ErrorCase{"trailing_comma_in_port_names", "primitive p (q, a,); output q; input a;" + kTable, 7,
                  {"an identifier"}},
        ErrorCase{"trailing_comma_in_port_declarations", "primitive p (output q, input a,);" + kTable, 9,
                  {"an identifier", "Paren", "Input"}},
        // Attributes stand before a declaration, never before a name inside one.
        ErrorCase{"attributes_before_a_name", "primitive p (output q, input a, (* k *) b);" + kTable, 14,
                  {"Paren", "Input"}},
        ErrorCase{"wildcard_without_semicolon", "primitive p (.*) output q;" + kTable, 6, {"SColon"}},
        // The initializer belongs to the reg form only.
        ErrorCase{"plain_output_with_initializer", "primitive p (q, a); output q = 0; input a;" + kTable, 10,
                  {"SColon"}},
        // The initializer gives its `=` back; what it wanted after it was noted further on.
        ErrorCase{"initializer_without_value", "primitive p (q, a); output reg q = ; input a;" + kTable, 12,
                  {"an identifier", "DollarUnit"}, false},
        ErrorCase{"end_label_colon_without_name", "primitive p (output q, input a);" + kTable + " :", -1,
                  {"an identifier"}},
        ErrorCase{"missing_endprimitive", "primitive p (output q, input a); table 0 : 1 ; endtable", -1,
                  {"Endprimitive"}}),
    testing::error_case_name);

}  // namespace
}  // namespace kolva_parser
