// Concatenations (IEEE 1800 Annex A.8.1): the brace forms over expressions, constant
// expressions and module path expressions, and streaming concatenations.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/expressions/concatenations.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::Concatenation*> concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantConcatenation*> constant_concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::MultipleConcatenation*> multiple_concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantMultipleConcatenation*> constant_multiple_concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::EmptyUnpackedArrayConcatenation*> empty_unpacked_array_concatenation_parser(ParserInput& in);
// { t constant_expression }: never backtracks, a separator without its expression given back and noted.
Parsed<kolva_syntax::ConstantConcatenation::rest_t> constant_expression_list_tail(ParserInput& in, TokenKind separator);

Parsed<kolva_syntax::ModulePathConcatenation*> module_path_concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::ModulePathMultipleConcatenation*> module_path_multiple_concatenation_parser(ParserInput& in);

Parsed<kolva_syntax::StreamingConcatenation*> streaming_concatenation_parser(ParserInput& in);
Parsed<kolva_syntax::StreamExpression*> stream_expression_parser(ParserInput& in);
Parsed<kolva_syntax::SliceSize*> slice_size_parser(ParserInput& in);

}  // namespace kolva_parser
