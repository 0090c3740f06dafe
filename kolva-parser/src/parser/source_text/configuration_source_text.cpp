/*
 * Parses a configuration, from config to endconfig, into syntax nodes built in the parser's arena.
 * Control runs downward from the declaration to its local parameters, its design statement and
 * then its rules, with small helpers reading the repeated and optional pieces. Forms that share a
 * beginning are read once, piece by piece, and the node variant is picked afterwards from which
 * pointers came back non-null. The functions share no state but the ParserInput, whose cursor each
 * moves past what it has read, so the order of the calls is the order of the grammar.
 */
#include "kolva-parser/src/parser/source_text/configuration_source_text.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/source_text/configuration_source_text.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using LibraryPrefix = Tuple2<LibraryIdentifier*, Metadata>;
using LocalParameterItem = ConfigDeclaration::local_parameter_declarations_item;
using DesignCell = Tuple2<LibraryPrefix*, CellIdentifier*>;
using NamedItems = List<ListOfParameterValueAssignments::Named_1_item>;

// library_identifier .
Parsed<LibraryPrefix*> library_prefix(ParserInput& in) {
  // The identifier alone does not settle it: without the period the whole prefix fails, and
  // callers that made it optional then read the same identifier as the cell name. So work.top
  // gives library work and cell top, while top gives a null library and cell top.
  KOLVA_TRY(library, identifier_as<LibraryIdentifier>(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return tuple(in.arena, library, period);
}

// local_parameter_declaration ;
Parsed<LocalParameterItem> local_parameter_item(ParserInput& in) {
  KOLVA_TRY(declaration, localparam_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return LocalParameterItem{declaration, semicolon};
}

// [ library_identifier . ] cell_identifier; an identifier followed by . is always a library.
Parsed<DesignCell> design_cell(ParserInput& in) {
  // A null library means that the name was written without one.
  KOLVA_TRY(library, opt_note<library_prefix>(in));
  KOLVA_TRY(cell, identifier_as<CellIdentifier>(in));
  return DesignCell{library, cell};
}

// design_statement ::= design { [ library_identifier . ] cell_identifier } ;
Parsed<DesignStatement*> design_statement(ParserInput& in) {
  KOLVA_TRY(design, token(in, TokenKind::Design));
  // The list may be empty, so design ; is accepted here. Cells follow one another without commas:
  // design work.top aux.tb ; gives two items.
  KOLVA_TRY(cells, fold_repeat0_<design_cell>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<DesignStatement>(design, cells, semicolon);
}

// default_clause liblist_clause ;
Parsed<ConfigRuleStatement*> default_rule(ParserInput& in) {
  KOLVA_TRY(clause, default_clause_parser(in));
  // A default rule takes a liblist and no use clause; default use ... fails here, and the other
  // alternative of the rule parser rejects it too, since it wants instance or cell first.
  KOLVA_TRY(liblist, liblist_clause_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ConfigRuleStatement::make_default(in.arena, clause, liblist, semicolon);
}

// The first clause of an instance or cell rule: one of the two is set.
struct RuleTarget {
  InstClause* inst;
  CellClause* cell;
};

// Wraps the clause in the struct so that both alternatives of the choice have one result type; the
// field left null tells the caller which was read.
Parsed<RuleTarget> inst_target(ParserInput& in) {
  KOLVA_TRY(clause, inst_clause_parser(in));
  return RuleTarget{clause, nullptr};
}

Parsed<RuleTarget> cell_target(ParserInput& in) {
  KOLVA_TRY(clause, cell_clause_parser(in));
  return RuleTarget{nullptr, clause};
}

// liblist_clause | use_clause, carried until the rule is built: one of the two is set.
struct LiblistOrUseClause {
  LiblistClause* liblist;
  UseClause* use;
};

Parsed<LiblistOrUseClause> liblist_binding(ParserInput& in) {
  KOLVA_TRY(clause, liblist_clause_parser(in));
  return LiblistOrUseClause{clause, nullptr};
}

Parsed<LiblistOrUseClause> use_binding(ParserInput& in) {
  KOLVA_TRY(clause, use_clause_parser(in));
  return LiblistOrUseClause{nullptr, clause};
}

// ( inst_clause | cell_clause ) ( liblist_clause | use_clause ) ;
Parsed<ConfigRuleStatement*> inst_or_cell_rule(ParserInput& in) {
  // Target and binding are read independently, so the four forms need no rereading of a common
  // first clause. For cell work.adder liblist a b ; the target has inst null and the binding has
  // use null, which leads to make_cell_liblist.
  KOLVA_TRY(target, choice<inst_target, cell_target>(in));
  KOLVA_TRY(binding, choice<liblist_binding, use_binding>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The null tests are enough because a successful clause parser returns a made node: even a
  // liblist that names no library gives a non-null LiblistClause.
  if (target.inst != nullptr) {
    if (binding.liblist != nullptr) {
      return ConfigRuleStatement::make_inst_liblist(in.arena, target.inst, binding.liblist, semicolon);
    }
    return ConfigRuleStatement::make_inst_use(in.arena, target.inst, binding.use, semicolon);
  }
  if (binding.liblist != nullptr) {
    return ConfigRuleStatement::make_cell_liblist(in.arena, target.cell, binding.liblist, semicolon);
  }
  // Reached when inst and liblist are both null, so cell and use are the two that are set.
  return ConfigRuleStatement::make_cell_use(in.arena, target.cell, binding.use, semicolon);
}

// . instance_identifier
Parsed<InstName::instance_identifiers_item> instance_step(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(instance, identifier_as<InstanceIdentifier>(in));
  return InstName::instance_identifiers_item{period, instance};
}

// [ library_identifier . ] cell_identifier, as one part of a use clause
Parsed<Tuple2<LibraryPrefix*, CellIdentifier*>*> use_cell(ParserInput& in) {
  KOLVA_TRY(cell, design_cell(in));
  // Moved from a value into an arena tuple so that the use clause can hold it as a pointer, with
  // null standing for an absent cell.
  return tuple(in.arena, cell._0, cell._1);
}

// named_parameter_assignment { , named_parameter_assignment }
Parsed<Tuple2<NamedParameterAssignment*, NamedItems>*> use_parameters(ParserInput& in) {
  KOLVA_TRY(first, named_parameter_assignment_parser(in));
  // The tail holds each further assignment together with the comma before it: .A(1), .B(2) gives
  // .A(1) as first and one item in rest.
  KOLVA_TRY(rest, list_of_parameter_value_assignments_named_tail(in, TokenKind::Comma));
  return tuple(in.arena, first, rest);
}

}  // namespace

// config_declaration ::= config config_identifier ; { local_parameter_declaration ; }
//   design_statement { config_rule_statement } endconfig [ : config_identifier ]
Parsed<ConfigDeclaration*> config_declaration_parser(ParserInput& in) {
  KOLVA_TRY(config, token(in, TokenKind::Config));
  KOLVA_TRY(name, identifier_as<ConfigIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Local parameters are accepted before the design statement and nowhere later, since the rules
  // that follow it have no such alternative.
  KOLVA_TRY(parameters, fold_repeat0_<local_parameter_item>(in));
  KOLVA_TRY(design, design_statement(in));
  // Repeats until something that is not a rule, normally endconfig; a malformed rule also ends the
  // list, and the endconfig expected next then fails on it.
  KOLVA_TRY(rules, fold_repeat0_<config_rule_statement_parser>(in));
  KOLVA_TRY(endconfig, token(in, TokenKind::Endconfig));
  // The label is stored as written and not compared with the name here.
  KOLVA_TRY(label, optional_end_label_as<ConfigIdentifier>(in, TokenKind::Colon));
  return in.arena.make<ConfigDeclaration>(config, name, semicolon, parameters, design, rules, endconfig, label);
}

// config_rule_statement ::= default_clause liblist_clause ; | inst_clause liblist_clause ;
//   | inst_clause use_clause ; | cell_clause liblist_clause ; | cell_clause use_clause ;
Parsed<ConfigRuleStatement*> config_rule_statement_parser(ParserInput& in) {
  // The alternatives begin with different keywords, default against instance or cell, so at most
  // one can get past its first token.
  return choice<default_rule, inst_or_cell_rule>(in);
}

// default_clause ::= default
Parsed<DefaultClause*> default_clause_parser(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  return in.arena.make<DefaultClause>(default_);
}

// inst_clause ::= instance inst_name
// inst_name ::= topmodule_identifier { . instance_identifier }
Parsed<InstClause*> inst_clause_parser(ParserInput& in) {
  KOLVA_TRY(instance, token(in, TokenKind::Instance));
  KOLVA_TRY(top, identifier_as<TopmoduleIdentifier>(in));
  // For instance top.u1.u2 the top name is kept apart and the path gets two items, u1 and u2, each
  // with its period. With no period the path is empty.
  KOLVA_TRY(path, fold_repeat0_<instance_step>(in));
  return in.arena.make<InstClause>(instance, in.arena.make<InstName>(top, path));
}

// cell_clause ::= cell [ library_identifier . ] cell_identifier
Parsed<CellClause*> cell_clause_parser(ParserInput& in) {
  KOLVA_TRY(cell, token(in, TokenKind::Cell));
  // The same optional prefix as in a design cell, but its parts go straight into the clause node,
  // so no intermediate value is needed.
  KOLVA_TRY(library, opt_note<library_prefix>(in));
  KOLVA_TRY(name, identifier_as<CellIdentifier>(in));
  return in.arena.make<CellClause>(cell, library, name);
}

// liblist_clause ::= liblist { library_identifier }
Parsed<LiblistClause*> liblist_clause_parser(ParserInput& in) {
  KOLVA_TRY(liblist, token(in, TokenKind::Liblist));
  // Names are separated by space alone and taken as long as identifiers follow, so the semicolon
  // of the rule ends the list. An empty list is accepted.
  KOLVA_TRY(libraries, fold_repeat0_<identifier_as<LibraryIdentifier>>(in));
  return in.arena.make<LiblistClause>(liblist, libraries);
}

// use_clause ::= use [ library_identifier . ] cell_identifier [ : config ]
//   | use named_parameter_assignment { , named_parameter_assignment } [ : config ]
//   | use [ library_identifier . ] cell_identifier named_parameter_assignment
//     { , named_parameter_assignment } [ : config ]
Parsed<UseClause*> use_clause_parser(ParserInput& in) {
  // One chain of optional parts; which of them were found decides the form.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(use, token(in, TokenKind::Use));
  // The cell has to be tried before the parameters, as it comes first in the source. On use .W(8)
  // it finds no identifier before the period and stays null, leaving .W(8) for the next step.
  KOLVA_TRY(cell, opt_note<use_cell>(in));
  KOLVA_TRY(parameters, opt_note<use_parameters>(in));
  // The colon and the config keyword count as one optional part, present or absent together.
  KOLVA_TRY(config, opt_token_pair(in, TokenKind::Colon, TokenKind::Config));
  // The test for both parts comes first, since either single test below would also match and drop
  // the other part. For use work.adder .W(8) : config both are set and config is passed along; for
  // use work.adder the parameters are null and the cell form is made.
  if (cell != nullptr && parameters != nullptr) {
    return UseClause::make_cell_named(in.arena, use, cell->_0, cell->_1, parameters->_0, parameters->_1, config);
  }
  if (cell != nullptr) return UseClause::make_cell(in.arena, use, cell->_0, cell->_1, config);
  if (parameters != nullptr) {
    return UseClause::make_named(in.arena, use, parameters->_0, parameters->_1, config);
  }
  // Each part after use is optional on its own, so the chain can succeed with neither a cell nor a
  // parameter, as in use : config. No form allows that, and the failure is given the checkpoint
  // from before use.
  return in.fail_at(start);
}

}  // namespace kolva_parser
