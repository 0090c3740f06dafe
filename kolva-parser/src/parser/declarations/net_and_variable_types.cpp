/*
 * Turns the type part of a declaration into syntax nodes: data types, net and port types, and the
 * class names and class scopes that may qualify a name. The small parsers read a keyword through a
 * table, and the larger ones join these with optional signing and packed dimensions. Because an
 * implicit type may be empty, the parsers that accept one beside a data type take a look-ahead,
 * which decides whether the type read so far leaves a proper remainder. State passes between them
 * through the input cursor, so an attempt that only tests what follows must put the cursor back.
 * Class scopes also peek past each segment, to stop before the final name.
 */
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/net_and_variable_types.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using Atom = IntegerAtomType;
// In each of these tables a row pairs a keyword's token kind with the function that makes its
// node, so a keyword without a row is not accepted by the parser that uses the table.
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
  // Signing is read before the dimensions, and both may be missing. In `logic signed [7:0] x` the
  // vector is `logic`, the signing is `signed`, one dimension is read and `x` stays in the input;
  // `bit x` gives a null signing and an empty list.
  KOLVA_TRY(vector, integer_vector_type_parser(in));
  KOLVA_TRY(signing, opt_note(in, signing_parser));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return DataType::make_vector(in.arena, vector, signing, dimensions);
}

// integer_atom_type [ signing ]
Parsed<DataType*> atom_data_type(ParserInput& in) {
  // No packed dimensions are read after an atom type. In `int unsigned [3:0]` the parse ends in
  // front of `[`, and whoever called has to accept or reject what is left.
  KOLVA_TRY(atom, integer_atom_type_parser(in));
  KOLVA_TRY(signing, opt_note(in, signing_parser));
  return DataType::make_atom(in.arena, atom, signing);
}

// Runs the look-ahead and puts the cursor back; only its outcome counts.
Parsed<bool> look_ahead(ParserInput& in, Lookahead lookahead) {
  // The reset happens on success and on failure alike, so a look-ahead may consume tokens freely.
  // Its failure is passed on unchanged, so a caller can still tell a cut from an ordinary
  // mismatch.
  const Cursor start = in.checkpoint();
  const Parsed<bool> follows = lookahead(in);
  in.reset(start);
  return follows;
}

// data_type, kept only when an identifier follows
Parsed<VarDataType*> var_data_type_data_type(ParserInput& in) {
  // The value of `follows` is not used; the check is there to fail this alternative when no name
  // comes after the type. The name itself stays in the input for the caller.
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(follows, look_ahead(in, identifier_follows));
  return VarDataType::make_data_type(in.arena, type);
}

// var data_type_or_implicit
Parsed<VarDataType*> var_data_type_var(ParserInput& in) {
  KOLVA_TRY(var, token(in, TokenKind::Var));
  // After `var` the type may be left out altogether. In `var x` no data type matches, the implicit
  // type is empty, and the identifier `x` in front of the cursor makes that acceptable.
  KOLVA_TRY(type, data_type_or_implicit_parser(in, identifier_follows));
  return VarDataType::make_var(in.arena, var, type);
}

// [ net_type ] data_type_or_implicit
Parsed<NetPortType*> net_typed_port_type(ParserInput& in) {
  // Both parts can be absent from the source. For `wire [3:0] w` the net type is `wire` and the
  // implicit type holds one dimension; for `wire w` the implicit type is empty. In either case an
  // identifier must follow, and it is not consumed.
  KOLVA_TRY(net_type, opt_note(in, net_type_parser));
  KOLVA_TRY(type, data_type_or_implicit_parser(in, identifier_follows));
  return NetPortType::make_net(in.arena, net_type, type);
}

// interconnect implicit_data_type
Parsed<NetPortType*> interconnect_port_type(ParserInput& in) {
  // The keyword is required and only an implicit type may come after it, so `interconnect logic`
  // stops in front of `logic`. No look-ahead is made here: an empty implicit type is accepted
  // whatever follows.
  KOLVA_TRY(interconnect, token(in, TokenKind::Interconnect));
  KOLVA_TRY(type, implicit_data_type_parser(in));
  return NetPortType::make_interconnect(in.arena, interconnect, type);
}

using ClassSegment = ClassType::segments_item;

// :: class_identifier [ parameter_value_assignment ]
Parsed<ClassSegment> class_type_segment(ParserInput& in) {
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  KOLVA_TRY(parameters, opt_note(in, parameter_value_assignment_parser));
  return ClassSegment{colons, name, parameters};
}

Parsed<List<ClassSegment>> class_type_segment_repeat0(ParserInput& in) {
  return fold_repeat0_(in, class_type_segment);
}

// A segment of a class scope is taken only while another :: follows it, so that the last name
// is left to the caller.
Parsed<ClassSegment> class_scope_segment(ParserInput& in) {
  // The peek leaves the second :: in place, since it begins the next segment or closes the scope.
  // In `::C::d` the segment `::C` is kept, but `::d` with no :: after it fails, which ends the
  // repeat in front of its ::.
  KOLVA_TRY(segment, class_type_segment(in));
  KOLVA_TRY(more, peek_token(in, TokenKind::ColonColon));
  return segment;
}

Parsed<List<ClassSegment>> class_scope_segment_repeat0(ParserInput& in) {
  return fold_repeat0_(in, class_scope_segment);
}

