// The fast pass's claims on the productions of procedural_blocks_and_assignments.cpp, which alone
// includes this file after the assignment operators they read (parser/fast.hpp says what a claim
// holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {
namespace {

// What, after the name that begins a variable lvalue, carries it on: a package's or class's ::,
// a class's #, a path's or member's ., a select's [, and the ' of an assignment pattern that the
// name types. After any other token the lvalue is the name alone.
constexpr FirstSet kLvalueGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Period, TokenKind::Bracket,
                                 TokenKind::Apost};
// The same for a nonrange lvalue, which has neither a class's # nor an assignment pattern.
constexpr FirstSet kNonrangeLvalueGoesOn{TokenKind::ColonColon, TokenKind::Period, TokenKind::Bracket};
// The same for the target of a class's new, which has no assignment pattern.
constexpr FirstSet kClassNewTargetGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Period,
                                         TokenKind::Bracket};

// An assignment whose target begins with a name, which `goes_on` may carry on, and is followed by
// = and a token `value` can begin with: after names joined by kNameJoins, with their lone index
// selects, that none of `goes_on` follows, the target is at most those and the assignment
// backtracks at the token after them or after its =. Nothing in them can Cut.
// The same given `after`, the offset that after_joined_names gives.
template <auto value, const FirstSet& goes_on>
bool unless_assigned_after(LookAhead ahead, size_t after) {
  if (after == 0) return false;
  const size_t next = ahead.kind(after);
  if (goes_on.has(next)) return false;
  if (next != static_cast<size_t>(TokenKind::Eq)) return true;
  static const FirstSet* const starts = learnt_first_set<value>();
  return !starts->has(ahead.kind(after + 1));
}

template <auto value, const FirstSet& goes_on>
bool unless_names_assigned(LookAhead ahead) {
  return unless_assigned_after<value, goes_on>(ahead, after_joined_names(ahead));
}

// Whether the name at `at` may begin the class scope of a new: the names that :: join, ending in
// the new after the last ::, as p::C::new, or going on with a class's #. Where they end otherwise,
// as p::x, the scope and the new fail on names alone.
bool scope_of_new_at(LookAhead ahead, size_t at) {
  while (is_name_kind(ahead.kind(at)) && ahead.kind(at + 1) == static_cast<size_t>(TokenKind::ColonColon)) at += 2;
  return ahead.kind(at) == static_cast<size_t>(TokenKind::New) ||
         (is_name_kind(ahead.kind(at)) && ahead.kind(at + 1) == static_cast<size_t>(TokenKind::Pound));
}

// A class's new assigned to names: as unless_names_assigned, and where a name follows the =, it
// begins the class scope of the new.
bool unless_class_new_assigned_after(LookAhead ahead, size_t after) {
  if (unless_assigned_after<class_new_parser, kClassNewTargetGoesOn>(ahead, after)) return true;
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::Eq) && is_name_kind(ahead.kind(after + 1)) &&
         !scope_of_new_at(ahead, after + 1);
}

bool unless_class_new_assigned(LookAhead ahead) {
  return unless_class_new_assigned_after(ahead, after_joined_names(ahead));
}

// Whether the three forms of a blocking assignment that a timing control or an allocation ends
// are all refused, given `after`, the offset that after_joined_names gives: their three refusals
// read in one pass, as the goings-on of the nonrange lvalue and of the class's new target are
// among those of the lvalue.
bool refuses_control_and_allocation(LookAhead ahead, size_t after) {
  static_assert([] {
    for (size_t kind = 0; kind <= FirstSet::kEndOfInput; ++kind) {
      if ((kNonrangeLvalueGoesOn.has(kind) || kClassNewTargetGoesOn.has(kind)) && !kLvalueGoesOn.has(kind)) return false;
    }
    return true;
  }());
  if (after == 0 || kLvalueGoesOn.has(ahead.kind(after))) return false;
  if (ahead.kind(after) != static_cast<size_t>(TokenKind::Eq)) return true;
  static const FirstSet* const control = learnt_first_set<delay_or_event_control_parser>();
  static const FirstSet* const dynamic_new = learnt_first_set<dynamic_array_new_parser>();
  static const FirstSet* const class_new = learnt_first_set<class_new_parser>();
  const size_t value = ahead.kind(after + 1);
  return !control->has(value) && !dynamic_new->has(value) &&
         (!class_new->has(value) || (is_name_kind(value) && !scope_of_new_at(ahead, after + 1)));
}

// An operator assignment at a name that nothing carries on as an lvalue: the operator must follow
// the name.
bool unless_operator_after_lone_name(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0)) || kLvalueGoesOn.has(ahead.kind(1))) return false;
  for (const TokenAlternative<O>& op : kAssignmentOperators) {
    if (ahead.kind(1) == static_cast<size_t>(op.kind)) return false;
  }
  return true;
}

// A call at the cursor, given `after`, the offset that after_joined_names gives: names joined by
// kNameJoins, with their lone index selects, then the ( of its arguments rather than the (* of an
// attribute instance. No assignment begins so: where its lvalue is such names, its operator
// follows them, and nothing in them can Cut.
bool call_after(LookAhead ahead, size_t after) {
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::Paren) &&
         ahead.kind(after + 1) != static_cast<size_t>(TokenKind::Star);
}

// A nonblocking assignment at the cursor, given `after`, the offset that after_joined_names gives:
// names joined by kNameJoins, with their lone index selects, then <=. No blocking assignment begins
// so: where its lvalue is such names, = or an assignment operator or an increment follows them,
// and nothing in them can Cut.
bool nonblocking_after(LookAhead ahead, size_t after) {
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::LtEq);
}

// A nonblocking assignment at names that nothing carries on as an lvalue: the <= must follow the
// names.
bool unless_nonblocking_after_names(LookAhead ahead) {
  const size_t after = after_joined_names(ahead);
  return after != 0 && !kLvalueGoesOn.has(ahead.kind(after)) &&
         ahead.kind(after) != static_cast<size_t>(TokenKind::LtEq);
}

// An increment or decrement at a name, the lvalue of the postfix form: what follows the name
// carries the lvalue on, or is the operator or the (* of the attribute instances before it. So a
// call's ( refuses it. Nothing in a lvalue that begins with a name can Cut at the name.
bool unless_inc_or_dec_after_name(LookAhead ahead) {
  static constexpr FirstSet kOperators{TokenKind::PlusPlus, TokenKind::MinusMinus};
  if (!is_name_kind(ahead.kind(0))) return false;
  const size_t second = ahead.kind(1);
  if (kLvalueGoesOn.has(second) || kOperators.has(second)) return false;
  return second != static_cast<size_t>(TokenKind::Paren) || ahead.kind(2) != static_cast<size_t>(TokenKind::Star);
}

// A blocking assignment at the names that begin statements, which are mostly calls, nonblocking
// assignments and plain assignments, where each form would read the names as its lvalue: a call
// or a nonblocking assignment is no blocking assignment.
bool unless_blocking_after_names(LookAhead ahead) {
  const size_t after = after_joined_names(ahead);
  return call_after(ahead, after) || nonblocking_after(ahead, after);
}

// Whether the fast mode reads a blocking assignment that names begin by its last two forms alone:
// where the three before them, which a timing control or an allocation ends, are refused, the
// names read once for the three.
bool operator_or_inc_or_dec_after_names(LookAhead ahead) {
  return refuses_control_and_allocation(ahead, after_joined_names(ahead));
}

}  // namespace
}  // namespace kolva_parser
