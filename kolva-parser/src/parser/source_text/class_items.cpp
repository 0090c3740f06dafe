/*
 * Parses the items of class and interface class bodies, with the constructors, qualifiers and
 * argument lists they are made of, into syntax nodes in the input's arena. A sequence binds its
 * steps with KOLVA_TRY and returns at the first failure; a rule with several forms lists them in a
 * choice, and the order matters where forms begin with the same tokens. The attributes of a class
 * item are read once and handed to whichever member follows, while qualifiers are read again
 * inside each form that takes them. A form that fails therefore leaves nothing behind that a later
 * form depends on.
 */
#include "kolva-parser/src/parser/source_text/class_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/covergroup_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/class_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Two separate keyword tokens, each with the maker of its node; only property qualifiers draw on
// this table.
constexpr TokenAlternative<RandomQualifier> kRandomQualifiers[] = {
    {TokenKind::Rand, RandomQualifier::make_rand},
    {TokenKind::Randc, RandomQualifier::make_randc},
};

// Property qualifiers, method qualifiers and the lists after const and `pure virtual` all come
// down to this table, so a row added here is accepted in each of those places.
constexpr TokenAlternative<ClassItemQualifier> kClassItemQualifiers[] = {
    {TokenKind::Static, ClassItemQualifier::make_static},
    {TokenKind::Protected, ClassItemQualifier::make_protected},
    {TokenKind::Local, ClassItemQualifier::make_local},
};

// { attribute_instance } member, for the class items whose attribute instances are read in front
// of the choice.
template <class Member, Parsed<Member*> (*member)(ParserInput&),
          ClassItem* (*make)(Arena&, List<AttributeInstance*>, Member*)>
Parsed<ClassItem*> attributed_class_item(ParserInput& in, List<AttributeInstance*> attributes) {
  // The node is made only once the member has parsed. On failure the function returns before make
  // runs, and the attributes, which the caller still holds, can go to the next form.
  KOLVA_TRY(value, member(in));
  return make(in.arena, attributes, value);
}

// { attribute_instance } class_property | ... | { attribute_instance } covergroup_declaration
Parsed<ClassItem*> class_item_with_attributes(ParserInput& in) {
  using I = ClassItem;
  // The attribute instances are read once and belong to whichever item follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  // choice_with gives each form the attributes already read, so a form starts at the token after
  // them. With `(* a *) constraint c { }` the property and method forms fail at constraint and the
  // third form takes the same attributes. `virtual class` also begins like a virtual method: the
  // method forms read virtual as a qualifier and fail at class, which leaves it to the class
  // declaration.
  return choice_with<attributed_class_item<ClassProperty, class_property_parser, I::make_class_property>,
                     attributed_class_item<ClassMethod, class_method_parser, I::make_class_method>,
                     attributed_class_item<ClassConstraint, class_constraint_parser, I::make_class_constraint>,
                     attributed_class_item<ClassDeclaration, class_declaration_parser, I::make_class_declaration>,
                     attributed_class_item<InterfaceClassDeclaration, interface_class_declaration_parser,
                                           I::make_interface_class_declaration>,
                     attributed_class_item<CovergroupDeclaration, covergroup_declaration_parser,
                                           I::make_covergroup_declaration>>(in, attributes);
}

// declaration ; : the parameter items of class and interface class bodies.
template <class Item, class Declaration, Parsed<Declaration*> (*declaration)(ParserInput&),
          Item* (*make)(Arena&, Declaration*, Metadata)>
