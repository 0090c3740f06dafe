#include "kolva-python/src/tree_builder.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <numeric>
#include <stdexcept>

#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"

namespace kolva_python {

namespace {


// Large trees are converted in ranges of the root's list (the descriptions of a source text), on
// as many threads as there are ranges, so that the arena's pages go back as each range goes on.
// Below this many arena bytes a range, a thread costs more than it saves; at most this many
// ranges.
constexpr size_t kArenaBytesPerRange = size_t{1} << 20;
constexpr size_t kMostRanges = 8;

size_t page_size() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

size_t round_to_pages(size_t bytes) { return (bytes + page_size() - 1) / page_size() * page_size(); }

// The descriptions of a source text root, in ranges of about the same bytes of the arena where
// it holds a section for each (what a description made lies in its own), else of the same count.
Tree::Builder::Split split_root(kolva_syntax::Node root, const kolva_syntax::Arena& arena,
                                kolva_parser::WorkerPool& pool) {
  Tree::Builder::Split split;
  const size_t affordable = std::min(kMostRanges, arena.bytes_used() / kArenaBytesPerRange);
  // The pool is asked only where the tree would take more than one range.
  const size_t most = affordable < 2 ? affordable : std::min(affordable, pool.threads());
  if (most == 0 || root.kind != kolva_syntax::NodeKind::SourceText) return split;
  const auto* text = static_cast<const kolva_syntax::SourceText*>(root.record);
  const size_t n = text->descriptions.size();
  if (n < 2) return split;
  split.head = text->timeunits_declaration;
  split.items = text->descriptions.begin();
  split.count = n;
  if (most == 1) {
    split.bounds = {0, n};
    return split;
  }
  std::vector<size_t> at(n + 1);
  if (arena.sections() == n) {
    for (size_t i = 0; i < n; ++i) {
      const kolva_syntax::Arena::Mark end = i + 1 < n ? arena.section(i + 1) : arena.mark();
      at[i + 1] = at[i] + bytes_between(arena, arena.section(i), end);
    }
  } else {
    std::iota(at.begin(), at.end(), size_t{0});
  }
  split.bounds.push_back(0);
  size_t i = 0;
  for (size_t r = 1; r < most; ++r) {
    const size_t target = at[n] * r / most;
    while (at[i] < target) ++i;
    if (i > split.bounds.back() && i < n) split.bounds.push_back(i);
  }
  split.bounds.push_back(n);
  return split;
}

}  // namespace

size_t bytes_between(const kolva_syntax::Arena& arena, const kolva_syntax::Arena::Mark& from,
                     const kolva_syntax::Arena::Mark& to) {
  size_t bytes = 0;
  arena.visit_bytes(from, to, [&bytes](std::span<std::byte> span) { bytes += span.size(); });
  return bytes;
}

// ---- the builder --------------------------------------------------------------------------------

Tree::Builder::Builder(size_t most_entries, Memory memory, kolva_parser::Interrupt* interrupt, size_t least_entries)
    : memory_(memory),
      most_entries_(static_cast<uint32_t>(std::min<size_t>(most_entries, kMaxEntries))),
      heap_bytes_(least_entries * sizeof(Entry) >= kolva_syntax::kHugePage ? 0 : kolva_syntax::kHugePage),
      interrupt_(interrupt, !kolva_parser::on_worker_thread()) {
  // Place 0 is the empty span's: no file and no parents.
  place_of(Key{});
  // Untouched pages of the reservation cost nothing; finish() gives back the rest. Where the
  // system refuses that much address space at once (a limit on it), the array grows instead.
  // On the heap, where growing copies, the array starts at the fewest entries expected.
  const size_t on_heap_first = std::min<size_t>(std::max<size_t>(least_entries, kFirstEntries), most_entries_);
  const uint32_t first = on_heap(kFirstEntries) ? static_cast<uint32_t>(on_heap_first) : most_entries_;
  if (!reserve(first) && !reserve(kFirstEntries)) throw std::bad_alloc();
}

Tree::Builder::~Builder() {
  if (mapped_ == 0) {
    std::free(entries_);
  } else if (entries_ != nullptr) {
    ::munmap(entries_, mapped_);
  }
  if (held_ > 0) kolva_syntax::drop_held_pages(held_);
}

void Tree::Builder::read_source_text_head(const kolva_syntax::TimeunitsDeclaration* head) {
  add_entry(kolva_syntax::NodeKind::SourceText);
  push_fields(nullptr, nullptr, 0, 0, count_ - 1, 1, kEmpty);
  if (head == nullptr) return;
  open_node(ResolvedShapes::node(kolva_syntax::NodeKind::TimeunitsDeclaration), head);
  run(1);
}

void Tree::Builder::read_description(const kolva_syntax::Description* description) {
  const Resolved& item = ResolvedShapes::node(kolva_syntax::NodeKind::Description);
  if (depth_ == 1) push_items(nullptr, &item, sizeof(description), 0, 0);
  open_node(item, description);
  run(2);
}

bool Tree::Builder::convert_in_ranges(const Split& split, kolva_parser::WorkerPool& pool) {
  std::vector<std::unique_ptr<Builder>> parts(split.bounds.size() - 2);
  {
    kolva_parser::WorkerJob job(pool, parts.size(), [&](size_t p) {
      parts[p] = std::make_unique<Builder>(most_entries_, Memory::Pages, pool.interrupt());
      parts[p]->convert_range(split, split.bounds[p + 1], split.bounds[p + 2]);
    });
    read_source_text_head(split.head);
    Spending spending = Spending::of(split, 0);
    for (size_t i = 0; i < split.bounds[1]; ++i) {
      read_description(split.items[i]);
      spending.done(i, [this](std::span<std::byte> bytes) { spend(bytes); });
    }
    job.finish();
  }
  // Each range's places as this builder's, its items' spans folded into the list's, and where
  // its entries and asides go.
  std::vector<std::vector<uint32_t>> places(parts.size());
  std::vector<uint32_t> entry_at(parts.size());
  std::vector<size_t> aside_at(parts.size());
  uint64_t entries = count_;
  size_t asides = aside_.size();
  for (size_t p = 0; p < parts.size(); ++p) {
    const Builder& part = *parts[p];
    for (const Key& key : part.keys_) places[p].push_back(place_of(key));
    if (keys_.size() > kAside) return false;
    for (const Folded& span : part.item_spans_) {
      const uint32_t place = places[p][span.place];
      fold(stack_[1].acc, Folded{place, files_[place], span.start, span.end});
    }
    entry_at[p] = static_cast<uint32_t>(entries);
    aside_at[p] = asides;
    entries += part.count_;
    asides += part.aside_.size();
    if (entries > kMaxEntries) throw std::length_error("tree too large");
  }
  if (entries > reserved_ && !reserve(static_cast<uint32_t>(entries))) throw std::bad_alloc();
  aside_.resize(asides);
  {
    kolva_parser::WorkerJob job(pool, parts.size(), [&](size_t p) {
      parts[p]->renumber(size_t{entry_at[p]} * sizeof(Entry) % page_size(), places[p], aside_, aside_at[p]);
    });
    job.finish();
  }
  for (size_t p = 0; p < parts.size(); ++p) take(*parts[p], size_t{entry_at[p]} * sizeof(Entry));
  count_ = static_cast<uint32_t>(entries);
  parts.clear();
  read_source_text_end();
  return true;
}

void Tree::Builder::convert_range(const Split& split, size_t from, size_t to) {
  Spending spending = Spending::of(split, from);
  const Resolved& item = ResolvedShapes::node(kolva_syntax::NodeKind::Description);
  for (size_t i = from; i < to; ++i) {
    push_fields(nullptr, nullptr, 0, 0, 0, 0, kEmpty);
    open_node(item, split.items[i]);
    run(1);
    item_spans_.push_back(stack_[0].acc);
    depth_ = 0;
    spending.done(i, [this](std::span<std::byte> bytes) { spend(bytes); });
  }
}

void Tree::Builder::finish(Tree& tree) {
  const size_t used = size_t{count_} * sizeof(Entry);
  if (mapped_ == 0) {
    if (void* kept = std::realloc(entries_, used)) entries_ = static_cast<Entry*>(kept);
  } else {
    const size_t kept = round_to_pages(used);
    if (mapped_ > kept) ::munmap(reinterpret_cast<std::byte*>(entries_) + kept, mapped_ - kept);
    tree.mapped_ = kept;
    // The tree holds all of its pages under the pool's bound, or none.
    const size_t held = Tree::pooled(kept) ? kept : 0;
    if (held >= held_) {
      kolva_syntax::hold_pages(held - held_);
    } else {
      kolva_syntax::drop_held_pages(held_ - held);
    }
    held_ = 0;
  }
  tree.entries_ = std::exchange(entries_, nullptr);
  tree.count_ = count_;
  tree.aside_ = std::move(aside_);
  // Spans of one file share its name, and spans of one macro use or include their parents.
  SpanConverter spans;
  tree.places_.reserve(keys_.size());
  tree.places_.push_back(Place{});
  for (size_t i = 1; i < keys_.size(); ++i) {
    const Key& key = keys_[i];
    tree.places_.push_back(Place{spans.file(std::string_view(key.file, key.size)), spans.parent(key.expanded_from),
                                 spans.parent(key.included_from)});
  }
}

void Tree::Builder::grow() {
  if (count_ == reserved_) {
    if (reserved_ == kMaxEntries) throw std::length_error("tree too large");
    if (!reserve(std::min(2 * reserved_, kMaxEntries))) throw std::bad_alloc();
  }
  if (count_ == capacity_) ready_ahead();
}

void Tree::Builder::set_aside(Entry& e, uint32_t size, const Folded& span) {
  e.kind_place |= kAside << kKindBits;
  e.start = static_cast<uint32_t>(aside_.size());
  aside_.push_back(Aside{span.place, size, BytesRecord{span.start, span.end}});
}

Tree::Builder::Folded Tree::Builder::split_leaf(const kolva_syntax::Metadata& metadata) {
  const kolva_syntax::Span span = metadata.get();
  const uint32_t at = place(Key{span.file.data(), span.file.size(), span.expanded_from, span.included_from});
  return Folded{at, files_[at], span.bytes.start, span.bytes.end};
}

void Tree::Builder::token_place(const kolva_syntax::SpanPlace* p) {
  TokenPlace& known = token_places_[kolva_syntax::golden_slot(reinterpret_cast<uintptr_t>(p), 64 - kTokenPlaceBits)];
  if (known.place != p) {
    const uint32_t at = place(Key{p->file.data(), p->file.size(), p->expanded_from, p->included_from});
    known = TokenPlace{p, at, files_[at]};
  }
  last_token_place_ = p;
  last_token_at_ = known.at;
  last_token_file_ = known.file;
}

// Places are numbered in the order of their first use.
uint32_t Tree::Builder::place_of(const Key& key) {
  if (2 * (keys_.size() + 1) > place_slots_.size()) grow_place_slots();
  const size_t mask = place_slots_.size() - 1;
  for (size_t i = hash(key) >> (64 - place_slot_bits_);; i = (i + 1) & mask) {
    const uint32_t slot = place_slots_[i];
    if (slot == 0) {
      place_slots_[i] = static_cast<uint32_t>(keys_.size() + 1);
      keys_.push_back(key);
      files_.push_back(file_number(std::string_view(key.file, key.size)));
      return static_cast<uint32_t>(keys_.size() - 1);
    }
    if (keys_[slot - 1] == key) return slot - 1;
  }
}

void Tree::Builder::grow_place_slots() {
  place_slot_bits_ = std::max(place_slot_bits_ + 1, 10u);
  place_slots_.assign(size_t{1} << place_slot_bits_, 0);
  const size_t mask = place_slots_.size() - 1;
  for (uint32_t place = 0; place < keys_.size(); ++place) {
    size_t i = hash(keys_[place]) >> (64 - place_slot_bits_);
    while (place_slots_[i] != 0) i = (i + 1) & mask;
    place_slots_[i] = place + 1;
  }
}

// Files are told apart by their names' text, as the tree's one shared name per file is; 0 is
// no file.
uint32_t Tree::Builder::file_number(std::string_view name) {
  if (name.empty()) return 0;
  bool made;
  return file_names_.number(name, made) + 1;
}

// ---- memory -------------------------------------------------------------------------------------

// A Pooled builder's entries start on the heap, where a small tree's are written over what an
// earlier one freed, and move to pages of their own from a huge page of them on, or once the
// arena's pages are to be taken in.
bool Tree::Builder::on_heap(uint32_t capacity) const {
  if (memory_ == Memory::Pooled) return mapped_ == 0 && size_t{capacity} * sizeof(Entry) < heap_bytes_;
  return memory_ == Memory::Heap;
}

bool Tree::Builder::reserve(uint32_t capacity) {
  const size_t bytes = size_t{capacity} * sizeof(Entry);
  if (!on_heap(capacity)) return reserve_pages(capacity);
  void* memory = std::realloc(entries_, bytes);
  if (memory == nullptr) return false;
  entries_ = static_cast<Entry*>(memory);
  // Pooled entries leave the heap before they could fill a huge page.
  if (memory_ == Memory::Heap) kolva_syntax::advise_huge_pages(memory, bytes);
  reserved_ = capacity;
  capacity_ = writable();
  return true;
}

// Pages are mapped with one to spare, into which renumber() moves a range's entries. Mapped
// entries keep small pages: their pages move into the tree's, which would split a huge page, and
// each range would hold the unused tail of its last one until then.
bool Tree::Builder::reserve_pages(uint32_t capacity) {
  if (memory_ == Memory::Pooled && mapped_ == 0) capacity = std::max(capacity, most_entries_);
  const size_t mapped = round_to_pages(size_t{capacity} * sizeof(Entry)) + page_size();
  void* memory = mapped_ == 0 ? MAP_FAILED : ::mremap(entries_, mapped_, mapped, MREMAP_MAYMOVE);
  // A first reservation, one of entries on the heap, or one whose pages take() has brought
  // together from several mappings, which cannot be moved as one.
  if (memory == MAP_FAILED) {
    memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return false;
    if (entries_ != nullptr) {
      std::memcpy(memory, entries_, size_t{count_} * sizeof(Entry));
      if (mapped_ == 0) {
        std::free(entries_);
      } else {
        ::munmap(entries_, mapped_);
      }
    }
  }
  entries_ = static_cast<Entry*>(memory);
  mapped_ = mapped;
  reserved_ = capacity;
  // What was written lies on pages there already.
  ready_end_ = std::max(ready_end_, round_to_pages(size_t{count_} * sizeof(Entry)));
  capacity_ = writable();
  return true;
}

uint32_t Tree::Builder::writable() const {
  if (memory_ != Memory::Pooled || mapped_ == 0) return reserved_;
  return static_cast<uint32_t>(std::min<size_t>(reserved_, ready_end_ / sizeof(Entry)));
}

// The pages the entries reach next: the arena's, where they were taken there, else a pooled
// block's, else fresh ones faulted in at once.
void Tree::Builder::ready_ahead() {
  const size_t written = round_to_pages(size_t{count_} * sizeof(Entry));
  if (taken_end_ > std::max(written, ready_end_)) {
    ready_end_ = taken_end_;
  } else {
    const size_t from = std::max(written, ready_end_);
    const size_t reservation = round_to_pages(size_t{reserved_} * sizeof(Entry));
    const size_t room = reservation > from ? reservation - from : 0;
    auto* at = reinterpret_cast<std::byte*>(entries_) + from;
    size_t ready = kolva_syntax::move_pooled_pages(at, kReadyAhead, room);
    if (ready == 0) {
      ready = std::min(kFaultedAhead, room);
      kolva_syntax::fault_in(at, ready);
      kolva_syntax::hold_pages(ready);
    }
    held_ += ready;
    ready_end_ = from + ready;
  }
  capacity_ = writable();
}

// The arena's pages, moved to where the entries go next, are written over there instead of
// being given back while the entries fault in pages the system must clear. Those that would lie
// far ahead of the entries, or that the system does not move, are given back.
void Tree::Builder::spend(std::span<std::byte> bytes) {
  if (!take_pages(bytes)) kolva_syntax::give_back_whole_pages(bytes.data(), bytes.size());
}

bool Tree::Builder::take_pages(std::span<std::byte> bytes) {
  if (memory_ != Memory::Reused && memory_ != Memory::Pooled) return false;
  if (mapped_ == 0 && !reserve_pages(reserved_)) return false;
  const size_t page = page_size();
  const uintptr_t first = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) / page * page;
  const uintptr_t last = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) / page * page;
  if (last <= first) return false;
  const size_t size = last - first;
  // Past the pages made ready, which the entries reach first.
  const size_t ahead = std::max(round_to_pages(size_t{count_} * sizeof(Entry)), ready_end_);
  const size_t at = std::max(ahead, taken_end_);
  if (at + size > ahead + kMostTakenAhead || at + size > mapped_) return false;
  auto* to = reinterpret_cast<std::byte*>(entries_) + at;
  // The arena's range stays mapped, as given back pages do.
  if (::mremap(reinterpret_cast<void*>(first), size, size, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, to) ==
      MAP_FAILED)
    return false;
  taken_end_ = at + size;
  return true;
}

