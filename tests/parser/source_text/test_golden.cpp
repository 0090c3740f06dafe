// The bundled example file of design units and its whole tree, every node with its byte range.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

// Holds the parse of one example file against a stored dump, so that a change in the shape of the
// tree or in a position shows up. The text goes from read_example through SourceFile to dump, and
// the result must equal this literal. Each line gives a node, indented two spaces per level, with
// its byte range; the end is exclusive, so bus_pkg at 180..187 has seven bytes. The literal is
// raw: indentation and the final newline before the closing delimiter are part of the expected
// value, and a comment or a reformatted line inside it would break the match.
constexpr const char* kTree = R"tree(SourceText 151..981
  TimeunitsDeclaration 151..170
    TimeLiteral 160..163
      UnsignedNumber 160..161
      TimeUnit 161..163
    TimeLiteral 166..169
      UnsignedNumber 166..167
      TimeUnit 167..169
  Description 172..308
    PackageDeclaration 172..308
      PackageIdentifier 180..187
        Identifier bus_pkg 180..187
      PackageItem 191..217
        PackageOrGenerateItemDeclaration 191..217
          LocalParameterDeclaration 191..216
            DataTypeOrImplicit 202..205
              DataType 202..205
                IntegerAtomType 202..205
            ListOfParamAssignments 206..216
              ParamAssignment 206..216
                ParameterIdentifier 206..211
                  Identifier WIDTH 206..211
                ConstantParamExpression 214..216
                  ConstantMintypmaxExpression 214..216
                    ConstantExpression 214..216
                      ConstantPrimary 214..216
                        PrimaryLiteral 214..216
                          Number 214..216
                            IntegralNumber 214..216
                              DecimalNumber 214..216
                                UnsignedNumber 214..216
      PackageItem 220..248
        PackageOrGenerateItemDeclaration 220..248
          DataDeclaration 220..248
            TypeDeclaration 220..248
              DataTypeOrIncompleteClassScopedType 228..240
                DataType 228..240
                  IntegerVectorType 228..233
                  PackedDimension 234..240
                    ConstantRange 235..239
                      ConstantExpression 235..237
                        ConstantPrimary 235..237
                          PrimaryLiteral 235..237
                            Number 235..237
                              IntegralNumber 235..237
                                DecimalNumber 235..237
                                  UnsignedNumber 235..237
                      ConstantExpression 238..239
                        ConstantPrimary 238..239
                          PrimaryLiteral 238..239
                            Number 238..239
                              IntegralNumber 238..239
                                DecimalNumber 238..239
                                  UnsignedNumber 238..239
              TypeIdentifier 241..247
                Identifier word_t 241..247
      PackageItem 251..287
        PackageOrGenerateItemDeclaration 251..287
          ParameterDeclaration 251..286
            TypeParameterDeclaration 261..286
              ListOfTypeAssignments 266..286
                TypeAssignment 266..286
                  TypeIdentifier 266..272
                    Identifier data_t 266..272
                  DataTypeOrIncompleteClassScopedType 275..286
                    DataType 275..286
                      IntegerVectorType 275..280
                      PackedDimension 281..286
                        ConstantRange 282..285
                          ConstantExpression 282..283
                            ConstantPrimary 282..283
                              PrimaryLiteral 282..283
                                Number 282..283
                                  IntegralNumber 282..283
                                    DecimalNumber 282..283
                                      UnsignedNumber 282..283
                          ConstantExpression 284..285
                            ConstantPrimary 284..285
                              PrimaryLiteral 284..285
                                Number 284..285
                                  IntegralNumber 284..285
                                    DecimalNumber 284..285
                                      UnsignedNumber 284..285
      PackageIdentifier 301..308
        Identifier bus_pkg 301..308
  Description 310..410
    InterfaceDeclaration 310..410
      InterfaceDeclarationAnsi 310..410
        InterfaceAnsiHeader 310..372
          InterfaceIdentifier 320..326
            Identifier bus_if 320..326
          ParameterPortList 327..353
            ParameterPortDeclaration 329..352
              ParameterDeclaration 329..352
                DataTypeOrImplicit 339..342
                  DataType 339..342
                    IntegerAtomType 339..342
                ListOfParamAssignments 343..352
                  ParamAssignment 343..352
                    ParameterIdentifier 343..348
                      Identifier DEPTH 343..348
                    ConstantParamExpression 351..352
                      ConstantMintypmaxExpression 351..352
                        ConstantExpression 351..352
                          ConstantPrimary 351..352
                            PrimaryLiteral 351..352
                              Number 351..352
                                IntegralNumber 351..352
                                  DecimalNumber 351..352
                                    UnsignedNumber 351..352
          ListOfPortDeclarations 354..371
            AnsiPortDeclaration 355..370
              AnsiNetPortDeclaration 355..370
                NetOrInterfacePortHeader 355..366
                  NetPortHeader 355..366
                    PortDirection 355..360
                    NetPortType 361..366
                      DataTypeOrImplicit 361..366
                        DataType 361..366
                          IntegerVectorType 361..366
                PortIdentifier 367..370
                  Identifier clk 367..370
        TimeunitsDeclaration 375..388
          TimeLiteral 384..387
            UnsignedNumber 384..385
            TimeUnit 385..387
        InterfaceIdentifier 404..410
          Identifier bus_if 404..410
  Description 412..489
    ModuleDeclaration 412..489
      ModuleDeclarationExternAnsi 412..489
        ModuleAnsiHeader 419..489
          ModuleKeyword 419..425
          ModuleIdentifier 426..430
            Identifier fifo 426..430
          ParameterPortList 431..448
            ParameterPortDeclaration 433..447
              DataType 433..436
                IntegerAtomType 433..436
              ListOfParamAssignments 437..447
                ParamAssignment 437..447
                  ParameterIdentifier 437..442
                    Identifier DEPTH 437..442
                  ConstantParamExpression 445..447
                    ConstantMintypmaxExpression 445..447
                      ConstantExpression 445..447
                        ConstantPrimary 445..447
                          PrimaryLiteral 445..447
                            Number 445..447
                              IntegralNumber 445..447
                                DecimalNumber 445..447
                                  UnsignedNumber 445..447
          ListOfPortDeclarations 449..488
            AnsiPortDeclaration 450..465
              AnsiNetPortDeclaration 450..465
                NetOrInterfacePortHeader 450..461
                  NetPortHeader 450..461
                    PortDirection 450..455
                    NetPortType 456..461
                      DataTypeOrImplicit 456..461
                        DataType 456..461
                          IntegerVectorType 456..461
                PortIdentifier 462..465
                  Identifier clk 462..465
            AnsiPortDeclaration 467..487
              AnsiNetPortDeclaration 467..487
                NetOrInterfacePortHeader 467..485
                  NetPortHeader 467..485
                    PortDirection 467..473
                    NetPortType 474..485
                      DataTypeOrImplicit 474..485
                        DataType 474..485
                          IntegerVectorType 474..479
                          PackedDimension 480..485
                            ConstantRange 481..484
                              ConstantExpression 481..482
                                ConstantPrimary 481..482
                                  PrimaryLiteral 481..482
                                    Number 481..482
                                      IntegralNumber 481..482
                                        DecimalNumber 481..482
                                          UnsignedNumber 481..482
                              ConstantExpression 483..484
                                ConstantPrimary 483..484
                                  PrimaryLiteral 483..484
                                    Number 483..484
                                      IntegralNumber 483..484
                                        DecimalNumber 483..484
                                          UnsignedNumber 483..484
                PortIdentifier 486..487
                  Identifier q 486..487
  Description 491..677
    ModuleDeclaration 491..677
      ModuleDeclarationAnsi 491..677
        ModuleAnsiHeader 491..576
          ModuleKeyword 491..497
          ModuleIdentifier 498..501
            Identifier top 498..501
          PackageImportDeclaration 502..520
            PackageImportItem 509..519
              PackageIdentifier 509..516
                Identifier bus_pkg 509..516
          ParameterPortList 521..539
            ParameterPortDeclaration 523..538
              ParameterDeclaration 523..538
                DataTypeOrImplicit 0..0
                  ImplicitDataType 0..0
                ListOfParamAssignments 533..538
                  ParamAssignment 533..538
                    ParameterIdentifier 533..534
                      Identifier W 533..534
                    ConstantParamExpression 537..538
                      ConstantMintypmaxExpression 537..538
                        ConstantExpression 537..538
                          ConstantPrimary 537..538
                            PrimaryLiteral 537..538
                              Number 537..538
                                IntegralNumber 537..538
                                  DecimalNumber 537..538
                                    UnsignedNumber 537..538
          ListOfPortDeclarations 540..575
            AnsiPortDeclaration 541..558
              AnsiNetPortDeclaration 541..558
                NetOrInterfacePortHeader 541..554
                  InterfacePortHeader 541..554
                    InterfaceIdentifier 541..547
                      Identifier bus_if 541..547
                    ModportIdentifier 548..554
                      Identifier master 548..554
                PortIdentifier 555..558
                  Identifier bus 555..558
            AnsiPortDeclaration 560..574
              AnsiNetPortDeclaration 560..574
                NetOrInterfacePortHeader 560..570
                  NetPortHeader 560..570
                    PortDirection 560..565
                    NetPortType 566..570
                      NetType 566..570
                      DataTypeOrImplicit 0..0
                        ImplicitDataType 0..0
                PortIdentifier 571..574
                  Identifier rst 571..574
        NonPortModuleItem 579..600
          ModuleOrGenerateItem 579..600
            ModuleCommonItem 579..600
              ModuleOrGenerateItemDeclaration 579..600
                PackageOrGenerateItemDeclaration 579..600
                  LocalParameterDeclaration 579..599
                    DataTypeOrImplicit 590..593
                      DataType 590..593
                        IntegerAtomType 590..593
                    ListOfParamAssignments 594..599
                      ParamAssignment 594..599
                        ParameterIdentifier 594..595
                          Identifier N 594..595
                        ConstantParamExpression 598..599
                          ConstantMintypmaxExpression 598..599
                            ConstantExpression 598..599
                              ConstantPrimary 598..599
                                PrimaryLiteral 598..599
                                  Number 598..599
                                    IntegralNumber 598..599
                                      DecimalNumber 598..599
                                        UnsignedNumber 598..599
        NonPortModuleItem 603..628
          ModuleOrGenerateItem 603..628
            ModuleCommonItem 603..628
              ModuleOrGenerateItemDeclaration 603..628
                PackageOrGenerateItemDeclaration 603..628
                  DataDeclaration 603..628
                    DataTypeOrImplicit 603..614
                      DataType 603..614
                        IntegerVectorType 603..608
                        PackedDimension 609..614
                          ConstantRange 610..613
                            ConstantExpression 610..611
                              ConstantPrimary 610..611
                                PrimaryLiteral 610..611
                                  Number 610..611
                                    IntegralNumber 610..611
                                      DecimalNumber 610..611
                                        UnsignedNumber 610..611
                            ConstantExpression 612..613
                              ConstantPrimary 612..613
                                PrimaryLiteral 612..613
                                  Number 612..613
                                    IntegralNumber 612..613
                                      DecimalNumber 612..613
                                        UnsignedNumber 612..613
                    ListOfVariableDeclAssignments 615..627
                      VariableDeclAssignment 615..627
                        VariableIdentifier 615..619
                          Identifier data 615..619
                        Expression 622..627
                          Primary 622..627
                            PrimaryLiteral 622..627
                              Number 622..627
                                IntegralNumber 622..627
                                  HexNumber 622..627
        NonPortModuleItem 631..661
          ModuleDeclaration 631..661
            ModuleDeclarationWildcard 631..661
              ModuleKeyword 631..637
              ModuleIdentifier 638..644
                Identifier helper 638..644
        ModuleIdentifier 674..677
          Identifier top 674..677
  Description 679..761
    ProgramDeclaration 679..761
      ProgramDeclarationNonansi 679..761
        ProgramNonansiHeader 679..710
          Lifetime 687..696
          ProgramIdentifier 697..703
            Identifier test_p 697..703
          ListOfPorts 703..709
            Port 704..705
              PortExpression 704..705
                PortReference 704..705
                  PortIdentifier 704..705
                    Identifier a 704..705
                  ConstantSelect 0..0
                    ConstantBitSelect 0..0
            Port 707..708
              PortExpression 707..708
                PortReference 707..708
                  PortIdentifier 707..708
                    Identifier b 707..708
                  ConstantSelect 0..0
                    ConstantBitSelect 0..0
        ProgramItem 713..721
          PortDeclaration 713..720
            InputDeclaration 713..720
              NetPortType 0..0
                DataTypeOrImplicit 0..0
                  ImplicitDataType 0..0
              ListOfPortIdentifiers 719..720
                PortIdentifier 719..720
                  Identifier a 719..720
        ProgramItem 724..750
          PortDeclaration 724..749
            OutputDeclaration 724..749
              VariablePortType 731..740
                VarDataType 731..740
                  DataTypeOrImplicit 735..740
                    DataType 735..740
                      IntegerVectorType 735..740
              ListOfVariablePortIdentifiers 741..749
                PortIdentifier 741..742
                  Identifier b 741..742
                ConstantExpression 745..749
                  ConstantPrimary 745..749
                    PrimaryLiteral 745..749
                      Number 745..749
                        IntegralNumber 745..749
                          BinaryNumber 745..749
  Description 763..828
    DescriptionPackageItem 763..828
      PackageItem 763..828
        PackageOrGenerateItemDeclaration 763..828
          CheckerDeclaration 763..828
            CheckerIdentifier 771..780
              Identifier ready_chk 771..780
            CheckerPortList 781..803
              CheckerPortItem 781..790
                PropertyFormalType 781..786
                  SequenceFormalType 781..786
                    DataTypeOrImplicit 781..786
                      DataType 781..786
                        IntegerVectorType 781..786
                FormalPortIdentifier 787..790
                  Identifier req 787..790
              CheckerPortItem 792..803
                PropertyFormalType 792..799
                  SequenceFormalType 792..799
                FormalPortIdentifier 800..803
                  Identifier ack 800..803
            CheckerIdentifier 819..828
              Identifier ready_chk 819..828
  Description 830..981
    ConfigDeclaration 830..981
      ConfigIdentifier 837..844
        Identifier top_cfg 837..844
      DesignStatement 848..864
        LibraryIdentifier 855..859
          Identifier work 855..859
        CellIdentifier 860..863
          Identifier top 860..863
      ConfigRuleStatement 867..888
        DefaultClause 867..874
        LiblistClause 875..887
          LibraryIdentifier 883..887
            Identifier work 883..887
      ConfigRuleStatement 891..940
        InstClause 891..910
          InstName 900..910
            TopmoduleIdentifier 900..903
              Identifier top 900..903
            InstanceIdentifier 904..910
              Identifier u_fifo 904..910
        UseClause 911..939
          LibraryIdentifier 915..918
            Identifier rtl 915..918
          CellIdentifier 919..928
            Identifier fifo_fast 919..928
          NamedParameterAssignment 929..939
            ParameterIdentifier 930..935
              Identifier DEPTH 930..935
            ParamExpression 936..938
              MintypmaxExpression 936..938
                Expression 936..938
                  Primary 936..938
                    PrimaryLiteral 936..938
                      Number 936..938
                        IntegralNumber 936..938
                          DecimalNumber 936..938
                            UnsignedNumber 936..938
      ConfigRuleStatement 943..971
        CellClause 943..952
          CellIdentifier 948..952
            Identifier fifo 948..952
        LiblistClause 953..970
          LibraryIdentifier 961..964
            Identifier rtl 961..964
          LibraryIdentifier 965..970
            Identifier gates 965..970
)tree";

