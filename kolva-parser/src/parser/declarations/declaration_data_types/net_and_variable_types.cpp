#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/class_items.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using Atom = IntegerAtomType;
constexpr TokenAlternative<Atom> kIntegerAtomTypes[] = {
    {TokenKind::Byte, Atom::make_byte},       {TokenKind::Shortint, Atom::make_shortint},
    {TokenKind::Int, Atom::make_int},         {TokenKind::Longint, Atom::make_longint},
    {TokenKind::Integer, Atom::make_integer}, {TokenKind::Time, Atom::make_time},
};

using Vector = IntegerVectorType;
constexpr TokenAlternative<Vector> kIntegerVectorTypes[] = {
    {TokenKind::Bit, Vector::make_bit}, {TokenKind::Logic, Vector::make_logic}, {TokenKind::Reg, Vector::make_reg}};

constexpr TokenAlternative<NonIntegerType> kNonIntegerTypes[] = {
    {TokenKind::Shortreal, NonIntegerType::make_shortreal},
    {TokenKind::Real, NonIntegerType::make_real},
    {TokenKind::Realtime, NonIntegerType::make_realtime},
};

constexpr TokenAlternative<Signing> kSignings[] = {
    {TokenKind::Signed, Signing::make_signed},
    {TokenKind::Unsigned, Signing::make_unsigned},
};

constexpr TokenAlternative<SoftOrTagged> kSoftOrTagged[] = {
    {TokenKind::Soft, SoftOrTagged::make_soft},
    {TokenKind::Tagged, SoftOrTagged::make_tagged},
};

constexpr TokenAlternative<NetType> kNetTypes[] = {
    {TokenKind::Supply0, NetType::make_supply0}, {TokenKind::Supply1, NetType::make_supply1},
    {TokenKind::Tri, NetType::make_tri},         {TokenKind::Triand, NetType::make_triand},
    {TokenKind::Trior, NetType::make_trior},     {TokenKind::Trireg, NetType::make_trireg},
    {TokenKind::Tri0, NetType::make_tri0},       {TokenKind::Tri1, NetType::make_tri1},
    {TokenKind::Uwire, NetType::make_uwire},     {TokenKind::Wire, NetType::make_wire},
    {TokenKind::Wand, NetType::make_wand},       {TokenKind::Wor, NetType::make_wor},
};

// integer_vector_type [ signing ] { packed_dimension }
Parsed<DataType*> vector_data_type(ParserInput& in) {
  KOLVA_TRY(vector, integer_vector_type_parser(in));
  KOLVA_TRY(signing, optional_signing(in));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return DataType::make_vector(in.arena, vector, signing, dimensions);
}

// integer_atom_type [ signing ]
Parsed<DataType*> atom_data_type(ParserInput& in) {
  KOLVA_TRY(atom, integer_atom_type_parser(in));
  KOLVA_TRY(signing, optional_signing(in));
  return DataType::make_atom(in.arena, atom, signing);
}

Parsed<DataType*> non_integer_data_type(ParserInput& in) {
  return lift<DataType::make_non_integer_type, non_integer_type_parser>(in);
}

Parsed<DataType*> string_data_type(ParserInput& in) {
  return lift<DataType::make_string, token_of<TokenKind::String>>(in);
}

Parsed<DataType*> chandle_data_type(ParserInput& in) {
  return lift<DataType::make_chandle, token_of<TokenKind::Chandle>>(in);
}

Parsed<DataType*> event_data_type(ParserInput& in) {
  return lift<DataType::make_event, token_of<TokenKind::Event>>(in);
}

// packed [ signing ]
Parsed<DataType::StructUnion_1_t> packed_signing(ParserInput& in) {
  KOLVA_TRY(packed, token(in, TokenKind::Packed));
  KOLVA_TRY(signing, optional_signing(in));
  return tuple(in.arena, packed, signing);
}

