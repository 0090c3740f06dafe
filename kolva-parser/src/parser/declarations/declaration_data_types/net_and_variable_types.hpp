// Net and variable types (IEEE 1800 Annex A.2.2.1): data types, the implicit type, and the
// type-or-implicit of each declaration context with the look-ahead that tells them apart.
#pragma once

#include <array>

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/node.hpp"

namespace kolva_parser {

// The token kinds of a table of token alternatives, for the fast mode's test of an optional one.
template <class Choice, size_t N>
constexpr FirstSet kinds_of(const TokenAlternative<Choice> (&alternatives)[N]) {
  FirstSet kinds;
  for (const TokenAlternative<Choice>& alternative : alternatives) kinds.add(static_cast<size_t>(alternative.kind));
  return kinds;
}

Parsed<kolva_syntax::DataType*> data_type_parser(ParserInput& in);
Parsed<kolva_syntax::IntegerType*> integer_type_parser(ParserInput& in);
Parsed<kolva_syntax::SimpleType*> simple_type_parser(ParserInput& in);
Parsed<kolva_syntax::CastingType*> casting_type_parser(ParserInput& in);
Parsed<kolva_syntax::StructUnion*> struct_union_parser(ParserInput& in);
Parsed<kolva_syntax::StructUnionMember*> struct_union_member_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::StructUnionMember*>> struct_union_member_repeat0(ParserInput& in);
Parsed<kolva_syntax::EnumBaseType*> enum_base_type_parser(ParserInput& in);
Parsed<kolva_syntax::EnumNameDeclaration*> enum_name_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::Signing*> signing_parser(ParserInput& in);
// The kinds of the signing keywords.
extern const FirstSet kSigningKinds;
// [ signing ] where the fast mode does not end it in place, out of line.
Parsed<kolva_syntax::Signing*> noted_signing(ParserInput& in);
// [ signing ], read after every vector and atom type and mostly absent: the fast mode, which
// notes nothing, tests the token in place.
inline Parsed<kolva_syntax::Signing*> optional_signing(ParserInput& in) {
  if (refuses<unless_first_in<kSigningKinds>, noted_signing, Refused::Empty>(in)) return nullptr;
  return noted_signing(in);
}
Parsed<kolva_syntax::IntegerAtomType*> integer_atom_type_parser(ParserInput& in);
Parsed<kolva_syntax::IntegerVectorType*> integer_vector_type_parser(ParserInput& in);
Parsed<kolva_syntax::NonIntegerType*> non_integer_type_parser(ParserInput& in);
// Never backtracks; consumes nothing when neither a signing nor a dimension follows.
Parsed<kolva_syntax::ImplicitDataType*> implicit_data_type_parser(ParserInput& in);
Parsed<kolva_syntax::VarDataType*> var_data_type_parser(ParserInput& in);
Parsed<kolva_syntax::NetPortType*> net_port_type_parser(ParserInput& in);
Parsed<kolva_syntax::NetType*> net_type_parser(ParserInput& in);
Parsed<kolva_syntax::DataTypeOrIncompleteClassScopedType*> data_type_or_incomplete_class_scoped_type_parser(
    ParserInput& in);
Parsed<kolva_syntax::IncompleteClassScopedType*> incomplete_class_scoped_type_parser(ParserInput& in);
Parsed<kolva_syntax::TypeIdentifierOrClassType*> type_identifier_or_class_type_parser(ParserInput& in);
Parsed<kolva_syntax::ClassOrPackageScope*> class_or_package_scope_parser(ParserInput& in);
Parsed<kolva_syntax::DataTypeOrVoid*> data_type_or_void_parser(ParserInput& in);
Parsed<kolva_syntax::TypeReference*> type_reference_parser(ParserInput& in);
Parsed<kolva_syntax::ClassType*> class_type_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceClassType*> interface_class_type_parser(ParserInput& in);
// The scope stops before the last name of a :: chain, which is left to the caller as the
// member's name; it fails with a Backtrack unless a class type and its :: stand here.
Parsed<kolva_syntax::ClassScope*> class_scope_parser(ParserInput& in);

// What must follow the type in one declaration context; it is run and then undone.
using Lookahead = Parsed<bool> (*)(ParserInput&);

// Whether `P` parses here; the caller undoes what it consumed.
template <class T, Parsed<T> (*P)(ParserInput&)>
Parsed<bool> parses(ParserInput& in) {
  const Parsed<T> result = P(in);
  if (!result) return result.failure();
  return true;
}

// data_type_or_implicit ::= data_type | implicit_data_type, each kept only when `lookahead`
// succeeds after it: the parser has no symbol table, so a name before the declared one is a
// type only when what the context declares still follows.
Parsed<kolva_syntax::DataTypeOrImplicit*> data_type_or_implicit_parser(ParserInput& in, Lookahead lookahead);
// Its implicit alternative alone, for a reading that has tried the data type in its own way.
Parsed<kolva_syntax::DataTypeOrImplicit*> implicit_data_type_or_implicit_parser(ParserInput& in, Lookahead lookahead);
// `type` as the data type alternative.
kolva_syntax::DataTypeOrImplicit* explicit_data_type_of(kolva_syntax::Arena& arena, kolva_syntax::DataType* type);

// A declaration's data_type_or_implicit and what `rest` reads after it.
template <class Rest>
struct TypedRest {
  kolva_syntax::DataTypeOrImplicit* type;
  Rest rest;

