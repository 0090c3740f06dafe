/*
 * Implements the Python classes Bytes, Span, Node and NodeIterator over records held inside the
 * Python objects, and the pre-order walk behind iteration. Getters make new Python objects from
 * parts of a record; setters convert the value first, then take an exclusive hold on the object
 * and write. A Node holds a reference either to an entry of a shared tree or to an edited node,
 * and the walk treats the two differently: a tree's subtree is a run of consecutive indices, an
 * edited node is expanded child by child. Node objects are built in memory from a small store of
 * dropped ones, which the deallocator fills and the two Node constructors draw on.
 */
#include "kolva-python/src/node.hpp"

#include <algorithm>

namespace kolva_python {

namespace {

// ---- Bytes --------------------------------------------------------------------------------------

PyObject* bytes_start(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(record_of<BytesRecord>(self).start); }
PyObject* bytes_end(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(record_of<BytesRecord>(self).end); }

int set_bytes_start(PyObject* self, PyObject* value, void*) {
  // Python calls a setter with a null value for `del obj.start`, so this test has to come before
  // any use of the value.
  if (value == nullptr) return refuse_delete();
  uint64_t v;
  if (!arg_u64(value, "start", v)) return -1;
  // The hold comes after the conversion: a value that is refused returns before the object is held
  // or changed.
  const Hold hold = Hold::exclusive<BytesRecord>(self);
  if (!hold) return -1;
  record_of<BytesRecord>(self).start = v;
  return 0;
}

int set_bytes_end(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  uint64_t v;
  if (!arg_u64(value, "end", v)) return -1;
  const Hold hold = Hold::exclusive<BytesRecord>(self);
  if (!hold) return -1;
  record_of<BytesRecord>(self).end = v;
  return 0;
}

PyGetSetDef bytes_getset[] = {
    {"start", bytes_start, set_bytes_start, "The start of the byte-span (inclusive)", nullptr},
    {"end", bytes_end, set_bytes_end, "The end of the byte-span (exclusive)", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* bytes_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<BytesRecord>(self, other, op, bytes_type());
}

ClassSpec bytes_spec{
    .name = "Bytes",
    .doc = "A wrapper around a half-open range of unsigned byte offsets",
    .basicsize = sizeof(Object<BytesRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<BytesRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(bytes_richcompare)}},
    .getset = bytes_getset,
};

// ---- Span ---------------------------------------------------------------------------------------

PyObject* span_file(PyObject* self, void*) {
  // The record's text is raw bytes with a length, so the size is passed along instead of relying
  // on a terminator.
  const SharedText& file = record_of<SpanRecord>(self).file;
  // Included files are named by the bytes of their path, which need not be UTF-8.
  return PyUnicode_DecodeUTF8(file.data(), static_cast<Py_ssize_t>(file.size()), "surrogateescape");
}

int set_span_file(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::string file;
  if (!arg_str(value, "file", file)) return -1;
  const Hold hold = Hold::exclusive<SpanRecord>(self);
  if (!hold) return -1;
  record_of<SpanRecord>(self).file = std::move(file);
  return 0;
}

// Each read makes a separate Bytes object, so `span.bytes.start = 5` changes only that object; to
// move the span, a whole Bytes has to be assigned back.
PyObject* span_bytes(PyObject* self, void*) { return wrap(bytes_type(), record_of<SpanRecord>(self).bytes); }

int set_span_bytes(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "bytes", bytes_type())) return -1;
  // The two offsets are copied out before the span is held, so the span keeps no tie to the Bytes
  // object and later changes to that object do not reach it.
  const BytesRecord bytes = record_of<BytesRecord>(value);
  const Hold hold = Hold::exclusive<SpanRecord>(self);
  if (!hold) return -1;
  record_of<SpanRecord>(self).bytes = bytes;
  return 0;
}

// Span::text for Python: a new str, or the OSError.
PyObject* text_of(const SpanRecord& span) {
  // On failure the same `text` member carries what set_os_error needs instead of source text, so
  // `ok` must be tested before it is used. On success the bytes are decoded as strict UTF-8,
  // unlike the file name above: other bytes raise UnicodeDecodeError.
  FileText text = read_span_text(span);
  if (!text.ok) {
    set_os_error(text.text);
    return nullptr;
  }
  return PyUnicode_FromStringAndSize(text.text.data(), static_cast<Py_ssize_t>(text.text.size()));
}

