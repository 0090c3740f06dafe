/*
 * Parses one declaration at the head of a procedural scope, or a run of them, into arena nodes.
 * The attribute instances in front are read first and handed to four alternatives, one for each
 * kind of declaration. An alternative builds its node only after all its parts have parsed, so a
 * failure on the way returns early and makes no BlockItemDeclaration.
 */
#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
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
  // No semicolon is read here, unlike in the parameter forms: the grammar counts it as part of
  // data_declaration.
  KOLVA_TRY(declaration, data_declaration_parser(in));
  return BlockItemDeclaration::make_data_declaration(in.arena, attributes, declaration);
}

// { attribute_instance } local_parameter_declaration ;
Parsed<BlockItemDeclaration*> local_parameter_block_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, localparam_keyword_declaration(in));
  // The grammar puts this semicolon outside local_parameter_declaration, so it is read here and
  // kept in the node; without it the whole alternative fails, even though the declaration itself
  // parsed.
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
  // As with data declarations, the closing semicolon belongs to let_declaration itself.
  KOLVA_TRY(declaration, let_declaration_parser(in));
  return BlockItemDeclaration::make_let_declaration(in.arena, attributes, declaration);
}

}  // namespace

// block_item_declaration ::= { attribute_instance } data_declaration
//   | { attribute_instance } local_parameter_declaration ;
//   | { attribute_instance } parameter_declaration ;
//   | { attribute_instance } let_declaration
Parsed<BlockItemDeclaration*> block_item_declaration_parser(ParserInput& in) {
  // The attribute instances are read once and belong to whichever declaration follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  // For (* keep *) localparam W = 8; the data form fails at localparam, then the local parameter
  // form takes the same attribute list, the declaration and the semicolon.
  return choice_with<data_block_item, local_parameter_block_item, parameter_block_item, let_block_item>(in,
                                                                                                     attributes);
}

// { block_item_declaration }
Parsed<List<BlockItemDeclaration*>> block_item_declaration_repeat(ParserInput& in) {
  // Zero declarations is a success with an empty list; each round reads its own attributes.
  return fold_repeat0_<block_item_declaration_parser>(in);
}

}  // namespace kolva_parser
