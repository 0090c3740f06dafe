// Configurations (IEEE 1800 Annex A.1.5).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ConfigDeclaration*> config_declaration_parser(ParserInput& in);
// Consumes the semicolon that ends the rule; the clause parsers below leave it unread for their
// caller.
Parsed<kolva_syntax::ConfigRuleStatement*> config_rule_statement_parser(ParserInput& in);
Parsed<kolva_syntax::DefaultClause*> default_clause_parser(ParserInput& in);
Parsed<kolva_syntax::InstClause*> inst_clause_parser(ParserInput& in);
Parsed<kolva_syntax::CellClause*> cell_clause_parser(ParserInput& in);
Parsed<kolva_syntax::LiblistClause*> liblist_clause_parser(ParserInput& in);
// Needs a cell, a named parameter assignment or both after use; : config alone is a failure.
Parsed<kolva_syntax::UseClause*> use_clause_parser(ParserInput& in);

}  // namespace kolva_parser
