#include "kolva-parser/src/parser/general/identifiers.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/general/identifiers.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The record of a name read for the first time, kept in `record`, in the part of the arena that
// no backtracking gives back. Out of line, and called last, as the failure below is, so that
// identifier_parser calls nothing on its way to a record already made and saves no registers for
// it: most readings find the record made by an earlier one.
[[gnu::noinline]] Parsed<Identifier*> first_reading(Arena& arena, Identifier*& record, const SpannedToken& token) {
  Arena& lasting = arena.lasting();
  record = token.kind() == TokenKind::EscapedIdentifier ? Identifier::make_escaped(lasting, lexeme_of(token))
                                                          : Identifier::make_simple(lasting, lexeme_of(token));
  return record;
}

[[gnu::noinline]] Parsed<Identifier*> missing_identifier(ParserInput& in) {
  return fail_with_label(in, "an identifier");
}

// $fatal, $error, $warning and $info are keywords of their own; their name is their fixed text.
template <TokenKind kind>
Parsed<SystemTfIdentifier*> system_task_keyword(ParserInput& in) {
  const SpannedToken* keyword = take_kind(in, kind);
  if (keyword == nullptr) return missing_token(in, kind);
  return in.arena.make<SystemTfIdentifier>(lexeme_of(*keyword));
}

// Any other system task or function name; no expectation of its own, as the caller labels it.
Parsed<SystemTfIdentifier*> system_tf_identifier_token(ParserInput& in) {
  const SpannedToken* next = in.next_of(TokenKind::SystemTfIdentifier);
  if (next == nullptr) return in.fail();
  in.advance();
  return in.arena.make<SystemTfIdentifier>(lexeme_of(*next));
}

