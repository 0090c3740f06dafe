#include "kolva-parser/src/preprocessor/lexed_file.hpp"

#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser::preprocessor {

namespace {

// What the process keeps of the files it lexed, contents and tokens: a few code bases' headers.
// Once it is full, the files kept stay and others are lexed at each inclusion, so that a code
// base whose headers pass it pays for no keeping it cannot use.
constexpr size_t kKeptBytes = kolva_syntax::kKeptIncludedTokens;
constexpr size_t kLargestKept = kKeptBytes / 4;
// About what a file of typical code keeps for each of its bytes: the byte, and a token of 20 bytes
// for every five bytes or more.
constexpr size_t kKeptPerByte = 5;
// The files seen once that the process remembers, for a second inclusion to keep.
constexpr size_t kRemembered = 4096;

// A file's size and the bytes at its ends: a second inclusion of the same contents has the same,
// and another file seldom does. Only whether to keep a file depends on it.
uint64_t fingerprint(std::string_view contents) {
  constexpr size_t kEnd = 256;
  const size_t n = contents.size();
  const std::hash<std::string_view> hash;
  return hash(contents.substr(0, kEnd)) * 31 + hash(contents.substr(n - std::min(n, kEnd))) + n;
}

// The kept files by the size of their contents; a file is found by comparing its bytes whole.
class Store {
 public:
  std::shared_ptr<const LexedFile> find(std::string_view contents) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto [first, last] = by_size_.equal_range(contents.size());
    for (auto it = first; it != last; ++it) {
      if (it->second->contents() == contents) return it->second;
    }
    return nullptr;
  }

  // Whether contents like these were seen before, and there is about room for them: remembers
  // that they are seen now.
  bool worth_keeping(std::string_view contents) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_ + contents.size() * kKeptPerByte > kKeptBytes) return false;
    if (seen_once_.size() == kRemembered) seen_once_.clear();
    return !seen_once_.insert(fingerprint(contents)).second;
  }

  // Keeps `file` where it fits.
  void keep(const std::shared_ptr<const LexedFile>& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_ + file->kept_bytes() > kKeptBytes) return;
    by_size_.emplace(file->contents().size(), file);
    kept_ += file->kept_bytes();
  }

 private:
  std::mutex mutex_;
  std::unordered_multimap<size_t, std::shared_ptr<const LexedFile>> by_size_;
  size_t kept_ = 0;
  std::unordered_set<uint64_t> seen_once_;
};

Store& store() {
  static Store* const kStore = new Store;  // never destroyed: a thread may include as the process ends
  return *kStore;
}

}  // namespace

std::shared_ptr<const LexedFile> LexedFile::of(std::string_view contents) {
  if (contents.size() > kLargestKept) return nullptr;
  Store& kept = store();
  if (auto file = kept.find(contents)) return file;
  // Kept from its second inclusion on: a file included once, as most of a library's are, costs
  // only its lexing.
  if (!kept.worth_keeping(contents)) return nullptr;
  auto file = std::make_shared<LexedFile>();
  file->contents_ = contents;
  if (!file->lex()) return nullptr;
  kept.keep(file);
  return file;
}

bool LexedFile::lex() {
  kolva_syntax::SpanPlaces places;
  const kolva_syntax::SpanPlace* place = places.place({}, nullptr, nullptr);
  const char* const begin = contents_.data();
  const char* const end = begin + contents_.size();
  Lexer lexer(contents_, places, place);
  for (SpannedToken t; lexer.next(t);) {
    const std::string_view text = t.text();
    const bool bare = text.data() == nullptr;
    if (t.span.place != place || (!bare && (text.data() < begin || text.data() + text.size() > end))) return false;
    tokens_.push_back(Lexed{bare ? 0 : static_cast<uint32_t>(text.data() - begin), static_cast<uint32_t>(text.size()),
                            t.span.start, t.span.end, t.kind(), t.touches_number(), bare});
  }
  return true;
}

}  // namespace kolva_parser::preprocessor
