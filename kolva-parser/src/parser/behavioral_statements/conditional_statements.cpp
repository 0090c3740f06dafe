#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"

#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<UniquePriority> kUniquePriorities[] = {
    {TokenKind::Unique, UniquePriority::make_unique},
    {TokenKind::Unique0, UniquePriority::make_unique0},
    {TokenKind::Priority, UniquePriority::make_priority},
};

}  // namespace

// unique_priority ::= unique | unique0 | priority
Parsed<UniquePriority*> unique_priority_parser(ParserInput& in) { return token_alternatives(in, kUniquePriorities); }

}  // namespace kolva_parser
