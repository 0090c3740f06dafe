/*
 * Turns a gate or switch instantiation into arena-allocated nodes: a keyword, the strength or
 * delay its family permits, one or more instances separated by commas, and a semicolon. The entry
 * point tries the families through choice; a family template reads the head and options, then
 * hands over to instances, which calls an instance parser for the first instance and a repeat for
 * the others. Instance parsers share one opening and keep each comma and parenthesis in the node
 * beside the terminals. All of them advance the same ParserInput, so the order of the KOLVA_TRY
 * lines is the order in which tokens are read.
 */
#include "kolva-parser/src/parser/primitive_instances/primitive_instantiation_and_instances.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/primitive_instances/primitive_gate_and_switch_types.hpp"
#include "kolva-parser/src/parser/primitive_instances/primitive_strengths.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/primitive_instances/primitive_terminals.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_instantiation.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Outputs and inouts must be net lvalues, while inputs and controls take a whole expression. So
// `not (y, a & b);` has valid terminals, but in `not (a & b, y);` the first one cannot be an
// output. The wrappers give each role its own node type even where the syntax is the same.
constexpr auto output_terminal = wrapped<OutputTerminal, net_lvalue_parser>;
constexpr auto inout_terminal = wrapped<InoutTerminal, net_lvalue_parser>;
constexpr auto input_terminal = wrapped<InputTerminal, whole_expression>;
constexpr auto enable_terminal = wrapped<EnableTerminal, whole_expression>;
constexpr auto ncontrol_terminal = wrapped<NcontrolTerminal, whole_expression>;
constexpr auto pcontrol_terminal = wrapped<PcontrolTerminal, whole_expression>;

// [ name_of_instance ] (, how every instance begins: without a name it begins at its `(`.
struct InstanceOpening {
  NameOfInstance* name;
  Metadata open_paren;
};

