// The layout of every record as data: the generator describes each member type once, and the
// traversal reads these tables instead of carrying code per kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kolva-syntax/generated/node_kind.hpp"
#include "kolva-syntax/src/choice.hpp"

namespace kolva_syntax {

enum class ShapeTag : uint8_t {
  Node,            // a pointer to a record of `kind`
  Metadata,        // one token's Metadata
  Lexeme,          // one token taken whole: its text and, as its Metadata, its span
  Tokens,          // a token list outside the traversal
  OptionalInline,  // a nullable node pointer, Metadata or Lexeme of shape `inner`
  OptionalBoxed,   // a nullable pointer to a value of shape `inner`
  Boxed,           // a pointer to a value of shape `inner`
  List,            // a List of `size`-byte values of shape `inner`
  Tuple,           // members `first` .. `first + count` of the field table
  Record,          // a record's fields, as for Tuple
  Choice,          // one word of tag and payload, one alternative per field entry
};

struct Shape {
  ShapeTag tag;
  NodeKind kind;
  uint32_t inner;
  uint32_t first;
  uint32_t count;
  size_t size;
};

struct ShapeField {
  size_t offset;
  uint32_t shape;
};

extern const Shape kShapes[];
extern const ShapeField kShapeFields[];
// The shape of each kind's record, or -1 while no table declares it.
extern const int32_t kNodeBodies[kNodeKindCount];

// A shape as a walk reads it: all that one step needs in one read. A node's carries its body's,
// so that reaching a node looks up nothing more; a field's carries its value's. Numbers take 16
// bits, so that the tables a walk reads at every step stay in the nearest cache; a table of more
// shapes or fields, or a record of more bytes, fails to compile here.
struct WalkShape {
  ShapeTag tag;
  ShapeTag body;    // a node's body's tag
  NodeKind kind;    // a node's
  uint16_t inner;   // options, boxes, lists: the inner shape; a node: its body's shape
  uint16_t first;   // tuples, records, choices, and a node's body: the first field
  uint16_t count;   // the same: the fields; a list: the size of an item
};
struct WalkField {
  uint16_t offset;
  WalkShape value;
};
static_assert(sizeof(WalkShape) == 10 && sizeof(WalkField) == 12);
// The shape tables above as a walk reads them, by the same numbers, and each kind's node.
extern const WalkShape kWalkShapes[];
extern const WalkField kWalkFields[];
extern const WalkShape kWalkNodes[kNodeKindCount];

// What a choice record of shape `choice` at `at` holds: its payload's bits and their shape.
struct ChoiceAlternative {
  uint64_t payload;
  uint32_t shape;
};
inline ChoiceAlternative choice_alternative(const void* at, const Shape& choice) {
  uint64_t word;
  std::memcpy(&word, at, sizeof(word));
  const ChoiceReading reading = read_choice(word, at, choice.kind);
  return ChoiceAlternative{reading.payload, kShapeFields[choice.first + reading.alt].shape};
}

}  // namespace kolva_syntax
