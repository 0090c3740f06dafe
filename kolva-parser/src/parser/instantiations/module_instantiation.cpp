#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"

#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/instantiations/module_instantiation.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

using NamedItem = Tuple2<Metadata, NamedParameterAssignment*>;

// named_parameter_assignment ::= . parameter_identifier ( [ param_expression ] )
Parsed<NamedParameterAssignment*> named_parameter_assignment_parser(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(value, opt_note(in, param_expression_parser));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<NamedParameterAssignment>(period, name, open, value, close);
}

// { , named_parameter_assignment }: a separator without its assignment is given back.
Parsed<List<NamedItem>> list_of_parameter_value_assignments_named_tail(ParserInput& in, TokenKind separator) {
  std::vector<NamedItem> items;
  for (;;) {
    const Cursor start = in.checkpoint();
    const Parsed<Metadata> sep = token(in, separator);
    const Parsed<NamedParameterAssignment*> item =
        sep ? named_parameter_assignment_parser(in) : Parsed<NamedParameterAssignment*>(sep.failure());
    if (!item) {
      if (item.is_cut()) return item.failure();
      in.reset(start);
      in.note_failure();
      return in.arena.list(items);
    }
    items.push_back(NamedItem{*sep, *item});
  }
}

}  // namespace kolva_parser
