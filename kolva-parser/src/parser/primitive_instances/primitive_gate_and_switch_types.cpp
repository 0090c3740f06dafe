/*
 * Turns a gate or switch keyword token into its syntax node, with one constant table per grammar
 * rule. Each parser hands its input and its own table to token_alternatives and returns that
 * result unchanged, so a keyword is accepted or refused by editing a table, not a function. No
 * token kind stands in two tables, so the seven rules never compete for a keyword. The tables are
 * constexpr and the parsers keep no state between calls.
 */
#include "kolva-parser/src/parser/primitive_instances/primitive_gate_and_switch_types.hpp"

#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/primitive_instances/primitive_gate_and_switch_types.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// A row ties a token kind to the maker of its alternative. Makers within one table share a type,
// so two swapped by mistake would still compile and yield the wrong alternative.
constexpr TokenAlternative<CmosSwitchtype> kCmosSwitchtypes[] = {
    {TokenKind::Cmos, CmosSwitchtype::make_cmos},
    {TokenKind::Rcmos, CmosSwitchtype::make_rcmos},
};

constexpr TokenAlternative<EnableGatetype> kEnableGatetypes[] = {
    {TokenKind::Bufif0, EnableGatetype::make_bufif0},
    {TokenKind::Bufif1, EnableGatetype::make_bufif1},
    {TokenKind::Notif0, EnableGatetype::make_notif0},
    {TokenKind::Notif1, EnableGatetype::make_notif1},
};

constexpr TokenAlternative<MosSwitchtype> kMosSwitchtypes[] = {
    {TokenKind::Nmos, MosSwitchtype::make_nmos},
    {TokenKind::Pmos, MosSwitchtype::make_pmos},
    {TokenKind::Rnmos, MosSwitchtype::make_rnmos},
    {TokenKind::Rpmos, MosSwitchtype::make_rpmos},
};

// The array's bound comes from its rows, so a new alternative needs no count changed.
constexpr TokenAlternative<NInputGatetype> kNInputGatetypes[] = {
    {TokenKind::And, NInputGatetype::make_and},   {TokenKind::Nand, NInputGatetype::make_nand},
    {TokenKind::Or, NInputGatetype::make_or},     {TokenKind::Nor, NInputGatetype::make_nor},
    {TokenKind::Xor, NInputGatetype::make_xor},   {TokenKind::Xnor, NInputGatetype::make_xnor},
};

// Buf is a different kind from Bufif0 and Bufif1, so those keywords match no row here and belong
// to kEnableGatetypes.
constexpr TokenAlternative<NOutputGatetype> kNOutputGatetypes[] = {
    {TokenKind::Buf, NOutputGatetype::make_buf},
    {TokenKind::Not, NOutputGatetype::make_not},
};

constexpr TokenAlternative<PassEnSwitchtype> kPassEnSwitchtypes[] = {
    {TokenKind::Tranif0, PassEnSwitchtype::make_tranif0},
    {TokenKind::Tranif1, PassEnSwitchtype::make_tranif1},
    {TokenKind::Rtranif0, PassEnSwitchtype::make_rtranif0},
    {TokenKind::Rtranif1, PassEnSwitchtype::make_rtranif1},
};

constexpr TokenAlternative<PassSwitchtype> kPassSwitchtypes[] = {
    {TokenKind::Tran, PassSwitchtype::make_tran},
    {TokenKind::Rtran, PassSwitchtype::make_rtran},
};

}  // namespace

// cmos_switchtype ::= cmos | rcmos
Parsed<CmosSwitchtype*> cmos_switchtype_parser(ParserInput& in) { return token_alternatives(in, kCmosSwitchtypes); }

// enable_gatetype ::= bufif0 | bufif1 | notif0 | notif1
Parsed<EnableGatetype*> enable_gatetype_parser(ParserInput& in) { return token_alternatives(in, kEnableGatetypes); }

// mos_switchtype ::= nmos | pmos | rnmos | rpmos
Parsed<MosSwitchtype*> mos_switchtype_parser(ParserInput& in) { return token_alternatives(in, kMosSwitchtypes); }

// n_input_gatetype ::= and | nand | or | nor | xor | xnor
Parsed<NInputGatetype*> n_input_gatetype_parser(ParserInput& in) { return token_alternatives(in, kNInputGatetypes); }

// n_output_gatetype ::= buf | not
Parsed<NOutputGatetype*> n_output_gatetype_parser(ParserInput& in) {
  // For a Not token the second row applies, and make_not supplies the NOutputGatetype alternative.
  return token_alternatives(in, kNOutputGatetypes);
}

// pass_en_switchtype ::= tranif0 | tranif1 | rtranif0 | rtranif1
Parsed<PassEnSwitchtype*> pass_en_switchtype_parser(ParserInput& in) {
  return token_alternatives(in, kPassEnSwitchtypes);
}

// pass_switchtype ::= tran | rtran
Parsed<PassSwitchtype*> pass_switchtype_parser(ParserInput& in) { return token_alternatives(in, kPassSwitchtypes); }

}  // namespace kolva_parser
