// The checked tree: what the checker builds from a script and the
// interpreter walks. Every name is resolved to a frame slot, every
// operation to a node specialised for its operand types, so that a run
// does no lookups by name. The nodes' evaluation lives in
// PascalInterpreter.cpp.
#pragma once

#include <memory>
#include <vector>

#include "PascalHost.h"
#include "PascalLexer.h"
#include "PascalTypes.h"

namespace pascal {

struct TRun;
struct TProc;

// Deepest nesting of statements, factors and types that the parser reads,
// and longest chain of operators in one expression: beyond them a script
// is refused with an error at the place, instead of exhausting the stack.
constexpr int kMaxNesting = 500;

struct TNode {
    virtual ~TNode() = default;
    TPos pos;
};

// An expression. Ordinals (integers, Boolean, Char, enumerations) are
// evaluated by EvalInt, Double by EvalFloat, strings by EvalStr, sets by
// EvalSet; EvalValue gives any type as a value (records and arrays only so).
struct TExpr : TNode {
    const TType* type = nullptr;
    bool constant = false;     // a compile-time constant: TConst
    bool sideEffects = false;  // calls a script or host routine
    bool readOnly = false;     // a const parameter, or part of one
    int depth = 0;             // operators chained below this one
    // An ordinal variable of the current frame or of the globals, which the
    // hot nodes read without a virtual call (IntOf).
    enum class TVarPlace : uint8_t { None, Local, Global };
    TVarPlace place = TVarPlace::None;
    int placeSlot = 0;

    virtual int64_t EvalInt(TRun& r);
    virtual double EvalFloat(TRun& r);
    virtual QString EvalStr(TRun& r);
    virtual void EvalSet(TRun& r, TSetBits& out);
    virtual void EvalValue(TRun& r, TValue& out);
    // The storage of a variable, field or element; null for other expressions.
    virtual TValue* Ref(TRun&) { return nullptr; }
    // The same, adding to `pins` a holder of every dynamic array on the way,
    // so that the storage outlives a SetLength while a var parameter refers
    // to it.
    virtual TValue* PinnedRef(TRun& r, std::vector<TValue>&) { return Ref(r); }
    virtual bool IsLValue() const { return false; }
};

// e->EvalInt(r), without the virtual call for the common operands.
inline int64_t IntOf(TExpr* e, TRun& r);

enum class TFlow : uint8_t { Normal, Break, Continue, Exit };

struct TStmt : TNode {
    virtual TFlow Exec(TRun& r) = 0;
};

enum class TParamMode : uint8_t { Value, Const, Var, Out };

struct TParam {
    QString name;
    const TType* type = nullptr;
    TParamMode mode = TParamMode::Value;
    TExpr* defaultValue = nullptr;  // a constant, or null
    bool ByRef() const { return mode == TParamMode::Var || mode == TParamMode::Out; }
};

// Frame layout of a routine: slot 0 holds the frame of the enclosing
// routine (static link), slot 1 the result, then the parameters, then the
// locals. The main program's frame is the globals.
constexpr int kLinkSlot = 0;
constexpr int kResultSlot = 1;
constexpr int kFirstParamSlot = 2;

struct TProc {
    QString name;
    QString key;
    TPos pos;
    int level = 1;  // 1 for routines of the program, +1 per nesting
    std::vector<TParam> params;
    const TType* result = nullptr;        // null for procedures
    std::vector<const TType*> slotTypes;  // the type of every slot (null: link or ref)
    TStmt* body = nullptr;
    // The heap that a call's records and arrays take, charged to the run's
    // memory before the call.
    int64_t frameBytes = 0;
    // Every slot holds an ordinal, a float or a reference: a call needs no
    // initialisation of values and no clearing (slotFloat: which are floats).
    bool plain = false;
    bool refParams = false;
    std::vector<uint8_t> slotFloat;
    bool defined = false;
    bool host = false;
    THostFunction function;  // host routines

