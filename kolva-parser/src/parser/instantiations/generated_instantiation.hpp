// Generated instantiation (IEEE 1800 Annex A.4.2): generate regions, loop and conditional
// generate constructs, and the generate blocks and items they hold. The constructs nest through
// the module, interface and checker items, which reach them again when an item fails: each is
// remembered, so that a failure deep inside costs linear time.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/instantiations/generated_instantiation.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::GenerateRegion*> generate_region_parser(ParserInput& in);
Parsed<kolva_syntax::LoopGenerateConstruct*> loop_generate_construct_parser(ParserInput& in);
Parsed<kolva_syntax::GenvarIteration*> genvar_iteration_parser(ParserInput& in);
Parsed<kolva_syntax::ConditionalGenerateConstruct*> conditional_generate_construct_parser(ParserInput& in);
// An else-if chain is read in a loop, however long, and built into the nested constructs the
// grammar gives it.
Parsed<kolva_syntax::IfGenerateConstruct*> if_generate_construct_parser(ParserInput& in);
Parsed<kolva_syntax::CaseGenerateConstruct*> case_generate_construct_parser(ParserInput& in);
// The default form first; the two begin differently, so the order shows only in errors.
Parsed<kolva_syntax::CaseGenerateItem*> case_generate_item_parser(ParserInput& in);
// { case_generate_item }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::CaseGenerateItem*>> case_generate_item_repeat(ParserInput& in);
// The begin-end form first: a label followed by `:` commits to nothing, and no item begins with
// `begin`.
Parsed<kolva_syntax::GenerateBlock*> generate_block_parser(ParserInput& in);
Parsed<kolva_syntax::GenerateItem*> generate_item_parser(ParserInput& in);
// { generate_item }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::GenerateItem*>> generate_item_repeat(ParserInput& in);

}  // namespace kolva_parser
