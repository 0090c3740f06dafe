/*
 * Parses a specify block as its opening keyword, any number of items and the closing keyword. Each
 * item is tried as one of five kinds, and the pulse-style and show-cancelled kinds share one
 * template that differs by keyword and node factory. Every sequence returns at its first failed
 * step, leaving the error in the input's failure slot for the choice or repeat around it.
 */
#include "kolva-parser/src/parser/specify_section/specify_block_declaration.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/specify_section/specify_block_terminals.hpp"
#include "kolva-parser/src/parser/specify_section/specify_path_declarations.hpp"
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_commands.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/specify_block_declaration.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// keyword list_of_path_outputs ;: one form of a pulse-style or show-cancelled declaration
template <class Declaration, TokenKind keyword, Declaration* (*make)(Arena&, Metadata, ListOfPathOutputs*, Metadata)>
Parsed<Declaration*> outputs_declaration(ParserInput& in) {
  // The keyword decides the form: on a mismatch the step fails before the cursor moves, so the
  // other form starts at the same token.
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(outputs, list_of_path_outputs_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The declaration node is made last, so a missing semicolon yields a failure and no half-built
  // declaration.
  return make(in.arena, word, outputs, semicolon);
}

}  // namespace

// specify_block ::= specify { specify_item } endspecify
Parsed<SpecifyBlock*> specify_block_parser(ParserInput& in) {
  KOLVA_TRY(specify, token(in, TokenKind::Specify));
  // Zero items are fine, so `specify endspecify` gives an empty list. In `specify showcancelled a
  // endspecify` the item fails at endspecify for want of a semicolon, the repeat stops before
  // showcancelled, and the next step fails there.
  KOLVA_TRY(items, fold_repeat0_<specify_item_parser>(in));
  KOLVA_TRY(endspecify, token(in, TokenKind::Endspecify));
  return in.arena.make<SpecifyBlock>(specify, items, endspecify);
}

// specify_item ::= specparam_declaration | pulsestyle_declaration | showcancelled_declaration
//   | path_declaration | system_timing_check
Parsed<SpecifyItem*> specify_item_parser(ParserInput& in) {
  using I = SpecifyItem;
  // Each entry pairs a parser with the factory that wraps its node as a SpecifyItem; a new kind of
  // item needs its own pair here.
  return choice<lift<I::make_specparam_declaration, specparam_declaration_parser>,
                lift<I::make_pulsestyle_declaration, pulsestyle_declaration_parser>,
                lift<I::make_showcancelled_declaration, showcancelled_declaration_parser>,
                lift<I::make_path_declaration, path_declaration_parser>,
                lift<I::make_system_timing_check, system_timing_check_parser>>(in);
}

// pulsestyle_declaration ::= pulsestyle_onevent list_of_path_outputs ;
//   | pulsestyle_ondetect list_of_path_outputs ;
Parsed<PulsestyleDeclaration*> pulsestyle_declaration_parser(ParserInput& in) {
  using P = PulsestyleDeclaration;
  // Keyword and factory must be matched by hand: both factories have the same type, so a swapped
  // pair would still compile and build the wrong variant.
  return choice<outputs_declaration<P, TokenKind::PulsestyleOnevent, P::make_onevent>,
                outputs_declaration<P, TokenKind::PulsestyleOndetect, P::make_ondetect>>(in);
}

// showcancelled_declaration ::= showcancelled list_of_path_outputs ;
//   | noshowcancelled list_of_path_outputs ;
Parsed<ShowcancelledDeclaration*> showcancelled_declaration_parser(ParserInput& in) {
  using S = ShowcancelledDeclaration;
  // For `noshowcancelled q, r;` the first form fails on the keyword, then the second reads both
  // outputs and the semicolon.
  return choice<outputs_declaration<S, TokenKind::Showcancelled, S::make_showcancelled>,
                outputs_declaration<S, TokenKind::Noshowcancelled, S::make_noshowcancelled>>(in);
}

}  // namespace kolva_parser