    int MinArgs() const {
        int n = 0;
        for (const TParam& p : params)
            if (!p.defaultValue) ++n;
        return n;
    }
};

// A compiled program: its nodes, types, routines, globals and main block.
struct TProgram {
    TTypeTable types;
    std::vector<std::unique_ptr<TNode>> nodes;
    std::vector<std::unique_ptr<TProc>> procs;
    std::vector<const TType*> globals;
    TStmt* main = nullptr;
    std::vector<QString> files;

    template <class T, class... A>
    T* Make(TPos pos, A&&... args) {
        auto node = std::make_unique<T>(std::forward<A>(args)...);
        node->pos = pos;
        T* raw = node.get();
        nodes.push_back(std::move(node));
        return raw;
    }
};

// ---------------------------------------------------------------- expressions

struct TConst : TExpr {
    TValue value;
    int64_t EvalInt(TRun&) override { return value.RawInt(); }
    double EvalFloat(TRun&) override { return value.AsFloat(); }
    QString EvalStr(TRun&) override {
        if (type->tag == TType::Tag::Char) return QString(QChar(char16_t(value.RawInt())));
        return value.AsString();
    }
    void EvalSet(TRun&, TSetBits& out) override { out = value.AsSet(); }
    void EvalValue(TRun&, TValue& out) override { out = value; }
};

// A type name given where a value would stand: an argument of High, Low
// or SizeOf. Its own type is Void, so nothing else accepts it.
struct TTypeRef : TExpr {
    const TType* named = nullptr;
};

// Where a variable lives: the current frame, the globals, an enclosing
// routine's frame `levels` static links up; `indirect` for var parameters,
// whose slot refers to the caller's variable.
struct TVarAccess : TExpr {
    enum class Where : uint8_t { Local, Global, Up };
    Where where = Where::Local;
    int slot = 0;
    int levels = 0;
    bool indirect = false;
    TValue* Ref(TRun& r) override;
    bool IsLValue() const override { return true; }
    int64_t EvalInt(TRun& r) override { return Ref(r)->RawInt(); }
    double EvalFloat(TRun& r) override { return Ref(r)->RawFloat(); }
    QString EvalStr(TRun& r) override { return Ref(r)->RawString(); }
    void EvalSet(TRun& r, TSetBits& out) override { out = Ref(r)->RawSet(); }
    void EvalValue(TRun& r, TValue& out) override { out = *Ref(r); }
};
// The two common cases, without the switch.
struct TLocalVar : TVarAccess {
    TValue* Ref(TRun& r) override;
    int64_t EvalInt(TRun& r) override;
    QString EvalStr(TRun& r) override;
};
struct TGlobalVar : TVarAccess {
    TValue* Ref(TRun& r) override;
    int64_t EvalInt(TRun& r) override;
    QString EvalStr(TRun& r) override;
};

// A part of a record or array value: read in place when the whole is a
// variable, else taken from a copy of the whole.
struct TPartAccess : TExpr {
    TExpr* whole = nullptr;
    bool IsLValue() const override { return whole->IsLValue(); }
    int64_t EvalInt(TRun& r) override;
    double EvalFloat(TRun& r) override;
    QString EvalStr(TRun& r) override;
    void EvalSet(TRun& r, TSetBits& out) override;
    void EvalValue(TRun& r, TValue& out) override;
    virtual TValue Fetch(TRun& r) = 0;
};

struct TFieldAccess : TPartAccess {
    int index = 0;
    TValue* Ref(TRun& r) override;
    TValue* PinnedRef(TRun& r, std::vector<TValue>& pins) override;
    TValue Fetch(TRun& r) override;
};

// An element of a static array. The index is evaluated before the array's
// storage is looked up, so that no call can move the storage in between.
struct TArrayIndex : TPartAccess {
    TExpr* index = nullptr;
    int64_t lo = 0;
    int64_t count = 0;
    int Position(TRun& r);
    TValue* Ref(TRun& r) override;
    TValue* PinnedRef(TRun& r, std::vector<TValue>& pins) override;
    TValue Fetch(TRun& r) override;
};

// An element of a dynamic array, from 0.
struct TDynIndex : TPartAccess {
    TExpr* index = nullptr;
    TValue* Ref(TRun& r) override;
    TValue* PinnedRef(TRun& r, std::vector<TValue>& pins) override;
    TValue Fetch(TRun& r) override;
};

// Length(a) or High(a) of a dynamic array.
struct TArrayLength : TExpr {
    TExpr* array = nullptr;
    bool high = false;
    int64_t EvalInt(TRun& r) override;
};

// [a, b, c] as a dynamic array (or open array argument) of `type`.
struct TArrayConstructor : TExpr {
    std::vector<TExpr*> items;
    void EvalValue(TRun& r, TValue& out) override;
};

// A static or dynamic array as a dynamic array of its own: an open array
// parameter passed by value gets a copy, as in Pascal.
struct TArrayCopy : TExpr {
    TExpr* e = nullptr;
    void EvalValue(TRun& r, TValue& out) override;
};

// s[i]: a Char, from 1.
struct TStrIndex : TExpr {
    TExpr* str = nullptr;
    TExpr* index = nullptr;
    int64_t EvalInt(TRun& r) override;
};

enum class TOp : uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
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

template <TOp op>
struct TIntBinary : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};
template <TOp op>
struct TIntCompare : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};
// The same with a constant right operand, the common case in loops.
template <TOp op>
struct TIntBinaryK : TExpr {
    TExpr* l = nullptr;
    int64_t k = 0;
    int64_t EvalInt(TRun& run) override;
};
// div and mod by a constant from 2 to 2^32 - 1: a multiplication by its
// reciprocal where the dividend is below 2^32 (exact there), far faster than
// a division.
template <TOp op>
struct TIntDivK : TExpr {
    TExpr* l = nullptr;
    uint64_t k = 0;
    uint64_t reciprocal = 0;  // floor(2^64 / k) + 1
    int64_t EvalInt(TRun& run) override;
};
template <TOp op>
struct TIntCompareK : TExpr {
    TExpr* l = nullptr;
    int64_t k = 0;
    int64_t EvalInt(TRun& run) override;
};
template <TOp op>
struct TFloatBinary : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    double EvalFloat(TRun& run) override;
};
template <TOp op>
struct TFloatCompare : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};
template <TOp op>
struct TStrCompare : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};
// Set union (Add), difference (Sub), intersection (Mul).
template <TOp op>
struct TSetBinary : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    void EvalSet(TRun& run, TSetBits& out) override;
};
// =, <>, <= (subset), >= (superset).
template <TOp op>
struct TSetCompare : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};

