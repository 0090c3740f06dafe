// Remembering parsers: a production tried again at the same position with the same parameter
// (as backtracking does at every level of nesting) replays its first run instead of parsing
// again, so nested constructs cost linear rather than exponential time.
#pragma once

#include <cstring>
#include <type_traits>

#include "kolva-parser/src/parser/spanned_token.hpp"

namespace kolva_parser {

// One number per remembered parser, part of the memo key.
enum class Remembered : uint8_t {
  ConstantExpression,
  Expression,
  ModuleDeclaration,
  InterfaceDeclaration,
  ProgramDeclaration,
};

template <class T>
Parsed<T> remembered(ParserInput& in, Remembered parser, uint8_t parameter, Parsed<T> (*run)(ParserInput&, uint8_t)) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(uint64_t));
  const uint64_t key = (static_cast<uint64_t>(in.position()) << 16) | (static_cast<uint64_t>(parser) << 8) | parameter;
  if (const MemoEntry* entry = in.memo().find(key)) {
    if (entry->noted) in.note(VerboseError(*entry->noted));
    in.reset(entry->end);
    if (entry->failed) {
      in.failure() = *entry->error;
      return entry->failure;
    }
    T value;
    std::memcpy(&value, &entry->value, sizeof(T));
    return value;
  }
  // Notes are merged by a rule that does not care how they are grouped, so the run's own notes
  // can be kept apart and merged into what was noted before in one step.
  std::optional<VerboseError> before = in.take_noted_error();
  const Parsed<T> result = run(in, parameter);
  MemoEntry entry{0, result.failure(), !result, in.checkpoint(), std::nullopt, in.take_noted_error()};
  if (before) in.note(std::move(*before));
  if (entry.noted) in.note(VerboseError(*entry.noted));
  if (result) {
    std::memcpy(&entry.value, &*result, sizeof(T));
  } else {
    entry.error = in.failure();
  }
  in.memo().insert(key, std::move(entry));
  return result;
}

// As `remembered`, but a replay does not note again what the first run noted. The design units
// nest, and each of their forms parses the same body again, so a replay that noted again would
// double the noted failures at every level: the failures lying furthest share one position and
// their expectation lists join, one copy per replay. What the first run noted is noted once;
// only the count of duplicate expectations differs from a re-run.
template <class T>
Parsed<T*> remembered_noting_once(ParserInput& in, Remembered parser, Parsed<T*> (*run)(ParserInput&)) {
  const uint64_t key = (static_cast<uint64_t>(in.position()) << 16) | (static_cast<uint64_t>(parser) << 8);
  if (const MemoEntry* entry = in.memo().find(key)) {
    in.reset(entry->end);
    if (entry->failed) {
      in.failure() = *entry->error;
      return entry->failure;
    }
    T* value;
    std::memcpy(&value, &entry->value, sizeof(T*));
    return value;
  }
  const Parsed<T*> result = run(in);
  MemoEntry entry{0, result.failure(), !result, in.checkpoint(), std::nullopt, std::nullopt};
  if (result) {
    T* value = *result;
    std::memcpy(&entry.value, &value, sizeof(T*));
  } else {
    entry.error = in.failure();
  }
  in.memo().insert(key, std::move(entry));
  return result;
}

}  // namespace kolva_parser