// package_scope, kept only when an identifier and :: follow it: otherwise its name is the class.
Parsed<PackageScope*> class_scope_package_scope(ParserInput& in) {
  KOLVA_TRY(scope, package_scope_parser(in));
  // The name and :: after the package scope are read only as a test, and the cursor then returns
  // to just behind the package's own ::. The failure of a missing name is carried into `colons`,
  // so one check covers both.
  const Cursor after_scope = in.checkpoint();
  const Parsed<Identifier*> name = identifier_parser(in);
  const Parsed<Metadata> colons = name ? token(in, TokenKind::ColonColon) : Parsed<Metadata>(name.failure());
  in.reset(after_scope);
  if (!colons) return colons.failure();
  return scope;
}

// class_type ::
Parsed<ClassScope*> class_scope(ParserInput& in) {
  // In `A::c` the package attempt is refused because no :: follows `c`, so `A` becomes the class
  // and `c` is left to the caller. In `P::A::B::c` the package is `P`, the class is `A`, `::B` is
  // the only segment, and the last :: closes the scope. Without that closing :: the whole scope
  // fails.
  KOLVA_TRY(package, opt_note(in, class_scope_package_scope));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  KOLVA_TRY(parameters, opt_note(in, parameter_value_assignment_parser));
  KOLVA_TRY(segments, class_scope_segment_repeat0(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  ClassType* type = in.arena.make<ClassType>(in.arena.make<PsClassIdentifier>(package, name), parameters, segments);
  return in.arena.make<ClassScope>(type, colons);
}

}  // namespace

// data_type ::= integer_vector_type [ signing ] { packed_dimension } | integer_atom_type [ signing ]
//   | non_integer_type | ... | string | chandle | ... | event | ...
Parsed<DataType*> data_type_parser(ParserInput& in) {
  // The alternatives start with different keywords, so at most one of them can match at a given
  // position and their order does not change the result.
  return choice<vector_data_type,
                atom_data_type,
                lift<DataType::make_non_integer_type, non_integer_type_parser>,
                lift<DataType::make_string, token_of<TokenKind::String>>,
                lift<DataType::make_chandle, token_of<TokenKind::Chandle>>,
                lift<DataType::make_event, token_of<TokenKind::Event>>>(in);
}

// signing ::= signed | unsigned
Parsed<Signing*> signing_parser(ParserInput& in) { return token_alternatives(in, kSignings); }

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
  // Both parts are optional, so this can succeed without consuming anything. Callers that need to
  // know whether an empty type makes sense must check what follows themselves.
  KOLVA_TRY(signing, opt_note(in, signing_parser));
  KOLVA_TRY(dimensions, packed_dimension_repeat0(in));
  return in.arena.make<ImplicitDataType>(signing, dimensions);
}

// data_type_or_implicit ::= data_type | implicit_data_type
Parsed<DataTypeOrImplicit*> data_type_or_implicit_parser(ParserInput& in, Lookahead lookahead) {
  // A data type is tried first and kept only if the look-ahead agrees; otherwise the input returns
  // to `start` for the implicit form. `logic [3:0] x` is settled by the first try, while `[3:0] x`
  // fails there and becomes an implicit type with one dimension. A cut from the data type or from
  // either look-ahead is returned at once, with no further alternative tried.
  const Cursor start = in.checkpoint();
  AlternativeErrors errors;
  const Parsed<DataType*> type = data_type_parser(in);
  if (type) {
    const Parsed<bool> follows = look_ahead(in, lookahead);
    if (follows) return DataTypeOrImplicit::make_data_type(in.arena, *type);
    if (follows.is_cut()) return follows.failure();
  } else if (type.is_cut()) {
    return type.failure();
  }
  // The errors of the first attempt are collected before the reset, while the input still stands
  // where that attempt left it. If the implicit form is refused too, `fail` reports from both
  // attempts.
  errors.add(in);
  in.reset(start);
  KOLVA_TRY(implicit, implicit_data_type_parser(in));
  const Parsed<bool> follows = look_ahead(in, lookahead);
  if (follows) return DataTypeOrImplicit::make_implicit_data_type(in.arena, implicit);
  if (follows.is_cut()) return follows.failure();
  errors.add(in);
  return errors.fail(in);
}

// Suits calls that need a name after the type. It has no need to restore the cursor, because
// `look_ahead` does so around it.
Parsed<bool> identifier_follows(ParserInput& in) { return parses<Identifier*, identifier_parser>(in); }

// var_data_type ::= data_type | var data_type_or_implicit
Parsed<VarDataType*> var_data_type_parser(ParserInput& in) {
  // Leaving out the type is possible only behind `var`: `int x` matches the first form and `var x`
  // the second, but a bare `x` matches neither.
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
  return choice<lift<DataTypeOrIncompleteClassScopedType::make_data_type, data_type_parser>>(in);
}

// class_type ::= ps_class_identifier [ parameter_value_assignment ]
//   { :: class_identifier [ parameter_value_assignment ] }
Parsed<ClassType*> class_type_parser(ParserInput& in) {
  // Segments are taken here without peeking for another ::, so the last name belongs to the type.
  // That is the difference from `class_scope`, which leaves the last name in the input.
  KOLVA_TRY(name, ps_class_identifier_parser(in));
  KOLVA_TRY(parameters, opt_note(in, parameter_value_assignment_parser));
  KOLVA_TRY(segments, class_type_segment_repeat0(in));
  return in.arena.make<ClassType>(name, parameters, segments);
}

// class_scope ::= class_type ::
// Remembered: a type name and then a parameter name are tried at the same position, and both
// may begin with a class scope.
Parsed<ClassScope*> class_scope_parser(ParserInput& in) {
  return remembered<class_scope>(in);
}

}  // namespace kolva_parser
