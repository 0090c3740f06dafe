#include "kolva-parser/src/parser/instantiations/interface_instantiation.hpp"

#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-syntax/generated/instantiations/interface_instantiation.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// interface_instantiation ::= interface_identifier [ parameter_value_assignment ]
//   hierarchical_instance { , hierarchical_instance } ;
Parsed<InterfaceInstantiation*> interface_instantiation_parser(ParserInput& in) {
  // The syntax of a module instantiation: one reading serves every kind tried at a position.
  return module_instantiation_as<InterfaceInstantiation, InterfaceIdentifier>(in);
}

}  // namespace kolva_parser
