// The parser: recursive descent over the tokens, one function per rule of
// the grammar. It knows the syntax only; for every construct it asks the
// checker, which resolves names, checks types and builds the checked tree.
#pragma once

#include "PascalChecker.h"

namespace pascal {

class TParser {
public:
    TParser(std::vector<TToken> tokens, TChecker& checker);

    // A whole script: [program X;] [uses ...;] declarations begin ... end.
    void ParseProgram();
    // One or more routine headings ("procedure X(a: Integer);"), declared
    // in the current scope as host routines bound to `function`.
    void ParseHostRoutines(const THostFunction& function);
    // A type's declaration text ("(A, B)", "record x: Integer; end;").
    const TType* ParseHostType();

private:
    const TToken& Tok() const { return FTokens[FIndex]; }
    const TToken& Peek(size_t n = 1) const;
    const TToken& Next();
    bool Is(TTok kind) const { return Tok().kind == kind; }
    bool IsWord(const char* key) const {
        return Tok().kind == TTok::Ident && Tok().key == QLatin1String(key);
    }
    void Expect(TTok kind);
    TToken ExpectIdent();
    [[noreturn]] void Unexpected(const QString& wanted);

    void ParseDeclarations();
    void ParseConstDecl();
    void ParseVarDecl();
    void ParseRoutine();
    TProc* ParseHeading(bool host, const THostFunction& function);
    std::vector<TParam> ParseParams();
    const TType* ParseType();
    const TType* ParseTypeName();
    const TType* ParseIndexType();
    TValue ParseConstValue(const TType* type);

    TBlock* ParseStatementList(std::initializer_list<TTok> ends);
    TBlock* ParseCompoundRest();
    TStmt* ParseStatement();
    TStmt* ParseCase();
    TStmt* ParseTry();

    TExpr* ParseExpr();
    TExpr* ParseSimple();
    TExpr* ParseTerm();
    TExpr* ParseFactor();
    TExpr* ParseDesignator();
    std::vector<TExpr*> ParseArgs(bool format, TPos& end);

    // Counts the nesting of statements, factors and types being read, so
    // that a deep nesting stops with an error instead of exhausting the stack.
    struct TNest {
        TParser& p;
        explicit TNest(TParser& parser);
        ~TNest() { --p.FDepth; }
    };

    std::vector<TToken> FTokens;
    size_t FIndex = 0;
    TChecker& C;
    int FLoops = 0;
    int FDepth = 0;
};

}  // namespace pascal
