// The fast pass's claims on the productions of primaries.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include <initializer_list>

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// The names up to `end`, as hierarchical_identifier_parser reads them where no select follows any.
HierarchicalIdentifier* dotted_hierarchical_identifier(ParserInput& in, size_t end);

namespace {

// Most names have no selects and no class qualifier: those absent parts are shared records.
constexpr BitSelect kNoBitSelect{};
constexpr ConstantBitSelect kNoConstantBitSelect{};
constexpr Select kNoSelect{nullptr, shared_record(kNoBitSelect), nullptr};
constexpr ConstantSelect kNoConstantSelect{nullptr, shared_record(kNoConstantBitSelect), nullptr};
constexpr ClassQualifier kNoClassQualifier{};
const ClassQualifierOrPackageScope kNoClassQualifierOrPackageScope{ClassQualifierOrPackageScope::Tag{
    choice_word(ClassQualifierOrPackageScope::Alt::ClassQualifier, shared_record(kNoClassQualifier))}};

// The tokens after a literal, and after a constant primary's literal, that carry on the forms
// after a cast: there a literal is not read alone.
constexpr FirstSet kPrimaryLiteralUnsettledBy{TokenKind::Apost, TokenKind::Period};
constexpr FirstSet kConstantLiteralUnsettledBy{TokenKind::Apost};

// The path steps of the names before `end`, each before its . Out of line: most names stand alone.
[[gnu::noinline]] HierarchicalIdentifier::path_t dotted_path(ParserInput& in, size_t end) {
  RepeatedItems<HierarchicalIdentifier::path_item> steps(in);
  for (size_t offset = 1; offset < end; offset += 2) {
    Identifier* name = read_name(in);
    const Metadata period{&in.checkpoint().next->span};
    in.advance();
    steps.push_back(HierarchicalIdentifier::path_item{name, shared_record(kNoConstantBitSelect), period});
  }
  return steps.list();
}

// The offset of the token after the names, scopes, class parameters, selects, arguments and
// constraints of a type or a constant primary that the name at the cursor begins (CVA6Cfg.XLEN,
// p.a[1], p::T, C#(8)::f(1)): the tokens a casting type or the type of an assignment pattern
// spans, which their ' follows. A name after a . or :: is taken whatever its kind; 0 where a
// group is too long to tell.
[[gnu::noinline]] size_t type_end(LookAhead ahead) {
  constexpr size_t kFurthest = 64;
  for (size_t offset = 1; offset < kFurthest; ++offset) {
    const size_t kind = ahead.kind(offset);
    if (is_one_of(kind, {TokenKind::Bracket, TokenKind::Paren, TokenKind::Brace})) {
      const size_t end = group_end(ahead, offset);
      if (end == 0) return 0;
      offset = end - 1;
    } else if (is_one_of(kind, {TokenKind::Period, TokenKind::ColonColon})) {
      ++offset;
    } else if (!is_one_of(kind, {TokenKind::Pound, TokenKind::With}) && !is_name_kind(kind)) {
      return offset;
    }
  }
  return 0;
}

// Whether the type that the name at the cursor begins is followed by ' and `opening`, or lies too
// far to tell.
bool apostrophe_after_type(LookAhead ahead, TokenKind opening) {
  const size_t end = type_end(ahead);
  return end == 0 || (ahead.kind(end) == static_cast<size_t>(TokenKind::Apost) &&
                      ahead.kind(end + 1) == static_cast<size_t>(opening));
}

// An assignment pattern whose type begins with a name: a type name, which a scope's :: or # or
// the ' of the pattern follows, and which leads to the '{ of the pattern. Its type reads nothing
// nested but class parameters, whose nesting guards cannot cut within the limit where the type
// ends near enough to be told.
bool unless_pattern_after_type(LookAhead ahead) {
  if (unless_after_name<TokenKind::ColonColon, TokenKind::Pound, TokenKind::Apost>(ahead)) return true;
  return is_name_kind(ahead.kind(0)) && !apostrophe_after_type(ahead, TokenKind::Brace) && ahead.nests_within_limit();
}

// A cast that begins with a name: its casting type is then a type name, which a scope's :: or #
// or the ' of the cast follows, or a parameter with selects, and it leads to the '( of the cast.
bool unless_cast_after_name(LookAhead ahead) {
  if (unless_after_name<TokenKind::ColonColon, TokenKind::Pound, TokenKind::Apost, TokenKind::Period,
                        TokenKind::Bracket>(ahead)) {
    return true;
  }
  return is_name_kind(ahead.kind(0)) && !apostrophe_after_type(ahead, TokenKind::Paren) && ahead.nests_within_limit();
}

// A time literal whose unit, a name that touches the number, does not follow.
bool unless_unit_follows(LookAhead ahead) {
  const SpannedToken* unit = ahead.token(1);
  return unit == nullptr || unit->kind() != TokenKind::SimpleIdentifier || !unit->touches_number();
}

// The same at a number that a time literal could begin with.
bool unless_unit_follows_number(LookAhead ahead) {
  return is_one_of(ahead.kind(0), {TokenKind::UnsignedNumber, TokenKind::FixedPointNumber}) &&
         unless_unit_follows(ahead);
}

constexpr FirstSet kNames{kNameKinds};

// The tokens after a name that a primary goes on over, or before which another form takes the
// name: a class scope's :: or #, a select, and the followers hierarchical_primary refuses.
constexpr FirstSet kPrimaryNameGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Bracket, TokenKind::Period,
                                      TokenKind::Paren,      TokenKind::With,  TokenKind::Apost};

