#include "kolva-parser/src/parser/combinators.hpp"

#include <utility>

namespace kolva_parser {

void AlternativeErrors::add_recorded(ParserInput& in) {
  if (any_) {
    merged_.or_in_place(std::move(in.failure()));
  } else {
    std::swap(merged_, in.failure());
    any_ = true;
  }
}

void AlternativeErrors::fail_recorded(ParserInput& in) { std::swap(in.failure(), merged_); }

}  // namespace kolva_parser
