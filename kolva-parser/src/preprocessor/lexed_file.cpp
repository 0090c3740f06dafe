#include "kolva-parser/src/preprocessor/lexed_file.hpp"

#include <mutex>
#include <unordered_map>

#include "kolva-parser/src/lexer/lexer.hpp"

namespace kolva_parser::preprocessor {

namespace {

// What the process keeps of the files it lexed, contents and tokens: a few code bases' headers.
// Once a new file would pass it, the files kept so far make way.
constexpr size_t kKeptBytes = size_t{8} << 20;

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

  void keep(const std::shared_ptr<const LexedFile>& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_ + file->kept_bytes() > kKeptBytes) {
      by_size_.clear();
      kept_ = 0;
    }
    by_size_.emplace(file->contents().size(), file);
    kept_ += file->kept_bytes();
  }

 private:
  std::mutex mutex_;
  std::unordered_multimap<size_t, std::shared_ptr<const LexedFile>> by_size_;
  size_t kept_ = 0;
};

Store& store() {
  static Store* const kStore = new Store;  // never destroyed: a thread may include as the process ends
  return *kStore;
}

}  // namespace

std::shared_ptr<const LexedFile> LexedFile::of(std::string_view contents) {
  // A file of more than a quarter of the bound would soon push the others out.
  if (contents.size() > kKeptBytes / 4) return nullptr;
  if (auto kept = store().find(contents)) return kept;
  auto file = std::make_shared<LexedFile>();
  file->contents_ = contents;
  if (!file->lex() || file->kept_bytes() > kKeptBytes / 4) return nullptr;
  store().keep(file);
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
