/*
 * Recursive descent parsers that turn a randsequence statement into syntax nodes built in the
 * input's arena. Control goes from the statement to its productions, from a production to its
 * rules, and from a rule to its list of elements and its optional weight. The parsers share one
 * ParserInput, whose position moves on as tokens are taken, so the order of the KOLVA_TRY lines is
 * the order of the source text. A code block holds ordinary statements, which may be randsequences
 * again, so the descent can recurse; the noinline helpers take the parts already read and finish
 * the node.
 */
#include "kolva-parser/src/parser/behavioral_statements/randsequence.hpp"

#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/case_statements.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Text for the labelled number parser in the weight choice; it is a named array because it is
// passed there as a template argument.
constexpr char kIntegralNumberLabel[] = "an integral number";

// data_type_or_void, kept only where an identifier follows it
Parsed<DataTypeOrVoid*> production_result_type(ParserInput& in) {
  // A lone name can read as a type too. In a : b ; the a is first taken as a type, but the colon
  // after it is no identifier, so this parser fails and a is left to be read as the production's
  // name. In void a : b ; the type stands, since a follows it.
  KOLVA_TRY(type, data_type_or_void_parser(in));
  // This only looks ahead: the name is not part of the result, and rs_production_parser reads it
  // again as the production identifier.
  KOLVA_TRY(follows, followed_by<identifier_parser>(in));
  return type;
}

// ( tf_port_list )
Parsed<RsProduction::ports_t> production_ports(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(ports, tf_port_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, ports, close);
}

// := rs_weight_specification [ rs_code_block ]
Parsed<RsRule::weight_t> rule_weight(ParserInput& in) {
  // Without := there is no weight at all, and opt_note in the caller turns this failure into an
  // absent one.
  KOLVA_TRY(colon_eq, token(in, TokenKind::ColonEq));
  KOLVA_TRY(weight, rs_weight_specification_parser(in));
  // Reading the block here ties it to the weight: in a := 3 { x = 1; } it lands in this tuple, not
  // among the elements of the list.
  KOLVA_TRY(code, opt_note<rs_code_block_parser>(in));
  return tuple(in.arena, colon_eq, weight, code);
}

// rs_prod { rs_prod }
// Randsequences nest through code blocks as deeply as the input: each production on that path
// reads what comes after its nested part out of line, so that its frame there holds only what
// came before.
[[gnu::noinline]] Parsed<RsProductionList*> production_elements_after(ParserInput& in, RsProd* first) {
  // Elements are not separated by any token, so the list simply runs on until something that
  // cannot begin one, such as :=, | or ; comes up.
  KOLVA_TRY(rest, fold_repeat0_<rs_prod_parser>(in));
  return RsProductionList::make_prods(in.arena, first, rest);
}

Parsed<RsProductionList*> production_elements(ParserInput& in) {
  // At least one element is required, so an empty rule is a failure and not an empty list.
  KOLVA_TRY(first, rs_prod_parser(in));
  return production_elements_after(in, first);
}

// ( expression ), the weight and the join count
Parsed<Tuple3<Metadata, Expression*, Metadata>*> parenthesised_expression(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, whole_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, expression, close);
}

// rand join [ ( expression ) ] rs_production_item rs_production_item { rs_production_item }
Parsed<RsProductionList*> rand_join(ParserInput& in) {
  KOLVA_TRY(rand, token(in, TokenKind::Rand));
  KOLVA_TRY(join, token(in, TokenKind::Join));
  // A parenthesis right after join can only be the count, as no item begins with one. In rand join
  // (2) a(1) b the (2) is the count and the (1) belongs to a.
  KOLVA_TRY(count, opt_note<parenthesised_expression>(in));
  // Two items are mandatory and read one by one, so rand join a fails, while rand join a b c gives
  // first a, second b and a rest holding c. Only production items are accepted here: a code block
  // or an if cannot be joined directly and needs a production of its own.
  KOLVA_TRY(first, rs_production_item_parser(in));
  KOLVA_TRY(second, rs_production_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<rs_production_item_parser>(in));
  return RsProductionList::make_rand_join(in.arena, rand, join, count, first, second, rest);
}

Parsed<RsWeightSpecification*> parenthesised_weight(ParserInput& in) {
  // The weight node keeps the same three-part tuple, both parentheses included, that the join
  // count uses.
  KOLVA_TRY(weight, parenthesised_expression(in));
  return RsWeightSpecification::make_expression(in.arena, weight);
}

// default [ : ] rs_production_item ;
Parsed<RsCaseItem*> default_rs_case_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  // The colon may be missing, so default a; and default : a; build the same kind of item,
  // differing only in whether the colon is present.
  KOLVA_TRY(colon, optional_token(in, TokenKind::Colon));
  KOLVA_TRY(item, rs_production_item_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return RsCaseItem::make_default(in.arena, default_, colon, item, semicolon);
}

