/*
 * Reads one string token, quoted or triple-quoted, into a StringLiteral node made in the input's
 * arena.
 */
#include "kolva-parser/src/parser/expressions/strings.hpp"

#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/strings.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// string_literal ::= quoted_string | triple_quoted_string
Parsed<StringLiteral*> string_literal_parser(ParserInput& in) {
  // next_of only peeks, so on a mismatch nothing is consumed; each case advances once its kind is
  // known.
  if (const SpannedToken* next = in.next_of({TokenKind::StringLiteral, TokenKind::TripleQuoteStringLiteral})) {
    const Lexeme token = lexeme_of(*next);
    switch (next->kind()) {
      case TokenKind::StringLiteral:
        in.advance();
        return StringLiteral::make_quoted_string(in.arena, in.arena.make<QuotedString>(token));
      case TokenKind::TripleQuoteStringLiteral:
        in.advance();
        return StringLiteral::make_triple_quoted_string(in.arena, in.arena.make<TripleQuotedString>(token));
      default:
        break;
    }
  }
  // Reached when next_of gives null, since both kinds it accepts return above.
  return fail_with_label(in, "a string");
}

}  // namespace kolva_parser