PyObject* span_text(PyObject* self, void*) { return text_of(record_of<SpanRecord>(self)); }

// `text` has no setter, so assigning to it raises AttributeError; it follows from `file` and
// `bytes`.
PyGetSetDef span_getset[] = {
    {"file", span_file, set_span_file, "The source file", nullptr},
    {"bytes", span_bytes, set_span_bytes, "The byte-span within the source file", nullptr},
    {"text", KOLVA_GUARDED(span_text), nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* span_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<SpanRecord>(self, other, op, span_type());
}

ClassSpec span_spec{
    .name = "Span",
    .doc = "A wrapper around [`kolva_syntax::Span`], providing a location in the\n"
           "source code where a [`Node`] was found",
    .basicsize = sizeof(Object<SpanRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<SpanRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(span_richcompare)}},
    .getset = span_getset,
};

// ---- Node ---------------------------------------------------------------------------------------
// A Node object refers to a shared node; a setter first gives the object an edited node of its own.

PyObject* node_name(PyObject* self, void*) {
  const std::string_view name = record_of<NodeRef>(self).name();
  return PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
}

int set_node_name(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::string name;
  if (!arg_str(value, "name", name)) return -1;
  const Hold hold = Hold::exclusive<NodeRef>(self);
  if (!hold) return -1;
  // edit() is called only under the exclusive hold and after the conversion, so a refused name
  // does not turn a shared node into an edited one.
  EditedNode& node = record_of<NodeRef>(self).edit();
  // The flag is set along with the text whatever the text is, so an empty name counts as given
  // too.
  node.named = true;
  node.name = SharedText(name);
  return 0;
}

// The Span returned is a new object: changing it leaves the node alone until it is assigned back
// through the setter.
PyObject* node_span(PyObject* self, void*) { return new_span(record_of<NodeRef>(self).span()); }

int set_node_span(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "span", span_type())) return -1;
  SpanRecord span = record_of<SpanRecord>(value);
  const Hold hold = Hold::exclusive<NodeRef>(self);
  if (!hold) return -1;
  record_of<NodeRef>(self).edit().span = std::move(span);
  return 0;
}

PyObject* node_children(PyObject* self, void*) {
  // The shared hold lasts until the list is complete, so the node is not edited while its children
  // are turned into objects.
  const Hold hold = Hold::shared<NodeRef>(self);
  if (!hold) return nullptr;
  // The list and its Node objects are new on every read, so appending to the list does not add a
  // child; the changed list has to be assigned to `children`.
  std::vector<NodeRef> children = record_of<NodeRef>(self).children();
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(children.size())));
  if (!list) return nullptr;
  for (size_t i = 0; i < children.size(); ++i) {
    PyObject* child = new_node(std::move(children[i]));
    if (child == nullptr) return nullptr;
    // PyList_SetItem takes over the reference to `child`, so it is not released here. On an early
    // return above, `list` frees the partly filled list with the children already in it.
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), child);
  }
  return list.release();
}

int set_node_children(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  std::vector<NodeRef> children;
  if (!arg_nodes(value, "children", children)) return -1;
  // Taken before the edit: when the sequence holds this very node, its children are the node
  // as it was.
  const Hold hold = Hold::exclusive<NodeRef>(self);
  if (!hold) return -1;
  record_of<NodeRef>(self).edit().children = std::move(children);
  return 0;
}

PyObject* node_text(PyObject* self, void*) { return text_of(record_of<NodeRef>(self).span()); }