// Renumbers this range's places as the tree's, and its asides as the tree's from `aside` on,
// where it copies them; the entries move `shift` bytes up their pages, so that each page holds
// what one of the tree's will.
void Tree::Builder::renumber(size_t shift, const std::vector<uint32_t>& places, std::vector<Aside>& asides,
                             size_t aside) {
  auto* out = reinterpret_cast<Entry*>(reinterpret_cast<std::byte*>(entries_) + shift);
  for (uint32_t i = count_; i-- > 0;) {
    Entry e = entries_[i];
    const uint32_t place = e.kind_place >> kKindBits;
    if (place == kAside) {
      e.start += static_cast<uint32_t>(aside);
    } else {
      e.kind_place = (e.kind_place & kKindMask) | places[place] << kKindBits;
    }
    out[i] = e;
  }
  for (size_t i = 0; i < aside_.size(); ++i) {
    asides[aside + i] = aside_[i];
    asides[aside + i].place = places[aside_[i].place];
  }
}

// Brings a renumbered range's entries to `at` bytes into this builder's: the page it shares
// with the entries before it is copied, and the rest are moved there whole, so that no page of
// the tree is touched twice. Where the system refuses the move, they are copied.
void Tree::Builder::take(Builder& part, size_t at) {
  const size_t page = page_size();
  auto* to = reinterpret_cast<std::byte*>(entries_) + at / page * page;
  auto* from = reinterpret_cast<std::byte*>(part.entries_);
  const size_t shift = at % page;
  const size_t end = shift + size_t{part.count_} * sizeof(Entry);
  size_t first = 0;  // of the part's pages, the first to move
  if (shift != 0) {
    std::memcpy(to + shift, from + shift, std::min(page, end) - shift);
    first = page;
  }
  const size_t last = round_to_pages(end);
  if (last <= first) return;
  if (::mremap(from + first, last - first, last - first, MREMAP_MAYMOVE | MREMAP_FIXED, to + first) == MAP_FAILED) {
    std::memcpy(to + first, from + first, end - first);
    return;
  }
  // What is left of the part's mapping is unmapped now: the hole may be another's mapping by
  // the time the part would unmap its whole range.
  if (first > 0) ::munmap(from, first);
  if (part.mapped_ > last) ::munmap(from + last, part.mapped_ - last);
  part.entries_ = nullptr;
  part.mapped_ = 0;
}

