// The items after the first of a separated list: each one separator token and an item.
#pragma once

#include "kolva-parser/src/parser/combinators.hpp"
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

// { separator item } with the separator given at run time, for the lists whose callers hand it
// in. Never backtracks: a separator without its item is undone and noted, ending the list.
template <class Item>
Parsed<kolva_syntax::List<kolva_syntax::Tuple2<kolva_syntax::Metadata, Item*>>> separated_tail(
    ParserInput& in, TokenKind separator, Parser<Item*> item_parser) {
  RepeatedItems<kolva_syntax::Tuple2<kolva_syntax::Metadata, Item*>> items(in);
  for (;;) {
    const Cursor start = in.checkpoint();
    const Parsed<kolva_syntax::Metadata> sep = token(in, separator);
    const Parsed<Item*> item = sep ? item_parser(in) : Parsed<Item*>(sep.failure());
    if (!item) {
      if (item.is_cut()) return item.failure();
      in.reset(start);
      in.note_failure();
      return items.list();
    }
    items.push_back(kolva_syntax::Tuple2<kolva_syntax::Metadata, Item*>{*sep, *item});
  }
}

}  // namespace kolva_parser