// An unnamed instance is legal, so the name is optional and the parenthesis is not: `g1 (` and `(`
// are both complete openings. The caller reads the terminals and the closing parenthesis.
Parsed<InstanceOpening> instance_opening(ParserInput& in) {
  KOLVA_TRY(name, opt_note<name_of_instance_parser>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  return InstanceOpening{name, open};
}

// [ name_of_instance ] ( output_terminal , input_terminal , enable_terminal )
template <class Instance>
Parsed<Instance*> enable_instance(ParserInput& in) {
  // Mos switches and enable gates share this body, so both node types must be constructible from
  // the same eight arguments in this order. In `bufif1 b1 (y, a, en);` y is the output, a the
  // input and en the enable; none of the three terminals may be left out.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(output, output_terminal(in));
  KOLVA_TRY(input_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, input_terminal(in));
  KOLVA_TRY(enable_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(enable, enable_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<Instance>(opening.name, opening.open_paren, output, input_comma, input, enable_comma, enable,
                                 close);
}

// , output_terminal, taken only when a net lvalue and another comma follow this comma
Parsed<Tuple2<Metadata, OutputTerminal*>> further_output(ParserInput& in) {
  // For `buf (a, b, in);` the first output a is read elsewhere. Here `, b` is taken because a
  // comma follows b, and `, in` is refused because `)` follows in. The lookahead only tests; the
  // terminal is parsed again by output_terminal to build its node. The comma read before a refusal
  // has to be given back by the repetition, because the caller reads it as the one before the
  // input.
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(next, (followed_by<net_lvalue_parser, token_of<TokenKind::Comma>>(in)));
  KOLVA_TRY(terminal, output_terminal(in));
  return Tuple2<Metadata, OutputTerminal*>{comma, terminal};
}

// The instances after the keyword, its strength and its delay, and the `;`.
template <class Instance>
struct Instances {
  Instance* first;
  List<Tuple2<Metadata, Instance*>> rest;
  Metadata semicolon;
};

// The default way to read the remaining instances. Each item pairs a comma with the instance after
// it, which matches the element type of Instances::rest, and a single instance gives an empty
// list.
template <class Instance>
Parsed<List<Tuple2<Metadata, Instance*>>> comma_separated(ParserInput& in, Parser<Instance*> instance) {
  return separated_tail<Instance>(in, TokenKind::Comma, instance);
}

// Adapts enable_gate_instance_repeat to the signature that instances expects of its `further`
// argument. The parser argument is unnamed because the repeat already names
// enable_gate_instance_parser itself, so a different instance parser passed to instances would
// apply to the first gate only.
Parsed<List<GateInstantiation::Enable_4_item>> enable_gate_instances(ParserInput& in, Parser<EnableGateInstance*>) {
  return enable_gate_instance_repeat(in, TokenKind::Comma);
}

// instance { , instance } ;
template <class Instance, Parsed<Instance*> (*instance)(ParserInput&),
          auto further = comma_separated<Instance>>
Parsed<Instances<Instance>> instances(ParserInput& in) {
  // The first instance is required and is kept apart from the rest, so an empty list cannot be
  // represented. In `and g1(x, a, b), g2(y, c, d);` g1 becomes first, and rest holds one pair of
  // the comma and g2.
  KOLVA_TRY(first, instance(in));
  KOLVA_TRY(rest, further(in, instance));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return Instances<Instance>{first, rest, semicolon};
}

// head [ option ] instance { , instance } ; : the gates and switches with a delay or a pull
// strength after their keyword.
template <class Form, GateInstantiation* (*make)(Arena&, Form), auto head, auto option, class Instance,
          Parsed<Instance*> (*instance)(ParserInput&)>
Parsed<GateInstantiation*> gates_with_one_option(ParserInput& in) {
  // The option comes before the instances, and a pull strength opens with `(` just as an unnamed
  // instance does. For `pullup (n);` the strength attempt must therefore give the parenthesis back
  // when n turns out not to be a strength, so that the instance can read it.
  KOLVA_TRY(keyword, head(in));
  KOLVA_TRY(optional, opt_note<option>(in));
  KOLVA_TRY(list, (instances<Instance, instance>(in)));
  // The tuple has to list its parts in the order of Form, since make accepts that tuple type
  // alone. A form with another part or another order needs its own template.
  return make(in.arena, tuple(in.arena, keyword, optional, list.first, list.rest, list.semicolon));
}

// head [ drive_strength ] [ delay ] instance { , instance } ; : the gates that drive their
// output with a strength.
template <class Form, GateInstantiation* (*make)(Arena&, Form), auto head, auto delay, class Instance,
          Parsed<Instance*> (*instance)(ParserInput&), auto further = comma_separated<Instance>>
Parsed<GateInstantiation*> gates_with_strength(ParserInput& in) {
  // Strength is tried before delay, as in `and (strong0, strong1) #5 g1(y, a, b);`, so the reverse
  // order is not accepted. Either may be missing. In `and (y, a, b);` the parenthesis belongs to
  // the instance, and the strength attempt has to leave it unread.
  KOLVA_TRY(keyword, head(in));
  KOLVA_TRY(strength, opt_note<drive_strength_parser>(in));
  KOLVA_TRY(delay_value, opt_note<delay>(in));
  KOLVA_TRY(list, (instances<Instance, instance, further>(in)));
  return make(in.arena, tuple(in.arena, keyword, strength, delay_value, list.first, list.rest, list.semicolon));
}

// pass_switchtype pass_switch_instance { , pass_switch_instance } ;
Parsed<GateInstantiation*> pass_switches(ParserInput& in) {
  // These switches take neither strength nor delay, so no option is tried and make_pass receives
  // the parts directly instead of a tuple.
  KOLVA_TRY(type, pass_switchtype_parser(in));
  KOLVA_TRY(list, (instances<PassSwitchInstance, pass_switch_instance_parser>(in)));
  return GateInstantiation::make_pass(in.arena, type, list.first, list.rest, list.semicolon);
}

}  // namespace

// gate_instantiation ::= cmos_switchtype [ delay3 ] cmos_switch_instance { , cmos_switch_instance } ;
//   | mos_switchtype [ delay3 ] mos_switch_instance { , mos_switch_instance } ;
//   | enable_gatetype [ drive_strength ] [ delay3 ] enable_gate_instance { , enable_gate_instance } ;
//   | n_input_gatetype [ drive_strength ] [ delay2 ] n_input_gate_instance { , n_input_gate_instance } ;
//   | n_output_gatetype [ drive_strength ] [ delay2 ] n_output_gate_instance
//     { , n_output_gate_instance } ;
//   | pass_en_switchtype [ delay2 ] pass_enable_switch_instance { , pass_enable_switch_instance } ;
//   | pass_switchtype pass_switch_instance { , pass_switch_instance } ;
//   | pulldown [ pulldown_strength ] pull_gate_instance { , pull_gate_instance } ;
//   | pullup [ pullup_strength ] pull_gate_instance { , pull_gate_instance } ;
Parsed<GateInstantiation*> gate_instantiation_parser(ParserInput& in) {
  // Each form begins with keywords of its own, so the order shows only in the expectations.
  using G = GateInstantiation;
  // Each alternative ties together a tuple type, its make function, a keyword parser, an option
  // parser and an instance parser, and these must stay matched when a form is added or changed.
  // Cmos, mos and enable gates accept a delay3, whereas n-input, n-output and pass-enable forms
  // accept a delay2. Enable gates also pass their own repeat. The two pull sources share one
  // instance type and differ in keyword, strength and make function.
  return choice<
      gates_with_one_option<G::Cmos_t, G::make_cmos, cmos_switchtype_parser, delay3_parser, CmosSwitchInstance,
                            cmos_switch_instance_parser>,
      gates_with_one_option<G::Mos_t, G::make_mos, mos_switchtype_parser, delay3_parser, MosSwitchInstance,
                            mos_switch_instance_parser>,
      gates_with_strength<G::Enable_t, G::make_enable, enable_gatetype_parser, delay3_parser, EnableGateInstance,
                          enable_gate_instance_parser, enable_gate_instances>,
      gates_with_strength<G::NInput_t, G::make_n_input, n_input_gatetype_parser, delay2_parser, NInputGateInstance,
                          n_input_gate_instance_parser>,
      gates_with_strength<G::NOutput_t, G::make_n_output, n_output_gatetype_parser, delay2_parser,
                          NOutputGateInstance, n_output_gate_instance_parser>,
      gates_with_one_option<G::PassEnable_t, G::make_pass_enable, pass_en_switchtype_parser, delay2_parser,
                            PassEnableSwitchInstance, pass_enable_switch_instance_parser>,
      pass_switches,
      gates_with_one_option<G::Pulldown_t, G::make_pulldown, token_of<TokenKind::Pulldown>, pulldown_strength_parser,
                            PullGateInstance, pull_gate_instance_parser>,
      gates_with_one_option<G::Pullup_t, G::make_pullup, token_of<TokenKind::Pullup>, pullup_strength_parser,
                            PullGateInstance, pull_gate_instance_parser>>(in);
}

// cmos_switch_instance ::= [ name_of_instance ] ( output_terminal , input_terminal ,
//   ncontrol_terminal , pcontrol_terminal )
Parsed<CmosSwitchInstance*> cmos_switch_instance_parser(ParserInput& in) {
  // All four terminals are required. The n control comes before the p control, and since both are
  // plain expressions the parser cannot notice when a source text swaps them; position alone
  // decides the role.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(output, output_terminal(in));
  KOLVA_TRY(input_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, input_terminal(in));
  KOLVA_TRY(ncontrol_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(ncontrol, ncontrol_terminal(in));
  KOLVA_TRY(pcontrol_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(pcontrol, pcontrol_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<CmosSwitchInstance>(opening.name, opening.open_paren, output, input_comma, input,
                                           ncontrol_comma, ncontrol, pcontrol_comma, pcontrol, close);
}

// mos_switch_instance ::= [ name_of_instance ] ( output_terminal , input_terminal ,
//   enable_terminal )
Parsed<MosSwitchInstance*> mos_switch_instance_parser(ParserInput& in) { return enable_instance<MosSwitchInstance>(in); }

// enable_gate_instance ::= [ name_of_instance ] ( output_terminal , input_terminal ,
//   enable_terminal )
Parsed<EnableGateInstance*> enable_gate_instance_parser(ParserInput& in) {
  return enable_instance<EnableGateInstance>(in);
}

// { , enable_gate_instance }
Parsed<List<GateInstantiation::Enable_4_item>> enable_gate_instance_repeat(ParserInput& in, TokenKind separator) {
  // The separator is a parameter here, while the instance parser is fixed. With TokenKind::Comma
  // this reads the same tail that comma_separated would read for this instance type.
  return separated_tail<EnableGateInstance>(in, separator, enable_gate_instance_parser);
}

// One output and one input are required, and further inputs are collected separately. In `and g1
// (y, a, b, c);` y is the output, a the input, and inputs holds the pairs `, b` and `, c`. With
// `and (y, a);` inputs is empty.
template <class Instance>
Parsed<Instance*> n_input_instance(ParserInput& in) {
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(output, output_terminal(in));
  KOLVA_TRY(input_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, input_terminal(in));
  KOLVA_TRY(inputs, n_input_gate_instance_inputs(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<Instance>(opening.name, opening.open_paren, output, input_comma, input, inputs, close);
}

// The template body is visible in this source file alone, and the header declares these two
// instantiations extern. Another Instance type needs a line here and a matching extern line there,
// or its users will fail to link.
template Parsed<NInputGateInstance*> n_input_instance(ParserInput&);
template Parsed<UdpInstance*> n_input_instance(ParserInput&);

// n_input_gate_instance ::= [ name_of_instance ] ( output_terminal , input_terminal
//   { , input_terminal } )
Parsed<NInputGateInstance*> n_input_gate_instance_parser(ParserInput& in) {
  return n_input_instance<NInputGateInstance>(in);
}

// { , input_terminal }
Parsed<NInputGateInstance::input_terminals_t> n_input_gate_instance_inputs(ParserInput& in) {
  // No lookahead is needed, unlike for outputs: the inputs come last, so the list simply runs
  // until no comma follows and the caller then expects `)`.
  return fold_repeat0_<comma_item<InputTerminal*, input_terminal>>(in);
}

// n_output_gate_instance ::= [ name_of_instance ] ( output_terminal { , output_terminal } ,
//   input_terminal )
Parsed<NOutputGateInstance*> n_output_gate_instance_parser(ParserInput& in) {
  // The input is the last terminal and the outputs before it vary in number, so the repetition of
  // outputs must stop one terminal early. For `not (a, b, in);` output is a, outputs holds `, b`,
  // and input_comma and input take `, in`.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(output, output_terminal(in));
  KOLVA_TRY(outputs, n_output_gate_instance_outputs(in));
  KOLVA_TRY(input_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, input_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<NOutputGateInstance>(opening.name, opening.open_paren, output, outputs, input_comma, input,
                                            close);
}

// { , output_terminal }
Parsed<NOutputGateInstance::output_terminals_t> n_output_gate_instance_outputs(ParserInput& in) {
  return fold_repeat0_<further_output>(in);
}

// pass_switch_instance ::= [ name_of_instance ] ( inout_terminal , inout_terminal )
Parsed<PassSwitchInstance*> pass_switch_instance_parser(ParserInput& in) {
  // Both sides are inout terminals, so each must be a net lvalue; `tran (a, b);` fits, and an
  // expression such as `a & b` on either side does not.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(first, inout_terminal(in));
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(second, inout_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<PassSwitchInstance>(opening.name, opening.open_paren, first, comma, second, close);
}

// pass_enable_switch_instance ::= [ name_of_instance ] ( inout_terminal , inout_terminal ,
//   enable_terminal )
Parsed<PassEnableSwitchInstance*> pass_enable_switch_instance_parser(ParserInput& in) {
  // The first two terminals are net lvalues as in a plain pass switch, and the third is a whole
  // expression that controls the switch. In `tranif1 (a, b, en & ok);` the enable is `en & ok`.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(first, inout_terminal(in));
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(second, inout_terminal(in));
  KOLVA_TRY(enable_comma, token(in, TokenKind::Comma));
  KOLVA_TRY(enable, enable_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<PassEnableSwitchInstance>(opening.name, opening.open_paren, first, comma, second, enable_comma,
                                                 enable, close);
}

// pull_gate_instance ::= [ name_of_instance ] ( output_terminal )
Parsed<PullGateInstance*> pull_gate_instance_parser(ParserInput& in) {
  // A pull source has no input, so a comma after the single output ends in a failure at the
  // expected `)`. Several nets need several instances, as in `pullup (a), (b);`.
  KOLVA_TRY(opening, instance_opening(in));
  KOLVA_TRY(output, output_terminal(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<PullGateInstance>(opening.name, opening.open_paren, output, close);
}

}  // namespace kolva_parser
