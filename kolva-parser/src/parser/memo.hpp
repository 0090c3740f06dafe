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
  ClassScope,
  ParameterValueAssignment,
  ModuleInstantiation,
};

// `run` is called as run(in) for the first run at a position.
template <class T, class Run>
Parsed<T> remembered_run(ParserInput& in, Remembered parser, uint8_t parameter, const Run& run) {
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
  const Parsed<T> result = run(in);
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

template <class T>
Parsed<T> remembered(ParserInput& in, Remembered parser, uint8_t parameter, Parsed<T> (*run)(ParserInput&, uint8_t)) {
  struct WithParameter {
    Parsed<T> (*run)(ParserInput&, uint8_t);
    uint8_t parameter;
    Parsed<T> operator()(ParserInput& in) const { return run(in, parameter); }
  };
  return remembered_run<T>(in, parser, parameter, WithParameter{run, parameter});
}

// The same for a parser without a parameter.
template <class T>
Parsed<T> remembered(ParserInput& in, Remembered parser, Parsed<T> (*run)(ParserInput&)) {
  return remembered_run<T>(in, parser, 0, run);
}

}  // namespace kolva_parser