// The same for a constant primary, whose name is a call: a scope, a select, a method call, the
// arguments or attributes of the call, and the ' of an assignment pattern or a cast.
constexpr FirstSet kConstantNameGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Bracket,
                                       TokenKind::Period,     TokenKind::Paren, TokenKind::Apost};

// The choices of number_parser over the leaf of each kind of number token.
Number* unsigned_decimal(Arena& arena, UnsignedNumber* leaf) {
  return Number::make_integral_number(
      arena, IntegralNumber::make_decimal_number(arena, DecimalNumber::make_unsigned_number(arena, leaf)));
}

Number* based_decimal(Arena& arena, Lexeme token) {
  return Number::make_integral_number(arena,
                                      IntegralNumber::make_decimal_number(arena, DecimalNumber::make_based(arena, token)));
}

template <class Leaf, IntegralNumber* (*make)(Arena&, Leaf*)>
Number* integral(Arena& arena, Leaf* leaf) {
  return Number::make_integral_number(arena, make(arena, leaf));
}

template <class Leaf, RealNumber* (*make)(Arena&, Leaf*)>
Number* real(Arena& arena, Leaf* leaf) {
  return Number::make_real_number(arena, make(arena, leaf));
}

// The literal of a number, over the leaf of its token.
template <class Leaf, Number* (*number)(Arena&, Leaf)>
PrimaryLiteral* number_literal_of(Arena& arena, Leaf leaf) {
  return PrimaryLiteral::make_number(arena, number(arena, leaf));
}

PrimaryLiteral* unbased_unsized_literal_of(Arena& arena, UnbasedUnsizedLiteral* leaf) {
  return PrimaryLiteral::make_unbased_unsized_literal(arena, leaf);
}

// The leaf of a literal's token: the token itself for a based decimal number.
template <class Leaf>
Leaf leaf_of(Arena& arena, const SpannedToken& token) {
  if constexpr (std::is_same_v<Leaf, Lexeme>) {
    return lexeme_of(token);
  } else {
    return arena.make<std::remove_pointer_t<Leaf>>(lexeme_of(token));
  }
}

// The records `wrap` makes around a literal: the choices of the caller's form.
template <auto wrap>
using AroundLiteral = decltype(wrap(std::declval<Arena&>(), std::declval<PrimaryLiteral*>()));

// A literal's token as the literal of the caller's form: every choice from the form down to the
// token's leaf, made as one word.
template <auto wrap, class Leaf, PrimaryLiteral* (*literal)(Arena&, Leaf)>
AroundLiteral<wrap> literal_of_token(Arena& arena, const SpannedToken& token) {
  constexpr auto chain = [](Arena& in_arena, Leaf leaf) { return wrap(in_arena, literal(in_arena, leaf)); };
  return fused_at_once<chain>(arena, leaf_of<Leaf>(arena, token));
}

template <auto wrap, class Leaf, Number* (*number)(Arena&, Leaf)>
constexpr auto number_of_token = literal_of_token<wrap, Leaf, number_literal_of<Leaf, number>>;

template <auto wrap>
struct LiteralToken {
  TokenKind kind;
  AroundLiteral<wrap> (*make)(Arena&, const SpannedToken&);
};

// Every number is one token, whose kind settles each choice of number_parser, and so are an
// unbased unsized literal and a string.
// The literal of a string, over the leaf of its token.
template <class Leaf, StringLiteral* (*make)(Arena&, Leaf*)>
PrimaryLiteral* string_literal_of(Arena& arena, Leaf* leaf) {
  return PrimaryLiteral::make_string_literal(arena, make(arena, leaf));
}

