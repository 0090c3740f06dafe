#include "kolva-parser/src/parser/instantiations/generated_instantiation.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/concatenations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/checker_items.hpp"
#include "kolva-parser/src/parser/source_text/interface_items.hpp"
#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// generate { generate_item } endgenerate
Parsed<GenerateRegion*> generate_region(ParserInput& in) {
  KOLVA_TRY(generate, token(in, TokenKind::Generate));
  KOLVA_TRY(items, generate_item_repeat(in));
  KOLVA_TRY(endgenerate, token(in, TokenKind::Endgenerate));
  return in.arena.make<GenerateRegion>(generate, items, endgenerate);
}

// genvar_initialization ::= [ genvar ] genvar_identifier = constant_expression
Parsed<GenvarInitialization*> genvar_initialization(ParserInput& in) {
  KOLVA_TRY(genvar, optional_token(in, TokenKind::Genvar));
  KOLVA_TRY(name, identifier_as<GenvarIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_constant_expression(in));
  return in.arena.make<GenvarInitialization>(genvar, name, eq, value);
}

// for ( genvar_initialization ; genvar_expression ; genvar_iteration ) generate_block
Parsed<LoopGenerateConstruct*> loop_generate_construct(ParserInput& in) {
  KOLVA_TRY(for_, token(in, TokenKind::For));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(initialization, genvar_initialization(in));
  KOLVA_TRY(initialization_semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(condition, (wrapped<GenvarExpression, whole_constant_expression>(in)));
  KOLVA_TRY(condition_semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(iteration, genvar_iteration_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(block, generate_block_parser(in));
  return in.arena.make<LoopGenerateConstruct>(for_, open, initialization, initialization_semicolon, condition,
                                              condition_semicolon, iteration, close, block);
}

// genvar_identifier assignment_operator genvar_expression
Parsed<GenvarIteration*> assignment_genvar_iteration(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<GenvarIdentifier>(in));
  KOLVA_TRY(op, assignment_operator_parser(in));
  KOLVA_TRY(value, (wrapped<GenvarExpression, whole_constant_expression>(in)));
  return GenvarIteration::make_assignment(in.arena, name, op, value);
}

// inc_or_dec_operator genvar_identifier
Parsed<GenvarIteration*> prefix_genvar_iteration(ParserInput& in) {
  KOLVA_TRY(op, inc_or_dec_operator_parser(in));
  KOLVA_TRY(name, identifier_as<GenvarIdentifier>(in));
  return GenvarIteration::make_prefix(in.arena, op, name);
}

// genvar_identifier inc_or_dec_operator
Parsed<GenvarIteration*> postfix_genvar_iteration(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<GenvarIdentifier>(in));
  KOLVA_TRY(op, inc_or_dec_operator_parser(in));
  return GenvarIteration::make_postfix(in.arena, name, op);
}

// if ( constant_expression ) generate_block: an if generate construct up to its else branch.
struct IfGenerateHead {
  Metadata if_;
  Metadata open_paren;
  ConstantExpression* condition;
  Metadata close_paren;
  GenerateBlock* block;
};

Parsed<IfGenerateHead> if_generate_head(ParserInput& in) {
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, whole_constant_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(block, generate_block_parser(in));
  return IfGenerateHead{if_, open, condition, close, block};
}

// else generate_block
Parsed<IfGenerateConstruct::else_branch_t> else_generate_block(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(block, generate_block_parser(in));
  return tuple(in.arena, else_, block);
}

IfGenerateConstruct* if_generate_of(ParserInput& in, const IfGenerateHead& head,
                                    IfGenerateConstruct::else_branch_t else_branch) {
  return in.arena.make<IfGenerateConstruct>(head.if_, head.open_paren, head.condition, head.close_paren, head.block,
                                            else_branch);
}

// One construct of an else-if chain: the else before it (none for the first), where its if
// stands, and its head.
struct ElseIfLink {
  Metadata else_;
  Cursor start;
  IfGenerateHead head;
};

// else if ( constant_expression ) generate_block: a construct of an else-if chain after the first
Parsed<std::optional<ElseIfLink>> else_if(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  const Cursor start = in.checkpoint();
  KOLVA_TRY(head, if_generate_head(in));
  return std::optional<ElseIfLink>{ElseIfLink{else_, start, head}};
}

// The head after `else if`, or nothing: then the cursor stays before the else, and the attempt
// leaves no trace, not even what it noted, since the construct before takes that else the nested
// way and notes it again there.
Parsed<std::optional<ElseIfLink>> else_if_link(ParserInput& in) {
  if (in.next_two(TokenKind::Else, TokenKind::If) == nullptr) return std::optional<ElseIfLink>{};
  return attempt<std::optional<ElseIfLink>>(in, else_if);
}

// Notes `more` after `notes`, into `notes`.
void note_after(ParserInput& in, std::optional<RecordedError>& notes, std::optional<RecordedError>&& more) {
  if (!more) return;
  if (notes) {
    in.merge(*notes, std::move(*more));
  } else {
    notes = std::move(more);
  }
}

// if ( constant_expression ) generate_block [ else generate_block ], an else-if chain read in a
// loop. In the nested tree each else holds a block whose one item leads through the module item
// to the next construct; the chain is built from its last construct outwards, each handed to
// the block parser of the else before it as the remembered result at its place, so that the
// blocks wrap it exactly as the nested grammar does, without nesting on the stack. What each
// construct notes is kept with it the same way: its head's notes, then those of the block after
// its else, which reads the next construct (and notes what that one noted) as often as the
// nested grammar would.
Parsed<IfGenerateConstruct*> if_generate_construct(ParserInput& in) {
  const Cursor first_start = in.checkpoint();
  std::optional<RecordedError> before = in.take_noted_error();
  const Parsed<IfGenerateHead> first = if_generate_head(in);
  // What each construct of the chain notes, outermost first.
  std::vector<std::optional<RecordedError>> noted{in.take_noted_error()};
  if (!first) {
    note_after(in, before, std::move(noted[0]));
    if (before) in.note(std::move(*before));
    return first.failure();
  }
  std::vector<ElseIfLink> chain{ElseIfLink{Metadata{}, first_start, *first}};
  for (;;) {
    KOLVA_TRY(link, else_if_link(in));
    if (!link) break;
    chain.push_back(*link);
    noted.push_back(in.take_noted_error());
  }
  KOLVA_TRY(last_else, opt_note<else_generate_block>(in));
  note_after(in, noted.back(), in.take_noted_error());
  IfGenerateConstruct* construct = if_generate_of(in, chain.back().head, last_else);
  for (size_t i = chain.size() - 1; i > 0; --i) {
    remember_result<if_generate_construct>(in, chain[i].start, construct, noted[i]);
    in.reset(chain[i].start);
    const Parsed<GenerateBlock*> block = generate_block_parser(in);
    std::optional<RecordedError> noted_by_block = in.take_noted_error();
    if (!block) {
      note_after(in, before, std::move(noted_by_block));
      if (before) in.note(std::move(*before));
      return block.failure();
    }
    note_after(in, noted[i - 1], std::move(noted_by_block));
    construct = if_generate_of(in, chain[i - 1].head, tuple(in.arena, chain[i].else_, *block));
  }
  note_after(in, before, std::move(noted[0]));
  if (before) in.note(std::move(*before));
  return construct;
}

// case ( constant_expression ) case_generate_item { case_generate_item } endcase
Parsed<CaseGenerateConstruct*> case_generate_construct(ParserInput& in) {
  KOLVA_TRY(case_, token(in, TokenKind::Case));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(selector, whole_constant_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(first, case_generate_item_parser(in));
  KOLVA_TRY(rest, case_generate_item_repeat(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  return in.arena.make<CaseGenerateConstruct>(case_, open, selector, close, first, rest, endcase);
}

// default [ : ] generate_block
Parsed<CaseGenerateItem*> default_case_generate_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(colon, optional_token(in, TokenKind::Colon));
  KOLVA_TRY(block, generate_block_parser(in));
  return CaseGenerateItem::make_default(in.arena, default_, colon, block);
}

// constant_expression { , constant_expression } : generate_block
Parsed<CaseGenerateItem*> expression_case_generate_item(ParserInput& in) {
  KOLVA_TRY(first, whole_constant_expression(in));
  KOLVA_TRY(rest, constant_expression_list_tail(in, TokenKind::Comma));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(block, generate_block_parser(in));
  return CaseGenerateItem::make_expressions(in.arena, first, rest, colon, block);
}

// generate_block_identifier :
Parsed<GenerateBlock::Block_0_t> generate_block_label(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<GenerateBlockIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return tuple(in.arena, name, colon);
}

// [ generate_block_identifier : ] begin [ : generate_block_identifier ] { generate_item } end
//   [ : generate_block_identifier ]
Parsed<GenerateBlock*> begin_end_generate_block(ParserInput& in) {
  KOLVA_TRY(label, opt_note<generate_block_label>(in));
  KOLVA_TRY(begin, token(in, TokenKind::Begin));
  KOLVA_TRY(begin_label, optional_end_label_as<GenerateBlockIdentifier>(in, TokenKind::Colon));
  KOLVA_TRY(items, generate_item_repeat(in));
  KOLVA_TRY(end, token(in, TokenKind::End));
  KOLVA_TRY(end_label, optional_end_label_as<GenerateBlockIdentifier>(in, TokenKind::Colon));
  return GenerateBlock::make_block(in.arena, label, begin, begin_label, items, end, end_label);
}

// module_or_generate_item | interface_or_generate_item | checker_or_generate_item
Parsed<GenerateItem*> generate_item_alternatives(ParserInput& in) {
  // The module item takes every common item, so the interface item is left its extern
  // declarations, and the checker item its `rand` declarations and nested generate regions.
  using I = GenerateItem;
  return choice<lift<I::make_module_or_generate_item, module_or_generate_item_parser>,
                lift<I::make_interface_or_generate_item, interface_or_generate_item_parser>,
                lift<I::make_checker_or_generate_item, checker_or_generate_item_parser>>(in);
}

}  // namespace

// generate_region ::= generate { generate_item } endgenerate
Parsed<GenerateRegion*> generate_region_parser(ParserInput& in) { return remembered<generate_region>(in); }

// loop_generate_construct ::= for ( genvar_initialization ; genvar_expression ; genvar_iteration )
//   generate_block
Parsed<LoopGenerateConstruct*> loop_generate_construct_parser(ParserInput& in) {
  return remembered<loop_generate_construct>(in);
}

// genvar_iteration ::= genvar_identifier assignment_operator genvar_expression
//   | inc_or_dec_operator genvar_identifier | genvar_identifier inc_or_dec_operator
Parsed<GenvarIteration*> genvar_iteration_parser(ParserInput& in) {
  return choice<assignment_genvar_iteration, prefix_genvar_iteration, postfix_genvar_iteration>(in);
}

// conditional_generate_construct ::= if_generate_construct | case_generate_construct
Parsed<ConditionalGenerateConstruct*> conditional_generate_construct_parser(ParserInput& in) {
  using C = ConditionalGenerateConstruct;
  return choice<lift<C::make_if_generate_construct, if_generate_construct_parser>,
                lift<C::make_case_generate_construct, case_generate_construct_parser>>(in);
}

// if_generate_construct ::= if ( constant_expression ) generate_block [ else generate_block ]
Parsed<IfGenerateConstruct*> if_generate_construct_parser(ParserInput& in) {
  return remembered<if_generate_construct>(in);
}

// case_generate_construct ::= case ( constant_expression ) case_generate_item
//   { case_generate_item } endcase
Parsed<CaseGenerateConstruct*> case_generate_construct_parser(ParserInput& in) {
  return remembered<case_generate_construct>(in);
}

// case_generate_item ::= constant_expression { , constant_expression } : generate_block
//   | default [ : ] generate_block
Parsed<CaseGenerateItem*> case_generate_item_parser(ParserInput& in) {
  return choice<default_case_generate_item, expression_case_generate_item>(in);
}

// { case_generate_item }
Parsed<List<CaseGenerateItem*>> case_generate_item_repeat(ParserInput& in) {
  return fold_repeat0_<case_generate_item_parser>(in);
}

// generate_block ::= generate_item
//   | [ generate_block_identifier : ] begin [ : generate_block_identifier ] { generate_item } end
//     [ : generate_block_identifier ]
Parsed<GenerateBlock*> generate_block_parser(ParserInput& in) {
  return choice<begin_end_generate_block, lift<GenerateBlock::make_generate_item, generate_item_parser>>(in);
}

// generate_item ::= module_or_generate_item | interface_or_generate_item | checker_or_generate_item
Parsed<GenerateItem*> generate_item_parser(ParserInput& in) {
  // Every generate construct nests through its items.
  const NestingGuard nesting(in);
  if (nesting.too_deep<generate_item_alternatives>()) return nesting.fail();
  return generate_item_alternatives(in);
}

// { generate_item }
Parsed<List<GenerateItem*>> generate_item_repeat(ParserInput& in) { return fold_repeat0_<generate_item_parser>(in); }

}  // namespace kolva_parser
