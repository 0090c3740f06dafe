// Identifiers (IEEE 1800 Annex A.9.3): the leaves of every name, the scoped and hierarchical
// names built from them, and the implicit class handle.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::Identifier*> identifier_parser(ParserInput& in);
// The record of the name at the cursor, which the caller has seen is one, as identifier_parser
// reads it: the cursor moves past it.
kolva_syntax::Identifier* read_name(ParserInput& in);
Parsed<kolva_syntax::CIdentifier*> c_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::SystemTfIdentifier*> system_tf_identifier_parser(ParserInput& in);

// The identifier as the production that names it: `Wrapper` is one of the identifier
// wrappers (ModuleIdentifier, PortIdentifier, ...), which hold nothing but the Identifier.
template <class Wrapper>
Parsed<Wrapper*> identifier_as(ParserInput& in) {
  const Parsed<kolva_syntax::Identifier*> identifier = identifier_parser(in);
  if (!identifier) return identifier.failure();
  return in.arena.make<Wrapper>(*identifier);
}

// The Metadata of whichever of the two tokens stands at the cursor.
Parsed<kolva_syntax::Metadata> token_either(ParserInput& in, TokenKind a, TokenKind b);

Parsed<kolva_syntax::PackageScope*> package_scope_parser(ParserInput& in);
Parsed<kolva_syntax::PsIdentifier*> ps_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PsClassIdentifier*> ps_class_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PsCovergroupIdentifier*> ps_covergroup_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PsCheckerIdentifier*> ps_checker_identifier_parser(ParserInput& in);

// A class scope where one parses, so that p:: is a class scope and only $unit:: a package scope.
Parsed<kolva_syntax::PackageOrClassScope*> package_or_class_scope_parser(ParserInput& in);
// local ::, else a package scope, else a class scope: p::T is package-scoped, and only a scope
// that is no package scope (k#(8)::T) is a class scope.
Parsed<kolva_syntax::PsTypeIdentifierScope*> ps_type_identifier_scope_parser(ParserInput& in);
Parsed<kolva_syntax::PsTypeIdentifier*> ps_type_identifier_parser(ParserInput& in);
// The scoped form, else the generate-block path; a failure consumes nothing.
Parsed<kolva_syntax::PsParameterIdentifier*> ps_parameter_identifier_parser(ParserInput& in);

// generate_block_identifier [ [ constant_expression ] ] .
using GenerateBlockStep =
    kolva_syntax::PsParameterIdentifier::Generate_0_item;
// { generate_block_identifier [ [ constant_expression ] ] . }: a step is taken only when another
// name follows its `.`.
Parsed<kolva_syntax::List<GenerateBlockStep>> generate_block_path_repeat(ParserInput& in);

Parsed<kolva_syntax::HierarchicalIdentifier*> hierarchical_identifier_parser(ParserInput& in);

// The hierarchical identifier as the production that names it (HierarchicalNetIdentifier, ...).
template <class Wrapper>
Parsed<Wrapper*> hierarchical_identifier_as(ParserInput& in) {
  const Parsed<kolva_syntax::HierarchicalIdentifier*> identifier = hierarchical_identifier_parser(in);
  if (!identifier) return identifier.failure();
  return in.arena.make<Wrapper>(*identifier);
}

Parsed<kolva_syntax::PsOrHierarchicalTfIdentifier*> ps_or_hierarchical_tf_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PsOrHierarchicalNetIdentifier*> ps_or_hierarchical_net_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::PsOrHierarchicalPropertyIdentifier*> ps_or_hierarchical_property_identifier_parser(
    ParserInput& in);
Parsed<kolva_syntax::PsOrHierarchicalSequenceIdentifier*> ps_or_hierarchical_sequence_identifier_parser(
    ParserInput& in);

// this . , super . or this . super ., else a class scope, else a package scope.
Parsed<kolva_syntax::PsOrHierarchicalArrayIdentifierScope*> ps_or_hierarchical_array_identifier_scope_parser(
    ParserInput& in);
// A scope once taken is kept: a scope not followed by a hierarchical name fails the whole name.
Parsed<kolva_syntax::PsOrHierarchicalArrayIdentifier*> ps_or_hierarchical_array_identifier_parser(ParserInput& in);

Parsed<kolva_syntax::ImplicitClassHandle*> implicit_class_handle_parser(ParserInput& in);

}  // namespace kolva_parser