Parsed<Item*> declaration_then_semicolon(ParserInput& in) {
  // The declaration ends before its semicolon, which the grammar counts as part of the item and
  // which is stored in the item's node. Classes and interface classes use this with the same two
  // declaration parsers and differ in Item and make.
  KOLVA_TRY(value, declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return make(in.arena, value, semicolon);
}

using ConstantHead = Tuple4<Metadata, List<ClassItemQualifier*>, DataType*, ConstIdentifier*>;

// const { class_item_qualifier } data_type const_identifier, which both constant forms begin with
Parsed<ConstantHead> constant_property_head(ParserInput& in) {
  KOLVA_TRY(const_, token(in, TokenKind::Const));
  // Only static, protected and local may follow const. `const static int N` gives one qualifier,
  // the type int and the name N, while `const rand int n` fails at rand, where a data type is
  // expected.
  KOLVA_TRY(qualifiers, class_item_qualifier_repeat(in));
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(name, identifier_as<ConstIdentifier>(in));
  // A plain tuple and not a node: the two constant forms take it apart and pass its four fields to
  // their own makers.
  return ConstantHead{const_, qualifiers, type, name};
}

// const { class_item_qualifier } data_type const_identifier [ = constant_expression ] ;
Parsed<ClassProperty*> constant_class_property(ParserInput& in) {
  KOLVA_TRY(head, constant_property_head(in));
  // The initializer has the shape of an attribute's value, an equals sign and a constant
  // expression, so the same helper reads it. It may be absent, as in `const int n;`. With `= new`
  // no constant expression follows, so this form fails and constant_new_class_property is left to
  // read the property.
  KOLVA_TRY(initializer, attr_spec_value_opt(in, TokenKind::Eq));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClassProperty::make_constant(in.arena, head._0, head._1, head._2, head._3, initializer, semicolon);
}

// const { class_item_qualifier } data_type const_identifier = class_new ;
Parsed<ClassProperty*> constant_new_class_property(ParserInput& in) {
  // Parses the head again from const, since nothing the first constant form read is kept.
  KOLVA_TRY(head, constant_property_head(in));
  // Required here, unlike in the other constant form: the object is what sets this form apart, and
  // it cannot stand without the equals sign.
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, class_new_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClassProperty::make_constant_new(in.arena, head._0, head._1, head._2, head._3, eq, value, semicolon);
}

// { property_qualifier } data_declaration
Parsed<ClassProperty*> data_class_property(ParserInput& in) {
  // The qualifiers are taken before the declaration sees them. So in `static int n;` static is a
  // class item qualifier and not the lifetime of the declaration.
  KOLVA_TRY(qualifiers, property_qualifier_repeat(in));
  KOLVA_TRY(declaration, data_declaration_parser(in));
  return ClassProperty::make_data_declaration(in.arena, qualifiers, declaration);
}

// { method_qualifier } task_declaration
Parsed<ClassMethod*> task_class_method(ParserInput& in) {
  // `virtual task run;` puts virtual in this list and starts the task at its keyword. A function
  // fails at that keyword, and the forms after this one read the qualifiers again.
  KOLVA_TRY(qualifiers, method_qualifier_repeat(in));
  KOLVA_TRY(task, task_declaration_parser(in));
  return ClassMethod::make_task(in.arena, qualifiers, task);
}

// pure virtual { class_item_qualifier } method_prototype ;
Parsed<ClassMethod*> pure_virtual_class_method(ParserInput& in) {
  // Both words are required and kept as tokens of their own, though method_qualifier accepts the
  // pair as well. The task form, tried earlier, thus reads `pure virtual task t();` as a qualified
  // task and fails for want of endtask before this form takes it as a prototype.
  KOLVA_TRY(pure, token(in, TokenKind::Pure));
  KOLVA_TRY(virtual_, token(in, TokenKind::Virtual));
  // The narrower qualifier list, because virtual has already been read: `pure virtual protected
  // task t();` gives one qualifier here.
  KOLVA_TRY(qualifiers, class_item_qualifier_repeat(in));
  KOLVA_TRY(prototype, method_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClassMethod::make_pure_virtual(in.arena, pure, virtual_, qualifiers, prototype, semicolon);
}

// extern { method_qualifier } method_prototype ;
Parsed<ClassMethod*> extern_class_method(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  KOLVA_TRY(qualifiers, method_qualifier_repeat(in));
  // A prototype needs a name after task or function. In `extern function new();` the keyword new
  // is no name, so this form fails and extern_constructor_class_method reads the item.
  KOLVA_TRY(prototype, method_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClassMethod::make_extern(in.arena, extern_, qualifiers, prototype, semicolon);
}

// { method_qualifier } class_constructor_declaration
Parsed<ClassMethod*> constructor_class_method(ParserInput& in) {
  // The constructor rule starts at function, so the qualifiers have to be taken first. An ordinary
  // function such as `local function int f();` gets as far as int, where new is required, and goes
  // on to the later forms.
  KOLVA_TRY(qualifiers, method_qualifier_repeat(in));
  KOLVA_TRY(constructor, class_constructor_declaration_parser(in));
  return ClassMethod::make_constructor(in.arena, qualifiers, constructor);
}

// extern { method_qualifier } class_constructor_prototype
Parsed<ClassMethod*> extern_constructor_class_method(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  KOLVA_TRY(qualifiers, method_qualifier_repeat(in));
  // This prototype reads its own semicolon, so none is read here, unlike in extern_class_method.
  KOLVA_TRY(prototype, class_constructor_prototype_parser(in));
  return ClassMethod::make_extern_constructor(in.arena, extern_, qualifiers, prototype);
}

// [ pure ] virtual
Parsed<MethodQualifier*> virtual_method_qualifier(ParserInput& in) {
  // pure counts only together with virtual: if virtual does not follow, the whole qualifier fails
  // and the pure just read is not kept.
  KOLVA_TRY(pure, optional_token(in, TokenKind::Pure));
  KOLVA_TRY(virtual_, token(in, TokenKind::Virtual));
  return MethodQualifier::make_virtual(in.arena, pure, virtual_);
}

// ( [ class_constructor_arg_list ] )
Parsed<ClassConstructorDeclaration::arguments_t> class_constructor_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // `()` gives both parentheses with no list between them, which the tree keeps apart from a
  // constructor written without parentheses, where opt_class_constructor_arg_list_parser finds no
  // arguments at all.
  KOLVA_TRY(arguments, opt_note<class_constructor_arg_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, arguments, close);
}

// ( [ list_of_arguments | default ] )
Parsed<ClassConstructorDeclaration::super_new_3_t> super_new_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(arguments, opt_note<list_of_arguments_or_default_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, arguments, close);
}

// super . new [ ( [ list_of_arguments | default ] ) ] ;
Parsed<ClassConstructorDeclaration::super_new_t> super_new_call(ParserInput& in) {
  // A first statement such as `super.init();` shares the first two tokens and fails at new. The
  // constructor treats this call as optional, so such a statement is left for its statement list.
  KOLVA_TRY(super, token(in, TokenKind::Super));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(new_, token(in, TokenKind::New));
  // The parentheses may be left out: `super.new;` is complete without them.
  KOLVA_TRY(arguments, opt_note<super_new_arguments>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return tuple(in.arena, super, period, new_, arguments, semicolon);
}

// { attribute_instance } interface_class_method
Parsed<InterfaceClassItem*> attributed_interface_class_method(ParserInput& in) {
  // Read inside this form and not ahead of the choice, as class items do it, because a method is
  // the only interface class item that takes attributes.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(method, interface_class_method_parser(in));
  return InterfaceClassItem::make_interface_class_method(in.arena, attributes, method);
}

}  // namespace

// class_item ::= { attribute_instance } class_property | { attribute_instance } class_method
//   | { attribute_instance } class_constraint | { attribute_instance } class_declaration
//   | { attribute_instance } interface_class_declaration
//   | { attribute_instance } covergroup_declaration | local_parameter_declaration ;
//   | parameter_declaration ; | ;
Parsed<ClassItem*> class_item_parser(ParserInput& in) {
  using I = ClassItem;
  // Attribute instances stand only before the forms that take them: the parameter items and the
  // empty item are tried from before them.
  return choice<class_item_with_attributes,
                declaration_then_semicolon<I, LocalParameterDeclaration, localparam_keyword_declaration,
                                           I::make_local_parameter_declaration>,
                declaration_then_semicolon<I, ParameterDeclaration, parameter_keyword_declaration,
                                           I::make_parameter_declaration>,
                lift<I::make_null, token_of<TokenKind::SColon>>>(in);
}

// { class_item }
Parsed<List<ClassItem*>> class_item_repeat(ParserInput& in) { return unit_item_repeat0_<class_item_parser>(in); }

// class_property ::= { property_qualifier } data_declaration
//   | const { class_item_qualifier } data_type const_identifier [ = constant_expression ] ;
Parsed<ClassProperty*> class_property_parser(ParserInput& in) {
  // The constant form first: whatever else begins with const is a data declaration, but for a
  // constant that starts as a new object after its qualifiers, which no data declaration reads.
  return choice<constant_class_property, data_class_property, constant_new_class_property>(in);
}

// property_qualifier ::= random_qualifier | class_item_qualifier
Parsed<PropertyQualifier*> property_qualifier_parser(ParserInput& in) {
  // The two keyword sets do not overlap, so a single token settles which kind of qualifier it is.
  return choice<lift<PropertyQualifier::make_random_qualifier, random_qualifier_parser>,
                lift<PropertyQualifier::make_class_item_qualifier, class_item_qualifier_parser>>(in);
}

// { property_qualifier }
Parsed<List<PropertyQualifier*>> property_qualifier_repeat(ParserInput& in) {
  // Gives an empty list for a declaration without qualifiers. They are kept in source order, so
  // `static rand int n;` lists static, then rand.
  return fold_repeat0_<property_qualifier_parser>(in);
}

// random_qualifier ::= rand | randc
Parsed<RandomQualifier*> random_qualifier_parser(ParserInput& in) { return token_alternatives(in, kRandomQualifiers); }

// class_item_qualifier ::= static | protected | local
Parsed<ClassItemQualifier*> class_item_qualifier_parser(ParserInput& in) {
  return token_alternatives(in, kClassItemQualifiers);
}

// { class_item_qualifier }
Parsed<List<ClassItemQualifier*>> class_item_qualifier_repeat(ParserInput& in) {
  // For the places where rand and virtual may not stand: after const, and after `pure virtual`.
  return fold_repeat0_<class_item_qualifier_parser>(in);
}

// class_constraint ::= constraint_prototype | constraint_declaration
Parsed<ClassConstraint*> class_constraint_parser(ParserInput& in) {
  // The two differ only after the name: the prototype fails at the declaration's block.
  return choice<lift<ClassConstraint::make_constraint_prototype, constraint_prototype_parser>,
                lift<ClassConstraint::make_constraint_declaration, constraint_declaration_parser>>(in);
}

// class_method ::= { method_qualifier } task_declaration | { method_qualifier } function_declaration
//   | pure virtual { class_item_qualifier } method_prototype ;
//   | extern { method_qualifier } method_prototype ;
//   | { method_qualifier } class_constructor_declaration
//   | extern { method_qualifier } class_constructor_prototype
Parsed<ClassMethod*> class_method_parser(ParserInput& in) {
  // The function form last: `function new` is a constructor, and a function after `pure virtual`
  // is a prototype.
  return choice<task_class_method, pure_virtual_class_method, extern_class_method, constructor_class_method,
                extern_constructor_class_method, class_method_function_parser>(in);
}

// { method_qualifier } function_declaration
Parsed<ClassMethod*> class_method_function_parser(ParserInput& in) {
  // Read once more, since the five forms tried before this one each started from the first
  // qualifier and kept nothing.
  KOLVA_TRY(qualifiers, method_qualifier_repeat(in));
  KOLVA_TRY(function, function_declaration_parser(in));
  return ClassMethod::make_function(in.arena, qualifiers, function);
}

// method_qualifier ::= [ pure ] virtual | class_item_qualifier
Parsed<MethodQualifier*> method_qualifier_parser(ParserInput& in) {
  // `pure virtual` is one qualifier holding two tokens, so the virtual form must read both words;
  // the class item qualifiers have no keyword in common with it.
  return choice<virtual_method_qualifier,
                lift<MethodQualifier::make_class_item_qualifier, class_item_qualifier_parser>>(in);
}

// { method_qualifier }
Parsed<List<MethodQualifier*>> method_qualifier_repeat(ParserInput& in) {
  // `pure virtual protected` gives a list of two: the pair as one qualifier, then protected.
  return fold_repeat0_<method_qualifier_parser>(in);
}

// method_prototype ::= task_prototype | function_prototype
Parsed<MethodPrototype*> method_prototype_parser(ParserInput& in) {
  // The keyword task or function decides between them. Neither prototype takes the semicolon, so
  // the three rules that call this read it themselves.
  return choice<lift<MethodPrototype::make_task_prototype, task_prototype_parser>,
                lift<MethodPrototype::make_function_prototype, function_prototype_parser>>(in);
}

// class_constructor_declaration ::= function [ class_scope ] new [ ( [ class_constructor_arg_list ] ) ] ;
//   { block_item_declaration } [ super . new [ ( [ list_of_arguments | default ] ) ] ; ]
//   { function_statement_or_null } endfunction [ : new ]
Parsed<ClassConstructorDeclaration*> class_constructor_declaration_parser(ParserInput& in) {
  KOLVA_TRY(function, token(in, TokenKind::Function));
  // The scope is there for a constructor defined outside its class, as in `function C::new(int
  // a);`. Inside the class it is absent and new follows function directly.
  KOLVA_TRY(scope, opt_note<class_scope_parser>(in));
  KOLVA_TRY(new_, token(in, TokenKind::New));
  KOLVA_TRY(arguments, opt_class_constructor_arg_list_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Local declarations come before the super.new call and the statements, so this list has to end
  // at the first token that begins no declaration.
  KOLVA_TRY(items, block_item_declaration_repeat(in));
  // The call to the base constructor stands only before the first statement.
  KOLVA_TRY(super_new, opt_note<super_new_call>(in));
  // Reached whether or not a super.new call was found; a constructor with an empty body has an
  // empty list here and goes straight to endfunction.
  KOLVA_TRY(statements, function_statement_or_null_repeat(in));
  KOLVA_TRY(endfunction, token(in, TokenKind::Endfunction));
  // The label of a constructor is the keyword new and not a name, so it is read as a pair of
  // tokens, both present or both absent.
  KOLVA_TRY(label, opt_token_pair(in, TokenKind::Colon, TokenKind::New));
  return in.arena.make<ClassConstructorDeclaration>(function, scope, new_, arguments, semicolon, items, super_new,
                                                    statements, endfunction, label);
}

// class_constructor_prototype ::= function new [ ( [ class_constructor_arg_list ] ) ] ;
Parsed<ClassConstructorPrototype*> class_constructor_prototype_parser(ParserInput& in) {
  // No class scope is tried between function and new, as the declaration does: a prototype stands
  // inside the class it belongs to.
  KOLVA_TRY(function, token(in, TokenKind::Function));
  KOLVA_TRY(new_, token(in, TokenKind::New));
  KOLVA_TRY(arguments, opt_class_constructor_arg_list_parser(in));
  // Part of this node, so extern_constructor_class_method must not look for another.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<ClassConstructorPrototype>(function, new_, arguments, semicolon);
}

// [ ( [ class_constructor_arg_list ] ) ]
Parsed<ClassConstructorDeclaration::arguments_t> opt_class_constructor_arg_list_parser(ParserInput& in) {
  // Shared by the constructor's declaration and prototype, which is why the prototype is also
  // built from the declaration's argument type. Missing parentheses give an empty value and not a
  // failure.
  return opt_note<class_constructor_arguments>(in);
}

// class_constructor_arg_list ::= class_constructor_arg { , class_constructor_arg }
Parsed<ClassConstructorArgList*> class_constructor_arg_list_parser(ParserInput& in) {
  // At least one argument is needed; the empty list is allowed one level up, where
  // class_constructor_arguments makes this rule optional.
  KOLVA_TRY(first, class_constructor_arg_parser(in));
  KOLVA_TRY(rest, class_constructor_arg_repeat(in));
  // For `int a, default` the first argument is the port item and the rest holds one pair, the
  // comma and default.
  return in.arena.make<ClassConstructorArgList>(first, rest);
}

// class_constructor_arg ::= tf_port_item | default
Parsed<ClassConstructorArg*> class_constructor_arg_parser(ParserInput& in) {
  // A port item ends only before , or ), so `default` is never one.
  return choice<lift<ClassConstructorArg::make_tf_port_item, tf_port_item_parser>,
                lift<ClassConstructorArg::make_default, token_of<TokenKind::Default>>>(in);
}

// { , class_constructor_arg }
Parsed<List<Tuple2<Metadata, ClassConstructorArg*>>> class_constructor_arg_repeat(ParserInput& in) {
  // Each element keeps its comma beside the argument, so the separators stay in the tree.
  return fold_repeat0_<comma_item<ClassConstructorArg*, class_constructor_arg_parser>>(in);
}

// list_of_arguments | default
Parsed<ListOfArgumentsOrDefault*> list_of_arguments_or_default_parser(ParserInput& in) {
  // `default` first: the list takes an empty argument list anywhere.
  return choice<lift<ListOfArgumentsOrDefault::make_default, token_of<TokenKind::Default>>,
                lift<ListOfArgumentsOrDefault::make_list_of_arguments, list_of_arguments_parser>>(in);
}

// interface_class_item ::= type_declaration | { attribute_instance } interface_class_method
//   | local_parameter_declaration ; | parameter_declaration ; | ;
Parsed<InterfaceClassItem*> interface_class_item_parser(ParserInput& in) {
  using I = InterfaceClassItem;
  // The forms begin with different tokens: typedef, an attribute or pure, localparam, parameter,
  // and the semicolon. Attributes lead only to the method form, so `(* a *) localparam int N = 1;`
  // matches none of them.
  return choice<lift<I::make_type_declaration, type_declaration_parser>, attributed_interface_class_method,
                declaration_then_semicolon<I, LocalParameterDeclaration, localparam_keyword_declaration,
                                           I::make_local_parameter_declaration>,
                declaration_then_semicolon<I, ParameterDeclaration, parameter_keyword_declaration,
                                           I::make_parameter_declaration>,
                lift<I::make_null, token_of<TokenKind::SColon>>>(in);
}

// { interface_class_item }
Parsed<List<InterfaceClassItem*>> interface_class_item_repeat(ParserInput& in) {
  // An empty interface class body gives an empty list.
  return fold_repeat0_<interface_class_item_parser>(in);
}

// interface_class_method ::= pure virtual method_prototype ;
Parsed<InterfaceClassMethod*> interface_class_method_parser(ParserInput& in) {
  // Stricter than the pure virtual form of a class: no qualifiers are read after virtual, so `pure
  // virtual protected task t();` fails at protected, where the prototype must begin.
  KOLVA_TRY(pure, token(in, TokenKind::Pure));
  KOLVA_TRY(virtual_, token(in, TokenKind::Virtual));
  KOLVA_TRY(prototype, method_prototype_parser(in));
  // The prototype stops before it, and an interface class method has no body, so the semicolon
  // ends the item.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<InterfaceClassMethod>(pure, virtual_, prototype, semicolon);
}

}  // namespace kolva_parser
