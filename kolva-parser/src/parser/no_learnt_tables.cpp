// Empty tables learnt ahead, for a program that links none of its own: the build's generated
// tables define them too, and the linker takes those. A file of its own, so that no reader of the
// tables is compiled with these values in sight, which it could take for the tables'.
#include "kolva-parser/src/parser/learnt.hpp"

namespace kolva_parser {

[[gnu::weak]] extern const LearntTables kLearntTables{nullptr, 64, nullptr, nullptr, nullptr, nullptr, {}, 0};

}  // namespace kolva_parser
