/*
 * Parses a whole source text and the larger declarations in it: modules, interfaces, programs,
 * packages, checkers, classes and time units. After an optional time unit declaration,
 * descriptions are read one by one until the input ends. Modules, interfaces and programs share a
 * set of templates; a family struct sends each template back through the public parser of the next
 * smaller part, which instantiates the next template. Nodes live in the input's arena, and a
 * failure goes straight to the caller, where an ordered choice may try another reading. Results
 * remembered for these three kinds are shared between readings and dropped after each description.
 */
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"

#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/checker_items.hpp"
#include "kolva-parser/src/parser/source_text/class_items.hpp"
#include "kolva-parser/src/parser/source_text/configuration_source_text.hpp"
#include "kolva-parser/src/parser/source_text/interface_items.hpp"
#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/package_items.hpp"
#include "kolva-parser/src/parser/source_text/program_items.hpp"
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_declaration.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The module, interface and program declarations are one pattern: five forms told apart by
// backtracking alone. A family names the types and parsers that fill the pattern.
struct ModuleFamily {
  using Declaration = ModuleDeclaration;
  using Nonansi = ModuleDeclarationNonansi;
  using Ansi = ModuleDeclarationAnsi;
  using Wildcard = ModuleDeclarationWildcard;
  using ExternNonansi = ModuleDeclarationExternNonansi;
  using ExternAnsi = ModuleDeclarationExternAnsi;
  using NonansiHeader = ModuleNonansiHeader;
  using AnsiHeader = ModuleAnsiHeader;
  using Keyword = ModuleKeyword*;
  using Name = ModuleIdentifier;
  using Item = ModuleItem;
  using NonPortItem = NonPortModuleItem;
  // Closes all three forms that have a body. The extern forms are a header alone and do not use
  // it.
  static constexpr TokenKind kEnd = TokenKind::Endmodule;
  // Decides both whether wildcard_declaration reads a lifetime and which arguments it passes to
  // the node, so it must agree with the fields of Wildcard. The two header templates read an
  // optional lifetime whatever this says.
  static constexpr bool kWildcardLifetime = true;

  // A module has two keyword spellings, so the result is a node that records which one was
  // written, and Keyword is a pointer to it.
  static Parsed<Keyword> keyword(ParserInput& in) { return module_keyword_parser(in); }
  // Used where the header does not declare the ports in full, which is the non-ANSI and the
  // wildcard form; the body may then hold port declarations.
  static Parsed<List<Item*>> items(ParserInput& in) { return module_item_repeat(in); }
  static Parsed<List<NonPortItem*>> non_port_items(ParserInput& in) { return non_port_module_item_repeat(in); }
  static Parsed<NonansiHeader*> nonansi_header(ParserInput& in) { return module_nonansi_header_parser(in); }
  static Parsed<AnsiHeader*> ansi_header(ParserInput& in) { return module_ansi_header_parser(in); }
  // These entries close a loop between templates and public parsers. For a non-ANSI module the
  // path is design_unit_declaration, this function, module_declaration_nonansi_parser,
  // nonansi_declaration, then nonansi_header above, and so on. Each public parser can therefore
  // also be called alone with the same result.
  static Parsed<Nonansi*> nonansi(ParserInput& in) { return module_declaration_nonansi_parser(in); }
  static Parsed<Ansi*> ansi(ParserInput& in) { return module_declaration_ansi_parser(in); }
  static Parsed<Wildcard*> wildcard(ParserInput& in) { return module_declaration_wildcard_parser(in); }
  static Parsed<ExternNonansi*> extern_nonansi(ParserInput& in) {
    return module_declaration_extern_nonansi_parser(in);
  }
  static Parsed<ExternAnsi*> extern_ansi(ParserInput& in) { return module_declaration_extern_ansi_parser(in); }
};

// Fills the same pattern for interfaces. The member names must match those of ModuleFamily, since
// the templates reach them only through their F parameter; a missing one shows up as a compile
// error where the template is instantiated.
struct InterfaceFamily {
  using Declaration = InterfaceDeclaration;
  using Nonansi = InterfaceDeclarationNonansi;
  using Ansi = InterfaceDeclarationAnsi;
  using Wildcard = InterfaceDeclarationWildcard;
  using ExternNonansi = InterfaceDeclarationExternNonansi;
  using ExternAnsi = InterfaceDeclarationExternAnsi;
  using NonansiHeader = InterfaceNonansiHeader;
  using AnsiHeader = InterfaceAnsiHeader;
  using Keyword = Metadata;
  using Name = InterfaceIdentifier;
  using Item = InterfaceItem;
  using NonPortItem = NonPortInterfaceItem;
  static constexpr TokenKind kEnd = TokenKind::Endinterface;
  // With false here, `interface automatic i ( .* );` stops at `automatic`, because the wildcard
  // form expects the name right after the keyword.
  static constexpr bool kWildcardLifetime = false;

