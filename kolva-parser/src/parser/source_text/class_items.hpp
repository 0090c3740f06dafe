// Class items (IEEE 1800 Annex A.1.9): properties with their qualifiers, methods, constructors,
// class constraints and the items of interface classes.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/source_text/class_items.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ClassItem*> class_item_parser(ParserInput& in);
// Never backtracks: the items up to the first that fails, whose failure is noted.
Parsed<kolva_syntax::List<kolva_syntax::ClassItem*>> class_item_repeat(ParserInput& in);
Parsed<kolva_syntax::ClassProperty*> class_property_parser(ParserInput& in);
Parsed<kolva_syntax::PropertyQualifier*> property_qualifier_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::PropertyQualifier*>> property_qualifier_repeat(ParserInput& in);
Parsed<kolva_syntax::RandomQualifier*> random_qualifier_parser(ParserInput& in);
Parsed<kolva_syntax::ClassItemQualifier*> class_item_qualifier_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ClassItemQualifier*>> class_item_qualifier_repeat(ParserInput& in);
Parsed<kolva_syntax::ClassConstraint*> class_constraint_parser(ParserInput& in);

Parsed<kolva_syntax::ClassMethod*> class_method_parser(ParserInput& in);
Parsed<kolva_syntax::ClassMethod*> class_method_function_parser(ParserInput& in);
Parsed<kolva_syntax::MethodQualifier*> method_qualifier_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::MethodQualifier*>> method_qualifier_repeat(ParserInput& in);
Parsed<kolva_syntax::MethodPrototype*> method_prototype_parser(ParserInput& in);

Parsed<kolva_syntax::ClassConstructorDeclaration*> class_constructor_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ClassConstructorPrototype*> class_constructor_prototype_parser(ParserInput& in);
// [ ( [ class_constructor_arg_list ] ) ]: null when absent, the failure noted; never backtracks.
Parsed<kolva_syntax::ClassConstructorDeclaration::arguments_t> opt_class_constructor_arg_list_parser(
    ParserInput& in);
Parsed<kolva_syntax::ClassConstructorArgList*> class_constructor_arg_list_parser(ParserInput& in);
Parsed<kolva_syntax::ClassConstructorArg*> class_constructor_arg_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::ClassConstructorArg*>>>
class_constructor_arg_repeat(ParserInput& in);
Parsed<kolva_syntax::ListOfArgumentsOrDefault*> list_of_arguments_or_default_parser(ParserInput& in);

Parsed<kolva_syntax::InterfaceClassItem*> interface_class_item_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::InterfaceClassItem*>> interface_class_item_repeat(ParserInput& in);
Parsed<kolva_syntax::InterfaceClassMethod*> interface_class_method_parser(ParserInput& in);

}  // namespace kolva_parser
