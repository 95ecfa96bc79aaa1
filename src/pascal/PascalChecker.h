// The checker: scopes, names, types and frame slots. The parser calls it
// for every declaration, expression and statement it reads; it answers
// with the checked tree's nodes, choosing for each operation the node that
// fits its operand types and folding constants, or throws TCompileError.
#pragma once

#include <QHash>
#include <vector>

#include "PascalMessage.h"
#include "PascalTree.h"

namespace pascal {

enum class TBinaryOp : uint8_t {
    Add,
    Sub,
    Mul,
    Slash,
    Div,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    In
};

struct TSymbol {
    enum class Kind : uint8_t { Var, Const, Type, Proc, Builtin, Break, Continue, Exit };
    Kind kind = Kind::Var;
    QString name;
    TPos pos;
    const TType* type = nullptr;
    int level = 0;  // variables: 0 global, else the routine's level
    int slot = 0;
    bool indirect = false;  // var and out parameters
    bool readOnly = false;  // const parameters
    bool hintUnused = false;
    bool used = false;
    TConst* value = nullptr;  // constants
    TProc* proc = nullptr;    // routines
    TBuiltin builtin{};       // built-ins
};

class TChecker {
public:
    TChecker(TProgram& program, std::vector<TMessage>& messages);

    TProgram& program;
    TTypeTable& types;

    // Scopes. The system scope (predefined names) and the host scope (what
    // the program registers) sit below the script's global scope.
    void OpenScope(TProc* proc, int level);
    void CloseScope();
    int Level() const;
    TProc* CurrentProc() const;
    // True while the body of `proc` (or a routine inside it) is checked.
    bool Inside(const TProc* proc) const;
    TSymbol* Find(const QString& key) const;
    TSymbol* Lookup(const TToken& name);  // "Unknown identifier"
    TSymbol* Declare(const TToken& name, TSymbol::Kind kind);
    // Names added since the mark can be taken back (a failed registration).
    size_t Mark() const;
    void Rollback(size_t mark);

    void Hint(TPos pos, const QString& text);
    [[noreturn]] void Error(TPos pos, const QString& text);

    // Declarations.
    void DeclareConst(const TToken& name, TExpr* value);
    void DeclareType(const TToken& name, const TType* type);
    TSymbol* DeclareVar(const TToken& name, const TType* type, bool hintUnused = true);
    // A routine's heading; completes an earlier forward declaration of the
    // same name when there is one.
    TProc* DeclareProc(const TToken& name, std::vector<TParam> params, const TType* result,
                       bool host);
    void BeginBody(TProc* proc);  // opens its scope, declares Result and the parameters
    void EndBody(TProc* proc, TStmt* body);
    void CheckForwards();

    // Types.
    const TType* EnumType(const std::vector<TToken>& names);
    const TType* SubrangeType(TExpr* lo, TExpr* hi);
    const TType* SetType(const TType* element, TPos pos);
    const TType* ArrayType(const TType* index, const TType* element, TPos pos);
    // array of T: a dynamic array, or an open array parameter.
    const TType* DynArrayType(const TType* element, bool open);
    const TType* OrdinalIndexType(const TType* t, TPos pos);

    // Expressions.
    TExpr* IntConst(int64_t v, TPos pos);
    TExpr* FloatConst(double v, TPos pos);
    TExpr* StrConst(const QString& s, TPos pos);
    TExpr* MakeConst(TValue v, const TType* type, TPos pos);
    TExpr* Binary(TBinaryOp op, TExpr* l, TExpr* r, TPos pos);
    TExpr* Not(TExpr* e, TPos pos);
    TExpr* Negate(TExpr* e, TPos pos);
    TExpr* SetConstructor(std::vector<std::pair<TExpr*, TExpr*>> items, TPos pos);
    TExpr* VarRef(TSymbol* sym, TPos pos);
    TExpr* ResultRef(TProc* proc, TPos pos);
    TExpr* Field(TExpr* record, const TToken& name);
    TExpr* Index(TExpr* base, TExpr* index, TPos pos);
    TExpr* Call(TProc* proc, std::vector<TExpr*> args, TPos pos, TPos end);
    TExpr* Builtin(TBuiltin id, const QString& name, std::vector<TExpr*> args, TPos pos, TPos end);
    TExpr* TypeRef(const TType* type, TPos pos);
    // Length(a) or High(a) of a dynamic array.
    TExpr* ArrayLength(TExpr* array, bool high, TPos pos);
    TExpr* Typecast(const TType* type, TExpr* e, TPos pos);
    // `e` as a value of `target` for an assignment or a parameter: the
    // conversion it needs, or "Incompatible types".
    TExpr* Coerce(TExpr* e, const TType* target, TPos pos);
    TValue ConstValue(TExpr* e, const TType* target, TPos pos);
    const TType* ConstOrdinal(TExpr* e, TPos pos, int64_t& value);
    void RequireBoolean(TExpr* e);