  // There is only one spelling, so the token itself is stored and Keyword is Metadata rather than
  // a node pointer.
  static Parsed<Keyword> keyword(ParserInput& in) { return token(in, TokenKind::Interface); }
  static Parsed<List<Item*>> items(ParserInput& in) { return interface_item_repeat(in); }
  static Parsed<List<NonPortItem*>> non_port_items(ParserInput& in) { return non_port_interface_item_repeat(in); }
  static Parsed<NonansiHeader*> nonansi_header(ParserInput& in) { return interface_nonansi_header_parser(in); }
  static Parsed<AnsiHeader*> ansi_header(ParserInput& in) { return interface_ansi_header_parser(in); }
  static Parsed<Nonansi*> nonansi(ParserInput& in) { return interface_declaration_nonansi_parser(in); }
  static Parsed<Ansi*> ansi(ParserInput& in) { return interface_declaration_ansi_parser(in); }
  static Parsed<Wildcard*> wildcard(ParserInput& in) { return interface_declaration_wildcard_parser(in); }
  static Parsed<ExternNonansi*> extern_nonansi(ParserInput& in) {
    return interface_declaration_extern_nonansi_parser(in);
  }
  static Parsed<ExternAnsi*> extern_ansi(ParserInput& in) { return interface_declaration_extern_ansi_parser(in); }
};

// Fills the pattern for programs. Its shape follows InterfaceFamily: a single keyword token and no
// lifetime in the wildcard form. The two item repetitions come from the program item parsers.
struct ProgramFamily {
  using Declaration = ProgramDeclaration;
  using Nonansi = ProgramDeclarationNonansi;
  using Ansi = ProgramDeclarationAnsi;
  using Wildcard = ProgramDeclarationWildcard;
  using ExternNonansi = ProgramDeclarationExternNonansi;
  using ExternAnsi = ProgramDeclarationExternAnsi;
  using NonansiHeader = ProgramNonansiHeader;
  using AnsiHeader = ProgramAnsiHeader;
  using Keyword = Metadata;
  using Name = ProgramIdentifier;
  using Item = ProgramItem;
  using NonPortItem = NonPortProgramItem;
  static constexpr TokenKind kEnd = TokenKind::Endprogram;
  static constexpr bool kWildcardLifetime = false;

  static Parsed<Keyword> keyword(ParserInput& in) { return token(in, TokenKind::Program); }
  static Parsed<List<Item*>> items(ParserInput& in) { return program_item_repeat(in); }
  static Parsed<List<NonPortItem*>> non_port_items(ParserInput& in) { return non_port_program_item_repeat(in); }
  static Parsed<NonansiHeader*> nonansi_header(ParserInput& in) { return program_nonansi_header_parser(in); }
  static Parsed<AnsiHeader*> ansi_header(ParserInput& in) { return program_ansi_header_parser(in); }
  static Parsed<Nonansi*> nonansi(ParserInput& in) { return program_declaration_nonansi_parser(in); }
  static Parsed<Ansi*> ansi(ParserInput& in) { return program_declaration_ansi_parser(in); }
  static Parsed<Wildcard*> wildcard(ParserInput& in) { return program_declaration_wildcard_parser(in); }
  static Parsed<ExternNonansi*> extern_nonansi(ParserInput& in) {
    return program_declaration_extern_nonansi_parser(in);
  }
  static Parsed<ExternAnsi*> extern_ansi(ParserInput& in) { return program_declaration_extern_ansi_parser(in); }
};

// Having no import is a success with an empty list, which is what ansi_header tests with
// imports.empty().
Parsed<List<PackageImportDeclaration*>> package_import_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<package_import_declaration_parser>(in);
}

