"""Generates the syntax tree's C++ from the node-kind list and the node tables.

Input: `node_kinds.list` (every kind's fixed number and name) and the `*.nodes` tables, one per
grammar subclause, that declare the records. Output: the kind enum and names, forward
declarations, one header of structs per table, and the shape tables that drive the traversal.

Table syntax (blank lines separate blocks, `#` starts a comment):

    Name = record          fields follow, one per indented line:  field: Type
    Name = choice          alternatives follow:  Alt: Type   or just  Type  (alternative named after it)
    Name = wraps Type      a record of one field that wraps one node

Types: a node name, `Metadata` (one keyword or punctuation token), `Lexeme` (one token taken
whole, whose text is the leaf's: a name, a number, a string), `Tokens` (a token list outside the
traversal), `T?` (optional), `[T]` (list) and `(T1, T2, ...)` (tuple of 2 to 12 members).

Every field and alternative names its types, so that parsers never spell out a tuple: `f_t` is
the type as stored, `f_item` the item of a list, and `f_0_t`, `f_0_item`, ... the same for the
members of a tuple that are tuples or lists. A choice alternative whose payload is a tuple is also
made from the tuple's members: `make_binary(arena, left, op, attributes, right)`; a choice of
tokens alone is also made from an alternative's number: `make(arena, alt, token)`.

A choice record is one word of tag and payload (kolva-syntax/src/choice.hpp): an alternative's
payload is a node pointer, a Metadata, a Lexeme, or a pointer to anything wider. A choice of a
choice shares the inner one's word: its tag then numbers the whole chain of alternatives, from the
tables of chains generated here, and every choice of the chain reads its own alternative there.
"""

import argparse
import os
import re
import sys

# A choice's tag numbers its alternative below 2^15, a chain of choices above (choice.hpp).
FUSED_CHAINS_MOST = 1 << 15
# Each leaf type and its C++ type.
LEAVES = {"Metadata": "Metadata", "Lexeme": "Lexeme", "Tokens": "TokenList"}
# The leaves of one token: a pointer each, null when absent, so that optionals and choices hold
# them inline.
WORD_LEAVES = ("Metadata", "Lexeme")
CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "class", "compl", "concept", "const", "consteval", "constexpr", "constinit",
    "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do",
    "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
    "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq", "alt", "kind",
}


class TableError(Exception):
    pass


# ---- types -------------------------------------------------------------------------------------

class Type:
    pass


class NodeRef(Type):
    def __init__(self, name):
        self.name = name

    def cpp(self):
        return self.name + "*"


class Leaf(Type):
    def __init__(self, name):
        self.name = name

    def cpp(self):
        return LEAVES[self.name]


class Optional(Type):
    def __init__(self, inner):
        self.inner = inner

    def cpp(self):
        # Nodes and the token leaves are pointers already: null marks absence. Anything else is boxed.
        if one_word(self.inner):
            return self.inner.cpp()
        return self.inner.cpp() + "*"


class ListOf(Type):
    def __init__(self, inner):
        self.inner = inner

    def cpp(self):
        return "List<" + self.inner.cpp() + ">"


class Tuple(Type):
    def __init__(self, members):
        self.members = members

    def cpp(self):
        return "Tuple%d<%s>" % (len(self.members), ", ".join(m.cpp() for m in self.members))


def parse_type(text, where):
    tokens = re.findall(r"[A-Za-z_][A-Za-z0-9_]*|[()\[\],?]", text)
    if "".join(tokens) != re.sub(r"\s+", "", text):
        raise TableError("%s: cannot read type %r" % (where, text))
    pos = 0

    def peek():
        return tokens[pos] if pos < len(tokens) else None

    def take(expected=None):
        nonlocal pos
        tok = peek()
        if tok is None or (expected is not None and tok != expected):
            raise TableError("%s: expected %r in type %r" % (where, expected or "a type", text))
        pos += 1
        return tok

    def one():
        tok = take()
        if tok == "[":
            t = ListOf(one())
            take("]")
        elif tok == "(":
            members = [one()]
            while peek() == ",":
                take(",")
                members.append(one())
            take(")")
            if not 2 <= len(members) <= 12:
                raise TableError("%s: a tuple has 2 to 12 members, not %d" % (where, len(members)))
            t = Tuple(members)
        elif tok in LEAVES:
            t = Leaf(tok)
        elif re.match(r"[A-Z]", tok):
            t = NodeRef(tok)
        else:
            raise TableError("%s: unknown type %r" % (where, tok))
        while peek() == "?":
            take("?")
            if isinstance(t, Optional):
                raise TableError("%s: an optional of an optional has no meaning" % where)
            t = Optional(t)
        return t

    t = one()
    if pos != len(tokens):
        raise TableError("%s: trailing text in type %r" % (where, text))
    return t


