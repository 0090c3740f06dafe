// Primitive instantiation and instances (IEEE 1800 Annex A.3.1): the built-in gates and
// switches, each form led by its own keywords, and their instances.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/primitive_instances/primitive_instantiation_and_instances.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::GateInstantiation*> gate_instantiation_parser(ParserInput& in);

Parsed<kolva_syntax::CmosSwitchInstance*> cmos_switch_instance_parser(ParserInput& in);
// The mos switch instance and the enable gate instance are one syntax under two kinds.
Parsed<kolva_syntax::MosSwitchInstance*> mos_switch_instance_parser(ParserInput& in);
Parsed<kolva_syntax::EnableGateInstance*> enable_gate_instance_parser(ParserInput& in);
// { separator enable_gate_instance }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::GateInstantiation::Enable_4_item>> enable_gate_instance_repeat(
    ParserInput& in, TokenKind separator);
Parsed<kolva_syntax::NInputGateInstance*> n_input_gate_instance_parser(ParserInput& in);
Parsed<kolva_syntax::NOutputGateInstance*> n_output_gate_instance_parser(ParserInput& in);
Parsed<kolva_syntax::PassSwitchInstance*> pass_switch_instance_parser(ParserInput& in);
Parsed<kolva_syntax::PassEnableSwitchInstance*> pass_enable_switch_instance_parser(ParserInput& in);
// Both pull sources take this instance.
Parsed<kolva_syntax::PullGateInstance*> pull_gate_instance_parser(ParserInput& in);

// [ name_of_instance ] ( output_terminal , input_terminal { , input_terminal } ): the n-input
// gate instance, and the user-defined primitive instance of the same syntax.
template <class Instance>
Parsed<Instance*> n_input_instance(ParserInput& in);
extern template Parsed<kolva_syntax::NInputGateInstance*> n_input_instance(ParserInput&);
extern template Parsed<kolva_syntax::UdpInstance*> n_input_instance(ParserInput&);

// { , input_terminal }: never backtracks.
Parsed<kolva_syntax::NInputGateInstance::input_terminals_t> n_input_gate_instance_inputs(ParserInput& in);
// { , output_terminal }: an output is taken only where a net lvalue and another comma follow
// its comma, so the last terminal is left for the input. Never backtracks.
Parsed<kolva_syntax::NOutputGateInstance::output_terminals_t> n_output_gate_instance_outputs(ParserInput& in);

}  // namespace kolva_parser
