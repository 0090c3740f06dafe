#include "kolva-parser/src/parser/declarations/function_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/task_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// ( [ tf_port_list ] ) with the caller's brackets
Parsed<ParenTfPortList*> paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close) {
  KOLVA_TRY(opening, token(in, open));
  KOLVA_TRY(ports, opt_note(in, tf_port_list_parser));
  KOLVA_TRY(closing, token(in, close));
  return tuple(in.arena, opening, ports, closing);
}

}  // namespace

Parsed<ParenTfPortList*> optional_paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  const Parsed<ParenTfPortList*> group = paren_tf_port_list(in, open, close);
  if (group || group.is_cut()) return group;
  in.reset(start);
  in.give_back(built);
  in.note_failure();
  return nullptr;
}

}  // namespace kolva_parser