// Short-circuit and/or of Booleans.
struct TBoolAnd : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};
struct TBoolOr : TExpr {
    TExpr* l = nullptr;
    TExpr* r = nullptr;
    int64_t EvalInt(TRun& run) override;
};

struct TUnary : TExpr {
    enum class Kind : uint8_t { IntNeg, FloatNeg, BoolNot, IntNot, IntToFloat, CharToStr };
    Kind kind;
    TExpr* e = nullptr;
    int64_t EvalInt(TRun& run) override;
    double EvalFloat(TRun& run) override;
    QString EvalStr(TRun& run) override;
};

// An ordinal that must stay within [lo, hi] (stores into narrow types,
// conversions with range checks).
struct TRangeCheck : TExpr {
    TExpr* e = nullptr;
    int64_t lo = 0;
    int64_t hi = 0;
    int64_t EvalInt(TRun& run) override;
};

// An ordinal converted to another ordinal type as a typecast does:
// truncated to the type's size.
struct TOrdinalCast : TExpr {
    TExpr* e = nullptr;
    int64_t EvalInt(TRun& run) override;
};

// String concatenation of several parts (strings or Chars).
struct TConcat : TExpr {
    std::vector<TExpr*> parts;
    QString EvalStr(TRun& run) override;
};

struct TSetConstructor : TExpr {
    std::vector<std::pair<TExpr*, TExpr*>> items;  // element, or range lo..hi
    void EvalSet(TRun& run, TSetBits& out) override;
};

