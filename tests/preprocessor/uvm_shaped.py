"""A generated macro library in the shape of UVM's, a file of classes that use it, and the tokens
that file must preprocess to.

The library holds what UVM's macro headers hold: field flags as object-like masks whose body
begins with "(", field macros with defaults (some before a formal without one, some naming a
macro defined only further down), long bodies continued past one-line comments that end in a
backslash, names pasted from dotted paths, and macro strings with escaped quotes. The expected
tokens are written out here from the same tables, independently of the preprocessor.
"""

# Field flags: the name and the bit of each mask, and those the default turns on.
FLAGS = [
    ("UVM_COPY", 0), ("UVM_NOCOPY", 1), ("UVM_COMPARE", 2), ("UVM_NOCOMPARE", 3), ("UVM_PRINT", 4),
    ("UVM_NOPRINT", 5), ("UVM_RECORD", 6), ("UVM_NORECORD", 7), ("UVM_PACK", 8), ("UVM_NOPACK", 9),
]
ALL_ON = ["UVM_COPY", "UVM_COMPARE", "UVM_PRINT", "UVM_RECORD", "UVM_PACK"]

FIELD_MACROS = r"""
`define uvm_field_int(ARG, FLAG=`UVM_DEFAULT, RADIX=UVM_HEX) \
  begin // ARG may be a path such as cfg.addr \
    if ((FLAG) & `UVM_COPY) __m_copy_int(`"ARG`", ARG, rhs.ARG); // copy \
    if ((FLAG) & `UVM_PRINT) printer.print_int(`"ARG`", ARG, RADIX); \
    __m_flags[`"ARG`"] = FLAG; /* kept out of the body */ \
  end
`define uvm_field_sfx(ARG, SFX=_q) \
  ARG``SFX = ARG; // a pasted path: cfg.addr_q \
  __m_names.push_back(`"m_``ARG``SFX`");
`define uvm_field_enum(T=int, ARG, FLAG=`UVM_DEFAULT) \
  begin // the type's default comes before a formal without one \
    T __m_tmp = ARG; \
    __m_flags[`"ARG`"] = FLAG; \
  end
`define uvm_field_queue(ARG, // the queue \
                        FLAG=`UVM_DEFAULT) \
  foreach (ARG[i]) __m_flags[$sformatf("%s[%0d]", `"ARG`", i)] = FLAG;
`define uvm_object_utils(T) \
  typedef T type_id; // its name as a string \
  static function string type_name(); return `"T`"; endfunction \
  virtual function string get_type_name(); return `"T (`\`"T`\`")`"; endfunction
"""

# One class: its uses of the field macros, each with the arguments it writes ("" written empty).
USES = [
    ("uvm_field_int", ["addr{i}"]),
    ("uvm_field_int", ["cfg{i}.len", "`UVM_COPY"]),
    ("uvm_field_int", ["data{i}", "", "UVM_DEC"]),
    ("uvm_field_sfx", ["cfg{i}.addr"]),
    ("uvm_field_sfx", ["id{i}", "_d"]),
    ("uvm_field_enum", ["", "kind{i}"]),
    ("uvm_field_enum", ["op{i}_e", "op{i}", "`UVM_NOCOPY"]),
    ("uvm_field_queue", ["q{i}"]),
]


def header():
    masks = "".join(f"`define {name} (1<<{bit})\n" for name, bit in FLAGS)
    all_on = "|".join(f"`{name}" for name in ALL_ON)
    return ("`ifndef UVM_SHAPED_MACROS_SVH\n`define UVM_SHAPED_MACROS_SVH\n" + masks
            + f"`define UVM_ALL_ON ({all_on})\n" + FIELD_MACROS
            + "// Named by the defaults above, defined after them.\n`define UVM_DEFAULT `UVM_ALL_ON\n`endif\n")


def source(classes):
    lines = ['`include "uvm_shaped_macros.svh"']
    for i in range(classes):
        lines.append(f"class item{i} extends uvm_object;")
        lines.append(f"  `uvm_object_utils(item{i})")
        lines += [f"  `{macro}({', '.join(a.format(i=i) for a in args)})" for macro, args in USES]
        lines.append("endclass")
    return "\n".join(lines) + "\n"


# ---- the expected tokens, space-separated, strings with their quotes ---------------------------

def mask(name):
    return f"( 1 << {dict(FLAGS)[name]} )"


DEFAULT = "( " + " | ".join(mask(name) for name in ALL_ON) + " )"


def path(text):
    """The tokens of a dotted path."""
    return " . ".join(text.split("."))


def flag(written):
    return DEFAULT if not written else mask(written.lstrip("`"))


def field_int(arg, flags="", radix="UVM_HEX"):
    f, p = flag(flags), path(arg)
    return (f'begin if ( ( {f} ) & {mask("UVM_COPY")} ) __m_copy_int ( "{arg}" , {p} , rhs . {p} ) ; '
            f'if ( ( {f} ) & {mask("UVM_PRINT")} ) printer . print_int ( "{arg}" , {p} , {radix} ) ; '
            f'__m_flags [ "{arg}" ] = {f} ; end')


def field_sfx(arg, sfx="_q"):
    return f'{path(arg + sfx)} = {path(arg)} ; __m_names . push_back ( "m_{arg}{sfx}" ) ;'


def field_enum(type_, arg, flags=""):
    return f'begin {type_ or "int"} __m_tmp = {arg} ; __m_flags [ "{arg}" ] = {flag(flags)} ; end'


def field_queue(arg):
    return f'foreach ( {arg} [ i ] ) __m_flags [ $sformatf ( "%s[%0d]" , "{arg}" , i ) ] = {DEFAULT} ;'


def object_utils(name):
    return (f'typedef {name} type_id ; static function string type_name ( ) ; return "{name}" ; endfunction '
            f'virtual function string get_type_name ( ) ; return "{name} (\\"{name}\\")" ; endfunction')


EXPECTED = {
    "uvm_field_int": field_int,
    "uvm_field_sfx": field_sfx,
    "uvm_field_enum": field_enum,
    "uvm_field_queue": field_queue,
}


def expected(classes):
    parts = []
    for i in range(classes):
        parts.append(f"class item{i} extends uvm_object ;")
        parts.append(object_utils(f"item{i}"))
        parts += [EXPECTED[macro](*(a.format(i=i) for a in args)) for macro, args in USES]
        parts.append("endclass")
    return " ".join(parts)
