// Identifiers (IEEE 1800 Annex A.9.3): the leaves of every name, the scoped and hierarchical
// names built from them, and the implicit class handle.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::Identifier*> identifier_parser(ParserInput& in);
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

Parsed<kolva_syntax::ImplicitClassHandle*> implicit_class_handle_parser(ParserInput& in);

}  // namespace kolva_parser