def one_word(t):
    """Whether a value of type `t` is one pointer: a node or a token leaf."""
    return isinstance(t, NodeRef) or (isinstance(t, Leaf) and t.name in WORD_LEAVES)


def node_refs(t):
    if isinstance(t, NodeRef):
        yield t.name
    elif isinstance(t, (Optional, ListOf)):
        yield from node_refs(t.inner)
    elif isinstance(t, Tuple):
        for m in t.members:
            yield from node_refs(m)


# ---- tables ------------------------------------------------------------------------------------

class Definition:
    def __init__(self, name, form, where):
        self.name = name
        self.form = form  # "record" or "choice"
        self.where = where
        self.members = []  # (member name, Type)
        self.comments = []
        self.table = None


def snake(name):
    s = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name)
    s = re.sub(r"(?<=[A-Z])(?=[A-Z][a-z])", "_", s).lower()
    return s + "_" if s in CPP_KEYWORDS else s


def read_kind_list(path):
    kinds = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.fullmatch(r"(\d+)\s+([A-Z][A-Za-z0-9]*)", line)
            if not m:
                raise TableError("%s:%d: expected a number and a name" % (path, lineno))
            number, name = int(m.group(1)), m.group(2)
            if number != len(kinds):
                raise TableError("%s:%d: kind %s has number %d, expected %d" % (path, lineno, name, number, len(kinds)))
            if name in kinds:
                raise TableError("%s:%d: kind %s is listed twice" % (path, lineno, name))
            kinds.append(name)
    if len(kinds) != 770:
        raise TableError("%s: %d kinds listed, expected 770" % (path, len(kinds)))
    return kinds


def read_table(path, rel):
    definitions = []
    current = None
    pending_comments = []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            where = "%s:%d" % (rel, lineno)
            stripped = raw.strip()
            if stripped.startswith("#"):
                pending_comments.append(stripped[1:].strip())
                continue
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                current = None
                pending_comments = []
                continue
            if not raw[0].isspace():
                m = re.fullmatch(r"([A-Z][A-Za-z0-9]*)\s*=\s*(record|choice|wraps\s+(.+))", line.strip())
                if not m:
                    raise TableError("%s: expected 'Name = record', 'Name = choice' or 'Name = wraps Type'" % where)
                if m.group(3):
                    current = Definition(m.group(1), "record", where)
                    t = parse_type(m.group(3), where)
                    if not isinstance(t, NodeRef):
                        raise TableError("%s: a wrapper wraps one node type" % where)
                    current.members.append((snake(t.name), t))
                    definitions.append(current)
                    current.comments = pending_comments
                    current = None
                else:
                    current = Definition(m.group(1), m.group(2), where)
                    current.comments = pending_comments
                    definitions.append(current)
                pending_comments = []
                continue
            if current is None:
                raise TableError("%s: member outside a record or choice" % where)
            body = line.strip()
            if ":" in body:
                member, type_text = (s.strip() for s in body.split(":", 1))
            elif current.form == "choice":
                member, type_text = body, body
            else:
                raise TableError("%s: a record field is written 'name: Type'" % where)
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", member):
                raise TableError("%s: bad member name %r" % (where, member))
            t = parse_type(type_text, where)
            if current.form == "record":
                member = member + "_" if member in CPP_KEYWORDS else member
            else:
                if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", member):
                    raise TableError("%s: an alternative name is written in upper camel case" % where)
            if any(existing == member for existing, _ in current.members):
                raise TableError("%s: member %s declared twice" % (where, member))
            current.members.append((member, t))
    for d in definitions:
        d.table = rel
        if not d.members:
            raise TableError("%s: %s has no members" % (d.where, d.name))
    return definitions


# ---- output ------------------------------------------------------------------------------------

