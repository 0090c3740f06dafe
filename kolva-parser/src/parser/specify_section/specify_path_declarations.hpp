// Specify path declarations (IEEE 1800 Annex A.7.2 and the edge-sensitive and state-dependent
// paths of A.7.4): simple, edge-sensitive and state-dependent module paths, each ended by ;.
//
// A polarity may be written joined to what follows it, as standard-cell libraries do: the lexer
// gives +=> as += and >, and q +: d as q, +: and d, so a += or -= directly followed by > reads as
// the polarity and =>, and a +: or -: after a data source's output as the polarity and :.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A simple path first, then an edge-sensitive one, then a state-dependent one: a path with
// plain terminals is always a simple path.
Parsed<kolva_syntax::PathDeclaration*> path_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::SimplePathDeclaration*> simple_path_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ParallelPathDescription*> parallel_path_description_parser(ParserInput& in);
Parsed<kolva_syntax::FullPathDescription*> full_path_description_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeSensitivePathDeclaration*> edge_sensitive_path_declaration_parser(ParserInput& in);
// The data-source form first; the short form is the same tokens as a simple path.
Parsed<kolva_syntax::ParallelEdgeSensitivePathDescription*> parallel_edge_sensitive_path_description_parser(
    ParserInput& in);
Parsed<kolva_syntax::FullEdgeSensitivePathDescription*> full_edge_sensitive_path_description_parser(
    ParserInput& in);
Parsed<kolva_syntax::StateDependentPathDeclaration*> state_dependent_path_declaration_parser(ParserInput& in);
// Also the edge of an event expression and of a clocking skew.
Parsed<kolva_syntax::EdgeIdentifier*> edge_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PolarityOperator*> polarity_operator_parser(ParserInput& in);

}  // namespace kolva_parser