// ---- converting ---------------------------------------------------------------------------------

// Nearly every node takes a word of the arena of its own, and the few that do not (the shared
// records of absent parts, the choices of a chain, which share one word) stand beside records and
// tokens that take more: the arena's words bound the entries in practice, and the array grows
// where they do not.
NodeRef Tree::from(kolva_syntax::Node root, kolva_syntax::Arena& arena, size_t places, kolva_parser::WorkerPool& pool) {
  const size_t most_entries = arena.bytes_used() / sizeof(void*) + 1;
  std::unique_ptr<Tree> tree(new Tree());
  bool done = false;
  if (Builder::Split split = split_root(root, arena, pool); !split.bounds.empty()) {
    // The ranges join whenever the places fit an entry, so no conversion reads the arena again.
    if (takes_pages(places)) split.spent = &arena;
    const auto memory = split.spent != nullptr    ? Builder::Memory::Reused
                        : split.bounds.size() > 2 ? Builder::Memory::Pages
                                                  : Builder::Memory::Heap;
    Builder builder(most_entries, memory, pool.interrupt());
    done = builder.convert_in_ranges(split, pool);
    if (done) builder.finish(*tree);
  }
  if (!done) {
    Builder builder(most_entries, Builder::Memory::Heap, pool.interrupt());
    builder.convert(root);
    builder.finish(*tree);
  }
  return NodeRef(tree.release(), 0);
}