HEADER = "// Generated by kolva-syntax/gen/gen_nodes.py from the node tables. Do not edit.\n"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def emit_kind_header(kinds):
    out = [HEADER, "#pragma once\n#include <cstddef>\n#include <cstdint>\n\nnamespace kolva_syntax {\n\n"]
    out.append("enum class NodeKind : uint16_t {\n")
    for i, k in enumerate(kinds):
        out.append("  %s = %d,\n" % (k, i))
    out.append("};\n\ninline constexpr size_t kNodeKindCount = %d;\n\n" % len(kinds))
    out.append("}  // namespace kolva_syntax\n")
    return "".join(out)


def emit_kind_names(kinds):
    out = [HEADER, '#include "kolva-syntax/src/node.hpp"\n\nnamespace kolva_syntax {\n\n']
    out.append("static const char* const kNodeKindNames[kNodeKindCount] = {\n")
    for k in kinds:
        out.append('  "%s",\n' % k)
    out.append("};\n\nconst char* node_kind_name(NodeKind kind) {\n")
    out.append("  return kNodeKindNames[static_cast<size_t>(kind)];\n}\n\n}  // namespace kolva_syntax\n")
    return "".join(out)


def emit_forward(definitions):
    out = [HEADER, "#pragma once\n\nnamespace kolva_syntax {\n\n"]
    for d in definitions:
        out.append("struct %s;\n" % d.name)
    out.append("\n}  // namespace kolva_syntax\n")
    return "".join(out)


def emit_tuples():
    out = [HEADER, "#pragma once\n\nnamespace kolva_syntax {\n\n"]
    out.append("// Anonymous sequences inside records. Members are named by position; parsers build\n")
    out.append("// them by aggregate initialisation in grammar order.\n")
    for n in range(2, 13):
        params = ", ".join("class T%d" % i for i in range(n))
        fields = " ".join("T%d _%d;" % (i, i) for i in range(n))
        out.append("template <%s>\nstruct Tuple%d { %s };\n" % (params, n, fields))
    out.append("\n}  // namespace kolva_syntax\n")
    return "".join(out)


def emit_table_header(table, definitions, chains):
    out = [HEADER, "// Table: kolva-syntax/src/%s\n" % table, "#pragma once\n"]
    out.append('#include "kolva-syntax/src/node.hpp"\n\nnamespace kolva_syntax {\n')
    for d in definitions:
        out.append("\n")
        for c in d.comments:
            out.append("// %s\n" % c if c else "//\n")
        out.append("struct %s {\n" % d.name)
        out.append("  static constexpr NodeKind kind = NodeKind::%s;\n" % d.name)
        if d.form == "record":
            for member, t in d.members:
                out.extend("  using %s = %s;\n" % alias for alias in type_names(member, t, as_payload=False))
            for member, t in d.members:
                out.append("  %s %s;\n" % (t.cpp(), member))
        else:
            out.append("  enum class Alt : uint16_t {\n")
            for alt, _ in d.members:
                out.append("    %s,\n" % alt)
            out.append("  };\n")
            for alt, t in d.members:
                out.extend("  using %s = %s;\n" % alias for alias in type_names(alt, t, as_payload=True))
            out.append("  using Tag = ChoiceTag<Alt, kind>;\n")
            out.append("  union {\n    Tag alt;\n")
            for alt, t in d.members:
                out.append("    ChoicePayload<%s_t, kind> %s;\n" % (alt, snake(alt)))
            out.append("  };\n")
            for i, (alt, t) in enumerate(d.members):
                maker = snake(alt).rstrip("_")
                if (d.name, i) in chains.edges:
                    # The chain each reading of the payload's kind continues into, by its number there.
                    out.append("  static const uint16_t fuse_%s[];\n" % maker)
                    out.append("  static %s* make_%s(Arena& arena, %s_t payload) {\n"
                               "    return make_fused_choice<%s, NodeKind::%s>(arena, Alt::%s, payload, fuse_%s);\n  }\n"
                               % (d.name, maker, alt, d.name, t.name, alt, maker))
                    continue
                out.append("  static %s* make_%s(Arena& arena, %s_t payload) { return make_choice<%s>(arena, Alt::%s, payload); }\n"
                           % (d.name, maker, alt, d.name, alt))
                if isinstance(t, Tuple):
                    # The same from the tuple's members, which it builds in the arena.
                    params = ", ".join("%s m%d" % (m.cpp(), i) for i, m in enumerate(t.members))
                    args = ", ".join("m%d" % i for i in range(len(t.members)))
                    out.append(
                        "  static %s* make_%s(Arena& arena, %s) {\n"
                        "    return make_%s(arena, arena.make<%s>(%s));\n  }\n"
                        % (d.name, maker, params, maker, t.cpp(), args))
            if all(isinstance(t, Leaf) and t.name == "Metadata" for _, t in d.members):
                # A choice of tokens alone: any alternative made from its number, for tables of tokens.
                out.append(
                    "  static %s* make(Arena& arena, Alt alternative, Metadata payload) {\n"
                    "    return make_choice<%s>(arena, alternative, payload);\n  }\n" % (d.name, d.name))
        out.append("};\n")
    out.append("\n}  // namespace kolva_syntax\n")
    return "".join(out)


