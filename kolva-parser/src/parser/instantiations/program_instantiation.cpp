#include "kolva-parser/src/parser/instantiations/program_instantiation.hpp"

#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-syntax/generated/instantiations/program_instantiation.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// program_instantiation ::= program_identifier [ parameter_value_assignment ]
//   hierarchical_instance { , hierarchical_instance } ;
Parsed<ProgramInstantiation*> program_instantiation_parser(ParserInput& in) {
  // The syntax of a module instantiation: one reading serves every kind tried at a position.
  return module_instantiation_as<ProgramInstantiation, ProgramIdentifier>(in);
}

}  // namespace kolva_parser
