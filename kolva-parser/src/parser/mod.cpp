#include "kolva-parser/src/parser/mod.hpp"

#include <utility>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/spanned_token.hpp"

namespace kolva_parser {

ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena) {
  ParserInput in(tokens, arena);
  const Parsed<kolva_syntax::SourceText*> source_text = source_text_parser(in);
  if (source_text) return ParseOutcome{*source_text, {}};
  ParseError failure = in.take_failure(source_text.failure());
  // A Cut stands alone; a Backtrack may lie short of a part given up further on.
  if (!failure.is_cut()) {
    if (std::optional<VerboseError> noted = in.take_noted_error()) failure.error.or_in_place(std::move(*noted));
  }
  return ParseOutcome{nullptr, std::move(failure.error)};
}

}  // namespace kolva_parser
