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
// About what a file of typical code keeps for each of its bytes: the byte, and a token of 12 bytes
// for every six bytes or more.
constexpr size_t kKeptPerByte = 3;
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
    Lexed lexed{t.span.start, t.span.end, SpannedToken::top_of(t.kind(), 0, t.touches_number()), 0, Text::None};
    if (!bare) {
      const auto at = static_cast<size_t>(text.data() - begin);
      if (text.size() < SpannedToken::kLongText && at >= lexed.start && at - lexed.start <= UINT8_MAX) {
        lexed.top = SpannedToken::top_of(t.kind(), text.size(), t.touches_number());
        lexed.text_from = static_cast<uint8_t>(at - lexed.start);
        lexed.text = Text::Near;
      } else {
        long_texts_.push_back(LongText{static_cast<uint32_t>(at), static_cast<uint32_t>(text.size())});
        lexed.text = Text::Aside;
      }
    }
    tokens_.push_back(lexed);
  }
  tokens_.shrink_to_fit();
  long_texts_.shrink_to_fit();
  return true;
}

LexedFile::Reader::Reader(const LexedFile& file, std::string_view contents, const kolva_syntax::SpanPlace* place,
                          kolva_syntax::SpanPlaces& places)
    : file_(file), contents_(contents.data()), place_(place), places_(places) {
  // As the lexer checks its source: every text's address then fits in a word.
  if (reinterpret_cast<uintptr_t>(contents.data()) + contents.size() > kolva_syntax::kPayloadMask) {
    kolva_syntax::payload_out_of_reach();
  }
}

void LexedFile::Reader::read(SpannedToken* out, size_t count) {
  const Lexed* lexed = file_.tokens_.data() + at_;
  at_ += count;
  for (size_t i = 0; i < count; ++i) {
    const Lexed& t = lexed[i];
    const kolva_syntax::TokenSpan span{place_, t.start, t.end};
    const uint64_t top = uint64_t{t.top} << kolva_syntax::kPayloadBits;
    if (t.text == Text::Near) [[likely]] {
      out[i] = SpannedToken(top | reinterpret_cast<uintptr_t>(contents_ + t.start + t.text_from), span);
    } else if (t.text == Text::None) {
      out[i] = SpannedToken(top, span);
    } else {
      const LongText& text = file_.long_texts_[long_at_++];
      const auto kind = static_cast<TokenKind>(t.top & SpannedToken::kKindMask);
      const bool touches_number = (t.top >> SpannedToken::kKindBits & 1) != 0;
      out[i] = SpannedToken(Token(kind, std::string_view(contents_ + text.at, text.size), touches_number), span, places_);
    }
  }
}

}  // namespace kolva_parser::preprocessor
