#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_instantiation.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/primitive_instances/primitive_instantiation_and_instances.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_instantiation.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// udp_instantiation ::= udp_identifier [ drive_strength ] [ delay2 ] udp_instance
//   { , udp_instance } ;
Parsed<UdpInstantiation*> udp_instantiation_parser(ParserInput& in) {
  // A module's named connections, its parameters other than one or two values, and an instance
  // of fewer than two connections fail here and are left to the module instantiation.
  if (refuses<unless_udp_instance, udp_instantiation_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(name, identifier_as<UdpIdentifier>(in));
  KOLVA_TRY(strength, opt_note<drive_strength_parser>(in));
  KOLVA_TRY(delay, opt_note<delay2_parser>(in));
  KOLVA_TRY(first, udp_instance_parser(in));
  KOLVA_TRY(rest, udp_instance_repeat(in, TokenKind::Comma));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<UdpInstantiation>(name, strength, delay, first, rest, semicolon);
}

// udp_instance ::= [ name_of_instance ] ( output_terminal , input_terminal { , input_terminal } )
Parsed<UdpInstance*> udp_instance_parser(ParserInput& in) { return n_input_instance<UdpInstance>(in); }

// { , udp_instance }
Parsed<UdpInstantiation::udp_instances_t> udp_instance_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail<UdpInstance>(in, separator, udp_instance_parser);
}

}  // namespace kolva_parser