// ---- reading as the parse goes ------------------------------------------------------------------

namespace {

// Code makes a few nodes a token; the entries' reservation for this many costs address space only,
// and grows where more come.
constexpr size_t kEntriesPerToken = 8;
// Code makes at least about this many nodes a token.
constexpr size_t kLeastEntriesPerToken = 2;
// The bytes of tokens from which a call gives back what it converted at once: a quarter of the
// pool's bound.
constexpr size_t kTokensHeld = kolva_syntax::kBlockPoolBytes / 4;
// The tokens given back at once, at least: each run of pages given back is a call of its own.
constexpr size_t kTokensGivenBackAtOnce =
    Tree::Builder::Spending::kLeastSpent / sizeof(kolva_parser::SpannedToken);

}  // namespace

TreeReading::TreeReading(std::span<kolva_parser::SpannedToken> tokens, size_t places, kolva_parser::WorkerPool& pool)
    : tokens_(tokens), places_(places), pool_(pool), at_once_(tokens.size_bytes() > kTokensHeld) {}

TreeReading::~TreeReading() = default;

void TreeReading::head(kolva_syntax::TimeunitsDeclaration* timeunits, kolva_syntax::Arena&) {
  builder_ = std::make_unique<Tree::Builder>(tokens_.size() * kEntriesPerToken + 1, Tree::Builder::Memory::Pooled,
                                             pool_.interrupt(), tokens_.size() * kLeastEntriesPerToken);
  builder_->read_source_text_head(timeunits);
}