struct TInSet : TExpr {
    TExpr* e = nullptr;
    TExpr* set = nullptr;
    int64_t EvalInt(TRun& run) override;
};
struct TInConstSet : TExpr {
    TExpr* e = nullptr;
    TSetBits bits;
    int64_t EvalInt(TRun& run) override;
};

// A call of a routine of the script.
struct TCallExpr : TExpr {
    TProc* proc = nullptr;
    std::vector<TExpr*> args;
    int linkLevels =
        0;  // static links to follow from the caller to the callee's parent; -1: globals
    bool pinArgs = false;   // a var argument is (in) an element of a dynamic array
    bool plainArgs = true;  // no pins, no copies
    bool Plain() const { return plainArgs && proc->plain; }
    // Per argument, 1 where a static array goes to a var open array
    // parameter: the routine works on a copy, copied back when it returns
    // (null for none: most calls have none).
    std::unique_ptr<std::vector<uint8_t>> copyBack;
    void Invoke(TRun& r, TValue* result);
    // The call of a plain routine; the result stays in the frame's slot,
    // read by `read` before the frame is popped.
    template <class R>
    auto InvokePlain(TRun& r, R read);
    int64_t EvalInt(TRun& r) override;
    double EvalFloat(TRun& r) override;
    QString EvalStr(TRun& r) override;
    void EvalSet(TRun& r, TSetBits& out) override;
    void EvalValue(TRun& r, TValue& out) override;
};

// A call of a routine that the program registered.
struct THostCallExpr : TExpr {
    TProc* proc = nullptr;
    std::vector<TExpr*> args;
    void Invoke(TRun& r, TValue& result);
    int64_t EvalInt(TRun& r) override;
    double EvalFloat(TRun& r) override;
    QString EvalStr(TRun& r) override;
    void EvalSet(TRun& r, TSetBits& out) override;
    void EvalValue(TRun& r, TValue& out) override;
};

enum class TBuiltin : uint8_t {
    IntToStr,
    StrToInt,
    StrToIntDef,
    Length,
    Copy,
    Pos,
    Delete,
    Insert,
    UpperCase,
    LowerCase,
    AnsiUpperCase,
    AnsiLowerCase,
    Trim,
    TrimLeft,
    TrimRight,
    Format,
    Inc,
    Dec,
    Ord,
    Chr,
    High,
    Low,
    Succ,
    Pred,
    Odd,
    Abs,
    Sqr,
    Sqrt,
    Round,
    Trunc,
    FloatToStr,
    StrToFloat,
    IntToHex,
    SetLength,
    StringOfChar,
    Include,
    Exclude,
    CompareText,
    CompareStr,
    SameText,
    AnsiCompareText,
    AnsiSameText,
    Sin,
    Cos,
    Exp,
    Ln,
    Frac,
    Int,
    StrToFloatDef,
    QuotedStr,
    Max,
    Min,
    StringReplace,
};

// The values of TReplaceFlag, StringReplace's flags.
constexpr int kReplaceAll = 0;
constexpr int kIgnoreCase = 1;

// A call of a built-in routine. `args` are the checked arguments; for
// Format, the elements of its bracketed list follow the format string.
struct TBuiltinCall : TExpr {
    TBuiltin id;
    std::vector<TExpr*> args;
    int64_t EvalInt(TRun& r) override;
    double EvalFloat(TRun& r) override;
    QString EvalStr(TRun& r) override;
    void EvalValue(TRun& r, TValue& out) override;
    void Execute(TRun& r);  // procedures: Inc, Dec, Delete, Insert, SetLength, Include, Exclude

private:
    QString MakeStr(TRun& r);
    void ResizeArray(TRun& r);
};

// ---------------------------------------------------------------- statements

struct TBlock : TStmt {
    std::vector<TStmt*> stmts;
    TFlow Exec(TRun& r) override;
    // Whether running `s` checks the abort flag first (a block that is not empty).
    static bool ChecksFirst(const TStmt* s) {
        auto* b = dynamic_cast<const TBlock*>(s);
        return b && !b->stmts.empty();
    }
};

