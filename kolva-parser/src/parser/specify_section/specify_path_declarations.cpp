#include "kolva-parser/src/parser/specify_section/specify_path_declarations.hpp"

#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/specify_path_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<EdgeIdentifier> kEdgeIdentifiers[] = {
    {TokenKind::Posedge, EdgeIdentifier::make_posedge},
    {TokenKind::Negedge, EdgeIdentifier::make_negedge},
    {TokenKind::Edge, EdgeIdentifier::make_edge},
};

}  // namespace

// edge_identifier ::= posedge | negedge | edge
Parsed<EdgeIdentifier*> edge_identifier_parser(ParserInput& in) { return token_alternatives(in, kEdgeIdentifiers); }

}  // namespace kolva_parser