// package_identifier ::
Parsed<PackageScope*> named_package_scope(ParserInput& in) {
  // Tried at nearly every name and mostly without a :: after it, so the name's wrapper waits
  // for the ::.
  KOLVA_TRY(package, identifier_parser(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  return PackageScope::make_package(in.arena, in.arena.make<PackageIdentifier>(package), colons);
}

// std :: : the built-in package is named by a keyword of its own, kept for std::randomize. It
// expects nothing of its own, so that what a failed package scope expects stays the package name.
Parsed<PackageScope*> std_package_scope(ParserInput& in) {
  const SpannedToken* std_ = in.next_of(TokenKind::Std);
  if (std_ == nullptr) return in.fail();
  in.advance();
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  Identifier* name = Identifier::make_simple(in.arena, lexeme_of(*std_));
  return PackageScope::make_package(in.arena, in.arena.make<PackageIdentifier>(name), colons);
}

// $unit ::
Parsed<PackageScope*> unit_package_scope(ParserInput& in) {
  KOLVA_TRY(unit, token(in, TokenKind::DollarUnit));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  return PackageScope::make_unit(in.arena, unit, colons);
}

// [ package_scope ] name, for the ps_ names whose last member is an identifier wrapper.
template <class Ps, class Name>
Parsed<Ps*> package_scoped_name(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<package_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<Name>(in));
  return in.arena.make<Ps>(scope, name);
}

// The look-ahead after the `.` of a path step: a step is taken only when another name follows,
// so that the `.` of a member select, a method call or `new` is left to the caller. It fails as
// identifier_parser does but builds nothing, since it runs for every step.
Parsed<bool> peek_identifier(ParserInput& in) {
  if (in.next_of(kNameKinds) != nullptr) return true;
  return fail_with_label(in, "an identifier");
}

using PathStep = HierarchicalIdentifier::path_item;

// identifier constant_bit_select .
Parsed<PathStep> hierarchical_path_step(ParserInput& in) {
  if (refuses<unless_path_step, hierarchical_path_step>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(name, identifier_parser(in));
  const Cursor indexed = in.checkpoint();
  KOLVA_TRY(select, constant_bit_select_parser(in));
  // An index with an inside is the select's after the name, which has always read it.
  if (holds_constant_inside(in, indexed, Node(select))) return in.fail_at(indexed);
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(next, peek_identifier(in));
  return PathStep{name, select, period};
}

// { identifier constant_bit_select . }
Parsed<List<PathStep>> hierarchical_identifier_path_repeat(ParserInput& in) {
  // Mostly a name stands alone: its first step is refused, and the path is empty.
  if (refuses<unless_path_step, hierarchical_identifier_path_repeat, Refused::Empty>(in)) return List<PathStep>{};
  return fold_repeat0_(in, hierarchical_path_step);
}

// package_scope name, the scope required here: a name without one is the hierarchical form.
template <class Choice, class Name>
Parsed<Choice*> package_scoped_form(ParserInput& in) {
  KOLVA_TRY(scope, package_scope_parser(in));
  KOLVA_TRY(name, identifier_as<Name>(in));
  return Choice::make_scoped(in.arena, scope, name);
}

// [ package_scope ] name | hierarchical_name. Both forms begin with a name: with the scoped form
// first and its scope required, p::f and $unit::f are scoped while f and a.b.f are
// hierarchical, and a failure consumes nothing.
template <class Choice, class Name, class Hierarchical>
Parsed<Choice*> ps_or_hierarchical_identifier_parser(ParserInput& in) {
  constexpr auto hierarchical_form = lift<Choice::make_hierarchical, hierarchical_identifier_as<Hierarchical>>;
  // Mostly no :: follows the first name, and the fast mode, which refuses the scope there, goes
  // to the hierarchical form at once.
  if (refuses<unless_second<TokenKind::ColonColon>, package_scoped_form<Choice, Name>>(in)) {
    return hierarchical_form(in);
  }
  return choice<package_scoped_form<Choice, Name>, hierarchical_form>(in);
}

// class_scope tf_identifier
Parsed<PsOrHierarchicalTfIdentifier*> class_scoped_tf_identifier(ParserInput& in) {
  KOLVA_TRY(scope, class_scope_parser(in));
  KOLVA_TRY(name, identifier_as<TfIdentifier>(in));
  return PsOrHierarchicalTfIdentifier::make_class_scoped(in.arena, scope, name);
}

// local ::
Parsed<PsTypeIdentifierScope*> local_type_scope(ParserInput& in) {
  KOLVA_TRY(local, token(in, TokenKind::Local));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  return PsTypeIdentifierScope::make_local(in.arena, local, colons);
}

// [ package_scope | class_scope ] parameter_identifier
Parsed<PsParameterIdentifier*> scoped_parameter(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<package_or_class_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  return PsParameterIdentifier::make_scoped(in.arena, scope, name);
}

// { generate_block_identifier [ [ constant_expression ] ] . } parameter_identifier
Parsed<PsParameterIdentifier*> generate_block_parameter(ParserInput& in) {
  KOLVA_TRY(path, generate_block_path_repeat(in));
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  return PsParameterIdentifier::make_generate(in.arena, path, name);
}

// [ constant_expression ]
Parsed<PsParameterIdentifier::Generate_0_item_1_t> generate_block_index(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(index, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, index, close);
}

// generate_block_identifier [ [ constant_expression ] ] .
Parsed<GenerateBlockStep> generate_block_step(ParserInput& in) {
  KOLVA_TRY(block, identifier_as<GenerateBlockIdentifier>(in));
  KOLVA_TRY(index, opt_note<generate_block_index>(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(next, peek_identifier(in));
  return GenerateBlockStep{block, index, period};
}

// implicit_class_handle .
Parsed<PsOrHierarchicalArrayIdentifierScope*> handle_array_scope(ParserInput& in) {
  KOLVA_TRY(handle, implicit_class_handle_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return PsOrHierarchicalArrayIdentifierScope::make_implicit_class_handle(in.arena, handle, period);
}

// this . super
Parsed<ImplicitClassHandle*> this_super_handle(ParserInput& in) {
  KOLVA_TRY(this_, token(in, TokenKind::This));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(super, token(in, TokenKind::Super));
  return ImplicitClassHandle::make_this_super(in.arena, this_, period, super);
}

}  // namespace

// identifier ::= simple_identifier | escaped_identifier
Parsed<Identifier*> identifier_parser(ParserInput& in) {
  // sample, option and type_option name anything: the lexer keeps them apart only for the
  // covergroup forms they begin.
  const SpannedToken* next = in.next_of(kNameKinds);
  if (next == nullptr) return missing_identifier(in);
  in.advance();
  // A name's record depends on its token alone and is never changed after it is made, so every
  // reading of the token shares the one record.
  Identifier*& record = in.identifier_record(next);
  if (record == nullptr) return first_reading(in.arena, record, *next);
  return record;
}

Identifier* read_name(ParserInput& in) {
  const SpannedToken* next = in.checkpoint().next;
  in.advance();
  Identifier*& record = in.identifier_record(next);
  if (record == nullptr) return *first_reading(in.arena, record, *next);
  return record;
}

// c_identifier ::= [ a-zA-Z_ ] { [ a-zA-Z0-9_ ] }
Parsed<CIdentifier*> c_identifier_parser(ParserInput& in) {
  const SpannedToken* next = in.next_of(TokenKind::SimpleIdentifier);
  if (next == nullptr || next->text().find('$') != std::string_view::npos) {
    return fail_with_label(in, "a C identifier");
  }
  in.advance();
  return in.arena.make<CIdentifier>(lexeme_of(*next));
}

// system_tf_identifier ::= $[ a-zA-Z0-9_$ ]{ [ a-zA-Z0-9_$ ] }
Parsed<SystemTfIdentifier*> system_tf_identifier_parser(ParserInput& in) {
  return choice<system_task_keyword<TokenKind::DollarFatal>,
                system_task_keyword<TokenKind::DollarError>,
                system_task_keyword<TokenKind::DollarWarning>,
                system_task_keyword<TokenKind::DollarInfo>,
                system_tf_identifier_token>(in);
}

Parsed<Metadata> token_either(ParserInput& in, TokenKind a, TokenKind b) {
  const Parsed<TokenMatch> matched = token_choice(in, {a, b});
  if (!matched) return matched.failure();
  return matched->token;
}

// package_scope ::= package_identifier :: | $unit ::
Parsed<PackageScope*> package_scope_parser(ParserInput& in) {
  // Tried at nearly every name, which mostly has no :: after it.
  if (refuses<unless_second<TokenKind::ColonColon>, package_scope_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  return choice<named_package_scope, std_package_scope, unit_package_scope>(in);
}

// ps_identifier ::= [ package_scope ] identifier
Parsed<PsIdentifier*> ps_identifier_parser(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<package_scope_parser>(in));
  KOLVA_TRY(name, identifier_parser(in));
  return in.arena.make<PsIdentifier>(scope, name);
}

// ps_class_identifier ::= [ package_scope ] class_identifier
Parsed<PsClassIdentifier*> ps_class_identifier_parser(ParserInput& in) {
  return package_scoped_name<PsClassIdentifier, ClassIdentifier>(in);
}

// ps_covergroup_identifier ::= [ package_scope ] covergroup_identifier
Parsed<PsCovergroupIdentifier*> ps_covergroup_identifier_parser(ParserInput& in) {
  return package_scoped_name<PsCovergroupIdentifier, CovergroupIdentifier>(in);
}

// ps_checker_identifier ::= [ package_scope ] checker_identifier
Parsed<PsCheckerIdentifier*> ps_checker_identifier_parser(ParserInput& in) {
  return package_scoped_name<PsCheckerIdentifier, CheckerIdentifier>(in);
}

// package_or_class_scope ::= package_scope | class_scope
Parsed<PackageOrClassScope*> package_or_class_scope_parser(ParserInput& in) {
  return choice<lift<PackageOrClassScope::make_class_scope, class_scope_parser>,
                lift<PackageOrClassScope::make_package_scope, package_scope_parser>>(in);
}

// [ local :: | package_scope | class_scope ]: the scope of a type name
Parsed<PsTypeIdentifierScope*> ps_type_identifier_scope_parser(ParserInput& in) {
  return choice<local_type_scope,
                lift<PsTypeIdentifierScope::make_package_scope, package_scope_parser>,
                lift<PsTypeIdentifierScope::make_class_scope, class_scope_parser>>(in);
}

// ps_type_identifier ::= [ local :: | package_scope | class_scope ] type_identifier
Parsed<PsTypeIdentifier*> ps_type_identifier_parser(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<ps_type_identifier_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  return in.arena.make<PsTypeIdentifier>(scope, name);
}

// ps_parameter_identifier ::= [ package_scope | class_scope ] parameter_identifier
//   | { generate_block_identifier [ [ constant_expression ] ] . } parameter_identifier
Parsed<PsParameterIdentifier*> ps_parameter_identifier_parser(ParserInput& in) {
  // Both forms begin with a name; with the scoped form first, blk[1].p yields blk alone and
  // leaves its select to the caller, and the path form is reached only when a scope parses
  // without a name after it.
  return choice<scoped_parameter, generate_block_parameter>(in);
}

// { generate_block_identifier [ [ constant_expression ] ] . }
Parsed<List<GenerateBlockStep>> generate_block_path_repeat(ParserInput& in) {
  return fold_repeat0_(in, generate_block_step);
}

// hierarchical_identifier ::= [ $root . ] { identifier constant_bit_select . } identifier
Parsed<HierarchicalIdentifier*> hierarchical_identifier_parser(ParserInput& in) {
  if (HierarchicalIdentifier* lone = lone_reading<lone_hierarchical_identifier, hierarchical_identifier_parser>(in)) {
    return lone;
  }
  KOLVA_TRY(root, opt_token_pair(in, TokenKind::DollarRoot, TokenKind::Period));
  KOLVA_TRY(path, hierarchical_identifier_path_repeat(in));
  KOLVA_TRY(name, identifier_parser(in));
  return in.arena.make<HierarchicalIdentifier>(root, path, name);
}

// ps_or_hierarchical_tf_identifier ::= [ package_scope ] tf_identifier | hierarchical_tf_identifier
//   | class_scope tf_identifier
Parsed<PsOrHierarchicalTfIdentifier*> ps_or_hierarchical_tf_identifier_parser(ParserInput& in) {
  // The class-scoped form last: the two others read the first name of C#(int)::f or the package
  // scope and class of P::C::f and stop at the # or the :: after them, and only there it reads on.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(name, (ps_or_hierarchical_identifier_parser<PsOrHierarchicalTfIdentifier, TfIdentifier,
                                                        HierarchicalTfIdentifier>(in)));
  if (in.next_of({TokenKind::Pound, TokenKind::ColonColon}) == nullptr) return name;
  KOLVA_TRY(through_class, read_further<PsOrHierarchicalTfIdentifier*>(in, start, class_scoped_tf_identifier));
  return through_class != nullptr ? through_class : name;
}

// ps_or_hierarchical_net_identifier ::= [ package_scope ] net_identifier | hierarchical_net_identifier
Parsed<PsOrHierarchicalNetIdentifier*> ps_or_hierarchical_net_identifier_parser(ParserInput& in) {
  return ps_or_hierarchical_identifier_parser<PsOrHierarchicalNetIdentifier, NetIdentifier,
                                              HierarchicalNetIdentifier>(in);
}

// ps_or_hierarchical_property_identifier ::= [ package_scope ] property_identifier
//   | hierarchical_property_identifier
Parsed<PsOrHierarchicalPropertyIdentifier*> ps_or_hierarchical_property_identifier_parser(ParserInput& in) {
  return ps_or_hierarchical_identifier_parser<PsOrHierarchicalPropertyIdentifier, PropertyIdentifier,
                                              HierarchicalPropertyIdentifier>(in);
}

// ps_or_hierarchical_sequence_identifier ::= [ package_scope ] sequence_identifier
//   | hierarchical_sequence_identifier
Parsed<PsOrHierarchicalSequenceIdentifier*> ps_or_hierarchical_sequence_identifier_parser(ParserInput& in) {
  return ps_or_hierarchical_identifier_parser<PsOrHierarchicalSequenceIdentifier, SequenceIdentifier,
                                              HierarchicalSequenceIdentifier>(in);
}

// [ implicit_class_handle . | class_scope | package_scope ]: the scope of an array name
Parsed<PsOrHierarchicalArrayIdentifierScope*> ps_or_hierarchical_array_identifier_scope_parser(ParserInput& in) {
  return choice<handle_array_scope,
                lift<PsOrHierarchicalArrayIdentifierScope::make_class_scope, class_scope_parser>,
                lift<PsOrHierarchicalArrayIdentifierScope::make_package_scope, package_scope_parser>>(in);
}

// ps_or_hierarchical_array_identifier ::=
//   [ implicit_class_handle . | class_scope | package_scope ] hierarchical_array_identifier
Parsed<PsOrHierarchicalArrayIdentifier*> ps_or_hierarchical_array_identifier_parser(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<ps_or_hierarchical_array_identifier_scope_parser>(in));
  KOLVA_TRY(name, hierarchical_identifier_as<HierarchicalArrayIdentifier>(in));
  return in.arena.make<PsOrHierarchicalArrayIdentifier>(scope, name);
}

// implicit_class_handle ::= this | super | this . super
Parsed<ImplicitClassHandle*> implicit_class_handle_parser(ParserInput& in) {
  // this . super first, so that this.super is one handle; this.x takes `this` alone.
  return choice<this_super_handle,
                lift<ImplicitClassHandle::make_this, token_of<TokenKind::This>>,
                lift<ImplicitClassHandle::make_super, token_of<TokenKind::Super>>>(in);
}

// A clocking block's name is read only where a template names the reader as a template argument,
// for which g++ instantiates no body in that unit: this one is there to link against, whichever
// other units inline theirs.
template Parsed<ClockingIdentifier*> identifier_as<ClockingIdentifier>(ParserInput&);

}  // namespace kolva_parser
