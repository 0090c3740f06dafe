#include "kolva-parser/src/parser/mod.hpp"

#include <utility>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena) {
  ParserInput in(tokens, arena);
  return parse_outcome(in, source_text_parser(in));
}

ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text) {
  if (source_text) return ParseOutcome{*source_text, {}};
  ParseError failure = in.take_failure(source_text.failure());
  if (!failure.is_cut()) {
    if (std::optional<VerboseError> noted = in.take_noted_error()) failure.error.or_in_place(std::move(*noted));
  }
  return ParseOutcome{nullptr, std::move(failure.error)};
}

}  // namespace kolva_parser
