#include "kolva-parser/src/parser/level_frame.hpp"

#include <pthread.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/learnt.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {

namespace {

// A construct nested `open` ... `close` deep around `middle`, inside `before` ... `after`.
struct Nested {
  const char* before;
  const char* open;
  const char* middle;
  const char* close;
  const char* after;
};

// The constructs whose levels take the most stack, in every part of the grammar that nests
// deeply: parameters, calls, concatenations, constraints, generate and statement blocks.
constexpr Nested kMeasured[] = {
    {"bind t n #(", "c#(", "int", ")::t", ") i();"},
    {"package p; int x = ", "tagged T (", "a", ")", "; endpackage"},
    {"package p; int x = ", "{2{", "a", "}}", "; endpackage"},
    {"package p; int x = ", "{>>{", "a", "}}", "; endpackage"},
    {"package p; int x = ", "$f(", "a", ")", "; endpackage"},
    {"class c; constraint k { ", "a -> { ", "x < 1;", " }", " } endclass"},
    {"module m; ", "case (a) 0: begin ", "assign x = y;", " end endcase", " endmodule"},
    {"module m; initial ", "begin ", "disable fork;", " end", " endmodule"},
};

// Two depths far enough apart that the levels between them repeat one another, and shallow
// enough for a small stack: the levels of the first opening differ from the rest.
constexpr size_t kShallow = 1;
constexpr size_t kDeep = 3;

// Below this much stack left the measuring runs on a thread of its own.
constexpr size_t kMeasuringStack = size_t{1} << 20;

std::string text_of(const Nested& n, size_t depth) {
  std::string text = n.before;
  for (size_t i = 0; i < depth; ++i) text += n.open;
  text += n.middle;
  for (size_t i = 0; i < depth; ++i) text += n.close;
  return text + n.after;
}

// Reads `n` nested `depth` deep in `mode`; false where the reading failed or the stack ran out.
bool read(const Nested& n, size_t depth, ParseMode mode, LevelMeter& meter) {
  const std::string text = text_of(n, depth);
  kolva_syntax::SpanPlaces places;
  Lexer lexer(text, places, places.place("", nullptr, nullptr));
  std::vector<SpannedToken> tokens;
  for (SpannedToken token; lexer.next(token);) tokens.push_back(token);
  kolva_syntax::Arena arena;
  ParserInput in(tokens, arena, mode);
  in.measure_levels(meter);
  return static_cast<bool>(source_text_parser(in)) && !meter.ran_out;
}

// The stack a guard level takes from the shallow reading to the deep one, rounded up.
size_t per_level(const LevelMeter& shallow, const LevelMeter& deep) {
  if (deep.deepest <= shallow.deepest || deep.lowest >= shallow.lowest) return 0;
  const size_t levels = deep.deepest - shallow.deepest;
  return (shallow.lowest - deep.lowest + levels - 1) / levels;
}

size_t measure() {
  size_t most = 0;
  for (const Nested& n : kMeasured) {
    for (ParseMode mode : {ParseMode::Fast, ParseMode::Recording}) {
      LevelMeter shallow;
      LevelMeter deep;
      if (read(n, kShallow, mode, shallow) && read(n, kDeep, mode, deep)) most = std::max(most, per_level(shallow, deep));
    }
  }
  // A quarter more for the constructs not read here; where nothing could be read, a level as
  // large as the largest that any build makes, so that few levels fit.
  constexpr size_t kUnmeasured = size_t{64} << 10;
  return most == 0 ? kUnmeasured : (most + most / 4 + 63) / 64 * 64;
}

void* measure_on_thread(void* frame) {
  *static_cast<size_t*>(frame) = measure();
  return nullptr;
}

}  // namespace

// On the calling thread, or on a thread of its own where the calling thread's stack is too small
// to read the constructs.
size_t measure_level_frame() {
  if (StackBudget::of_calling_thread().bytes() >= kMeasuringStack) return measure();
  size_t frame = 0;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_t thread;
    if (pthread_attr_setstacksize(&attributes, 2 * kMeasuringStack) == 0 &&
        pthread_create(&thread, &attributes, measure_on_thread, &frame) == 0) {
      pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
  }
  return frame != 0 ? frame : measure();
}

size_t level_frame() {
  static const size_t frame = kLearntTables.level_frame != 0 ? kLearntTables.level_frame : measure_level_frame();
  return frame;
}

}  // namespace kolva_parser
