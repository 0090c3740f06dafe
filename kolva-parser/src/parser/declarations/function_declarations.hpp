// Function declarations (IEEE 1800 Annex A.2.6, with the override specifiers of 1800-2023):
// functions and their prototypes, and the DPI import and export declarations.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// [ open [ tf_port_list ] close ]: never backtracks; a group that cannot be closed is left in
// the input.
using ParenTfPortList = kolva_syntax::Tuple3<kolva_syntax::Metadata, kolva_syntax::TfPortList*, kolva_syntax::Metadata>;
Parsed<ParenTfPortList*> optional_paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close);

}  // namespace kolva_parser
