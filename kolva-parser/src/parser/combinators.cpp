/*
 * Gathers a choice's failures in try order into one error, borrowed at first need.
 */
#include "kolva-parser/src/parser/combinators.hpp"

#include <utility>

namespace kolva_parser {

VerboseError& AlternativeErrors::merged(ParserInput& in) {
  if (merged_ == nullptr) {
    in_ = &in;
    merged_ = &in.borrow_error();
  }
  return *merged_;
}

void AlternativeErrors::add_recorded(ParserInput& in) {
  if (merged_ != nullptr) {
    merged_->or_in_place(std::move(in.failure()));
  } else {
    std::swap(merged(in), in.failure());
  }
}

// The slot's old contents end up in the borrowed error, which the destructor returns.
void AlternativeErrors::fail_recorded(ParserInput& in) { std::swap(in.failure(), merged(in)); }

}  // namespace kolva_parser