template <auto wrap>
constexpr LiteralToken<wrap> kLiteralTokens[] = {
    {TokenKind::UnsignedNumber, number_of_token<wrap, UnsignedNumber*, unsigned_decimal>},
    {TokenKind::DecimalNumber, number_of_token<wrap, Lexeme, based_decimal>},
    {TokenKind::OctalNumber, number_of_token<wrap, OctalNumber*, integral<OctalNumber, IntegralNumber::make_octal_number>>},
    {TokenKind::BinaryNumber,
     number_of_token<wrap, BinaryNumber*, integral<BinaryNumber, IntegralNumber::make_binary_number>>},
    {TokenKind::HexNumber, number_of_token<wrap, HexNumber*, integral<HexNumber, IntegralNumber::make_hex_number>>},
    {TokenKind::FixedPointNumber,
     number_of_token<wrap, FixedPointNumber*, real<FixedPointNumber, RealNumber::make_fixed_point_number>>},
    {TokenKind::ScientificNumber,
     number_of_token<wrap, ScientificNumber*, real<ScientificNumber, RealNumber::make_scientific_number>>},
    {TokenKind::UnbasedUnsizedLiteral, literal_of_token<wrap, UnbasedUnsizedLiteral*, unbased_unsized_literal_of>},
    {TokenKind::StringLiteral,
     literal_of_token<wrap, QuotedString*, string_literal_of<QuotedString, StringLiteral::make_quoted_string>>},
    {TokenKind::TripleQuoteStringLiteral,
     literal_of_token<wrap, TripleQuotedString*,
                      string_literal_of<TripleQuotedString, StringLiteral::make_triple_quoted_string>>},
};

template <auto wrap>
constexpr auto kLiteralTokensByKind = [] {
  std::array<AroundLiteral<wrap> (*)(Arena&, const SpannedToken&), FirstSet::kEndOfInput + 1> by_kind{};
  for (const LiteralToken<wrap>& literal : kLiteralTokens<wrap>) by_kind[static_cast<size_t>(literal.kind)] = literal.make;
  return by_kind;
}();

// The literal at the cursor as the caller's form, where no time unit and none of `goes_on`
// follows it; elsewhere null, reading nothing.
template <auto wrap>
AroundLiteral<wrap> lone_literal(ParserInput& in, const FirstSet& goes_on) {
  const auto make = kLiteralTokensByKind<wrap>[in.current_kind()];
  if (make == nullptr) return nullptr;
  const LookAhead ahead(in);
  if (goes_on.has(ahead.kind(1)) || !unless_unit_follows(ahead)) return nullptr;
  const SpannedToken& token = *in.checkpoint().next;
  in.advance();
  return make(in.arena, token);
}

// A name or an unsigned number: an index or bound that reads nothing nested.
bool is_single_bound(size_t kind) { return kNames.has(kind) || kind == static_cast<size_t>(TokenKind::UnsignedNumber); }

// The length of the select at `open` where it is one index or one range of such bounds, [i], [0],
// [7:0], [hi:lo], and neither another select nor a . follows it; else 0. Before it a path step
// refuses the name, or fails without a Cut within the nesting limit: the name ends the
// hierarchical identifier, and the select is the primary's. The plain reading reads its bounds, and
// a path step's, two levels below where the operand begins: inside the operand's guard and theirs.
size_t plain_select_length(const LookAhead& ahead, size_t open) {
  if (ahead.kind(open) != static_cast<size_t>(TokenKind::Bracket) || !is_single_bound(ahead.kind(open + 1))) return 0;
  size_t length = 3;
  if (ahead.kind(open + 2) == static_cast<size_t>(TokenKind::Colon) && is_single_bound(ahead.kind(open + 3))) length = 5;
  if (ahead.kind(open + length - 1) != static_cast<size_t>(TokenKind::EBracket) ||
      is_one_of(ahead.kind(open + length), {TokenKind::Bracket, TokenKind::Period}) ||
      !ahead.nests_within_limit(2)) {
    return 0;
  }
  return length;
}

