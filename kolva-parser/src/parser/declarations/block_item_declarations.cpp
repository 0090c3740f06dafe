#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/let_declarations.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/block_item_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// { attribute_instance } data_declaration
Parsed<BlockItemDeclaration*> data_block_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, data_declaration_parser(in));
  return BlockItemDeclaration::make_data_declaration(in.arena, attributes, declaration);
}

// { attribute_instance } local_parameter_declaration ;
Parsed<BlockItemDeclaration*> local_parameter_block_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, localparam_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return BlockItemDeclaration::make_local_parameter_declaration(in.arena, attributes, declaration, semicolon);
}

// { attribute_instance } parameter_declaration ;
Parsed<BlockItemDeclaration*> parameter_block_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, parameter_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return BlockItemDeclaration::make_parameter_declaration(in.arena, attributes, declaration, semicolon);
}

// { attribute_instance } let_declaration
Parsed<BlockItemDeclaration*> let_block_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, let_declaration_parser(in));
  return BlockItemDeclaration::make_let_declaration(in.arena, attributes, declaration);
}

// Whether the fast mode refuses, untried, a block item at a name that no data type goes on from:
// there, the statements that follow every list of block items mostly begin. At a name only a
// variable declaration without const, var or lifetime can begin, whose data type is kept where
// the declared name follows it, and the name of a data type is followed by ::, #, [ or that
// name; the implicit type is refused without var. So the item backtracks, or Cuts past the
// nesting limit: at the name, in the data type's guard, which is tested here, or further on in
// an initializer, which the statement read next at the same token reads a level deeper, so that
// the fast pass fails there too.
bool refused_before_statement(ParserInput& in) {
  if (in.mode() != ParseMode::Fast || !is_name_kind(in.current_kind())) return false;
  const size_t second = in.following_kind();
  if (is_name_kind(second) || second == static_cast<size_t>(TokenKind::ColonColon) ||
      second == static_cast<size_t>(TokenKind::Pound) || second == static_cast<size_t>(TokenKind::Bracket)) {
    return false;
  }
  const NestingGuard nesting(in);
  return !nesting.too_deep<data_type_parser>();
}

}  // namespace

// block_item_declaration ::= { attribute_instance } data_declaration
//   | { attribute_instance } local_parameter_declaration ;
//   | { attribute_instance } parameter_declaration ;
//   | { attribute_instance } let_declaration
Parsed<BlockItemDeclaration*> block_item_declaration_parser(ParserInput& in) {
  if (refused_before_statement(in)) return Failure{ParseError::Mode::Backtrack};
  // The attribute instances are read once and belong to whichever declaration follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  return choice_with<data_block_item, local_parameter_block_item, parameter_block_item, let_block_item>(in,
                                                                                                     attributes);
}

// { block_item_declaration }
Parsed<List<BlockItemDeclaration*>> block_item_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<block_item_declaration_parser>(in);
}

}  // namespace kolva_parser
