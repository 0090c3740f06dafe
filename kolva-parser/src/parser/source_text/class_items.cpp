#include "kolva-parser/src/parser/source_text/class_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/class_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<RandomQualifier> kRandomQualifiers[] = {
    {TokenKind::Rand, RandomQualifier::make_rand},
    {TokenKind::Randc, RandomQualifier::make_randc},
};

}  // namespace

// random_qualifier ::= rand | randc
Parsed<RandomQualifier*> random_qualifier_parser(ParserInput& in) { return token_alternatives(in, kRandomQualifiers); }

// method_prototype ::= task_prototype | function_prototype
Parsed<MethodPrototype*> method_prototype_parser(ParserInput& in) {
  return choice<lift<MethodPrototype::make_task_prototype, task_prototype_parser>,
                lift<MethodPrototype::make_function_prototype, function_prototype_parser>>(in);
}

}  // namespace kolva_parser