// The names up to `names`, with the plain select after them, as lone_primary_in reads them; null
// where no such select follows, or one of `unsettled_by` follows it. Out of line: most names have
// no select.
template <auto wrap>
[[gnu::noinline]] auto selected_primary(ParserInput& in, size_t names, const FirstSet& unsettled_by)
    -> decltype(wrap(in.arena, nullptr)) {
  const LookAhead ahead(in);
  const size_t select = plain_select_length(ahead, names);
  const size_t after = ahead.kind(names + select);
  if (select == 0 || kPrimaryNameGoesOn.has(after) || unsettled_by.has(after)) return nullptr;
  constexpr auto chain = [](Arena& arena, Primary::Hierarchical_t name) {
    return wrap(arena, Primary::make_hierarchical(arena, name));
  };
  HierarchicalIdentifier* name = dotted_hierarchical_identifier(in, names);
  return fused_at_once<chain>(in.arena,
                              tuple(in.arena, shared_record(kNoClassQualifierOrPackageScope), name, *select_parser(in)));
}

// The lone name, path of names or literal at the cursor, or such a name with a plain select, as
// a primary wrapped by `wrap`, the caller's choices.
template <auto wrap>
auto lone_primary_in(ParserInput& in, const FirstSet& unsettled_by) -> decltype(wrap(in.arena, nullptr)) {
  if (!takes_shortcuts(in)) return nullptr;
  const LookAhead ahead(in);
  if (kNames.has(ahead.kind(0))) {
    const size_t end = dotted_names_end(ahead);
    if (ahead.kind(end) == static_cast<size_t>(TokenKind::Bracket)) return selected_primary<wrap>(in, end, unsettled_by);
    if (kPrimaryNameGoesOn.has(ahead.kind(end)) || unsettled_by.has(ahead.kind(end))) return nullptr;
    constexpr auto chain = [](Arena& arena, Primary::Hierarchical_t name) {
      return wrap(arena, Primary::make_hierarchical(arena, name));
    };
    return fused_at_once<chain>(in.arena, tuple(in.arena, shared_record(kNoClassQualifierOrPackageScope),
                                                dotted_hierarchical_identifier(in, end), shared_record(kNoSelect)));
  }
  if (unsettled_by.has(ahead.kind(1))) return nullptr;
  constexpr auto literal = [](Arena& arena, PrimaryLiteral* read) {
    return wrap(arena, Primary::make_primary_literal(arena, read));
  };
  return lone_literal<literal>(in, kPrimaryLiteralUnsettledBy);
}

// The same as a constant primary.
template <auto wrap>
auto lone_constant_primary_in(ParserInput& in) -> decltype(wrap(in.arena, nullptr)) {
  if (!takes_shortcuts(in)) return nullptr;
  const LookAhead ahead(in);
  if (kNames.has(ahead.kind(0))) {
    if (kConstantNameGoesOn.has(ahead.kind(1))) return nullptr;
    // No symbol table tells a parameter from a function: the name is read as a call.
    HierarchicalTfIdentifier* name = in.arena.make<HierarchicalTfIdentifier>(dotted_hierarchical_identifier(in, 1));
    TfCall* call = in.arena.make<TfCall>(PsOrHierarchicalTfIdentifier::make_hierarchical(in.arena, name),
                                         TfCall::attributes_t{}, TfCall::arguments_t{nullptr});
    ConstantFunctionCall* function = in.arena.make<ConstantFunctionCall>(
        in.arena.make<FunctionSubroutineCall>(SubroutineCall::make_tf_call(in.arena, call)));
    constexpr auto chain = [](Arena& arena, ConstantPrimary::FunctionCall_t called) {
      return wrap(arena, ConstantPrimary::make_function_call(arena, called));
    };
    return fused_at_once<chain>(in.arena, tuple(in.arena, function, ConstantPrimary::Specparam_1_t{nullptr}));
  }
  constexpr auto literal = [](Arena& arena, PrimaryLiteral* read) {
    return wrap(arena, ConstantPrimary::make_primary_literal(arena, read));
  };
  return lone_literal<literal>(in, kConstantLiteralUnsettledBy);
}

constexpr auto kAsPrimary = [](Arena&, Primary* primary) { return primary; };
constexpr auto kAsOperand = [](Arena& arena, Primary* primary) { return Expression::make_primary(arena, primary); };
constexpr auto kAsConstantPrimary = [](Arena&, ConstantPrimary* primary) { return primary; };
constexpr auto kAsConstantOperand = [](Arena& arena, ConstantPrimary* primary) {
  return ConstantExpression::make_primary(arena, primary);
};

}  // namespace

HierarchicalIdentifier* dotted_hierarchical_identifier(ParserInput& in, size_t end) {
  using H = HierarchicalIdentifier;
  const H::path_t path = end == 1 ? H::path_t{} : dotted_path(in, end);
  return in.arena.make<H>(nullptr, path, read_name(in));
}