def composite(t):
    """Whether a type holds a tuple or a list, so that parsers would have to spell it out."""
    if isinstance(t, Optional):
        return composite(t.inner)
    return isinstance(t, (Tuple, ListOf))


def type_names(name, t, as_payload):
    """The names a field or alternative gives its types: `name_t` for the type as stored, then,
    where it is a list, `name_item` for its items, and for a tuple member i that is a tuple or a
    list the names of `name_i` in turn."""
    stored = choice_payload(t) if as_payload else t.cpp()
    yield ("%s_t" % name, stored)
    yield from inner_names(name, t)


def inner_names(name, t):
    inner = t.inner if isinstance(t, Optional) else t
    if isinstance(inner, ListOf) and composite(inner.inner):
        yield ("%s_item" % name, inner.inner.cpp())
        yield from inner_names("%s_item" % name, inner.inner)
    elif isinstance(inner, Tuple):
        for i, m in enumerate(inner.members):
            if composite(m):
                yield from type_names("%s_%d" % (name, i), m, as_payload=False)


def choice_payload(t):
    # A payload must fit the low 48 bits of the choice's word: a node pointer and a token leaf do,
    # anything wider is boxed.
    if one_word(t):
        return t.cpp()
    return t.cpp() + "*"


class Chains:
    """The chains of choices whose alternative is a choice, held in one word. A kind's readings are
    its alternatives, numbered as they are, then the chains that start at it, each a sequence of
    (kind, alternative) down to an alternative whose payload the word holds. Each chain of two or
    more steps has a number of its own across all kinds."""

    def __init__(self, definitions):
        self.by_name = {d.name: d for d in definitions}
        choices = [d for d in definitions if d.form == "choice"]
        names = {d.name for d in choices}
        # (choice, alternative's number) -> the choice its payload points at
        self.edges = {}
        for d in choices:
            for i, (_, t) in enumerate(d.members):
                if isinstance(t, NodeRef) and t.name in names:
                    self.edges[(d.name, i)] = t.name
        self.readings = {}
        for d in choices:
            self.readings_of(d.name, ())
        self.fused = []  # every chain of two steps or more, by its number
        self.number = {}
        for d in choices:
            for chain in self.readings[d.name]:
                if len(chain) > 1 and chain not in self.number:
                    self.number[chain] = len(self.fused)
                    self.fused.append(chain)
        if len(self.fused) > FUSED_CHAINS_MOST:
            raise TableError("%d chains of choices: a tag numbers at most %d" % (len(self.fused), FUSED_CHAINS_MOST))

    def readings_of(self, kind, path):
        if kind in self.readings:
            return self.readings[kind]
        if kind in path:
            raise TableError("%s is its own alternative through %s" % (kind, " -> ".join(path)))
        members = self.by_name[kind].members
        out = [((kind, i),) for i in range(len(members))]
        for i in range(len(members)):
            inner = self.edges.get((kind, i))
            if inner is not None:
                out.extend(((kind, i),) + c for c in self.readings_of(inner, path + (kind,)))
        self.readings[kind] = out
        return out

    def emit(self):
        locals_ = {k: {c: i for i, c in enumerate(r)} for k, r in self.readings.items()}
        out = ["const FusedChain kFusedChains[] = {\n"]
        first = 0
        for chain in self.fused:
            out.append("  {%d, %d, %d},\n" % (first, len(chain), locals_[chain[0][0]][chain]))
            first += len(chain)
        out.append("};\n\nconst ChainLevel kChainLevels[] = {\n")
        for chain in self.fused:
            for i, (kind, alt) in enumerate(chain):
                out.append("  {NodeKind::%s, %d, %d},\n" % (kind, alt, locals_[kind][chain[i:]]))
        out.append("};\n")
        for (kind, i), inner in self.edges.items():
            maker = snake(self.by_name[kind].members[i][0]).rstrip("_")
            numbers = ", ".join(str(self.number[((kind, i),) + c]) for c in self.readings[inner])
            out.append("const uint16_t %s::fuse_%s[] = {%s};\n" % (kind, maker, numbers))
        return out


