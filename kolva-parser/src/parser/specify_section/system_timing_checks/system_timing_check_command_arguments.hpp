// System timing check command arguments (IEEE 1800 Annex A.7.5.2): the delayed signals of
// $setuphold and $recrem. The other arguments are nodes that only name the event, expression
// or identifier they hold, built by the commands around it.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A terminal, and a bracketed min:typ:max expression where one follows; a bracket that fails is
// given up and noted.
Parsed<kolva_syntax::DelayedReference*> delayed_reference_parser(ParserInput& in);
Parsed<kolva_syntax::DelayedData*> delayed_data_parser(ParserInput& in);
Parsed<kolva_syntax::Notifier*> notifier_parser(ParserInput& in);

}  // namespace kolva_parser
