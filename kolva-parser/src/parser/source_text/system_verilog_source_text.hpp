// The top of the grammar: source text, and the end label that the design units share.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SourceText*> source_text_parser(ParserInput& in);

// [ t identifier ] after an end keyword (every caller gives `:`): null when absent, the
// failure noted; a `:` without a name is left to the caller.
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::Identifier*>*> optional_end_label(ParserInput& in,
                                                                                                  TokenKind t);

}  // namespace kolva_parser
