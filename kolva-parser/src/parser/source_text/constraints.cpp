#include "kolva-parser/src/parser/source_text/constraints.hpp"

#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-syntax/generated/source_text/constraints.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// expression_or_dist ::= expression [ dist { dist_list } ]
Parsed<ExpressionOrDist*> expression_or_dist_parser(ParserInput& in) {
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  return in.arena.make<ExpressionOrDist>(expression);
}

}  // namespace kolva_parser