    // Statements.
    TStmt* Assign(TExpr* target, TExpr* value, TPos pos);
    TStmt* CallStatement(TExpr* call, TPos pos);
    TStmt* If(TExpr* cond, TStmt* then, TStmt* otherwise, TPos pos);
    TStmt* While(TExpr* cond, TStmt* body, TPos pos);
    TStmt* Repeat(TBlock* body, TExpr* cond, TPos pos);
    // A for loop's counter may not be changed inside the loop: BeginFor
    // before its body, EndFor after it.
    void BeginFor(TExpr* var, const QString& name);
    void EndFor();
    TStmt* For(TExpr* var, TExpr* from, TExpr* to, bool down, TStmt* body, TPos pos);
    // A record type whose fields were all added.
    void RecordDone(TType* record, TPos pos);
    struct TCaseLabel {
        TExpr* lo;
        TExpr* hi;  // null for a single value
        int branch;
    };
    TStmt* Case(TExpr* selector, const std::vector<TCaseLabel>& labels,
                std::vector<TStmt*> branches, TStmt* otherwise, TPos pos);
    TStmt* Exit(TExpr* value, TPos pos);
    TStmt* Raise(TExpr* message, TPos pos);
    // The variable of an `on E: Exception do` handler, in a scope of its own.
    TVarAccess* HandlerVariable(const TToken& name, TPos pos);

    // Initialisations of global variables (var x: Integer = 5), run first.
    std::vector<TStmt*> globalInits;

private:
    struct TScope {
        TProc* proc = nullptr;
        int level = 0;
        QHash<QString, TSymbol*> symbols;
    };
    void DeclareSystem();
    bool SameFamily(const TType* a, const TType* b) const;
    // Types that a var parameter accepts for each other, and that dynamic
    // arrays may have as elements to be assigned to each other.
    bool Identical(const TType* a, const TType* b) const;
    // `e` (a static or dynamic array, or a bracketed list) as a dynamic array
    // of `t`; null when it cannot be one.
    TExpr* AsDynArray(TExpr* e, const TType* t);
    // A set constructor of ordinal items.
    TExpr* SetOf(std::vector<std::pair<TExpr*, TExpr*>> items, TPos pos);
    TExpr* Fold(TExpr* e);
    TExpr* AsString(TExpr* e);
    bool SameVariable(const TExpr* a, const TExpr* b) const;
    // Refuses a change of `target` when it is the counter of an enclosing for loop.
    void CheckNotLoopCounter(const TExpr* target);
    // Sets the depth of `e` above its operands: evaluating an expression
    // recurses once per level, so a tree too deep is refused.
    void Nest(TExpr* e, std::initializer_list<const TExpr*> operands);
    void Nest(TExpr* e, const std::vector<TExpr*>& operands);
    [[noreturn]] void Incompatible(TPos pos, const TType* from, const TType* to);

    std::vector<TMessage>& FMessages;
    std::vector<TScope> FScopes;
    std::vector<std::unique_ptr<TSymbol>> FSymbols;
    std::vector<std::pair<size_t, QString>> FAdded;               // scope index, key: for Rollback
    std::vector<std::pair<const TExpr*, QString>> FLoopCounters;  // innermost last
    // The items of every bracketed list [a, b] read, by the expression made
    // of it (a set), for when it stands for an array.
    QHash<const TExpr*, std::vector<TExpr*>> FBracketLists;
    const TType* FReplaceFlags = nullptr;
};

}  // namespace pascal