// struct_union [ packed [ signing ] ] { struct_union_member { struct_union_member } }
//   { packed_dimension }
Parsed<DataType*> data_type_struct_union_alternative(ParserInput& in) {
  KOLVA_TRY(kind, struct_union_parser(in));
  KOLVA_TRY(packed, opt_note<packed_signing>(in));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, struct_union_member_parser(in));
  KOLVA_TRY(rest, struct_union_member_repeat0(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return DataType::make_struct_union(in.arena, kind, packed, open, first, rest, close, dimensions);
}

Parsed<SoftOrTagged*> soft_or_tagged(ParserInput& in) { return token_alternatives(in, kSoftOrTagged); }

// union [ soft | tagged ]
Parsed<StructUnion*> union_keyword(ParserInput& in) {
  KOLVA_TRY(keyword, token(in, TokenKind::Union));
  KOLVA_TRY(qualifier, opt_note<soft_or_tagged>(in));
  return StructUnion::make_union(in.arena, keyword, qualifier);
}

constexpr char kIntegralNumberLabel[] = "an integral number";

// : integral_number
Parsed<EnumNameDeclaration::range_2_t> enum_range_upper(ParserInput& in) {
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(number, (labelled<integral_number_parser, kIntegralNumberLabel>(in)));
  return tuple(in.arena, colon, number);
}

// [ integral_number [ : integral_number ] ]
Parsed<EnumNameDeclaration::range_t> enum_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(number, (labelled<integral_number_parser, kIntegralNumberLabel>(in)));
  KOLVA_TRY(upper, opt_note<enum_range_upper>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, number, upper, close);
}

// integer_atom_type [ signing ]
Parsed<EnumBaseType*> enum_atom_base_type(ParserInput& in) {
  KOLVA_TRY(atom, integer_atom_type_parser(in));
  KOLVA_TRY(signing, optional_signing(in));
  return EnumBaseType::make_atom(in.arena, atom, signing);
}

// integer_vector_type [ signing ] [ packed_dimension ]
Parsed<EnumBaseType*> enum_vector_base_type(ParserInput& in) {
  KOLVA_TRY(vector, integer_vector_type_parser(in));
  KOLVA_TRY(signing, optional_signing(in));
  KOLVA_TRY(dimension, opt_note<packed_dimension_parser>(in));
  return EnumBaseType::make_vector(in.arena, vector, signing, dimension);
}

// type_identifier [ packed_dimension ]
Parsed<EnumBaseType*> enum_type_name_base_type(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(dimension, opt_note<packed_dimension_parser>(in));
  return EnumBaseType::make_type(in.arena, name, dimension);
}

// { , enum_name_declaration }
Parsed<DataType::Enum_4_t> enum_name_declaration_tail(ParserInput& in) {
  return fold_repeat0_<comma_item<EnumNameDeclaration*, enum_name_declaration_parser>>(in);
}

// enum [ enum_base_type ] { enum_name_declaration { , enum_name_declaration } } { packed_dimension }
Parsed<DataType*> data_type_enum_alternative(ParserInput& in) {
  KOLVA_TRY(keyword, token(in, TokenKind::Enum));
  KOLVA_TRY(base, opt_note<enum_base_type_parser>(in));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, enum_name_declaration_parser(in));
  KOLVA_TRY(rest, enum_name_declaration_tail(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return DataType::make_enum(in.arena, keyword, base, open, first, rest, close, dimensions);
}

// . modport_identifier
Parsed<DataType::VirtualInterface_4_t> modport_part(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(modport, identifier_as<ModportIdentifier>(in));
  return tuple(in.arena, period, modport);
}

// virtual [ interface ] interface_identifier [ parameter_value_assignment ] [ . modport_identifier ]
Parsed<DataType*> data_type_virtual_interface_alternative(ParserInput& in) {
  KOLVA_TRY(virtual_, token(in, TokenKind::Virtual));
  KOLVA_TRY(interface, optional_token(in, TokenKind::Interface));
  KOLVA_TRY(name, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  KOLVA_TRY(modport, opt_note<modport_part>(in));
  return DataType::make_virtual_interface(in.arena, virtual_, interface, name, parameters, modport);
}

// class_type, refused when a whole packed dimension follows it: the type-name form takes that.
Parsed<DataType*> data_type_class_type_alternative(ParserInput& in) {
  KOLVA_TRY(type, class_type_parser(in));
  KOLVA_TRY(undimensioned, not_followed_by<packed_dimension_parser>(in));
  return DataType::make_class_type(in.arena, type);
}

// [ class_scope | package_scope ] type_identifier { packed_dimension }
Parsed<DataType*> data_type_type_name_alternative(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<class_or_package_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return DataType::make_type_name(in.arena, scope, name, dimensions);
}

// The same text as the class type's first name, so it is reached only when both name forms fail.
Parsed<DataType*> data_type_covergroup_alternative(ParserInput& in) {
  return lift<DataType::make_ps_covergroup_identifier, ps_covergroup_identifier_parser>(in);
}

Parsed<DataType*> data_type_type_reference_alternative(ParserInput& in) {
  return lift<DataType::make_type_reference, type_reference_parser>(in);
}

// The class type is tried before the type-name form, which the packed dimensions after a name
// then take.
Parsed<DataType*> data_type(ParserInput& in) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<data_type_parser>()) return nesting.fail();
  return choice<vector_data_type,
                atom_data_type,
                non_integer_data_type,
                data_type_struct_union_alternative,
                data_type_enum_alternative,
                string_data_type,
                chandle_data_type,
                data_type_virtual_interface_alternative,
                data_type_class_type_alternative,
                data_type_type_name_alternative,
                event_data_type,
                data_type_covergroup_alternative,
                data_type_type_reference_alternative>(in);
}

}  // namespace
}  // namespace kolva_parser