void TreeReading::description(kolva_syntax::Description* description, size_t start, kolva_syntax::Arena& arena) {
  // Descriptions are converted a MiB of their records at a time: the parse and the conversion
  // each run longer with their code and tables at hand, and the records are still in the caches.
  // What the descriptions made lies in their sections, from the first one's start to the cursor:
  // once converted, none of it is read again, and the page the cursor stands in is the next one's
  // too. It goes as the next ones are converted, a mapping of its own where the entries take it:
  // what was converted last, after which the tree takes no more pages, goes to the pool whole
  // with the arena, for the next call to write over; a call of more tokens than the pool keeps
  // gives it back at once. The tokens before go at once.
  if (waiting_.empty()) unspent_ = arena.section(arena.sections() - 1);
  waiting_.push_back(description);
  const kolva_syntax::Arena::Mark end = arena.mark();
  if (bytes_between(arena, unspent_, end) < Tree::Builder::Spending::kLeastSpent) return;
  if (!at_once_) spend_converted(arena);
  convert_waiting();
  converted_ = Converted{unspent_, end};
  if (at_once_) spend_converted(arena);
  give_back_tokens(start);
}

void TreeReading::spend_converted(kolva_syntax::Arena& arena) {
  builder_->spend(arena, converted_.from, converted_.to);
  converted_ = Converted{};
}

void TreeReading::convert_waiting() {
  for (const kolva_syntax::Description* description : waiting_) builder_->read_description(description);
  waiting_.clear();
}

void TreeReading::give_back_tokens(size_t end) {
  if (end < tokens_given_back_ + kTokensGivenBackAtOnce) return;
  kolva_syntax::give_back_whole_pages(tokens_.data() + tokens_given_back_,
                                      (end - tokens_given_back_) * sizeof(kolva_parser::SpannedToken));
  tokens_given_back_ = end;
}

NodeRef TreeReading::finish() {
  convert_waiting();
  builder_->read_source_text_end();
  std::unique_ptr<Tree> tree(new Tree());
  builder_->finish(*tree);
  builder_.reset();
  return NodeRef(tree.release(), 0);
}

}  // namespace kolva_python
