/*
 * Throws std::bad_alloc for packed_word when a payload exceeds 48 bits.
 */
#include "kolva-syntax/src/word.hpp"

#include <new>

namespace kolva_syntax {

void payload_out_of_reach() { throw std::bad_alloc(); }

}  // namespace kolva_syntax