// case_item_expression { , case_item_expression } : rs_production_item ;
Parsed<RsCaseItem*> labelled_rs_case_item(ParserInput& in) {
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  KOLVA_TRY(first, (wrapped<CaseItemExpression, whole_expression>(in)));
  // Labels are gathered before the colon is asked for: in 1, 2 : a; the first label is 1, the rest
  // holds 2, and both select the item a.
  KOLVA_TRY(rest, case_item_expression_repeat(in, TokenKind::Comma));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(item, rs_production_item_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return RsCaseItem::make_expressions(in.arena, first, rest, colon, item, semicolon);
}

}  // namespace

namespace {

// Finishes the statement from its first production on. Head carries the parts already read and is
// expanded unchanged in front of the new ones, so callers must pass them in the order in which the
// node takes them. One production is required before endsequence.
template <class... Head>
[[gnu::noinline]] Parsed<RandsequenceStatement*> randsequence_productions(ParserInput& in, Head... head) {
  KOLVA_TRY(first, rs_production_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<rs_production_parser>(in));
  KOLVA_TRY(endsequence, token(in, TokenKind::Endsequence));
  return in.arena.make<RandsequenceStatement>(head..., first, rest, endsequence);
}

}  // namespace

// randsequence_statement ::= randsequence ( [ rs_production_identifier ] ) rs_production
//     { rs_production } endsequence
Parsed<RandsequenceStatement*> randsequence_statement_parser(ParserInput& in) {
  KOLVA_TRY(randsequence, token(in, TokenKind::Randsequence));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The starting production may be left out, as in randsequence ( ), but the parentheses may not.
  KOLVA_TRY(start, opt_note<identifier_as<RsProductionIdentifier>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return randsequence_productions(in, randsequence, open, start, close);
}

namespace {

// Reads what follows the first rule. That rule comes before the pack in the parameters, since a
// pack at the end can be deduced, yet it goes after the pack when the node is made. For a | b ;
// the first rule is a and the rest holds b.
template <class... Head>
[[gnu::noinline]] Parsed<RsProduction*> rs_production_rules_after(ParserInput& in, RsRule* first, Head... head) {
  KOLVA_TRY(rest, fold_repeat0_(in, separated_item<TokenKind::Pipe, RsRule*, rs_rule_parser>));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<RsProduction>(head..., first, rest, semicolon);
}

// Stands between the production's head and its remaining rules: while the first rule is read,
// which may nest deeply, only the head has to be held.
template <class... Head>
[[gnu::noinline]] Parsed<RsProduction*> rs_production_rules(ParserInput& in, Head... head) {
  KOLVA_TRY(first, rs_rule_parser(in));
  return rs_production_rules_after(in, first, head...);
}

}  // namespace

// rs_production ::= [ data_type_or_void ] rs_production_identifier [ ( tf_port_list ) ] :
//     rs_rule { | rs_rule } ;
Parsed<RsProduction*> rs_production_parser(ParserInput& in) {
  // The type has to be tried before the name, because both may begin with an identifier;
  // production_result_type gives the identifier back when it turns out to be the name itself.
  KOLVA_TRY(type, opt_note<production_result_type>(in));
  KOLVA_TRY(name, identifier_as<RsProductionIdentifier>(in));
  KOLVA_TRY(ports, opt_note<production_ports>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return rs_production_rules(in, type, name, ports, colon);
}

namespace {

// The weight is read only once the list is complete, in a frame apart from the one through which
// nested lists are reached.
[[gnu::noinline]] Parsed<RsRule*> rs_rule_weight_after(ParserInput& in, RsProductionList* productions) {
  KOLVA_TRY(weight, opt_note<rule_weight>(in));
  return in.arena.make<RsRule>(productions, weight);
}

}  // namespace

// rs_rule ::= rs_production_list [ := rs_weight_specification [ rs_code_block ] ]
Parsed<RsRule*> rs_rule_parser(ParserInput& in) {
  // A code block belongs to the weight only right after it; before := it is an element.
  KOLVA_TRY(productions, rs_production_list_parser(in));
  return rs_rule_weight_after(in, productions);
}

// rs_production_list ::= rs_prod { rs_prod }
//   | rand join [ ( expression ) ] rs_production_item rs_production_item { rs_production_item }
Parsed<RsProductionList*> rs_production_list_parser(ParserInput& in) {
  // No element begins with rand, so the two forms never compete and a list starting with rand join
  // always comes from the second.
  return choice<production_elements, rand_join>(in);
}

// rs_weight_specification ::= integral_number | ps_identifier | ( expression )
Parsed<RsWeightSpecification*> rs_weight_specification_parser(ParserInput& in) {
  using W = RsWeightSpecification;
  // A weight that is more than a number or a name must be parenthesised. In := a + 1 only a is
  // taken as the weight and the + is left over, where the production expects | or ; whereas := (a
  // + 1) is read whole.
  return choice<lift<W::make_integral_number, labelled<integral_number_parser, kIntegralNumberLabel>>,
                lift<W::make_ps_identifier, ps_identifier_parser>, parenthesised_weight>(in);
}

namespace {

// Second half of a code block. The declarations are passed in finished, and the statements that
// may contain another randsequence are read from here.
[[gnu::noinline]] Parsed<RsCodeBlock*> rs_code_block_statements(ParserInput& in, Metadata open,
                                                               List<DataDeclaration*> declarations) {
  KOLVA_TRY(statements, statement_or_null_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<RsCodeBlock>(open, declarations, statements, close);
}

}  // namespace

// rs_code_block ::= { { data_declaration } { statement_or_null } }
Parsed<RsCodeBlock*> rs_code_block_parser(ParserInput& in) {
  // Every declaration comes before every statement: a declaration after a statement is left
  // in front of }.
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  // Declarations are tried until one fails; from that point on everything up to the closing brace
  // has to read as statements. Both lists may be empty, so { } is a valid block.
  KOLVA_TRY(declarations, fold_repeat0_<data_declaration_parser>(in));
  return rs_code_block_statements(in, open, declarations);
}

// rs_prod ::= rs_production_item | rs_code_block | rs_if_else | rs_repeat | rs_case
Parsed<RsProd*> rs_prod_parser(ParserInput& in) {
  using P = RsProd;
  // The five forms begin with different tokens: a name, {, if, repeat and case. The order
  // therefore does not change which form is chosen.
  return choice<lift<P::make_rs_production_item, rs_production_item_parser>,
                lift<P::make_rs_code_block, rs_code_block_parser>, lift<P::make_rs_if_else, rs_if_else_parser>,
                lift<P::make_rs_repeat, rs_repeat_parser>, lift<P::make_rs_case, rs_case_parser>>(in);
}

// rs_production_item ::= rs_production_identifier [ ( list_of_arguments ) ]
Parsed<RsProductionItem*> rs_production_item_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<RsProductionIdentifier>(in));
  // Arguments are optional, so a and a(1) are both items. A parenthesis after a name is tried as
  // that item's arguments.
  KOLVA_TRY(arguments, opt_list_of_arguments_parser(in));
  return in.arena.make<RsProductionItem>(name, arguments);
}

// rs_if_else ::= if ( expression ) rs_production_item [ else rs_production_item ]
Parsed<RsIfElse*> rs_if_else_parser(ParserInput& in) {
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, whole_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(then_item, rs_production_item_parser(in));
  // Each branch is a single production item and never another if, so an else can only belong to
  // the if being read here.
  KOLVA_TRY(else_part, opt_token_item(in, TokenKind::Else, rs_production_item_parser));
  return in.arena.make<RsIfElse>(if_, open, condition, close, then_item, else_part);
}

// rs_repeat ::= repeat ( expression ) rs_production_item
Parsed<RsRepeat*> rs_repeat_parser(ParserInput& in) {
  KOLVA_TRY(repeat, token(in, TokenKind::Repeat));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(count, whole_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // Exactly one item is repeated. In repeat (3) a b the b is the next element of the list and
  // stays outside the repetition.
  KOLVA_TRY(item, rs_production_item_parser(in));
  return in.arena.make<RsRepeat>(repeat, open, count, close, item);
}

// rs_case ::= case ( case_expression ) rs_case_item { rs_case_item } endcase
Parsed<RsCase*> rs_case_parser(ParserInput& in) {
  KOLVA_TRY(case_, token(in, TokenKind::Case));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Parenthesised for the macro's sake, like the labels of a case item.
  KOLVA_TRY(expression, (wrapped<CaseExpression, whole_expression>(in)));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // One item is mandatory, so a case with nothing before endcase fails.
  KOLVA_TRY(first, rs_case_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<rs_case_item_parser>(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  return in.arena.make<RsCase>(case_, open, expression, close, first, rest, endcase);
}

// rs_case_item ::= case_item_expression { , case_item_expression } : rs_production_item ;
//   | default [ : ] rs_production_item ;
Parsed<RsCaseItem*> rs_case_item_parser(ParserInput& in) {
  return choice<default_rs_case_item, labelled_rs_case_item>(in);
}

}  // namespace kolva_parser
