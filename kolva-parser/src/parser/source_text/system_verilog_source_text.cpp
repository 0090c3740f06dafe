#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"

#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// source_text ::= [ timeunits_declaration ] { description }
Parsed<SourceText*> source_text_parser(ParserInput& in) {
  // No description can be parsed yet: a text with any token in it fails at its first token.
  if (in.remaining() != 0) return in.fail();
  return in.arena.make<SourceText>(TokenList{nullptr, 0});
}

Parsed<Tuple2<Metadata, Identifier*>*> optional_end_label(ParserInput& in, TokenKind t) {
  const Cursor start = in.checkpoint();
  const Parsed<Metadata> colon = token(in, t);
  const Parsed<Identifier*> label = colon ? identifier_parser(in) : Parsed<Identifier*>(colon.failure());
  if (label) return tuple(in.arena, *colon, *label);
  in.reset(start);
  in.note_failure();
  return nullptr;
}

}  // namespace kolva_parser