// { attribute_instance } keyword [ lifetime ] identifier { package_import_declaration }
//   [ parameter_port_list ] list_of_ports ;
template <class F>
Parsed<typename F::NonansiHeader*> nonansi_header(ParserInput& in) {
  // The attributes are stored in the header node, not in the declaration around it. Since they are
  // read before the keyword, a keyword of another kind makes this fail with the attributes already
  // consumed, and the next alternative has to read them again.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(keyword, F::keyword(in));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  KOLVA_TRY(name, identifier_as<typename F::Name>(in));
  KOLVA_TRY(imports, package_import_declaration_repeat(in));
  KOLVA_TRY(parameters, opt_note<parameter_port_list_parser>(in));
  // A required port list is what separates this header from the ANSI one. `module m (a, b);`
  // passes this step, while `module m;` fails here and is left to the ANSI form.
  KOLVA_TRY(ports, list_of_ports_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<typename F::NonansiHeader>(attributes, keyword, lifetime, name, imports, parameters, ports,
                                                  semicolon);
}

// { attribute_instance } keyword [ lifetime ] identifier { package_import_declaration }
//   [ parameter_port_list ] [ list_of_port_declarations ] ;
template <class F>
Parsed<typename F::AnsiHeader*> ansi_header(ParserInput& in) {
  // Taken before the attributes so that the check on imports at the end can place its failure at
  // the start of the header. By then the semicolon has been read, and the current position would
  // point past the whole header.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(keyword, F::keyword(in));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  KOLVA_TRY(name, identifier_as<typename F::Name>(in));
  KOLVA_TRY(imports, package_import_declaration_repeat(in));
  KOLVA_TRY(parameters, opt_note<parameter_port_list_parser>(in));
  KOLVA_TRY(ports, opt_note<list_of_port_declarations_parser>(in));
  // Both lists above are optional, so a port list that does not parse is noticed only here, as a
  // `(` where the semicolon is due. That is how `module m ( .* );` leaves this form.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Package imports in an ANSI header must be followed by parameter ports, ports or both.
  if (!imports.empty() && parameters == nullptr && ports == nullptr) return in.fail_at(start);
  // For example, `module m;` arrives with no imports and is accepted. `module m import p::*; ;`
  // has one import and neither list, so it has already been turned down.
  return in.arena.make<typename F::AnsiHeader>(attributes, keyword, lifetime, name, imports, parameters, ports,
                                               semicolon);
}

// header [ timeunits_declaration ] { item } end [ : identifier ], the non-ANSI form
template <class F>
Parsed<typename F::Nonansi*> nonansi_declaration(ParserInput& in) {
  // Text meant for another form normally stops in the header, before any of the body is read. A
  // failure further down sends the choice in design_unit_declaration to its next form, which
  // starts over from the header.
  KOLVA_TRY(header, F::nonansi_header(in));
  KOLVA_TRY(timeunits, opt_note<timeunits_declaration_parser>(in));
  // Read ahead of the items so that it gets its own field. When it is absent the field stays null
  // and parsing goes on at the same token.
  KOLVA_TRY(items, F::items(in));
  KOLVA_TRY(end, token(in, F::kEnd));
  // The label is kept as written and is not compared with the name in the header, so `endmodule :
  // other` also parses for a module called m.
  KOLVA_TRY(label, optional_end_label_as<typename F::Name>(in, TokenKind::Colon));
  return in.arena.make<typename F::Nonansi>(header, timeunits, items, end, label);
}

// header [ timeunits_declaration ] { non_port_item } end [ : identifier ], the ANSI form
template <class F>
Parsed<typename F::Ansi*> ansi_declaration(ParserInput& in) {
  KOLVA_TRY(header, F::ansi_header(in));
  KOLVA_TRY(timeunits, opt_note<timeunits_declaration_parser>(in));
  // The header has already declared the ports, so the body is limited to items that declare none.
  // In `module m (input a); input b; endmodule` the repetition cannot take `input b;`, and this
  // form fails.
  KOLVA_TRY(items, F::non_port_items(in));
  KOLVA_TRY(end, token(in, F::kEnd));
  KOLVA_TRY(label, optional_end_label_as<typename F::Name>(in, TokenKind::Colon));
  return in.arena.make<typename F::Ansi>(header, timeunits, items, end, label);
}

// { attribute_instance } keyword [ lifetime ] identifier ( .* ) ; [ timeunits_declaration ]
//   { item } end [ : identifier ]; only modules have the lifetime
template <class F>
Parsed<typename F::Wildcard*> wildcard_declaration(ParserInput& in) {
  // This form has no separate header node, so the attributes, keyword and name become fields of
  // the declaration itself.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(keyword, F::keyword(in));
  // Declared for every family so that the code below compiles in both cases; it stays null where
  // the lifetime is not read.
  Lifetime* lifetime = nullptr;
  if constexpr (F::kWildcardLifetime) {
    // The macro declares its variable inside this block, so the value is copied to the outer one
    // to outlive it.
    KOLVA_TRY(read, optional_lifetime(in));
    lifetime = read;
  }
  KOLVA_TRY(name, identifier_as<typename F::Name>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The `.*` is expected as two tokens, a period and a star, and each one is kept in the node.
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(timeunits, opt_note<timeunits_declaration_parser>(in));
  // The wildcard names no port, so the body takes the full item list, port declarations included,
  // as in the non-ANSI form.
  KOLVA_TRY(items, F::items(in));
  KOLVA_TRY(end, token(in, F::kEnd));
  KOLVA_TRY(label, optional_end_label_as<typename F::Name>(in, TokenKind::Colon));
  // The branch is chosen at compile time, and the other one is not instantiated. An ordinary if
  // would have to compile both calls for every family, although the two kinds of node take
  // different arguments.
  if constexpr (F::kWildcardLifetime) {
    return in.arena.make<typename F::Wildcard>(attributes, keyword, lifetime, name, open, period, star, close,
                                               semicolon, timeunits, items, end, label);
  } else {
    return in.arena.make<typename F::Wildcard>(attributes, keyword, name, open, period, star, close, semicolon,
                                               timeunits, items, end, label);
  }
}

// extern header
template <class Form, class Header, Parsed<Header*> (*header)(ParserInput&)>
Parsed<Form*> extern_declaration(ParserInput& in) {
  // The attributes belong to the header and so come after this keyword. `extern (* a *) module m
  // (x);` fits, while `(* a *) extern module m (x);` fits none of the five forms: the first three
  // read the attributes and then miss their keyword, and the extern forms do not start with `(*`.
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  // The header parser is a template argument, so one template serves both header styles of all
  // three families. The header ends with its own semicolon, and nothing is read after it.
  KOLVA_TRY(declared, header(in));
  return in.arena.make<Form>(extern_, declared);
}

// The five forms, each from the declaration's first token. Design units nest inside one
// another's bodies, so the depth is bounded here.
template <class F>
Parsed<typename F::Declaration*> design_unit_declaration(ParserInput& in) {
  // The guard has to be a named local. It lives until this function returns and so spans the
  // bodies parsed by the forms below; a temporary would be gone before the choice runs.
  const NestingGuard nesting(in);
  // Checked before any token is read, so a declaration nested too deeply returns a failure instead
  // of using more stack.
  if (nesting.too_deep<design_unit_declaration<F>>()) return nesting.fail();
  // The first form that fits wins. `module m;` fails the non-ANSI form for want of ports and is
  // taken by the ANSI form. `module m ( .* );` fails both port lists and reaches the wildcard
  // form. `extern module m;` fails the first three at `extern` and the fourth for want of ports,
  // and so ends in the last.
  return choice<lift<F::Declaration::make_nonansi, F::nonansi>,
                lift<F::Declaration::make_ansi, F::ansi>,
                lift<F::Declaration::make_wildcard, F::wildcard>,
                lift<F::Declaration::make_extern_nonansi, F::extern_nonansi>,
                lift<F::Declaration::make_extern_ansi, F::extern_ansi>>(in);
}

// { attribute_instance } package_item
Parsed<Description*> package_item_description(ParserInput& in) {
  // If no package item follows, this function fails as a whole, and the bind directive alternative
  // reads the same attributes again from the start.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, package_item_parser(in));
  // Two nodes are made: an inner one that pairs the attributes with the item, and the Description
  // that wraps it. The alternatives that use lift need only the wrapper.
  return Description::make_description_package_item(in.arena,
                                                    in.arena.make<DescriptionPackageItem>(attributes, item));
}

// { attribute_instance } bind_directive
Parsed<Description*> bind_directive_description(ParserInput& in) {
  // Tried after the package items in description_parser. It reads its own attributes, because
  // nothing is carried over from an alternative that failed.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(directive, bind_directive_parser(in));
  return Description::make_description_bind_directive(in.arena,
                                                      in.arena.make<DescriptionBindDirective>(attributes, directive));
}

// / time_literal
Parsed<TimeunitsDeclaration::Timeunit_2_t> timeunit_precision(ParserInput& in) {
  // The slash and the literal stand or fall together. In `timeunit 1ns / ;` this part fails, so
  // timeunit_alone goes on without it and then finds the slash where it needs the semicolon.
  KOLVA_TRY(slash, token(in, TokenKind::Slash));
  KOLVA_TRY(precision, time_literal_parser(in));
  return tuple(in.arena, slash, precision);
}

// timeunit time_literal ; timeprecision time_literal ;
Parsed<TimeunitsDeclaration*> timeunit_then_timeprecision(ParserInput& in) {
  KOLVA_TRY(timeunit, token(in, TokenKind::Timeunit));
  KOLVA_TRY(unit, time_literal_parser(in));
  // In `timeunit 1ns / 1ps;` the token here is the slash, so the combined form gives up and
  // timeunit_alone later reads the text from its start.
  KOLVA_TRY(unit_end, token(in, TokenKind::SColon));
  // A unit declared alone fails at this point with its semicolon already read. Since the
  // alternatives all start from the same token, nothing of it is lost.
  KOLVA_TRY(timeprecision, token(in, TokenKind::Timeprecision));
  KOLVA_TRY(precision, time_literal_parser(in));
  KOLVA_TRY(precision_end, token(in, TokenKind::SColon));
  return TimeunitsDeclaration::make_timeunit_timeprecision(in.arena, timeunit, unit, unit_end, timeprecision,
                                                           precision, precision_end);
}

// timeprecision time_literal ; timeunit time_literal ;
Parsed<TimeunitsDeclaration*> timeprecision_then_timeunit(ParserInput& in) {
  KOLVA_TRY(timeprecision, token(in, TokenKind::Timeprecision));
  KOLVA_TRY(precision, time_literal_parser(in));
  KOLVA_TRY(precision_end, token(in, TokenKind::SColon));
  KOLVA_TRY(timeunit, token(in, TokenKind::Timeunit));
  KOLVA_TRY(unit, time_literal_parser(in));
  KOLVA_TRY(unit_end, token(in, TokenKind::SColon));
  // This order has its own maker, so the tree records which declaration was written first and the
  // tokens stay in source order.
  return TimeunitsDeclaration::make_timeprecision_timeunit(in.arena, timeprecision, precision, precision_end,
                                                           timeunit, unit, unit_end);
}

// timeunit time_literal [ / time_literal ] ;
Parsed<TimeunitsDeclaration*> timeunit_alone(ParserInput& in) {
  KOLVA_TRY(timeunit, token(in, TokenKind::Timeunit));
  KOLVA_TRY(unit, time_literal_parser(in));
  // The precision is null when there is no slash. This is the only one of the four forms that can
  // hold both values in one statement.
  KOLVA_TRY(precision, opt_note<timeunit_precision>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return TimeunitsDeclaration::make_timeunit(in.arena, timeunit, unit, precision, semicolon);
}

// timeprecision time_literal ;
Parsed<TimeunitsDeclaration*> timeprecision_alone(ParserInput& in) {
  KOLVA_TRY(timeprecision, token(in, TokenKind::Timeprecision));
  KOLVA_TRY(precision, time_literal_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return TimeunitsDeclaration::make_timeprecision(in.arena, timeprecision, precision, semicolon);
}

// Pairs each accepted token with the maker for its node. Another spelling of the keyword would
// need a row here and a maker in ModuleKeyword.
constexpr TokenAlternative<ModuleKeyword> kModuleKeywords[] = {
    {TokenKind::Module, ModuleKeyword::make_module},
    {TokenKind::Macromodule, ModuleKeyword::make_macromodule},
};

// ( [ checker_port_list ] )
Parsed<CheckerDeclaration::ports_t> checker_ports(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Keeps three spellings apart. `checker c;` has no parentheses, so this whole function is
  // skipped by its caller; `checker c ();` gives a tuple whose port list is null; `checker c (a);`
  // gives one with the list filled in.
  KOLVA_TRY(ports, opt_note<checker_port_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, ports, close);
}

using AttributedPackageItem = PackageDeclaration::items_item;

// { attribute_instance } package_item
Parsed<AttributedPackageItem> attributed_package_item(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, package_item_parser(in));
  // Returned by value as a plain pair, because the package's list stores the pairs themselves.
  // package_item_description reads the same grammar but makes an arena node of it.
  return AttributedPackageItem{attributes, item};
}

// keyword interface_class_type { , interface_class_type }
template <TokenKind keyword>
Parsed<ClassDeclaration::implements_t> interface_class_type_list(ParserInput& in) {
  // The introducing token is a template argument, so `implements A, B` and the `extends A, B` of
  // an interface class share this code. Both uses therefore have the same tuple type, although it
  // is named after the implements clause.
  KOLVA_TRY(introducer, token(in, keyword));
  // One type is required after the keyword; the commas and further types go into rest. `implements
  // A, B` gives first A and a rest of one pair, the comma and B.
  KOLVA_TRY(first, interface_class_type_parser(in));
  KOLVA_TRY(rest, interface_class_type_repeat(in));
  return tuple(in.arena, introducer, first, rest);
}

// [ keyword interface_class_type { , interface_class_type } ]: the implements list of a class and
// the extends list of an interface class.
template <TokenKind keyword>
Parsed<ClassDeclaration::implements_t> optional_interface_class_type_list(ParserInput& in) {
  // An absent list is a success. After `implements ;` the list also counts as absent, and the
  // class then fails at its semicolon check, because `implements` is still the next token.
  return opt_note<interface_class_type_list<keyword>>(in);
}

// ( list_of_arguments | default ): the arguments handed to the base class's constructor.
Parsed<ClassDeclaration::extends_2_t> extension_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Empty parentheses are accepted as well, since the argument list may match nothing. `extends B
  // ()` and `extends B` thus stay different: the first has a tuple with an empty argument list,
  // the second has none.
  KOLVA_TRY(arguments, class_declaration_extension_arguments_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, arguments, close);
}

// extends class_type [ ( [ list_of_arguments | default ] ) ]
Parsed<ClassDeclaration::extends_t> class_extends(ParserInput& in) {
  KOLVA_TRY(extends, token(in, TokenKind::Extends));
  // Exactly one base is read, unlike the list of an interface class. In `class C extends A, B;`
  // the comma is left over and the class fails at its semicolon check.
  KOLVA_TRY(base, class_type_parser(in));
  KOLVA_TRY(arguments, opt_note<extension_arguments>(in));
  return tuple(in.arena, extends, base, arguments);
}

}  // namespace

// source_text ::= [ timeunits_declaration ] { description }
Parsed<SourceText*> source_text_parser(ParserInput& in) {
  // Read once, ahead of the loop, so that it lands in the field of the SourceText node and not
  // among the descriptions.
  KOLVA_TRY(timeunits, source_text_head(in));
  std::vector<Description*> descriptions;
  // No recovery: the first description that fails ends the parse.
  while (in.remaining() != 0) {
    // The loop ends only when no input remains or a description fails, so a description that
    // succeeds must consume at least one token; otherwise the loop would not end.
    KOLVA_TRY(description, source_text_description(in));
    descriptions.push_back(description);
  }
  // An empty input gives a node with no time units and no descriptions, which is a success. The
  // token list starts out empty, as a null pointer with a zero count. The local vector only
  // gathers the pointers until their number is known.
  return in.arena.make<SourceText>(TokenList{nullptr, 0}, timeunits, in.arena.list(descriptions));
}

// A text without a leading time unit declaration is no error: the result is then a success that
// holds null, so callers must be ready for a null pointer.
Parsed<TimeunitsDeclaration*> source_text_head(ParserInput& in) { return opt_note<timeunits_declaration_parser>(in); }

// Reads one description and then releases what was remembered for it. Callers that go through a
// file step by step should use this rather than description_parser, which leaves the memo to grow.
Parsed<Description*> source_text_description(ParserInput& in) {
  // A failure returns from here, before the clear, so the memo is emptied only after a success.
  KOLVA_TRY(description, description_parser(in));
  // Nothing before a finished description is parsed again: the memo is dropped here, so that
  // its memory follows one description rather than the whole file.
  in.memo().clear();
  return description;
}

// description ::= module_declaration | udp_declaration | interface_declaration
//   | program_declaration | package_declaration | { attribute_instance } package_item
//   | { attribute_instance } bind_directive | config_declaration
Parsed<Description*> description_parser(ParserInput& in) {
  // The order settles which reading wins, and each alternative starts from the same token.
  // `interface class C;` shows why failing is cheap: the interface forms stop at `class`, where
  // they expect a name, and the later alternatives still see the whole text.
  return choice<lift<Description::make_module_declaration, module_declaration_parser>,
                lift<Description::make_udp_declaration, udp_declaration_parser>,
                lift<Description::make_interface_declaration, interface_declaration_parser>,
                lift<Description::make_program_declaration, program_declaration_parser>,
                lift<Description::make_package_declaration, package_declaration_parser>,
                package_item_description,
                bind_directive_description,
                lift<Description::make_config_declaration, config_declaration_parser>>(in);
}

// timeunits_declaration ::= timeunit time_literal [ / time_literal ] ;
//   | timeprecision time_literal ; | timeunit time_literal ; timeprecision time_literal ;
//   | timeprecision time_literal ; timeunit time_literal ;
Parsed<TimeunitsDeclaration*> timeunits_declaration_parser(ParserInput& in) {
  // The combined forms first, so that a unit and a precision written together make one
  // declaration.
  return choice<timeunit_then_timeprecision, timeprecision_then_timeunit, timeunit_alone, timeprecision_alone>(in);
}

// module_declaration ::= module_nonansi_header [ timeunits_declaration ] { module_item }
//   endmodule [ : module_identifier ] | module_ansi_header ... | ... ( .* ) ; ...
//   | extern module_nonansi_header | extern module_ansi_header
Parsed<ModuleDeclaration*> module_declaration_parser(ParserInput& in) {
  // When a form fails inside its body, the next form meets the same nested modules again. The
  // remembered result spares parsing them anew. Without it the work could multiply with each
  // level: at two passes per level, a module four levels down would be parsed 16 times.
  return remembered<design_unit_declaration<ModuleFamily>>(in);
}

// module_nonansi_header [ timeunits_declaration ] { module_item } endmodule [ : module_identifier ]
Parsed<ModuleDeclarationNonansi*> module_declaration_nonansi_parser(ParserInput& in) {
  return nonansi_declaration<ModuleFamily>(in);
}

// module_ansi_header [ timeunits_declaration ] { non_port_module_item } endmodule
//   [ : module_identifier ]
Parsed<ModuleDeclarationAnsi*> module_declaration_ansi_parser(ParserInput& in) {
  return ansi_declaration<ModuleFamily>(in);
}

// { attribute_instance } module_keyword [ lifetime ] module_identifier ( .* ) ;
//   [ timeunits_declaration ] { module_item } endmodule [ : module_identifier ]
Parsed<ModuleDeclarationWildcard*> module_declaration_wildcard_parser(ParserInput& in) {
  return wildcard_declaration<ModuleFamily>(in);
}

// extern module_nonansi_header
Parsed<ModuleDeclarationExternNonansi*> module_declaration_extern_nonansi_parser(ParserInput& in) {
  // The node type, the header type and the header parser have to belong together; the compiler
  // checks this, because the parser's signature is written in terms of the header type.
  return extern_declaration<ModuleDeclarationExternNonansi, ModuleNonansiHeader, module_nonansi_header_parser>(in);
}

// extern module_ansi_header
Parsed<ModuleDeclarationExternAnsi*> module_declaration_extern_ansi_parser(ParserInput& in) {
  return extern_declaration<ModuleDeclarationExternAnsi, ModuleAnsiHeader, module_ansi_header_parser>(in);
}

// module_nonansi_header ::= { attribute_instance } module_keyword [ lifetime ] module_identifier
//   { package_import_declaration } [ parameter_port_list ] list_of_ports ;
Parsed<ModuleNonansiHeader*> module_nonansi_header_parser(ParserInput& in) {
  return nonansi_header<ModuleFamily>(in);
}

// module_ansi_header ::= { attribute_instance } module_keyword [ lifetime ] module_identifier
//   { package_import_declaration } [ parameter_port_list ] [ list_of_port_declarations ] ;
Parsed<ModuleAnsiHeader*> module_ansi_header_parser(ParserInput& in) { return ansi_header<ModuleFamily>(in); }

// module_keyword ::= module | macromodule
Parsed<ModuleKeyword*> module_keyword_parser(ParserInput& in) { return token_alternatives(in, kModuleKeywords); }

// interface_declaration ::= interface_nonansi_header [ timeunits_declaration ]
//   { interface_item } endinterface [ : interface_identifier ] | interface_ansi_header ...
//   | ... ( .* ) ; ... | extern interface_nonansi_header | extern interface_ansi_header
Parsed<InterfaceDeclaration*> interface_declaration_parser(ParserInput& in) {
  // Remembered for the same reason as modules. The template instance is separate, so the result is
  // an InterfaceDeclaration and is not mixed up with that of a module at the same position.
  return remembered<design_unit_declaration<InterfaceFamily>>(in);
}

// interface_nonansi_header [ timeunits_declaration ] { interface_item } endinterface
//   [ : interface_identifier ]
Parsed<InterfaceDeclarationNonansi*> interface_declaration_nonansi_parser(ParserInput& in) {
  return nonansi_declaration<InterfaceFamily>(in);
}

// interface_ansi_header [ timeunits_declaration ] { non_port_interface_item } endinterface
//   [ : interface_identifier ]
Parsed<InterfaceDeclarationAnsi*> interface_declaration_ansi_parser(ParserInput& in) {
  return ansi_declaration<InterfaceFamily>(in);
}

// { attribute_instance } interface interface_identifier ( .* ) ; [ timeunits_declaration ]
//   { interface_item } endinterface [ : interface_identifier ]
Parsed<InterfaceDeclarationWildcard*> interface_declaration_wildcard_parser(ParserInput& in) {
  // The family's flag removes the lifetime here, although both interface header forms accept one.
  return wildcard_declaration<InterfaceFamily>(in);
}

// extern interface_nonansi_header
Parsed<InterfaceDeclarationExternNonansi*> interface_declaration_extern_nonansi_parser(ParserInput& in) {
  return extern_declaration<InterfaceDeclarationExternNonansi, InterfaceNonansiHeader,
                            interface_nonansi_header_parser>(in);
}

// extern interface_ansi_header
Parsed<InterfaceDeclarationExternAnsi*> interface_declaration_extern_ansi_parser(ParserInput& in) {
  return extern_declaration<InterfaceDeclarationExternAnsi, InterfaceAnsiHeader, interface_ansi_header_parser>(in);
}

// interface_nonansi_header ::= { attribute_instance } interface [ lifetime ] interface_identifier
//   { package_import_declaration } [ parameter_port_list ] list_of_ports ;
Parsed<InterfaceNonansiHeader*> interface_nonansi_header_parser(ParserInput& in) {
  // A lifetime is allowed here: `interface automatic i (a);` reads it between the keyword and the
  // name.
  return nonansi_header<InterfaceFamily>(in);
}

// interface_ansi_header ::= { attribute_instance } interface [ lifetime ] interface_identifier
//   { package_import_declaration } [ parameter_port_list ] [ list_of_port_declarations ] ;
Parsed<InterfaceAnsiHeader*> interface_ansi_header_parser(ParserInput& in) {
  return ansi_header<InterfaceFamily>(in);
}

// program_declaration ::= program_nonansi_header [ timeunits_declaration ] { program_item }
//   endprogram [ : program_identifier ] | program_ansi_header ... | ... ( .* ) ; ...
//   | extern program_nonansi_header | extern program_ansi_header
Parsed<ProgramDeclaration*> program_declaration_parser(ParserInput& in) {
  // The nesting check sits inside the remembered parser, so each declaration that is really parsed
  // goes through it.
  return remembered<design_unit_declaration<ProgramFamily>>(in);
}

// program_nonansi_header [ timeunits_declaration ] { program_item } endprogram
//   [ : program_identifier ]
Parsed<ProgramDeclarationNonansi*> program_declaration_nonansi_parser(ParserInput& in) {
  return nonansi_declaration<ProgramFamily>(in);
}

// program_ansi_header [ timeunits_declaration ] { non_port_program_item } endprogram
//   [ : program_identifier ]
Parsed<ProgramDeclarationAnsi*> program_declaration_ansi_parser(ParserInput& in) {
  // Takes the items without port declarations, through non_port_program_item_repeat. The non-ANSI
  // and wildcard forms of a program use program_item_repeat instead.
  return ansi_declaration<ProgramFamily>(in);
}

// { attribute_instance } program program_identifier ( .* ) ; [ timeunits_declaration ]
//   { program_item } endprogram [ : program_identifier ]
Parsed<ProgramDeclarationWildcard*> program_declaration_wildcard_parser(ParserInput& in) {
  return wildcard_declaration<ProgramFamily>(in);
}

// extern program_nonansi_header
Parsed<ProgramDeclarationExternNonansi*> program_declaration_extern_nonansi_parser(ParserInput& in) {
  return extern_declaration<ProgramDeclarationExternNonansi, ProgramNonansiHeader, program_nonansi_header_parser>(
      in);
}

// extern program_ansi_header
Parsed<ProgramDeclarationExternAnsi*> program_declaration_extern_ansi_parser(ParserInput& in) {
  return extern_declaration<ProgramDeclarationExternAnsi, ProgramAnsiHeader, program_ansi_header_parser>(in);
}

// program_nonansi_header ::= { attribute_instance } program [ lifetime ] program_identifier
//   { package_import_declaration } [ parameter_port_list ] list_of_ports ;
Parsed<ProgramNonansiHeader*> program_nonansi_header_parser(ParserInput& in) {
  return nonansi_header<ProgramFamily>(in);
}

// program_ansi_header ::= { attribute_instance } program [ lifetime ] program_identifier
//   { package_import_declaration } [ parameter_port_list ] [ list_of_port_declarations ] ;
Parsed<ProgramAnsiHeader*> program_ansi_header_parser(ParserInput& in) { return ansi_header<ProgramFamily>(in); }

// checker_declaration ::= checker checker_identifier [ ( [ checker_port_list ] ) ] ;
//   { { attribute_instance } checker_or_generate_item } endchecker [ : checker_identifier ]
Parsed<CheckerDeclaration*> checker_declaration_parser(ParserInput& in) {
  // Checkers nest through their items.
  const NestingGuard nesting(in);
  // Tested before the first token, and the guard stays in force until the checker is complete, so
  // checkers found among its items count as one level deeper.
  if (nesting.too_deep<checker_declaration_parser>()) return nesting.fail();
  KOLVA_TRY(checker, token(in, TokenKind::Checker));
  KOLVA_TRY(name, identifier_as<CheckerIdentifier>(in));
  KOLVA_TRY(ports, opt_note<checker_ports>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The repetition covers the attributes of each item too, so none are read here. It has to stop
  // in front of `endchecker`, which the next step requires.
  KOLVA_TRY(items, checker_or_generate_item_repeat(in));
  KOLVA_TRY(endchecker, token(in, TokenKind::Endchecker));
  KOLVA_TRY(label, optional_end_label_as<CheckerIdentifier>(in, TokenKind::Colon));
  return in.arena.make<CheckerDeclaration>(checker, name, ports, semicolon, items, endchecker, label);
}

// class_declaration ::= [ virtual ] class [ final_specifier ] class_identifier [ parameter_port_list ]
//     [ extends class_type [ ( [ list_of_arguments | default ] ) ] ]
//     [ implements interface_class_type { , interface_class_type } ] ; { class_item }
//     endclass [ : class_identifier ]
Parsed<ClassDeclaration*> class_declaration_parser(ParserInput& in) {
  // Classes nest through their items.
  const NestingGuard nesting(in);
  if (nesting.too_deep<class_declaration_parser>()) return nesting.fail();
  // Read before it is known that a class follows. For text such as `virtual interface` the failure
  // comes one token later, at the check for `class`, so a caller with other alternatives must
  // restart them in front of `virtual`.
  KOLVA_TRY(virtual_, optional_token(in, TokenKind::Virtual));
  KOLVA_TRY(class_, token(in, TokenKind::Class));
  KOLVA_TRY(final, opt_note<final_specifier_parser>(in));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  KOLVA_TRY(parameters, opt_note<parameter_port_list_parser>(in));
  KOLVA_TRY(extends, opt_note<class_extends>(in));
  KOLVA_TRY(implements, optional_interface_class_type_list<TokenKind::Implements>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The class body may be empty: `class C; endclass` gives an empty list and not a failure.
  KOLVA_TRY(items, class_item_repeat(in));
  KOLVA_TRY(endclass, token(in, TokenKind::Endclass));
  KOLVA_TRY(label, optional_end_label_as<ClassIdentifier>(in, TokenKind::Colon));
  return in.arena.make<ClassDeclaration>(virtual_, class_, final, name, parameters, extends, implements, semicolon,
                                         items, endclass, label);
}

// list_of_arguments | default
Parsed<ClassDeclarationExtensionArguments*> class_declaration_extension_arguments_parser(ParserInput& in) {
  using A = ClassDeclarationExtensionArguments;
  // `default` first: the list takes an empty argument list anywhere.
  return choice<lift<A::make_default, token_of<TokenKind::Default>>,
                lift<A::make_list_of_arguments, list_of_arguments_parser>>(in);
}

// { , interface_class_type }
Parsed<List<Tuple2<Metadata, InterfaceClassType*>>> interface_class_type_repeat(ParserInput& in) {
  // Each entry keeps its comma next to the type that follows, so `, B, C` gives two pairs. The
  // first type of a list has no comma and is read by the caller.
  return fold_repeat0_<comma_item<InterfaceClassType*, interface_class_type_parser>>(in);
}

// interface_class_declaration ::= interface class class_identifier [ parameter_port_list ]
//     [ extends interface_class_type { , interface_class_type } ] ; { interface_class_item }
//     endclass [ : class_identifier ]
Parsed<InterfaceClassDeclaration*> interface_class_declaration_parser(ParserInput& in) {
  // Both keywords are needed. An ordinary interface fails at the next step, where its name stands
  // in place of `class`.
  KOLVA_TRY(interface, token(in, TokenKind::Interface));
  KOLVA_TRY(class_, token(in, TokenKind::Class));
  KOLVA_TRY(name, identifier_as<ClassIdentifier>(in));
  KOLVA_TRY(parameters, opt_note<parameter_port_list_parser>(in));
  // An interface class may extend several others, so this uses the list form with `extends` as the
  // keyword. The entries carry no constructor arguments, unlike the base of an ordinary class.
  KOLVA_TRY(extends, optional_interface_class_type_list<TokenKind::Extends>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, interface_class_item_repeat(in));
  KOLVA_TRY(endclass, token(in, TokenKind::Endclass));
  KOLVA_TRY(label, optional_end_label_as<ClassIdentifier>(in, TokenKind::Colon));
  return in.arena.make<InterfaceClassDeclaration>(interface, class_, name, parameters, extends, semicolon, items,
                                                  endclass, label);
}

// package_declaration ::= { attribute_instance } package [ lifetime ] package_identifier ;
//   [ timeunits_declaration ] { { attribute_instance } package_item }
//   endpackage [ : package_identifier ]
Parsed<PackageDeclaration*> package_declaration_parser(ParserInput& in) {
  // These attributes belong to the package itself; those inside the body are read item by item. If
  // `package` does not follow, the parser fails, and description_parser goes on to readings that
  // begin with the same attributes.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(package, token(in, TokenKind::Package));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  KOLVA_TRY(name, identifier_as<PackageIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Tried before the items, so a declaration directly after the header gets its own field in the
  // node.
  KOLVA_TRY(timeunits, opt_note<timeunits_declaration_parser>(in));
  KOLVA_TRY(items, package_item_repeat(in));
  KOLVA_TRY(endpackage, token(in, TokenKind::Endpackage));
  KOLVA_TRY(label, optional_end_label_as<PackageIdentifier>(in, TokenKind::Colon));
  return in.arena.make<PackageDeclaration>(attributes, package, lifetime, name, semicolon, timeunits, items,
                                           endpackage, label);
}

// The caller chooses the token that introduces the label; the parsers above ask for a colon
// through the typed variant. The result pairs that token with the identifier, and a missing label
// is not a failure.
Parsed<Tuple2<Metadata, Identifier*>*> optional_end_label(ParserInput& in, TokenKind t) {
  return opt_token_item(in, t, identifier_parser);
}

// { { attribute_instance } package_item }
Parsed<List<AttributedPackageItem>> package_item_repeat(ParserInput& in) {
  // Each entry reads its own attributes and then an item. A package without items gives an empty
  // list, and package_declaration_parser then requires `endpackage` at the place where the
  // repetition stopped.
  return unit_item_repeat0_<attributed_package_item>(in);
}

}  // namespace kolva_parser
