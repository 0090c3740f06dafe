#include "kolva-parser/src/preprocessor/cache.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kolva_parser::preprocessor {

namespace {
constexpr size_t kLargeText = 4096;
}  // namespace

size_t PreprocessorCache::chain_slot(const kolva_syntax::Span* outer, const kolva_syntax::Span* base) const {
  const auto a = reinterpret_cast<uintptr_t>(outer) * 0x9E3779B97F4A7C15ull;
  const auto hash = static_cast<size_t>(a ^ (reinterpret_cast<uintptr_t>(base) * 0xBF58476D1CE4E5B9ull) ^ (a >> 29));
  const size_t mask = chains_.size() - 1;
  size_t at = hash & mask;
  while (chains_[at].base != nullptr && (chains_[at].outer != outer || chains_[at].base != base)) at = (at + 1) & mask;
  return at;
}

void PreprocessorCache::grow_chains() {
  std::vector<Chain> old(std::max<size_t>(64, 2 * chains_.size()), Chain{});
  old.swap(chains_);
  for (const Chain& chain : old) {
    if (chain.base != nullptr) chains_[chain_slot(chain.outer, chain.base)] = chain;
  }
}

const kolva_syntax::Span*& PreprocessorCache::shared_chain(const kolva_syntax::Span* outer,
                                                           const kolva_syntax::Span* base) {
  // At most half full, so that probes stay short.
  if (2 * (chain_count_ + 1) > chains_.size()) grow_chains();
  Chain& chain = chains_[chain_slot(outer, base)];
  if (chain.base == nullptr) {
    chain = Chain{outer, base, nullptr};
    ++chain_count_;
  }
  return chain.kept;
}

std::string_view PreprocessorCache::retain_string(std::string text) {
  if (text.size() < kLargeText) return retain_string(std::string_view(text));
  text.shrink_to_fit();
  return large_.emplace_back(std::move(text));
}

std::string_view PreprocessorCache::retain_string(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() >= kLargeText) return retain_string(std::string(text));
  auto* at = static_cast<char*>(arena_.allocate(text.size(), 1));
  std::memcpy(at, text.data(), text.size());
  return std::string_view(at, text.size());
}

}  // namespace kolva_parser::preprocessor
