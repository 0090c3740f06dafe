/*
 * Stores strings for the cache's lifetime, small ones copied into the arena and those of 4096
 * characters or more as strings of their own.
 */
#include "kolva-parser/src/preprocessor/cache.hpp"

#include <cstring>
#include <utility>

namespace kolva_parser::preprocessor {

namespace {
constexpr size_t kLargeText = 4096;
}  // namespace

std::string_view PreprocessorCache::retain_string(std::string text) {
  if (text.size() < kLargeText) return retain_string(std::string_view(text));
  text.shrink_to_fit();
  // Appending to a deque moves no element, so views handed out earlier stay valid.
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