struct TEmpty : TStmt {
    TFlow Exec(TRun&) override { return TFlow::Normal; }
};

// target := value, by the value's kind. Ordinals may carry a range check.
struct TAssignInt : TStmt {
    TExpr* target = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};
// The two common cases, with the range check of a narrower variable done
// in place.
struct TAssignLocalInt : TStmt {
    int slot = 0;
    TExpr* value = nullptr;
    int64_t lo = INT64_MIN;
    int64_t hi = INT64_MAX;
    TFlow Exec(TRun& r) override;
};
struct TAssignGlobalInt : TStmt {
    int slot = 0;
    TExpr* value = nullptr;
    int64_t lo = INT64_MIN;
    int64_t hi = INT64_MAX;
    TFlow Exec(TRun& r) override;
};
struct TAssignFloat : TStmt {
    TExpr* target = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};
struct TAssignStr : TStmt {
    TExpr* target = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};
// s := s + a + b, where a and b call no routine: appends a + b in place.
// The parts are evaluated before the target changes, so that a part that
// reads the target sees its old value.
struct TAppendStr : TStmt {
    TExpr* target = nullptr;
    std::vector<TExpr*> parts;
    TFlow Exec(TRun& r) override;
};
struct TAssignSet : TStmt {
    TExpr* target = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};
struct TAssignValue : TStmt {
    TExpr* target = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};
struct TAssignStrIndex : TStmt {
    TExpr* str = nullptr;
    TExpr* index = nullptr;
    TExpr* value = nullptr;
    TFlow Exec(TRun& r) override;
};

struct TCallStmt : TStmt {
    enum class Kind : uint8_t { Script, Host, Builtin };
    Kind kind = Kind::Script;
    TExpr* call = nullptr;  // TCallExpr, THostCallExpr or TBuiltinCall, by kind
    TFlow Exec(TRun& r) override;
};

struct TIf : TStmt {
    TExpr* cond = nullptr;
    TStmt* then = nullptr;
    TStmt* otherwise = nullptr;
    TFlow Exec(TRun& r) override;
};

struct TWhile : TStmt {
    TExpr* cond = nullptr;
    TStmt* body = nullptr;
    bool bodyChecks = false;  // as TFor's
    TFlow Exec(TRun& r) override;
};

struct TRepeat : TStmt {
    TBlock* body = nullptr;
    TExpr* cond = nullptr;
    TFlow Exec(TRun& r) override;
};

struct TFor : TStmt {
    TExpr* var = nullptr;  // an ordinal variable
    TExpr* from = nullptr;
    TExpr* to = nullptr;
    bool down = false;
    TStmt* body = nullptr;
    // The body is a block that checks the abort flag before its first
    // statement: the turn needs no check of its own.
    bool bodyChecks = false;
    TFlow Exec(TRun& r) override;
};

struct TCase : TStmt {
    struct Label {
        int64_t lo, hi;
        QString str;  // string cases
        int branch;
    };
    TExpr* selector = nullptr;
    bool strings = false;
    std::vector<Label> labels;
    std::vector<TStmt*> branches;
    TStmt* otherwise = nullptr;
    TFlow Exec(TRun& r) override;
};

struct TJump : TStmt {
    TFlow flow;
    explicit TJump(TFlow f) : flow(f) {}
    TFlow Exec(TRun&) override { return flow; }
};

struct TTryExcept : TStmt {
    struct Handler {
        TVarAccess* var = nullptr;
        TStmt* body = nullptr;
    };
    TBlock* body = nullptr;
    std::vector<Handler> handlers;  // on E: Exception do ...
    TStmt* otherwise = nullptr;     // the plain handler, or the else of the on-clauses
    TFlow Exec(TRun& r) override;
};

struct TTryFinally : TStmt {
    TBlock* body = nullptr;
    TBlock* final = nullptr;
    TFlow Exec(TRun& r) override;
};

struct TRaise : TStmt {
    TExpr* message = nullptr;  // null: raise the current exception again
    TFlow Exec(TRun& r) override;
};

}  // namespace pascal