class ShapeWriter:
    """Flattens every member type into the shape table read by the traversal."""

    def __init__(self):
        # Each shape as (tag, kind or None, inner, first, count, size in C++ or None)
        self.shapes = []
        self.fields = []  # (offset in C++, shape)
        self.index = {}
        self.aliases = []  # tuple types, named so that offsetof can take them

    def add(self, key, tag, kind=None, inner=0, first=0, count=0, size=None):
        if key in self.index:
            return self.index[key]
        self.shapes.append((tag, kind, inner, first, count, size))
        self.index[key] = len(self.shapes) - 1
        return self.index[key]

    def shape(self, t):
        if isinstance(t, NodeRef):
            return self.add("node " + t.name, "Node", t.name)
        if isinstance(t, Leaf):
            return self.add("leaf " + t.name, t.name)
        if isinstance(t, Optional):
            inner = self.shape(t.inner)
            tag = "OptionalInline" if one_word(t.inner) else "OptionalBoxed"
            return self.add("opt %s %d" % (tag, inner), tag, inner=inner)
        if isinstance(t, ListOf):
            inner = self.shape(t.inner)
            return self.add("list %d" % inner, "List", inner=inner, size="sizeof(%s)" % t.inner.cpp())
        if isinstance(t, Tuple):
            members = [self.shape(m) for m in t.members]
            # Keyed by the members' shapes too: `(A?, B)` and `(A, B)` are one C++ type whose
            # first member is walked differently.
            key = "tuple %s %s" % (t.cpp(), members)
            if key in self.index:
                return self.index[key]
            first = len(self.fields)
            self.aliases.append(t.cpp())
            alias = "TupleType%d" % (len(self.aliases) - 1)
            for i, m in enumerate(members):
                self.fields.append(("offsetof(%s, _%d)" % (alias, i), m))
            return self.add(key, "Tuple", first=first, count=len(members))
        raise AssertionError(t)

    def boxed(self, t):
        if one_word(t):
            return self.shape(t)
        inner = self.shape(t)
        return self.add("box %d" % inner, "Boxed", inner=inner)

    def body(self, d):
        if d.form == "record":
            members = [self.shape(t) for _, t in d.members]
            first = len(self.fields)
            for (member, _), m in zip(d.members, members):
                self.fields.append(("offsetof(%s, %s)" % (d.name, member), m))
            return self.add("record " + d.name, "Record", d.name, first=first, count=len(members))
        # A choice's payload shares its word with the tag: the traversal unpacks it, so that no
        # alternative has an offset of its own.
        alts = [self.boxed(t) for _, t in d.members]
        first = len(self.fields)
        for a in alts:
            self.fields.append(("0", a))
        return self.add("choice " + d.name, "Choice", d.name, first=first, count=len(alts))

    def text(self, i):
        tag, kind, inner, first, count, size = self.shapes[i]
        return "{ShapeTag::%s, %s, %d, %d, %d, %s}" % (tag, node_kind(kind), inner, first, count, size or "0")

    def walk_node(self, kind, bodies):
        """A node of `kind` as a walk reads it: with its body's tag, shape, fields and their count."""
        body = bodies.get(kind, -1)
        if body < 0:
            # A kind without a record never occurs in a tree.
            return "{ShapeTag::Node, ShapeTag::Node, NodeKind::%s, 0, 0, 0}" % kind
        tag, _, _, first, count, _ = self.shapes[body]
        return "{ShapeTag::Node, ShapeTag::%s, NodeKind::%s, %d, %d, %d}" % (tag, kind, body, first, count)

    def walk_shape(self, i, bodies):
        tag, kind, inner, first, count, size = self.shapes[i]
        if tag == "Node":
            return self.walk_node(kind, bodies)
        # A list's count is the size of its items.
        return "{ShapeTag::%s, ShapeTag::Node, %s, %d, %d, %s}" % (tag, node_kind(kind), inner, first, size or count)


def node_kind(kind):
    return "NodeKind::%s" % kind if kind else "NodeKind{}"