  // The type's tree, which the checking build compares with the production's: what the rest
  // reads after the same type, to the same token, is the same.
  std::array<kolva_syntax::Node, 1> trees() const { return {kolva_syntax::Node(type)}; }
};

// The fast mode's reading of `typed_rest`: the data type, then `rest` at once. Its first steps
// read what the type's look-ahead reads, at the same place and as deep, so it stands exactly where
// the grammar's reading keeps the data type, and the implicit type follows where it fails; nothing
// is read twice. Out of line, off the frame of the declaration.
template <class Rest, Parsed<Rest> (*rest)(ParserInput&), Lookahead lookahead>
[[gnu::noinline]] Parsed<TypedRest<Rest>> fast_typed_rest(ParserInput& in) {
  const Attempt attempt(in);
  const Parsed<kolva_syntax::DataType*> type = data_type_parser(in);
  if (type.is_cut()) return type.failure();
  if (type && first_set<rest>().has(in.current_kind())) {
    const Parsed<Rest> value = rest(in);
    if (value) return TypedRest<Rest>{explicit_data_type_of(in.arena, *type), *value};
    if (value.is_cut()) return value.failure();
  }
  attempt.undo();
  KOLVA_TRY(implicit, implicit_data_type_or_implicit_parser(in, lookahead));
  KOLVA_TRY(value, rest(in));
  return TypedRest<Rest>{implicit, value};
}

// data_type_or_implicit, kept where `lookahead` reads after it, then `rest`, as written.
template <class Rest, Parsed<Rest> (*rest)(ParserInput&), Lookahead lookahead>
Parsed<TypedRest<Rest>> plain_typed_rest(ParserInput& in) {
  KOLVA_TRY(type, data_type_or_implicit_parser(in, lookahead));
  KOLVA_TRY(value, rest(in));
  return TypedRest<Rest>{type, value};
}

// data_type_or_implicit, kept where `lookahead` reads after it, then `rest`, which fails exactly
// where that look-ahead fails, and Cuts where it Cuts: the fast mode reads it as fast_typed_rest.
template <class Rest, Parsed<Rest> (*rest)(ParserInput&), Lookahead lookahead>
Parsed<TypedRest<Rest>> typed_rest(ParserInput& in) {
  return fast_reading<fast_typed_rest<Rest, rest, lookahead>, plain_typed_rest<Rest, rest, lookahead>>(in);
}

// The contexts whose declared name follows the type directly.
Parsed<bool> identifier_follows(ParserInput& in);

}  // namespace kolva_parser
