// The top of the grammar: source text.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SourceText*> source_text_parser(ParserInput& in);

}  // namespace kolva_parser
