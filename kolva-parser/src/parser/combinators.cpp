#include "kolva-parser/src/parser/combinators.hpp"

#include <utility>

namespace kolva_parser {

RecordedError& AlternativeErrors::merged(ParserInput& in) {
  if (merged_ == nullptr) {
    in_ = &in;
    merged_ = &in.borrow_error();
  }
  return *merged_;
}

void AlternativeErrors::add_recorded(ParserInput& in) {
  if (merged_ != nullptr) {
    in.merge(*merged_, std::move(in.recorded_failure()));
  } else {
    std::swap(merged(in), in.recorded_failure());
  }
}

void AlternativeErrors::fail_recorded(ParserInput& in) { std::swap(in.recorded_failure(), merged(in)); }

}  // namespace kolva_parser