PyGetSetDef node_getset[] = {
    {"name", node_name, set_node_name, "The name of the [`Node`] (see [`kolva_syntax::Node::name`])", nullptr},
    {"span", node_span, set_node_span, "The span of the [`Node`] (see [`kolva_syntax::Node::span`])", nullptr},
    {"children", KOLVA_GUARDED(node_children), KOLVA_GUARDED(set_node_children),
     "All direct children of the [`Node`] in the CST (see [`kolva_syntax::Node::children`])", nullptr},
    {"text", KOLVA_GUARDED(node_text), nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// A walk makes a Node object a step and drops the one before: dropped objects are kept, up to a
// few, for the next ones, which spares the allocator a call each way. Every use runs under the
// interpreter lock, and the class is made once for the process, as every class here is.
class KeptNodes {
 public:
  PyObject* take() { return count_ != 0 ? kept_[--count_] : nullptr; }
  bool keep(PyObject* self) {
    // A full store refuses the object, and the caller must then free it. With 64 kept, the next
    // one dropped goes back to the allocator.
    if (count_ == kKept) return false;
    kept_[count_++] = self;
    return true;
  }

 private:
  static constexpr size_t kKept = 64;
  // Objects in here have no live record and no reference to their class; they are bare memory
  // until node_memory initialises them again.
  PyObject* kept_[kKept];
  size_t count_ = 0;
};

KeptNodes kept_nodes;

void dealloc_node(PyObject* self) {
  // The class is read first because `self` may be freed below, and its reference is dropped last
  // because the class is still needed to find tp_free. An instance of a heap class owns a
  // reference to it, which is given up whether the memory is kept or freed.
  PyTypeObject* type = Py_TYPE(self);
  // The record is destroyed even when the memory is kept; otherwise a kept object would hold on to
  // its node, and new_node would construct over a live record.
  std::destroy_at(&record_of<NodeRef>(self));
  if (!kept_nodes.keep(self)) reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
  Py_DECREF(type);
}

PyObject* node_iter(PyObject* self) { return wrap(node_iterator_type(), NodeWalk(record_of<NodeRef>(self))); }

PyObject* node_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<NodeRef>(self, other, op, node_type());
}

// Node has its own deallocator to feed the store of kept objects. The reuse depends on
// `subclassable` being false: every object that reaches the store then has exactly this basicsize
// and can serve as any later Node.
ClassSpec node_spec{
    .name = "Node",
    .doc = "A wrapper around [`kolva_syntax::Node`], providing a single CST node",
    .basicsize = sizeof(Object<NodeRef>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_node)},
              {Py_tp_richcompare, reinterpret_cast<void*>(node_richcompare)},
              {Py_tp_iter, reinterpret_cast<void*>(node_iter)}},
    .getset = node_getset,
};

// ---- NodeIterator -------------------------------------------------------------------------------

// A run of tree entries, as nearly every step of a walk is, makes its node in place: the entry
// is made a Node before the walk passes it, so that the tree keeps a count throughout.
PyObject* node_iterator_next(PyObject* self) {
  // Stepping changes the walk, so even this read-like call needs the exclusive hold.
  const Hold hold = Hold::exclusive<NodeWalk>(self);
  if (!hold) return nullptr;
  NodeWalk& walk = record_of<NodeWalk>(self);
  uint32_t index;
  if (const Tree* tree = walk.next_entry(index)) {
    PyObject* node = new_entry_node(tree, index);
    // The walk moves on only once the object exists, so a failed allocation does not skip the
    // entry.
    if (node != nullptr) walk.take_entry();
    return node;
  }
  NodeRef next;
  // A null return with no exception set is how tp_iternext reports the end of the iteration.
  if (!walk.next(next)) return nullptr;
  return new_node(std::move(next));
}

PyObject* node_iterator_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<NodeWalk>(self, other, op, node_iterator_type());
}

// Iterating over a NodeIterator returns the object itself, so a second `for` loop over it goes on
// where the first one stopped.
ClassSpec node_iterator_spec{
    .name = "NodeIterator",
    .doc = "An iterator over [`Node`]s",
    .basicsize = sizeof(Object<NodeWalk>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<NodeWalk>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(node_iterator_richcompare)},
              {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
              {Py_tp_iternext, reinterpret_cast<void*>(KOLVA_GUARDED(node_iterator_next))}},
};

}  // namespace

PyTypeObject* span_type() { return class_type(span_spec); }
PyTypeObject* bytes_type() { return class_type(bytes_spec); }
PyTypeObject* node_type() { return class_type(node_spec); }
PyTypeObject* node_iterator_type() { return class_type(node_iterator_spec); }

PyObject* new_span(SpanRecord record) { return wrap(span_type(), std::move(record)); }
namespace {

// A Node's memory: a kept object, or a new one.
PyObject* node_memory() {
  PyTypeObject* type = node_type();
  if (type == nullptr) return nullptr;
  PyObject* self = kept_nodes.take();
  if (self == nullptr) return allocate_object(type);
  // A kept object is memory of the class's size again: it takes a new reference to the class.
  PyObject_Init(self, type);
  return self;
}

}  // namespace