def emit_shapes(kinds, definitions, tables, chains):
    w = ShapeWriter()
    bodies = {d.name: w.body(d) for d in definitions}
    out = [HEADER, "#include <cstddef>\n\n"]
    out.append('#include "kolva-syntax/src/shape.hpp"\n')
    for table in tables:
        out.append('#include "kolva-syntax/generated/%s"\n' % header_name(table))
    out.append("\nnamespace kolva_syntax {\n\n")
    for i, a in enumerate(w.aliases):
        out.append("using TupleType%d = %s;\n" % (i, a))
    out.append("\nconst Shape kShapes[] = {\n")
    for i in range(len(w.shapes)):
        out.append("  %s,\n" % w.text(i))
    out.append("};\n\nconst ShapeField kShapeFields[] = {\n")
    for offset, shape in w.fields or [("0", 0)]:
        out.append("  {%s, %d},\n" % (offset, shape))
    out.append("};\n\nconst int32_t kNodeBodies[kNodeKindCount] = {\n")
    for k in kinds:
        out.append("  %d,  // %s\n" % (bodies.get(k, -1), k))
    out.append("};\n\n")
    # The same tables as a walk reads them, made here so that no process makes them at first use.
    out.append("const WalkShape kWalkShapes[] = {\n")
    for i in range(len(w.shapes)):
        out.append("  %s,\n" % w.walk_shape(i, bodies))
    out.append("};\n\nconst WalkField kWalkFields[] = {\n")
    for offset, shape in w.fields or [("0", 0)]:
        out.append("  {%s, %s},\n" % (offset, w.walk_shape(shape, bodies)))
    out.append("};\n\nconst WalkShape kWalkNodes[kNodeKindCount] = {\n")
    for k in kinds:
        out.append("  %s,\n" % w.walk_node(k, bodies))
    out.append("};\n\n")
    out.extend(chains.emit())
    out.append("\n}  // namespace kolva_syntax\n")
    return "".join(out)


def header_name(table):
    return table[: -len(".nodes")] + ".hpp"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True, help="kolva-syntax/src")
    ap.add_argument("--out", required=True, help="output directory for kolva-syntax/generated")
    ap.add_argument("--stamp", help="file listing the generated tables, for the build")
    args = ap.parse_args()
    try:
        kinds = read_kind_list(os.path.join(args.src, "node_kinds.list"))
        tables = sorted(
            os.path.relpath(os.path.join(root, f), args.src).replace(os.sep, "/")
            for root, _, files in os.walk(args.src) for f in files if f.endswith(".nodes"))
        definitions = []
        by_table = {}
        for table in tables:
            defs = read_table(os.path.join(args.src, table), table)
            by_table[table] = defs
            definitions.extend(defs)
        seen = {}
        for d in definitions:
            if d.name not in kinds:
                raise TableError("%s: %s is not in node_kinds.list" % (d.where, d.name))
            if d.name in seen:
                raise TableError("%s: %s is already declared at %s" % (d.where, d.name, seen[d.name]))
            seen[d.name] = d.where
        for d in definitions:
            for _, t in d.members:
                for ref in node_refs(t):
                    if ref not in seen:
                        raise TableError("%s: %s refers to %s, which no table declares" % (d.where, d.name, ref))
        chains = Chains(definitions)
    except TableError as e:
        print("gen_nodes: error: %s" % e, file=sys.stderr)
        return 1
    out = args.out
    write_if_changed(os.path.join(out, "node_kind.hpp"), emit_kind_header(kinds))
    write_if_changed(os.path.join(out, "node_kind_names.cpp"), emit_kind_names(kinds))
    write_if_changed(os.path.join(out, "nodes_fwd.hpp"), emit_forward(definitions))
    write_if_changed(os.path.join(out, "tuples.hpp"), emit_tuples())
    for table in tables:
        write_if_changed(os.path.join(out, header_name(table)), emit_table_header(table, by_table[table], chains))
    write_if_changed(os.path.join(out, "shapes.cpp"), emit_shapes(kinds, definitions, tables, chains))
    umbrella = [HEADER, "#pragma once\n"] + ['#include "kolva-syntax/generated/%s"\n' % header_name(t) for t in tables]
    write_if_changed(os.path.join(out, "nodes.hpp"), "".join(umbrella))
    if args.stamp:
        write_if_changed(args.stamp, "".join(t + "\n" for t in tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
