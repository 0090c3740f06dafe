// Conditional statements (IEEE 1800 Annex A.6.6): if chains with unique, unique0 or priority.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/behavioral_statements/conditional_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// Also in front of case.
Parsed<kolva_syntax::UniquePriority*> unique_priority_parser(ParserInput& in);

}  // namespace kolva_parser
