// Memoised productions: a production that several alternatives reach at one position is
// parsed there once, and its outcome replayed on every later call.
//
// The design units nest, and each of their forms parses the same body again; without the memo
// a nested unit is parsed once per form at every level above it, 2^depth times in all. A
// replayed outcome does not note again what the first call noted: those failures are already
// in the noted error, and noting them once per form would grow the noted error as fast.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/spanned_token.hpp"

namespace kolva_parser {

enum class MemoisedProduction : uint8_t { ModuleDeclaration, InterfaceDeclaration, ProgramDeclaration };

template <class T>
Parsed<T*> memoised(ParserInput& in, MemoisedProduction production, Parsed<T*> (*parser)(ParserInput&)) {
  const uint64_t key = (static_cast<uint64_t>(production) << 56) | in.remaining();
  if (const auto hit = in.memo.find(key); hit != in.memo.end()) {
    const MemoEntry& entry = hit->second;
    if (entry.failed) {
      in.failure() = entry.error;
      return Failure{entry.mode};
    }
    in.reset(entry.end);
    return static_cast<T*>(const_cast<void*>(entry.value));
  }
  const Parsed<T*> result = parser(in);
  MemoEntry entry{nullptr, in.checkpoint(), !result, result.failure().mode, {}};
  if (result) {
    entry.value = *result;
  } else {
    entry.error = in.failure();
  }
  in.memo.emplace(key, std::move(entry));
  return result;
}

}  // namespace kolva_parser