// The fast mode's reading of a primary that is a lone name, a path of names joined by .s, a.b.c,
// or a literal: built straight from its tokens where the token after them settles the primary, as
// the grammar's choices would build it; elsewhere, and in every other mode, null, reading nothing.
Primary* lone_primary(ParserInput& in) { return lone_primary_in<kAsPrimary>(in, {}); }

// The offset past the tokens lone_operand reads at the cursor, where it reads any.
size_t named_operand_end(const LookAhead& ahead) {
  if (!kNames.has(ahead.kind(0))) return 1;
  const size_t names = dotted_names_end(ahead);
  return names + plain_select_length(ahead, names);
}

// The same as the primary of an expression, also null where the token after it is one of
// `unsettled_by`: those that carry on the expression's other forms. Its name may have a select
// of one index or range of single names or numbers, a[i], a[7:0].
Expression* lone_operand(ParserInput& in, const FirstSet& unsettled_by) {
  return lone_primary_in<kAsOperand>(in, unsettled_by);
}

// The same for a constant primary, whose lone name is read as a call.
ConstantPrimary* lone_constant_primary(ParserInput& in) { return lone_constant_primary_in<kAsConstantPrimary>(in); }

// The same as the primary of a constant expression.
ConstantExpression* lone_constant_operand(ParserInput& in) { return lone_constant_primary_in<kAsConstantOperand>(in); }

namespace {

// Read in primaries.cpp: the tries the settled choices read first, and the alternatives whose
// first tokens tell where.
Parsed<ConstantPrimary*> constant_assignment_pattern(ParserInput& in);
Parsed<ConstantPrimary*> constant_primary_after_cast(ParserInput& in);
Parsed<Primary*> hierarchical_primary(ParserInput& in);
Parsed<Primary*> primary_after_cast(ParserInput& in);

FirstSet joined_first_sets(std::initializer_list<FirstSet> sets) {
  FirstSet joined;
  for (size_t kind = 0; kind <= FirstSet::kEndOfInput; ++kind) {
    for (const FirstSet& set : sets) {
      if (set.has(kind)) {
        joined.add(kind);
        break;
      }
    }
  }
  return joined;
}

// The tokens where a casting type other than a constant primary can begin.
FirstSet casting_type_starts() {
  FirstSet set = joined_first_sets({first_set<simple_type_parser>(), first_set<signing_parser>()});
  set.add(static_cast<size_t>(TokenKind::String));
  set.add(static_cast<size_t>(TokenKind::Const));
  return set;
}

// The tokens where neither null, an assignment pattern nor a casting type other than a constant
// primary can begin.
[[gnu::noinline]] const FirstSet& constant_primary_after_cast_first() {
  static const FirstSet set =
      joined_first_sets({first_set<token_of<TokenKind::Null>>(), first_set<constant_assignment_pattern>(),
                         casting_type_starts()})
          .others();
  return set;
}

// There the casting type reads what the tries after the cast read: those settle a constant
// primary where no ' follows them. Where they backtrack, the cast is the only try before them
// that can begin, and they would backtrack again after it.
constexpr FirstReading<ConstantPrimary*> kConstantPrimaryAfterCastFirst{
    constant_primary_after_cast, kConstantLiteralUnsettledBy, constant_primary_after_cast_first};

// At ( only the call and the parenthesised primary can begin after the cast, and the call's
// receiver there can only be that primary: the primary settles them, as the call fails after it
// unless a . follows, and where it backtracks, so does the call.
constexpr FirstReading<Primary*> kParenthesisedPrimaryFirst{parenthesised_primary, {TokenKind::Period}, nullptr, true};

// The tokens where neither a name, an assignment pattern nor a casting type other than a
// constant primary can begin.
[[gnu::noinline]] const FirstSet& primary_after_cast_first() {
  static const FirstSet set = joined_first_sets({first_set<hierarchical_primary>(),
                                                 first_set<assignment_pattern_expression_parser>(),
                                                 casting_type_starts()})
                                  .others();
  return set;
}

// There the casting type's constant primary ends where the tries after the cast end, or before a
// . that only a method call on it goes on over: those tries settle a primary where neither ' nor
// . follows them. Where they backtrack, the cast is the only try before them that can begin, and
// they would backtrack again after it.
constexpr FirstReading<Primary*> kPrimaryAfterCastFirst{
    primary_after_cast, kPrimaryLiteralUnsettledBy, primary_after_cast_first};

}  // namespace

}  // namespace kolva_parser
