// The items after the first of a separated list: each one separator token and an item.
#pragma once

#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

// t item, for the repetition { t item }; it fails whole when either part does, so that the
// repetition gives a separator without its item back to the caller.
template <TokenKind t, class T, Parsed<T> (*item)(ParserInput&)>
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, T>> separated_item(ParserInput& in) {
  KOLVA_TRY(separator, token(in, t));
  KOLVA_TRY(value, item(in));
  return kolva_syntax::Tuple2<kolva_syntax::Metadata, T>{separator, value};
}

template <class T, Parsed<T> (*item)(ParserInput&)>
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, T>> comma_item(ParserInput& in) {
  return separated_item<TokenKind::Comma, T, item>(in);
}

}  // namespace kolva_parser