// Returns the bytes of a file in the examples directory, unchanged. It doesn't report errors
// itself: if the file can't be opened, the stream has nothing to give, the copy inserts no
// characters and the result is an empty string. A missing file and an empty one therefore look the
// same to the caller, who has to test for empty before using the text.
std::string read_example(const char* name) {
  // Binary mode keeps the library from translating line ends, so an offset in the string is also
  // an offset in the file on every platform. The stored ranges depend on the line ends of the
  // example too: the first declaration ends at 170 and the next starts at 172, which leaves two
  // bytes for the line end and the blank line, where CR LF pairs would need four. KOLVA_SOURCE_DIR
  // needs no trailing slash, and wrapping it in std::string makes the following + join strings,
  // since two literals can't be added.
  std::ifstream in(std::string(KOLVA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  // Collects the text in memory, so the size of the file needn't be known beforehand.
  std::ostringstream text;
  // Copies from the stream buffer up to the end of the file without interpreting anything. Reading
  // with >> into a string would skip blanks and line ends, and each lost byte would move the
  // ranges after it. When there is nothing to copy, the failure flag is set on text, the stream
  // written to; str() still works then and gives the empty string.
  text << in.rdbuf();
  // The returned string is independent of both streams, which are destroyed here; the destructor
  // of in also closes the file.
  return text.str();
}

// Goes from the cheapest check to the fullest: the text was read, it parses, its tree is the
// stored one. The first two are asserts, so a failure is reported at its cause and not as a huge
// difference between trees. An edit to the example moves every later range: one more byte at
// offset 171 turns the package's 172..308 into 173..309 and the root's end from 981 into 982,
// while the 0..0 entries stay. The example and kTree therefore have to change together.
TEST(Golden, DesignUnitsFile) {
  // A named local, declared before file. Locals are destroyed in reverse order, so the text
  // outlives the SourceFile, which matters if that keeps views into the text instead of a copy.
  // Passing the result of read_example straight to the constructor would give up this guarantee.
  const std::string source = read_example("design_units.sv");
  // Catches the empty string that read_example gives for a file it can't open. Without this check
  // the test would go on with no text and fail further down, with a message about tokens or trees
  // that says nothing about the file.
  ASSERT_FALSE(source.empty()) << "examples/design_units.sv is missing";
  // The whole file goes in as one source, so the units are parsed one after another as they would
  // be in real use: time units, package, interface, extern module, module, program, checker and
  // configuration. No separate call starts the parse; ok(), error() and root() are simply asked
  // afterwards.
  const testing::SourceFile file(source);
  // Stops before root() is used on a parse that failed. GoogleTest evaluates the streamed part
  // only when the assertion fails, so error() isn't asked for after a successful parse. The number
  // in the message counts tokens, while the ranges in kTree count bytes, so the two can't be
  // compared directly.
  ASSERT_TRUE(file.ok()) << "fails at token " << file.stream().index_of(file.error());
  // Compares names, nesting and ranges at once; for texts of several lines GoogleTest prints a
  // line difference, which points to the first node that moved. A range also covers keywords and
  // punctuation without a node: the first localparam is 191..216, and its PackageItem ends at 217
  // because it takes in the semicolon. A node that matched no text has 0..0, such as the implicit
  // type of parameter W in top, and doesn't widen its parent, which stays 523..538. After an
  // intended change, read the difference before storing the new dump, since this test accepts
  // whatever kTree says.
  EXPECT_EQ(testing::dump(file.root()), kTree);
}

}  // namespace
}  // namespace kolva_parser