// The fast pass's readings of a data type, after the alternatives they take.
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.fast.hpp"

namespace kolva_parser {
namespace {

// type ( operand ): the operand an expression or a data type.
template <class Form, TypeReference* (*make)(Arena&, Form), auto operand_parser>
Parsed<TypeReference*> type_reference_form(ParserInput& in) {
  KOLVA_TRY(type, token(in, TokenKind::Type));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(operand, operand_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return make(in.arena, tuple(in.arena, type, open, operand, close));
}

// The expression form comes first, so a name or a selected name is an expression.
Parsed<TypeReference*> type_reference(ParserInput& in) {
  using T = TypeReference;
  return choice<type_reference_form<T::Expression_t, T::make_expression, whole_expression>,
                type_reference_form<T::DataType_t, T::make_data_type,
                                    data_type_or_incomplete_class_scoped_type_parser>>(in);
}

// data_type, kept only when an identifier follows
Parsed<VarDataType*> var_data_type_data_type(ParserInput& in) {
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(follows, look_ahead(in, identifier_follows));
  return VarDataType::make_data_type(in.arena, type);
}

// var data_type_or_implicit
Parsed<VarDataType*> var_data_type_var(ParserInput& in) {
  KOLVA_TRY(var, token(in, TokenKind::Var));
  KOLVA_TRY(type, data_type_or_implicit_parser(in, identifier_follows));
  return VarDataType::make_var(in.arena, var, type);
}

// [ net_type ] data_type_or_implicit
Parsed<NetPortType*> net_typed_port_type(ParserInput& in) {
  KOLVA_TRY(net_type, opt_note<net_type_parser>(in));
  KOLVA_TRY(type, data_type_or_implicit_parser(in, identifier_follows));
  return NetPortType::make_net(in.arena, net_type, type);
}

// interconnect implicit_data_type
Parsed<NetPortType*> interconnect_port_type(ParserInput& in) {
  KOLVA_TRY(interconnect, token(in, TokenKind::Interconnect));
  KOLVA_TRY(type, implicit_data_type_parser(in));
  return NetPortType::make_interconnect(in.arena, interconnect, type);
}

using ClassSegment = ClassType::segments_item;

// :: class_identifier [ parameter_value_assignment ]
Parsed<ClassSegment> class_type_segment(ParserInput& in) {
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  return ClassSegment{colons, name, parameters};
}

Parsed<List<ClassSegment>> class_type_segment_repeat0(ParserInput& in) {
  return fold_repeat0_<class_type_segment>(in);
}

// A segment of a class scope is taken only while another :: follows it, so that the last name
// is left to the caller.
Parsed<ClassSegment> class_scope_segment(ParserInput& in) {
  KOLVA_TRY(segment, class_type_segment(in));
  KOLVA_TRY(more, peek_token(in, TokenKind::ColonColon));
  return segment;
}

Parsed<List<ClassSegment>> class_scope_segment_repeat0(ParserInput& in) {
  return fold_repeat0_<class_scope_segment>(in);
}

// package_scope, kept only when an identifier and :: follow it: otherwise its name is the class.
Parsed<PackageScope*> class_scope_package_scope(ParserInput& in) {
  KOLVA_TRY(scope, package_scope_parser(in));
  KOLVA_TRY(class_follows, (followed_by<identifier_parser, token_of<TokenKind::ColonColon>>(in)));
  return scope;
}

// What follows the first name of a class scope. Out of line and called last, so that the frame
// around its parameters, which may nest class scopes as deeply as the input, holds only this.
[[gnu::noinline]] Parsed<ClassScope*> class_scope_after_name(ParserInput& in, PackageScope* package,
                                                             ClassIdentifier* name) {
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  KOLVA_TRY(segments, class_scope_segment_repeat0(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  ClassType* type = in.arena.make<ClassType>(in.arena.make<PsClassIdentifier>(package, name), parameters, segments);
  return in.arena.make<ClassScope>(type, colons);
}

// class_type ::
Parsed<ClassScope*> class_scope(ParserInput& in) {
  if (ClassScope* lone = lone_reading<lone_class_scope, class_scope>(in)) return lone;
  KOLVA_TRY(package, opt_note<class_scope_package_scope>(in));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  return class_scope_after_name(in, package, name);
}

// data_type, kept where `lookahead` succeeds after it
Parsed<DataTypeOrImplicit*> explicit_data_type(ParserInput& in, Lookahead lookahead) {
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(follows, look_ahead(in, lookahead));
  return DataTypeOrImplicit::make_data_type(in.arena, type);
}

// implicit_data_type, kept where `lookahead` succeeds after it
Parsed<DataTypeOrImplicit*> implicit_data_type(ParserInput& in, Lookahead lookahead) {
  KOLVA_TRY(implicit, implicit_data_type_parser(in));
  KOLVA_TRY(follows, look_ahead(in, lookahead));
  return DataTypeOrImplicit::make_implicit_data_type(in.arena, implicit);
}

}  // namespace

// data_type ::= integer_vector_type [ signing ] { packed_dimension } | integer_atom_type [ signing ]
//   | non_integer_type | struct_union [ packed [ signing ] ] { struct_union_member { struct_union_member } }
//     { packed_dimension }
//   | enum [ enum_base_type ] { enum_name_declaration { , enum_name_declaration } } { packed_dimension }
//   | string | chandle | virtual [ interface ] interface_identifier [ parameter_value_assignment ]
//     [ . modport_identifier ]
//   | [ class_scope | package_scope ] type_identifier { packed_dimension } | class_type | event
//   | ps_covergroup_identifier | type_reference
// Remembered: the contexts, the port forms and the parameter values try a type again where
// another reading failed, and a type reference reads its operand both as an expression and as a
// type.
Parsed<DataType*> data_type_parser(ParserInput& in) {
  if (DataType* lone = lone_reading<lone_data_type, data_type_parser>(in)) return lone;
  return remembered<data_type>(in);
}

// integer_type ::= integer_vector_type | integer_atom_type
// The atom keywords are tried first.
Parsed<IntegerType*> integer_type_parser(ParserInput& in) {
  return choice<lift<IntegerType::make_integer_atom_type, integer_atom_type_parser>,
                lift<IntegerType::make_integer_vector_type, integer_vector_type_parser>>(in);
}

// simple_type ::= integer_type | non_integer_type | ps_type_identifier | ps_parameter_identifier
Parsed<SimpleType*> simple_type_parser(ParserInput& in) {
  return choice<lift<SimpleType::make_integer_type, integer_type_parser>,
                lift<SimpleType::make_non_integer_type, non_integer_type_parser>,
                lift<SimpleType::make_ps_type_identifier, ps_type_identifier_parser>,
                lift<SimpleType::make_ps_parameter_identifier, ps_parameter_identifier_parser>>(in);
}

// casting_type ::= simple_type | constant_primary | signing | string | const
// A casting type that begins with a name is a simple type; the constant primary is left the
// others: literals, parenthesised expressions, concatenations and the like.
Parsed<CastingType*> casting_type_parser(ParserInput& in) {
  return choice<lift<CastingType::make_simple_type, simple_type_parser>,
                lift<CastingType::make_constant_primary, constant_primary_no_cast_parser>,
                lift<CastingType::make_signing, signing_parser>,
                lift<CastingType::make_string, token_of<TokenKind::String>>,
                lift<CastingType::make_const, token_of<TokenKind::Const>>>(in);
}

// struct_union ::= struct | union [ soft | tagged ]
Parsed<StructUnion*> struct_union_parser(ParserInput& in) {
  return choice<lift<StructUnion::make_struct, token_of<TokenKind::Struct>>, union_keyword>(in);
}

// struct_union_member ::= { attribute_instance } [ random_qualifier ] data_type_or_void
//   list_of_variable_decl_assignments ;
Parsed<StructUnionMember*> struct_union_member_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(qualifier, opt_note<random_qualifier_parser>(in));
  KOLVA_TRY(type, data_type_or_void_parser(in));
  KOLVA_TRY(variables, list_of_variable_decl_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<StructUnionMember>(attributes, qualifier, type, variables, semicolon);
}

Parsed<List<StructUnionMember*>> struct_union_member_repeat0(ParserInput& in) {
  return fold_repeat0_<struct_union_member_parser>(in);
}

// enum_base_type ::= integer_atom_type [ signing ] | integer_vector_type [ signing ] [ packed_dimension ]
//   | type_identifier [ packed_dimension ]
Parsed<EnumBaseType*> enum_base_type_parser(ParserInput& in) {
  return choice<enum_atom_base_type, enum_vector_base_type, enum_type_name_base_type>(in);
}

// enum_name_declaration ::= enum_identifier [ [ integral_number [ : integral_number ] ] ]
//   [ = constant_expression ]
Parsed<EnumNameDeclaration*> enum_name_declaration_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<EnumIdentifier>(in));
  KOLVA_TRY(range, opt_note<enum_range>(in));
  KOLVA_TRY(value, opt_token_item(in, TokenKind::Eq, whole_constant_expression));
  return in.arena.make<EnumNameDeclaration>(name, range, value);
}

// signing ::= signed | unsigned
Parsed<Signing*> signing_parser(ParserInput& in) { return token_alternatives(in, kSignings); }

constexpr FirstSet kSigningKinds = kinds_of(kSignings);

Parsed<Signing*> noted_signing(ParserInput& in) { return opt_note<signing_parser>(in); }

// integer_atom_type ::= byte | shortint | int | longint | integer | time
Parsed<IntegerAtomType*> integer_atom_type_parser(ParserInput& in) {
  return token_alternatives(in, kIntegerAtomTypes);
}

// integer_vector_type ::= bit | logic | reg
Parsed<IntegerVectorType*> integer_vector_type_parser(ParserInput& in) {
  return token_alternatives(in, kIntegerVectorTypes);
}

// non_integer_type ::= shortreal | real | realtime
Parsed<NonIntegerType*> non_integer_type_parser(ParserInput& in) { return token_alternatives(in, kNonIntegerTypes); }

// implicit_data_type ::= [ signing ] { packed_dimension }
Parsed<ImplicitDataType*> implicit_data_type_parser(ParserInput& in) {
  KOLVA_TRY(signing, optional_signing(in));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  // Mostly both are absent: the record is then one that every tree shares.
  static constexpr ImplicitDataType kNone{};
  if (signing == nullptr && dimensions.empty()) return shared_record(kNone);
  return in.arena.make<ImplicitDataType>(signing, dimensions);
}

// data_type_or_implicit ::= data_type | implicit_data_type
Parsed<DataTypeOrImplicit*> data_type_or_implicit_parser(ParserInput& in, Lookahead lookahead) {
  // Written out, so that the choice read at every declaration costs no call of its own.
  Alternatives forms(in);
  const Parsed<DataTypeOrImplicit*> explicit_type = explicit_data_type(in, lookahead);
  if (forms.end(explicit_type)) return explicit_type;
  return forms.last(implicit_data_type(in, lookahead));
}

Parsed<DataTypeOrImplicit*> implicit_data_type_or_implicit_parser(ParserInput& in, Lookahead lookahead) {
  return implicit_data_type(in, lookahead);
}

DataTypeOrImplicit* explicit_data_type_of(Arena& arena, DataType* type) {
  return DataTypeOrImplicit::make_data_type(arena, type);
}

Parsed<bool> identifier_follows(ParserInput& in) { return parses<Identifier*, identifier_parser>(in); }

// var_data_type ::= data_type | var data_type_or_implicit
Parsed<VarDataType*> var_data_type_parser(ParserInput& in) {
  return choice<var_data_type_data_type, var_data_type_var>(in);
}

// net_port_type ::= [ net_type ] data_type_or_implicit | nettype_identifier
//   | interconnect implicit_data_type
Parsed<NetPortType*> net_port_type_parser(ParserInput& in) {
  return choice<net_typed_port_type,
                lift<NetPortType::make_nettype_identifier, identifier_as<NettypeIdentifier>>,
                interconnect_port_type>(in);
}

// net_type ::= supply0 | supply1 | tri | triand | trior | trireg | tri0 | tri1 | uwire | wire
//   | wand | wor
Parsed<NetType*> net_type_parser(ParserInput& in) { return token_alternatives(in, kNetTypes); }

// data_type_or_incomplete_class_scoped_type ::= data_type | incomplete_class_scoped_type
Parsed<DataTypeOrIncompleteClassScopedType*> data_type_or_incomplete_class_scoped_type_parser(ParserInput& in) {
  using D = DataTypeOrIncompleteClassScopedType;
  return choice<lift<D::make_data_type, data_type_parser>,
                lift<D::make_incomplete_class_scoped_type, incomplete_class_scoped_type_parser>>(in);
}

// incomplete_class_scoped_type ::= type_identifier :: type_identifier_or_class_type
//   | incomplete_class_scoped_type :: type_identifier_or_class_type
// The left-recursive chain is read as a loop: every further :: takes one more link.
Parsed<IncompleteClassScopedType*> incomplete_class_scoped_type_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(member, type_identifier_or_class_type_parser(in));
  IncompleteClassScopedType* chain = IncompleteClassScopedType::make_first(in.arena, name, colons, member);
  while (const SpannedToken* more = in.next_of(TokenKind::ColonColon)) {
    in.advance();
    KOLVA_TRY(next, type_identifier_or_class_type_parser(in));
    chain = IncompleteClassScopedType::make_further(in.arena, chain, Metadata{&more->span}, next);
  }
  return chain;
}

// type_identifier_or_class_type ::= type_identifier | class_type
// A name is always the type identifier; the class type is reached only by one that begins with
// $unit ::.
Parsed<TypeIdentifierOrClassType*> type_identifier_or_class_type_parser(ParserInput& in) {
  return choice<lift<TypeIdentifierOrClassType::make_type_identifier, identifier_as<TypeIdentifier>>,
                lift<TypeIdentifierOrClassType::make_class_type, class_type_parser>>(in);
}

// class_or_package_scope ::= class_scope | package_scope
Parsed<ClassOrPackageScope*> class_or_package_scope_parser(ParserInput& in) {
  return choice<lift<ClassOrPackageScope::make_class_scope, class_scope_parser>,
                lift<ClassOrPackageScope::make_package_scope, package_scope_parser>>(in);
}

// data_type_or_void ::= data_type | void
Parsed<DataTypeOrVoid*> data_type_or_void_parser(ParserInput& in) {
  return choice<lift<DataTypeOrVoid::make_data_type, data_type_parser>,
                lift<DataTypeOrVoid::make_void, token_of<TokenKind::Void>>>(in);
}

// type_reference ::= type ( expression ) | type ( data_type_or_incomplete_class_scoped_type )
// Remembered: nested references are read by both forms at every level.
Parsed<TypeReference*> type_reference_parser(ParserInput& in) { return remembered<type_reference>(in); }

// interface_class_type ::= ps_class_identifier [ parameter_value_assignment ]
Parsed<InterfaceClassType*> interface_class_type_parser(ParserInput& in) {
  KOLVA_TRY(name, ps_class_identifier_parser(in));
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  return in.arena.make<InterfaceClassType>(name, parameters);
}

// class_type ::= ps_class_identifier [ parameter_value_assignment ]
//   { :: class_identifier [ parameter_value_assignment ] }
Parsed<ClassType*> class_type_parser(ParserInput& in) {
  KOLVA_TRY(name, ps_class_identifier_parser(in));
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  KOLVA_TRY(segments, class_type_segment_repeat0(in));
  return in.arena.make<ClassType>(name, parameters, segments);
}

// class_scope ::= class_type ::
// Remembered: a type name and then a parameter name are tried at the same position, and both
// may begin with a class scope.
Parsed<ClassScope*> class_scope_parser(ParserInput& in) {
  // Tried at nearly every name. Its first name, or the package scope's, is followed by :: or by
  // the # of the class's parameters.
  if (refuses<unless_second<TokenKind::ColonColon, TokenKind::Pound>, class_scope_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  return remembered<class_scope>(in);
}

}  // namespace kolva_parser
