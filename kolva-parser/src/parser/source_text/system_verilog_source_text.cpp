#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// source_text ::= [ timeunits_declaration ] { description }
Parsed<SourceText*> source_text_parser(ParserInput& in) {
  // No description can be parsed yet: a text with any token in it fails at its first token.
  if (in.remaining() != 0) return in.fail();
  return in.arena.make<SourceText>(TokenList{nullptr, 0});
}

}  // namespace kolva_parser
