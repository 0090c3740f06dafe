#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_instantiation.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/primitive_instances/primitive_instantiation_and_instances.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// After the name stand a drive strength's or an unnamed instance's (, a delay's # or the
// instance's name. A . after the instance's ( or the delay's is a module's named connection or
// parameter, where the terminal or the delay value fails at once: name u (.a(x)), name #(.W(1)).
bool unless_udp_instance(LookAhead ahead) {
  if (unless_instance_after_name<TokenKind::Paren, TokenKind::Pound>(ahead)) return true;
  const size_t second = ahead.kind(1);
  const size_t open = is_name_kind(second) || second == static_cast<size_t>(TokenKind::Pound) ? 2 : 1;
  return is_name_kind(ahead.kind(0)) && ahead.kind(open) == static_cast<size_t>(TokenKind::Paren) &&
         ahead.kind(open + 1) == static_cast<size_t>(TokenKind::Period);
}

}  // namespace

// udp_instantiation ::= udp_identifier [ drive_strength ] [ delay2 ] udp_instance
//   { , udp_instance } ;
Parsed<UdpInstantiation*> udp_instantiation_parser(ParserInput& in) {
  // A module's named connections, its parameters other than one or two values, and an instance
  // of fewer than two connections fail here and are left to the module instantiation.
  if (refuses<unless_udp_instance>(in)) return Failure{ParseError::Mode::Backtrack};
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
