#include "kolva-parser/src/parser/combinators.hpp"

#include <utility>

namespace kolva_parser {

void AlternativeErrors::add(ParserInput& in) {
  if (any_) {
    merged_.or_in_place(std::move(in.failure()));
  } else {
    std::swap(merged_, in.failure());
    any_ = true;
  }
}

Failure AlternativeErrors::fail(ParserInput& in) {
  std::swap(in.failure(), merged_);
  return Failure{ParseError::Mode::Backtrack};
}

}  // namespace kolva_parser