// The memory comes without a record, and dealloc_node destroys one unconditionally, so the record
// must be in place before the object is handed out or released.
PyObject* new_node(NodeRef node) {
  PyObject* self = node_memory();
  if (self != nullptr) emplace_record<NodeRef>(self, std::move(node));
  return self;
}

// Builds the reference directly in the object from the tree and index, which spares the walk a
// temporary NodeRef at each step.
PyObject* new_entry_node(const Tree* tree, uint32_t index) {
  PyObject* self = node_memory();
  if (self != nullptr) emplace_record<NodeRef>(self, tree, index);
  return self;
}

bool arg_node(PyObject* obj, const char* param, NodeRef& out) {
  if (!arg_instance(obj, param, node_type())) return false;
  out = record_of<NodeRef>(obj);
  return true;
}

bool arg_nodes(PyObject* obj, const char* param, std::vector<NodeRef>& out) {
  return arg_sequence(obj, param, out, [](PyObject* item, std::vector<NodeRef>& items) {
    // The error set here names only the expected class; the note naming the argument is left to
    // arg_sequence.
    if (!PyObject_TypeCheck(item, node_type())) {
      set_refused_conversion(item, "Node");
      return false;
    }
    items.push_back(record_of<NodeRef>(item));
    return true;
  });
}

// ---- the walk -----------------------------------------------------------------------------------

void NodeWalk::push(const NodeRef& node) {
  // A node outside a tree has no index range, so it goes on the stack alone and is expanded when
  // next() reaches it.
  if (node.tree() == nullptr) {
    stack_.push_back(Item{node});
    return;
  }
  const uint32_t at = node.index();
  // A subtree fills consecutive entries starting at its root. A node at index 5 with a subtree
  // size of 3 becomes the range 5 to 8, end excluded, covering entries 5, 6 and 7.
  stack_.push_back(Item{node, at, at + node.tree()->subtree_size(at)});
}

// Pre-order: a run of tree entries is in pre-order already; an edited node's children are pushed
// last first, so the first is the next to come off the stack.
bool NodeWalk::next(NodeRef& out) {
  if (stack_.empty()) return false;
  Item& top = stack_.back();
  if (top.node.tree() != nullptr) {
    out = NodeRef(top.node.tree(), top.next++);
    // A used-up range is popped at once, so no empty range stays on the stack and `top.next` is
    // valid whenever there is a top. The range 5 to 8 yields 5, 6 and 7, and goes when `next`
    // becomes 8.
    if (top.next == top.end) stack_.pop_back();
    return true;
  }
  // The node is moved out before the pushes below, which may reallocate the stack and leave `top`
  // dangling.
  out = std::move(top.node);
  stack_.pop_back();
  const std::vector<NodeRef> children = out.children();
  // For children A, B and C the pushes are C, B, A, so A and everything beneath it comes out
  // before B.
  for (auto child = children.rbegin(); child != children.rend(); ++child) push(*child);
  return true;
}

// The stack as the walk's definition has it: one subtree an entry, the next one last.
std::vector<NodeRef> NodeWalk::subtrees() const {
  std::vector<NodeRef> out;
  for (const Item& item : stack_) {
    if (item.node.tree() == nullptr) {
      out.push_back(item.node);
      continue;
    }
    const size_t first = out.size();
    const Tree* tree = item.node.tree();
    // Jumping by subtree size visits only the roots of what remains. With `next` 5, `end` 10, and
    // sizes of 3 at 5 and 2 at 8, it adds 5 and then 8; the reversal makes that 8, 5, with the
    // next one last as on the stack.
    for (uint32_t at = item.next; at < item.end; at += tree->subtree_size(at)) out.emplace_back(tree, at);
    std::reverse(out.begin() + static_cast<ptrdiff_t>(first), out.end());
  }
  return out;
}

bool NodeWalk::operator==(const NodeWalk& other) const {
  // The stacks are compared in this expanded form because the same remaining walk can be stored in
  // different ways: one range 5 to 10 equals the separate ranges 8 to 10 and 5 to 8.
  const std::vector<NodeRef> a = subtrees();
  const std::vector<NodeRef> b = other.subtrees();
  return a == b;
}

}  // namespace kolva_python
