// The fast pass's claims on the productions of net_and_variable_types.cpp, which alone includes
// this file after the alternatives of the data type that they take (parser/fast.hpp says what a
// claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {
namespace {

constexpr FirstSet kVectorKinds = kinds_of(kIntegerVectorTypes);
constexpr FirstSet kAtomKinds = kinds_of(kIntegerAtomTypes);
constexpr FirstSet kNonIntegerKinds = kinds_of(kNonIntegerTypes);

// What makes a type that begins with a name more than the name: the :: of a scope, the # of a
// class's parameters, the [ of a packed dimension.
constexpr FirstSet kAfterTypeName{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Bracket};

// class_type of one name, the reading of the class-type alternative where none of
// kAfterTypeName follows the name.
Parsed<DataType*> lone_class_type(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  ClassType* type = in.arena.make<ClassType>(in.arena.make<PsClassIdentifier>(nullptr, name), nullptr,
                                              ClassType::segments_t{});
  return DataType::make_class_type(in.arena, type);
}

// class_type of a package's name, :: and one name, p::t, where none of kAfterTypeName follows.
Parsed<DataType*> package_scoped_class_type(ParserInput& in) {
  KOLVA_TRY(name, ps_class_identifier_parser(in));
  ClassType* type = in.arena.make<ClassType>(name, nullptr, ClassType::segments_t{});
  return DataType::make_class_type(in.arena, type);
}

// The form of a type that begins with a name: the name alone, or a package's name, :: and a
// name, that none of kAfterTypeName follows. Null for any other.
Parser<DataType*> named_data_type_form(LookAhead ahead) {
  if (!kAfterTypeName.has(ahead.kind(1))) return lone_class_type;
  if (ahead.kind(1) != static_cast<size_t>(TokenKind::ColonColon) || !is_name_kind(ahead.kind(2))) return nullptr;
  return kAfterTypeName.has(ahead.kind(3)) ? nullptr : package_scoped_class_type;
}

// The alternative of the data type's choice that alone can take the tokens at the cursor and ends
// as the choice would, for the types most declarations name: one that a keyword of a vector,
// atom, non-integer, string, chandle or event type begins, or a name, or a package's name and a
// name, that none of kAfterTypeName follows, which the class type takes. Null for any other type.
Parser<DataType*> lone_data_type_form(LookAhead ahead) {
  const size_t first = ahead.kind(0);
  if (is_name_kind(first)) return named_data_type_form(ahead);
  if (kVectorKinds.has(first)) return vector_data_type;
  if (kAtomKinds.has(first)) return atom_data_type;
  if (kNonIntegerKinds.has(first)) return non_integer_data_type;
  if (first == static_cast<size_t>(TokenKind::String)) return string_data_type;
  if (first == static_cast<size_t>(TokenKind::Chandle)) return chandle_data_type;
  if (first == static_cast<size_t>(TokenKind::Event)) return event_data_type;
  return nullptr;
}

// The fast mode's reading of a type of lone_data_type_form: that form alone, held by the type's
// nesting guard as the choice is, where the guard cannot cut; remembered as the choice's run
// would be. Null where it does not apply or fails, having read nothing, and in every other mode:
// the choice then reads the type, and fails as the form did.
DataType* lone_data_type(ParserInput& in) {
  if (!takes_shortcuts(in)) return nullptr;
  const LookAhead ahead(in);
  const Parser<DataType*> form = lone_data_type_form(ahead);
  if (form == nullptr || !ahead.nests_within_limit()) return nullptr;
  const size_t position = in.position();
  const Attempt attempt(in);
  const Parsed<DataType*> type = [&] {
    const NestingGuard nesting(in);
    return form(in);
  }();
  if (type) return remembered_shortcut<data_type>(in, position, 0, *type);
  attempt.undo();
  return nullptr;
}

// A class scope of one name, p::, which no name and another :: or a class's # follow: there the
// package scope and the segments after the name are read only to be given up.
bool lone_name_scope(LookAhead ahead) {
  return is_name_kind(ahead.kind(0)) && ahead.kind(1) == static_cast<size_t>(TokenKind::ColonColon) &&
         !(is_name_kind(ahead.kind(2)) && is_one_of(ahead.kind(3), {TokenKind::ColonColon, TokenKind::Pound}));
}

// The fast mode's reading of a class scope of lone_name_scope: the name and the ::, as the
// production reads them there. Null elsewhere, and in every other mode, reading nothing.
ClassScope* lone_class_scope(ParserInput& in) {
  if (!takes_shortcuts(in) || !lone_name_scope(LookAhead(in))) return nullptr;
  // The test has seen the name and the ::.
  ClassIdentifier* name = *identifier_as<ClassIdentifier>(in);
  const Metadata colons = *token(in, TokenKind::ColonColon);
  ClassType* type =
      in.arena.make<ClassType>(in.arena.make<PsClassIdentifier>(nullptr, name), nullptr, List<ClassType::segments_item>{nullptr, 0});
  return in.arena.make<ClassScope>(type, colons);
}

}  // namespace
}  // namespace kolva_parser
