#include "kolva-parser/src/parser/combinators.hpp"

#include <utility>

namespace kolva_parser {

void AlternativeErrors::add_recorded(ParserInput& in) {
  if (any_) {
    in.merge(merged_, std::move(in.recorded_failure()));
  } else {
    std::swap(merged_, in.recorded_failure());
    any_ = true;
  }
}

void AlternativeErrors::fail_recorded(ParserInput& in) { std::swap(in.recorded_failure(), merged_); }

}  // namespace kolva_parser
