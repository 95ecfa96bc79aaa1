/*
 * Turns the pieces of a Pascal script into typed expression and statement nodes, refusing whatever
 * breaks the language's rules. A caller declares names into a stack of scopes, builds expressions
 * bottom-up and then wraps them in statements; each step picks a specialised node from the operand
 * types and folds constant operands at once. Nodes, global slots and routines belong to the
 * program passed to the constructor, while symbols belong to the checker and scope tables merely
 * point at them. Errors are thrown, so a step that returns has succeeded. Calls have an order:
 * BeginBody before a routine's locals and statements and EndBody after them, and BeginFor and
 * EndFor around a loop's body.
 */
#include "PascalChecker.h"

#include <algorithm>

#include "PascalInterpreter.h"

namespace pascal {

namespace {

// The most values one variable may hold (records and arrays count their items).
constexpr int64_t kMaxCells = int64_t(1) << 24;

bool IsTag(const TExpr* e, TType::Tag tag) { return e->type->tag == tag; }
// A Char counts as a string here because StrConst types every one-character literal as Char;
// without this, 'a' + 'b' or s = 'x' would find no matching operator.
bool IsStringLike(const TExpr* e) {
    return IsTag(e, TType::Tag::String) || IsTag(e, TType::Tag::Char);
}
// Decides whether Ord may answer Integer: a Cardinal argument reaches past INT32_MAX, so its Ord
// is an Int64.
bool FitsIn32(const TType* t) { return t->lo >= INT32_MIN && t->hi <= INT32_MAX; }
// Integer, Cardinal and the types below them: shifted on 32 bits.
bool Shifts32(const TType* t) { return t->lo >= INT32_MIN && t->hi <= UINT32_MAX; }

// Fills a two-operand node whose operands are already converted. It leaves the nesting depth
// alone: Binary sets that once for whatever node it ends up with.
template <class N>
TExpr* Pair(N* node, TExpr* l, TExpr* r, const TType* type) {
    node->l = l;
    node->r = r;
    node->type = type;
    node->sideEffects = l->sideEffects || r->sideEffects;
    return node;
}

// Makes the node N<op> for a run-time `op` and lets `fill` set its operands.
template <template <TOp> class N, class F>
TExpr* ForArithmetic(TProgram& p, TOp op, TPos pos, F fill) {
    // The operator is a template argument of the node, so the run-time value has to be mapped to
    // one instantiation per case. Anything not listed becomes Shr, so a caller may pass only the
    // ten integer operators, never the float division TOp::Div.
    switch (op) {
        case TOp::Add:
            return fill(p.Make<N<TOp::Add>>(pos));
        case TOp::Sub:
            return fill(p.Make<N<TOp::Sub>>(pos));
        case TOp::Mul:
            return fill(p.Make<N<TOp::Mul>>(pos));
        case TOp::IntDiv:
            return fill(p.Make<N<TOp::IntDiv>>(pos));
        case TOp::Mod:
            return fill(p.Make<N<TOp::Mod>>(pos));
        case TOp::And:
            return fill(p.Make<N<TOp::And>>(pos));
        case TOp::Or:
            return fill(p.Make<N<TOp::Or>>(pos));
        case TOp::Xor:
            return fill(p.Make<N<TOp::Xor>>(pos));
        case TOp::Shl:
            return fill(p.Make<N<TOp::Shl>>(pos));
        default:
            return fill(p.Make<N<TOp::Shr>>(pos));
    }
}

template <template <TOp> class N, class F>
TExpr* ForComparison(TProgram& p, TOp op, TPos pos, F fill) {
    // Same mapping for the six comparisons; whatever is not listed becomes Ge, so the caller must
    // have ruled out other operators.
    switch (op) {
        case TOp::Eq:
            return fill(p.Make<N<TOp::Eq>>(pos));
        case TOp::Ne:
            return fill(p.Make<N<TOp::Ne>>(pos));
        case TOp::Lt:
            return fill(p.Make<N<TOp::Lt>>(pos));
        case TOp::Gt:
            return fill(p.Make<N<TOp::Gt>>(pos));
        case TOp::Le:
            return fill(p.Make<N<TOp::Le>>(pos));
        default:
            return fill(p.Make<N<TOp::Ge>>(pos));
    }
}

// An integer operation; with a constant right operand (and a variable
// left one) the node holds the constant itself.
template <TOp op>
TExpr* DivByConstant(TProgram& p, TExpr* l, uint64_t k, const TType* t, TPos pos) {
    auto* n = p.Make<TIntDivK<op>>(pos);
    n->l = l;
    n->k = k;
    // This is 2^64 / k rounded up, computed without needing 2^64 itself: k = 10 gives
    // 1844674407370955161 + 1, and k = 2 gives exactly 2^63. With k = 1 the addition would wrap to
    // 0 and with k = 0 the division would fail, which is why IntArith sends only k >= 2 here.
    n->reciprocal = UINT64_MAX / k + 1;
    n->type = t;
    n->sideEffects = l->sideEffects;
    return n;
}

// Picks the cheapest node for an integer operation: division by a suitable constant, then any
// constant right operand, then the general form. Two constants take the general form, as Binary
// folds the node straight away.
TExpr* IntArith(TProgram& p, TOp op, TExpr* l, TExpr* r, const TType* t, TPos pos) {
    if (r->constant && !l->constant && (op == TOp::IntDiv || op == TOp::Mod)) {
        // The cast relies on the constant flag being set by MakeConst alone, on the TConst it has
        // just made. The same holds for the other casts to TConst below.
        const int64_t k = static_cast<TConst*>(r)->value.RawInt();
        // A divisor of 0, 1, a negative one or one above 32 bits has no reciprocal form and falls
        // through to the plain constant node.
        if (k >= 2 && k <= int64_t(UINT32_MAX))
            return op == TOp::Mod ? DivByConstant<TOp::Mod>(p, l, uint64_t(k), t, pos)
                                  : DivByConstant<TOp::IntDiv>(p, l, uint64_t(k), t, pos);
    }
    if (r->constant && !l->constant) {
        return ForArithmetic<TIntBinaryK>(p, op, pos, [&](auto* n) {
            n->l = l;
            n->k = static_cast<TConst*>(r)->value.RawInt();
            n->type = t;
            n->sideEffects = l->sideEffects;
            return n;
        });
    }
    return ForArithmetic<TIntBinary>(p, op, pos, [&](auto* n) { return Pair(n, l, r, t); });
}

// Compares ordinals of whatever kind by their integer value. Only a constant on the right gets the
// shorter node: x < 5 does, 5 < x does not.
TExpr* IntCompare(TProgram& p, TOp op, TExpr* l, TExpr* r, const TType* t, TPos pos) {
    if (r->constant && !l->constant) {
        return ForComparison<TIntCompareK>(p, op, pos, [&](auto* n) {
            n->l = l;
            n->k = static_cast<TConst*>(r)->value.RawInt();
            n->type = t;
            n->sideEffects = l->sideEffects;
            return n;
        });
    }
    return ForComparison<TIntCompare>(p, op, pos, [&](auto* n) { return Pair(n, l, r, t); });
}

template <template <TOp> class N>
TExpr* Compare(TProgram& p, TOp op, TExpr* l, TExpr* r, const TType* t, TPos pos) {
    return ForComparison<N>(p, op, pos, [&](auto* n) { return Pair(n, l, r, t); });
}

// The two sets of names cross: the "/" operator (Slash) becomes TOp::Div, the float division,
// while the keyword div becomes TOp::IntDiv. What remains after the listed cases is In.
TOp ToOp(TBinaryOp op) {
    switch (op) {
        case TBinaryOp::Add:
            return TOp::Add;
        case TBinaryOp::Sub:
            return TOp::Sub;
        case TBinaryOp::Mul:
            return TOp::Mul;
        case TBinaryOp::Slash:
            return TOp::Div;
        case TBinaryOp::Div:
            return TOp::IntDiv;
        case TBinaryOp::Mod:
            return TOp::Mod;
        case TBinaryOp::And:
            return TOp::And;
        case TBinaryOp::Or:
            return TOp::Or;
        case TBinaryOp::Xor:
            return TOp::Xor;
        case TBinaryOp::Shl:
            return TOp::Shl;
        case TBinaryOp::Shr:
            return TOp::Shr;
        case TBinaryOp::Eq:
            return TOp::Eq;
        case TBinaryOp::Ne:
            return TOp::Ne;
        case TBinaryOp::Lt:
            return TOp::Lt;
        case TBinaryOp::Gt:
            return TOp::Gt;
        case TBinaryOp::Le:
            return TOp::Le;
        case TBinaryOp::Ge:
            return TOp::Ge;
        default:
            return TOp::In;
    }
}

}  // namespace

TChecker::TChecker(TProgram& prog, std::vector<TMessage>& messages)
    : program(prog), types(prog.types), FMessages(messages) {
    // Both starting scopes have level 0 and no routine, so variables declared in either are
    // globals. Keeping the built-in names in a scope of their own lets a later declaration reuse
    // one, because Declare looks for duplicates in the innermost scope only.
    FScopes.push_back({nullptr, 0, {}});
    DeclareSystem();
    FScopes.push_back({nullptr, 0, {}});  // host scope
}

// Fills the outermost scope with the types, constants, functions and jump words that exist without
// being declared. It must run while that scope is the innermost one, since it inserts into the top
// of the stack.
void TChecker::DeclareSystem() {
    // Goes round Declare on purpose of order: nothing is entered in FAdded, so Rollback cannot
    // take a built-in name away. The table is keyed by the lower-cased name, which is how tokens
    // are looked up too.
    auto add = [this](const char* name, TSymbol::Kind kind) {
        auto sym = std::make_unique<TSymbol>();
        sym->kind = kind;
        sym->name = QString::fromLatin1(name);
        TSymbol* raw = sym.get();
        FSymbols.push_back(std::move(sym));
        FScopes.back().symbols.insert(raw->name.toLower(), raw);
        return raw;
    };
    // Names that share a type share the very same type object, so Coerce sees them as equal and
    // adds neither a conversion nor a range check: a Double assigned to a Single, or an Int64 to a
    // UInt64, passes through unchanged.
    const std::pair<const char*, const TType*> typeNames[] = {
        {"Integer", types.integer},   {"LongInt", types.integer},   {"Cardinal", types.cardinal},
        {"LongWord", types.cardinal}, {"DWord", types.cardinal},    {"Int64", types.int64},
        {"UInt64", types.int64},      {"Byte", types.byte},         {"Word", types.word},
        {"SmallInt", types.smallint}, {"ShortInt", types.shortint}, {"Boolean", types.boolean},
        {"Char", types.chr},          {"AnsiChar", types.chr},      {"WideChar", types.chr},
        {"string", types.str},        {"AnsiString", types.str},    {"WideString", types.str},
        {"UnicodeString", types.str}, {"ShortString", types.str},   {"PChar", types.str},
        {"Double", types.flt},        {"Extended", types.flt},      {"Single", types.flt},
        {"Real", types.flt},          {"Currency", types.flt},      {"Exception", types.exception},
    };
    for (const auto& [name, type] : typeNames) add(name, TSymbol::Kind::Type)->type = type;
    // Built-in constants have no place in a source text, hence the empty position.
    auto constant = [&](const char* name, TValue v, const TType* t) {
        TSymbol* s = add(name, TSymbol::Kind::Const);
        s->type = t;
        s->value = static_cast<TConst*>(MakeConst(std::move(v), t, TPos{}));
    };
    constant("True", TValue::FromInteger(1), types.boolean);
    constant("False", TValue::FromInteger(0), types.boolean);
    constant("MaxInt", TValue::FromInteger(INT32_MAX), types.integer);
    constant("Pi", TValue::FromFloat(3.14159265358979323846), types.flt);
    TType* replaceFlag = types.Make(TType::Tag::Enum, QStringLiteral("TReplaceFlag"));
    replaceFlag->hi = 1;
    replaceFlag->names = {QStringLiteral("rfReplaceAll"), QStringLiteral("rfIgnoreCase")};
    add("TReplaceFlag", TSymbol::Kind::Type)->type = replaceFlag;
    constant("rfReplaceAll", TValue::FromInteger(kReplaceAll), replaceFlag);
    constant("rfIgnoreCase", TValue::FromInteger(kIgnoreCase), replaceFlag);
    TType* replaceFlags = types.Make(TType::Tag::Set, QStringLiteral("TReplaceFlags"));
    replaceFlags->base = replaceFlag;
    add("TReplaceFlags", TSymbol::Kind::Type)->type = replaceFlags;
    // Kept because Builtin converts the fourth argument of StringReplace to this type, which makes
    // [rfReplaceAll] acceptable and a set of another enumeration an error.
    FReplaceFlags = replaceFlags;
    // StrToInt64 shares its id with StrToInt; Builtin tells them apart by the name used in the
    // call and gives them different result types.
    const std::pair<const char*, TBuiltin> builtins[] = {
        {"IntToStr", TBuiltin::IntToStr},
        {"StrToInt", TBuiltin::StrToInt},
        {"StrToInt64", TBuiltin::StrToInt},
        {"StrToIntDef", TBuiltin::StrToIntDef},
        {"Length", TBuiltin::Length},
        {"Copy", TBuiltin::Copy},
        {"Pos", TBuiltin::Pos},
        {"Delete", TBuiltin::Delete},
        {"Insert", TBuiltin::Insert},
        {"UpperCase", TBuiltin::UpperCase},
        {"LowerCase", TBuiltin::LowerCase},
        {"AnsiUpperCase", TBuiltin::AnsiUpperCase},
        {"AnsiLowerCase", TBuiltin::AnsiLowerCase},
        {"Trim", TBuiltin::Trim},
        {"TrimLeft", TBuiltin::TrimLeft},
        {"TrimRight", TBuiltin::TrimRight},
        {"Format", TBuiltin::Format},
        {"Inc", TBuiltin::Inc},
        {"Dec", TBuiltin::Dec},
        {"Ord", TBuiltin::Ord},
        {"Chr", TBuiltin::Chr},
        {"High", TBuiltin::High},
        {"Low", TBuiltin::Low},
        {"Succ", TBuiltin::Succ},
        {"Pred", TBuiltin::Pred},
        {"Odd", TBuiltin::Odd},
        {"Abs", TBuiltin::Abs},
        {"Sqr", TBuiltin::Sqr},
        {"Sqrt", TBuiltin::Sqrt},
        {"Round", TBuiltin::Round},
        {"Trunc", TBuiltin::Trunc},
        {"FloatToStr", TBuiltin::FloatToStr},
        {"StrToFloat", TBuiltin::StrToFloat},
        {"StrToFloatDef", TBuiltin::StrToFloatDef},
        {"IntToHex", TBuiltin::IntToHex},
        {"SetLength", TBuiltin::SetLength},
        {"StringOfChar", TBuiltin::StringOfChar},
        {"Include", TBuiltin::Include},
        {"Exclude", TBuiltin::Exclude},
        {"CompareText", TBuiltin::CompareText},
        {"CompareStr", TBuiltin::CompareStr},
        {"SameText", TBuiltin::SameText},
        {"AnsiCompareText", TBuiltin::AnsiCompareText},
        {"AnsiSameText", TBuiltin::AnsiSameText},
        {"Sin", TBuiltin::Sin},
        {"Cos", TBuiltin::Cos},
        {"Exp", TBuiltin::Exp},
        {"Ln", TBuiltin::Ln},
        {"Frac", TBuiltin::Frac},
        {"Int", TBuiltin::Int},
        {"QuotedStr", TBuiltin::QuotedStr},
        {"Max", TBuiltin::Max},
        {"Min", TBuiltin::Min},
        {"StringReplace", TBuiltin::StringReplace},
    };
    for (const auto& [name, id] : builtins) add(name, TSymbol::Kind::Builtin)->builtin = id;
    // The jump words are ordinary symbols and not keywords, so a declaration in an inner scope can
    // hide them like any other name.
    add("Break", TSymbol::Kind::Break);
    add("Continue", TSymbol::Kind::Continue);
    add("Exit", TSymbol::Kind::Exit);
}

// ---------------------------------------------------------------- scopes

void TChecker::OpenScope(TProc* proc, int level) { FScopes.push_back({proc, level, {}}); }

// Reports the scope's unused variables and drops its table. The symbols themselves stay in
// FSymbols, so pointers to them outlive the scope.
void TChecker::CloseScope() {
    std::vector<TSymbol*> unused;
    for (TSymbol* s : FScopes.back().symbols)
        if (s->kind == TSymbol::Kind::Var && s->hintUnused && !s->used) unused.push_back(s);
    // The table does not keep its names in source order, so the hints are sorted by file, line and
    // column to come out in the order in which the variables were written.
    std::sort(unused.begin(), unused.end(), [](const TSymbol* a, const TSymbol* b) {
        return std::tie(a->pos.file, a->pos.line, a->pos.col) <
               std::tie(b->pos.file, b->pos.line, b->pos.col);
    });
    for (TSymbol* s : unused)
        Hint(s->pos, QStringLiteral("Variable '%1' is declared but never used").arg(s->name));
    FScopes.pop_back();
}

int TChecker::Level() const { return FScopes.back().level; }

TProc* TChecker::CurrentProc() const { return FScopes.back().proc; }

// Tells whether the code being checked lies in proc or in a routine nested in it. A null proc
// always matches, because the two outermost scopes have no routine.
bool TChecker::Inside(const TProc* proc) const {
    for (const TScope& s : FScopes)
        if (s.proc == proc) return true;
    return false;
}

// Searches from the innermost scope outwards, so the nearest declaration hides the others. The key
// must already be lower-cased.
TSymbol* TChecker::Find(const QString& key) const {
    for (auto it = FScopes.rbegin(); it != FScopes.rend(); ++it) {
        auto found = it->symbols.constFind(key);
        if (found != it->symbols.constEnd()) return found.value();
    }
    return nullptr;
}

// Never returns null: Error throws. Find is the variant for a caller that can do without the name.
TSymbol* TChecker::Lookup(const TToken& name) {
    TSymbol* s = Find(name.key);
    if (!s) Error(name.pos, QStringLiteral("Unknown identifier '%1'").arg(name.text));
    return s;
}

// Enters a name in the innermost scope. Only that scope is searched for a duplicate, so a local
// may reuse a global's name.
TSymbol* TChecker::Declare(const TToken& name, TSymbol::Kind kind) {
    TScope& scope = FScopes.back();
    if (scope.symbols.contains(name.key))
        Error(name.pos, QStringLiteral("Duplicate identifier '%1'").arg(name.text));
    auto sym = std::make_unique<TSymbol>();
    sym->kind = kind;
    sym->name = name.text;
    sym->pos = name.pos;
    sym->level = scope.level;
    TSymbol* raw = sym.get();
    FSymbols.push_back(std::move(sym));
    scope.symbols.insert(name.key, raw);
    // Remembers where the name went, by scope index and key, so that Rollback can undo
    // declarations made after a Mark.
    FAdded.emplace_back(FScopes.size() - 1, name.key);
    return raw;
}

size_t TChecker::Mark() const { return FAdded.size(); }

// Takes back the names declared since the mark, newest first. It removes them from lookup only:
// their symbols, and slots already handed out, remain.
void TChecker::Rollback(size_t mark) {
    while (FAdded.size() > mark) {
        const auto& [scope, key] = FAdded.back();
        // A scope closed in the meantime took its table with it, so an index past the end of the
        // stack needs nothing but the removal of its entry.
        if (scope < FScopes.size()) FScopes[scope].symbols.remove(key);
        FAdded.pop_back();
    }
}

void TChecker::Hint(TPos pos, const QString& text) {
    // Position file 0 is reported with an empty file name; the others are named from the program's
    // list.
    FMessages.push_back({TMessage::Kind::Hint, pos.line, pos.col,
                         pos.file > 0 ? program.files[size_t(pos.file)] : QString(), text});
}

// Does not return. Many callers count on this, such as Coerce, which ends in Incompatible without
// a return value of its own.
void TChecker::Error(TPos pos, const QString& text) { throw TCompileError{pos, text}; }

void TChecker::Incompatible(TPos pos, const TType* from, const TType* to) {
    // The message names the expected type first and the found one second, the reverse of the
    // parameters' order.
    Error(pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(to->Shown(), from->Shown()));
}

// ---------------------------------------------------------------- declarations

void TChecker::DeclareConst(const TToken& name, TExpr* value) {
    // The value must have been folded already. An expression whose folding failed, such as 1 div
    // 0, is still an ordinary node and is refused here.
    if (!value->constant) Error(value->pos, QStringLiteral("Constant expression expected"));
    TSymbol* s = Declare(name, TSymbol::Kind::Const);
    s->type = value->type;
    s->value = static_cast<TConst*>(value);
}

void TChecker::DeclareType(const TToken& name, const TType* type) {
    TSymbol* s = Declare(name, TSymbol::Kind::Type);
    s->type = type;
    // A type takes its name from its first declaration. With type A = 1..10 and then B = A, both
    // names lead to the same object and messages keep saying A.
    if (type->name.isEmpty()) const_cast<TType*>(type)->name = name.text;
}

// Level 0 variables get a slot in the program's globals, others the next slot in their routine's
// frame. The frame's list already holds two fixed entries and the parameters, so the first local
// of a routine with two parameters gets slot 4.
TSymbol* TChecker::DeclareVar(const TToken& name, const TType* type, bool hintUnused) {
    TSymbol* s = Declare(name, TSymbol::Kind::Var);
    s->type = type;
    s->hintUnused = hintUnused;
    if (s->level == 0) {
        s->slot = int(program.globals.size());
        program.globals.push_back(type);
    } else {
        TProc* proc = CurrentProc();
        s->slot = int(proc->slotTypes.size());
        proc->slotTypes.push_back(type);
    }
    return s;
}

// Declares a routine, or finds the forward declaration that this heading completes. In the second
// case the same TProc is returned, so calls checked before the body was seen already point at the
// right one. A host routine never completes a forward one: a clash of names is a duplicate there.
TProc* TChecker::DeclareProc(const TToken& name, std::vector<TParam> params, const TType* result,
                             bool host) {
    TScope& scope = FScopes.back();
    auto existing = scope.symbols.constFind(name.key);
    if (!host && existing != scope.symbols.constEnd() &&
        existing.value()->kind == TSymbol::Kind::Proc && !existing.value()->proc->defined &&
        !existing.value()->proc->host) {
        TProc* p = existing.value()->proc;
        // Parameter types are compared as objects and modes must agree, but neither names nor
        // default values are looked at. The forward declaration's parameters are the ones kept, so
        // its names are those the body sees.
        bool same = p->params.size() == params.size() && p->result == result;
        for (size_t i = 0; same && i < params.size(); ++i)
            same = p->params[i].type == params[i].type && p->params[i].mode == params[i].mode;
        if (!same)
            Error(name.pos, QStringLiteral("Declaration of '%1' differs from previous declaration")
                                .arg(name.text));
        return p;
    }
    TSymbol* s = Declare(name, TSymbol::Kind::Proc);
    auto proc = std::make_unique<TProc>();
    TProc* p = proc.get();
    program.procs.push_back(std::move(proc));
    p->name = name.text;
    p->key = name.key;
    p->pos = name.pos;
    // A routine's own variables live one level deeper than its declaration: 1 for a global
    // routine, 2 for one nested in it. VarRef and Call count frames from these numbers.
    p->level = Level() + 1;
    p->result = result;
    p->host = host;
    // A host routine has no script body to wait for, so it counts as defined at once and
    // CheckForwards passes over it.
    p->defined = host;
    // Lays out the frame: entry 0 has no type, entry 1 is the result (null for a procedure), then
    // one entry per parameter. A by-reference parameter has a null type because its slot holds no
    // value of that type.
    p->slotTypes = {nullptr, result};
    for (const TParam& prm : params) p->slotTypes.push_back(prm.ByRef() ? nullptr : prm.type);
    // The list is moved only after the loop above has read it; moved earlier, the parameters would
    // get no slots.
    p->params = std::move(params);
    s->proc = p;
    s->type = result;
    return p;
}

// Opens the routine's scope and makes its result and parameters visible as variables. EndBody
// closes that scope.
void TChecker::BeginBody(TProc* proc) {
    OpenScope(proc, proc->level);
    // Uses Declare and not DeclareVar, since DeclareProc has already laid out these slots and a
    // second one would be appended otherwise. A function's parameter called Result is reported as
    // a duplicate, as Result is declared first.
    auto make = [&](const QString& name, TPos pos, int slot) {
        TToken tok;
        tok.text = name;
        tok.key = name.toLower();
        tok.pos = pos;
        TSymbol* s = Declare(tok, TSymbol::Kind::Var);
        s->slot = slot;
        return s;
    };
    if (proc->result) make(QStringLiteral("Result"), proc->pos, kResultSlot)->type = proc->result;
    for (size_t i = 0; i < proc->params.size(); ++i) {
        const TParam& prm = proc->params[i];
        TSymbol* s = make(prm.name, proc->pos, kFirstParamSlot + int(i));
        s->type = prm.type;
        // A by-reference parameter is reached through what its slot refers to; VarRef turns this
        // flag into the general access node in place of the direct local one.
        s->indirect = prm.ByRef();
        // A const parameter is read-only, and Field and Index hand that on to its parts, so Assign
        // and by-reference passing refuse both the whole and any piece of it.
        s->readOnly = prm.mode == TParamMode::Const;
    }
}

// Sums up the finished frame and closes the scope. It must run once, after the last local is
// declared: the byte count and the list of float flags are added to, not reset.
void TChecker::EndBody(TProc* proc, TStmt* body) {
    proc->plain = true;
    for (const TType* t : proc->slotTypes) {
        // Only records and arrays add to the frame's size here: a local array of 1000 one-cell
        // items adds 1000 times the size of a TValue.
        if (t && (t->tag == TType::Tag::Record || t->tag == TType::Tag::Array))
            proc->frameBytes += t->cells * int64_t(sizeof(TValue));
        // A routine is plain while every typed slot is an ordinal or a float; one string, set,
        // record or array ends that. Null entries are let through.
        proc->plain = proc->plain && (!t || t->IsOrdinal() || t->tag == TType::Tag::Float);
        proc->slotFloat.push_back(t && t->tag == TType::Tag::Float);
    }
    for (const TParam& p : proc->params) {
        // An out parameter has a null slot type and would slip through the test above, so it is
        // ruled out separately.
        proc->plain = proc->plain && p.mode != TParamMode::Out;
        proc->refParams = proc->refParams || p.ByRef();
    }
    proc->body = body;
    proc->defined = true;
    CloseScope();
}

// To be called when all routines have been read. The first routine still without a body is the one
// reported, in order of declaration.
void TChecker::CheckForwards() {
    for (const auto& p : program.procs)
        if (!p->defined)
            Error(p->pos, QStringLiteral("Unsatisfied forward declaration: '%1'").arg(p->name));
}

// ---------------------------------------------------------------- types

const TType* TChecker::EnumType(const std::vector<TToken>& names) {
    // Builds the type and declares each name as a constant in the surrounding scope, numbered from
    // 0: (Red, Green, Blue) gives bounds 0 and 2. A name already used in that scope is a
    // duplicate.
    TType* t = types.Make(TType::Tag::Enum);
    t->lo = 0;
    t->hi = int64_t(names.size()) - 1;
    for (size_t i = 0; i < names.size(); ++i) {
        t->names.push_back(names[i].text);
        TSymbol* s = Declare(names[i], TSymbol::Kind::Const);
        s->type = t;
        s->value =
            static_cast<TConst*>(MakeConst(TValue::FromInteger(int64_t(i)), t, names[i].pos));
    }
    return t;
}

// Yields the number behind any constant ordinal, be it an integer, a character, a Boolean or an
// enumeration value, and answers its type for the caller to compare.
const TType* TChecker::ConstOrdinal(TExpr* e, TPos pos, int64_t& value) {
    if (!e->constant || !e->type->IsOrdinal())
        Error(pos, QStringLiteral("Constant ordinal expression expected"));
    value = static_cast<TConst*>(e)->value.RawInt();
    return e->type;
}

// Both bounds must be constants of one family; 'a'..'z' becomes a Char type from 97 to 122. Equal
// bounds are allowed and make a type of one value.
const TType* TChecker::SubrangeType(TExpr* lo, TExpr* hi) {
    int64_t a = 0;
    int64_t b = 0;
    const TType* ta = ConstOrdinal(lo, lo->pos, a);
    const TType* tb = ConstOrdinal(hi, hi->pos, b);
    if (!SameFamily(ta, tb)) Incompatible(hi->pos, tb, ta);
    if (a > b) Error(hi->pos, QStringLiteral("Low bound exceeds high bound"));
    TType* t = types.Make(ta->tag);
    t->lo = a;
    t->hi = b;
    // The base is the full enumeration even when the bounds came from another subrange, so
    // SameFamily recognises all subranges of one enumeration as related.
    if (ta->tag == TType::Tag::Enum) t->base = ta->Root();
    return t;
}

const TType* TChecker::SetType(const TType* element, TPos pos) {
    if (!element->IsOrdinal()) Error(pos, QStringLiteral("Ordinal type required"));
    // A set of 0..255 passes and one of 0..256 does not. Char is exempt from the bounds test.
    if (element->tag != TType::Tag::Char && (element->lo < 0 || element->hi > 255))
        Error(pos, QStringLiteral("Sets may have at most 256 elements"));
    TType* t = types.Make(TType::Tag::Set);
    t->base = element;
    return t;
}

const TType* TChecker::OrdinalIndexType(const TType* t, TPos pos) {
    if (!t->IsOrdinal()) Error(pos, QStringLiteral("Ordinal type required"));
    return t;
}

const TType* TChecker::ArrayType(const TType* index, const TType* element, TPos pos) {
    OrdinalIndexType(index, pos);
    // hi - lo may not fit in 64 bits (array[Int64]): compare without overflow.
    if (uint64_t(index->hi) - uint64_t(index->lo) >= uint64_t(kMaxCells))
        Error(pos, QStringLiteral("Array is too large"));
    TType* t = types.Make(TType::Tag::Array);
    t->index = index;
    t->base = element;
    t->lo = index->lo;
    t->hi = index->hi;
    // Cannot overflow: the test above keeps the count within 2^24, and array and record types
    // above 2^24 cells are refused when made, so the product stays within 2^48. An array of 1000
    // records of 20 cells counts 20000.
    t->cells = t->Count() * element->cells;
    if (t->cells > kMaxCells) Error(pos, QStringLiteral("Array is too large"));
    return t;
}

// Each call makes a new type object, which is why Identical compares dynamic arrays by their
// elements. The open flag marks the open array form of a parameter.
const TType* TChecker::DynArrayType(const TType* element, bool open) {
    TType* t = types.Make(TType::Tag::DynArray);
    t->base = element;
    t->open = open;
    return t;
}

// To be called once the field list is complete, as the cell count is taken from it. A record
// without fields still counts as one cell, so that an array of such records has a size.
void TChecker::RecordDone(TType* record, TPos pos) {
    int64_t cells = 0;
    for (const TField& f : record->fields) cells += f.type->cells;
    if (cells > kMaxCells) Error(pos, QStringLiteral("Record is too large"));
    record->cells = std::max<int64_t>(cells, 1);
}

// The loose relation, enough for comparing and, with a range check, assigning: Byte and Integer
// are one family, two separate enumerations are not.
bool TChecker::SameFamily(const TType* a, const TType* b) const {
    if (a->tag != b->tag) return false;
    return a->tag != TType::Tag::Enum || a->Root() == b->Root();
}

// The strict relation, used for var parameters and array elements, where no conversion can take
// place. Ordinals need the same bounds and root, and dynamic arrays need identical elements.
// Records, sets and static arrays match only as the same type object.
bool TChecker::Identical(const TType* a, const TType* b) const {
    if (a == b) return true;
    if (a->tag != b->tag || a == types.nil || b == types.nil) return false;
    if (a->IsOrdinal()) return a->lo == b->lo && a->hi == b->hi && a->Root() == b->Root();
    if (a->tag == TType::Tag::DynArray) return Identical(a->base, b->base);
    return a->tag == TType::Tag::String || a->tag == TType::Tag::Float;
}

// Converts an expression to a dynamic array type, or answers null so that Coerce can report the
// mismatch. An array that already fits comes back as the same node, which Call relies on to see
// that nothing was copied.
TExpr* TChecker::AsDynArray(TExpr* e, const TType* t) {
    const TType* s = e->type;
    if (s == types.nil) return MakeConst(TValue::MakeArray(0), t, e->pos);
    if (s->tag == TType::Tag::DynArray && Identical(s->base, t->base)) return e;
    // A static array becomes a dynamic one only for an open array, and then as a copy.
    if (t->open && s->tag == TType::Tag::Array && Identical(s->base, t->base)) {
        auto* c = program.Make<TArrayCopy>(e->pos);
        c->e = e;
        c->type = t;
        c->sideEffects = e->sideEffects;
        Nest(c, {e});
        return c;
    }
    // A bracketed list is first built without knowing what it is for. When an array turns out to
    // be wanted, it is rebuilt from the items as written, so [3, 1, 3] gives three elements in
    // that order although the set holds two.
    const auto list = FBracketLists.constFind(e);
    if (list == FBracketLists.constEnd()) return nullptr;
    auto* c = program.Make<TArrayConstructor>(e->pos);
    for (TExpr* item : list.value()) {
        c->items.push_back(Coerce(item, t->base, item->pos));
        c->sideEffects = c->sideEffects || item->sideEffects;
    }
    c->type = t;
    Nest(c, c->items);
    return c;
}

// ---------------------------------------------------------------- expressions

TExpr* TChecker::MakeConst(TValue v, const TType* type, TPos pos) {
    TConst* c = program.Make<TConst>(pos);
    c->value = std::move(v);
    c->type = type;
    c->constant = true;
    return c;
}

// Types a literal by the first of Integer, Cardinal and Int64 that holds it: 5 is an Integer,
// 3000000000 a Cardinal, and both 5000000000 and -3000000000 are Int64.
TExpr* TChecker::IntConst(int64_t v, TPos pos) {
    const TType* t = v >= INT32_MIN && v <= INT32_MAX ? types.integer
                     : v >= 0 && v <= UINT32_MAX      ? types.cardinal
                                                      : types.int64;
    return MakeConst(TValue::FromInteger(v), t, pos);
}

TExpr* TChecker::FloatConst(double v, TPos pos) {
    return MakeConst(TValue::FromFloat(v), types.flt, pos);
}

TExpr* TChecker::StrConst(const QString& s, TPos pos) {
    // A single character becomes a Char, and Coerce makes a string of it where one is needed. The
    // empty literal stays a string.
    if (s.size() == 1) return MakeConst(TValue::FromInteger(s[0].unicode()), types.chr, pos);
    return MakeConst(TValue::FromString(s), types.str, pos);
}

// Replaces an expression by its computed value, keeping its type and position. The result may
// still be the node passed in, so a caller that needs a constant must test the flag afterwards.
TExpr* TChecker::Fold(TExpr* e) {
    try {
        TValue v = EvaluateConstant(e);
        return MakeConst(std::move(v), e->type, e->pos);
    } catch (const TRuntimeError&) {
        // StrToInt('x') or 1 div 0: the error belongs to the run, where a
        // handler may catch it.
        return e;
    }
}

// Expects a String or a Char and wraps the latter in a conversion; callers test with IsStringLike
// or the tag first.
TExpr* TChecker::AsString(TExpr* e) {
    if (IsTag(e, TType::Tag::String)) return e;
    auto* u = program.Make<TUnary>(e->pos);
    u->kind = TUnary::Kind::CharToStr;
    u->e = e;
    u->type = types.str;
    u->sideEffects = e->sideEffects;
    Nest(u, {e});
    return e->constant ? Fold(u) : u;
}

// Fits an expression to the type that an assignment, argument or operator wants: unchanged,
// converted, range-checked or refused. The result may keep its own narrower type, for example a
// Byte given where an Integer is wanted.
TExpr* TChecker::Coerce(TExpr* e, const TType* t, TPos pos) {
    const TType* s = e->type;
    if (s->tag == TType::Tag::Void) Error(e->pos, QStringLiteral("Expression expected"));
    if (s == t) return e;
    auto checkRange = [&]() -> TExpr* {
        // When every value of the source type is valid in the target, nothing can fail and no
        // check is needed.
        if (s->lo >= t->lo && s->hi <= t->hi) return e;
        // A constant is settled now: 11 for a 1..10 target is an error, while 7 becomes a constant
        // of the target's type and costs nothing at run time.
        if (e->constant) {
            const int64_t v = static_cast<TConst*>(e)->value.RawInt();
            if (v < t->lo || v > t->hi)
                Error(e->pos, QStringLiteral("Constant expression violates subrange bounds"));
            return MakeConst(TValue::FromInteger(v), t, e->pos);
        }
        // The remaining case waits for the run. For i := i + 1 with an Integer i, the sum is an
        // Int64, so the value gets a check against Integer's bounds.
        auto* c = program.Make<TRangeCheck>(e->pos);
        c->e = e;
        c->lo = t->lo;
        c->hi = t->hi;
        c->type = t;
        c->sideEffects = e->sideEffects;
        Nest(c, {e});
        return c;
    };
    switch (t->tag) {
        case TType::Tag::Integer:
        case TType::Tag::Char:
        case TType::Tag::Boolean:
        case TType::Tag::Enum:
            if (SameFamily(s, t)) return checkRange();
            break;
        case TType::Tag::Float:
            if (s->tag == TType::Tag::Float) return e;
            // Integers turn into floats by themselves, but no case turns a float into an integer;
            // a script has to call Round or Trunc.
            if (s->tag == TType::Tag::Integer) {
                auto* u = program.Make<TUnary>(e->pos);
                u->kind = TUnary::Kind::IntToFloat;
                u->e = e;
                u->type = types.flt;
                u->sideEffects = e->sideEffects;
                Nest(u, {e});
                return e->constant ? Fold(u) : u;
            }
            break;
        case TType::Tag::String:
            if (s->tag == TType::Tag::String) return e;
            if (s->tag == TType::Tag::Char) return AsString(e);
            break;
        case TType::Tag::Set:
            // A set type without an element type, as the empty set may have, fits every set.
            // Otherwise the elements must be of one family.
            if (s->tag == TType::Tag::Set &&
                (!s->base || !t->base || SameFamily(s->base, t->base) ||
                 (s->base->tag == TType::Tag::Integer && t->base->tag == TType::Tag::Integer)))
                return e;
            break;
        case TType::Tag::DynArray:
            if (TExpr* a = AsDynArray(e, t)) return a;
            break;
        default:
            break;
    }
    Incompatible(pos, s, t);
}

// The conversion comes before the test, so a constant that needs one still qualifies: Coerce folds
// an integer into a float, or a character into a string.
TValue TChecker::ConstValue(TExpr* e, const TType* target, TPos pos) {
    TExpr* c = Coerce(e, target, pos);
    if (!c->constant) Error(e->pos, QStringLiteral("Constant expression expected"));
    return static_cast<TConst*>(c)->value;
}

void TChecker::RequireBoolean(TExpr* e) {
    if (!IsTag(e, TType::Tag::Boolean))
        Error(e->pos,
              QStringLiteral("Boolean expression expected but '%1' found").arg(e->type->Shown()));
}

// Chooses the node for an operator from its operand types. The variable e stays null while no case
// matches, which ends in one shared error; two constants are folded, and any other new node gets
// its depth here.
TExpr* TChecker::Binary(TBinaryOp bop, TExpr* l, TExpr* r, TPos pos) {
    if (IsTag(l, TType::Tag::Void)) Error(l->pos, QStringLiteral("Expression expected"));
    if (IsTag(r, TType::Tag::Void)) Error(r->pos, QStringLiteral("Expression expected"));
    const TOp op = ToOp(bop);
    const TType::Tag lt = l->type->tag;
    const TType::Tag rt = r->type->tag;
    const bool ints = lt == TType::Tag::Integer && rt == TType::Tag::Integer;
    const bool numbers = l->type->IsNumeric() && r->type->IsNumeric();
    const bool sets = lt == TType::Tag::Set && rt == TType::Tag::Set;
    const bool bools = lt == TType::Tag::Boolean && rt == TType::Tag::Boolean;
    TExpr* e = nullptr;
    // a = nil, a <> nil: whether a dynamic array is empty.
    if ((op == TOp::Eq || op == TOp::Ne) && (l->type == types.nil || r->type == types.nil)) {
        // Whichever side is not nil is the array. When both are nil this picks nil again, and the
        // answer is a constant.
        TExpr* array = l->type == types.nil ? r : l;
        if (array->type->tag != TType::Tag::DynArray)
            Error(pos, QStringLiteral("Operator not applicable to operands of types '%1' and '%2'")
                           .arg(l->type->Shown(), r->type->Shown()));
        if (array->type == types.nil)
            return MakeConst(TValue::FromBoolean(op == TOp::Eq), types.boolean, pos);
        // Becomes a comparison of the array's length with 0, since an empty array and nil are the
        // same thing here.
        return IntCompare(program, op, ArrayLength(array, false, pos), IntConst(0, pos),
                          types.boolean, pos);
    }
    // Changes l and r themselves, so it has to run before a node takes them. Constant operands are
    // folded by the conversion, so 1 + 2.5 is still folded at the end.
    auto floats = [&]() {
        l = Coerce(l, types.flt, l->pos);
        r = Coerce(r, types.flt, r->pos);
    };
    switch (bop) {
        case TBinaryOp::Add:
            // Two characters also land here, so 'a' + 'b' is the string 'ab' and not a sum.
            if (IsStringLike(l) && IsStringLike(r)) {
                // A chain a + b + c + ... grows one node, not a copy per operator.
                auto* c = dynamic_cast<TConcat*>(l);
                if (!c) {
                    c = program.Make<TConcat>(pos);
                    // Only the first part is turned into a string; later parts are stored as they
                    // are, characters included.
                    c->parts.push_back(l->type->tag == TType::Tag::Char ? AsString(l) : l);
                    c->type = types.str;
                    c->depth = c->parts[0]->depth + 1;
                }
                // When the left side is already a chain, it is extended in place. For a + b + c +
                // d there is one node with four parts, its depth one more than that of its deepest
                // part; in a + (b + c) the inner chain is a part of its own.
                c->parts.push_back(r);
                c->sideEffects = l->sideEffects || r->sideEffects;
                c->depth = std::max(c->depth, r->depth + 1);
                if (c->depth > kMaxNesting) Error(pos, QStringLiteral("Expression too complex"));
                e = c;
                break;
            }
            [[fallthrough]];
        case TBinaryOp::Sub:
        case TBinaryOp::Mul:
            if (ints) {
                // Integer arithmetic always yields an Int64, so MaxInt + 1 is 2147483648 here. The
                // narrower bounds are enforced when the result is stored or passed on, by Coerce.
                e = IntArith(program, op, l, r, types.int64, pos);
            } else if (numbers) {
                floats();
                if (op == TOp::Add)
                    e = Pair(program.Make<TFloatBinary<TOp::Add>>(pos), l, r, types.flt);
                if (op == TOp::Sub)
                    e = Pair(program.Make<TFloatBinary<TOp::Sub>>(pos), l, r, types.flt);
                if (op == TOp::Mul)
                    e = Pair(program.Make<TFloatBinary<TOp::Mul>>(pos), l, r, types.flt);
            } else if (sets) {
                r = Coerce(r, l->type, r->pos);
                // The empty set may have no element type, so the result takes the type of the side
                // that has one: [] + s has the type of s.
                const TType* t = l->type->base ? l->type : r->type;
                if (op == TOp::Add) e = Pair(program.Make<TSetBinary<TOp::Add>>(pos), l, r, t);
                if (op == TOp::Sub) e = Pair(program.Make<TSetBinary<TOp::Sub>>(pos), l, r, t);
                if (op == TOp::Mul) e = Pair(program.Make<TSetBinary<TOp::Mul>>(pos), l, r, t);
            }
            break;
        case TBinaryOp::Slash:
            // Always a float division, for integers too: 7 / 2 is 3.5.
            if (numbers) {
                floats();
                e = Pair(program.Make<TFloatBinary<TOp::Div>>(pos), l, r, types.flt);
            }
            break;
        case TBinaryOp::Div:
        case TBinaryOp::Mod:
            if (ints) e = IntArith(program, op, l, r, types.int64, pos);
            break;
        case TBinaryOp::And:
        case TBinaryOp::Or:
        case TBinaryOp::Xor:
            if (bools) {
                if (bop == TBinaryOp::And)
                    e = Pair(program.Make<TBoolAnd>(pos), l, r, types.boolean);
                if (bop == TBinaryOp::Or) e = Pair(program.Make<TBoolOr>(pos), l, r, types.boolean);
                // For Booleans xor is the same as being unequal, so the integer comparison node
                // does the work.
                if (bop == TBinaryOp::Xor)
                    e = Pair(program.Make<TIntCompare<TOp::Ne>>(pos), l, r, types.boolean);
            } else if (ints) {
                e = IntArith(program, op, l, r, types.int64, pos);
            }
            break;
        // The left operand decides the type: a SmallInt variable is shifted as Integer, a Word as
        // Cardinal, an Int64 as Int64. The shift count's type plays no part.
        case TBinaryOp::Shl:
        case TBinaryOp::Shr:
            // Constants are shifted on 64 bits (1 shl 40 is a TiB), variables
            // within their size.
            if (ints)
                e = IntArith(program, op, l, r,
                             Shifts32(l->type) && !(l->constant && r->constant)
                                 ? (l->type->lo < 0 ? types.integer : types.cardinal)
                                 : types.int64,
                             pos);
            break;
        case TBinaryOp::Eq:
        case TBinaryOp::Ne:
        case TBinaryOp::Lt:
        case TBinaryOp::Gt:
        case TBinaryOp::Le:
        case TBinaryOp::Ge:
            // Characters, Booleans and enumeration values are compared by their number. Two Char
            // operands stop here, so the string comparison below is left for pairs with at least
            // one real string.
            if (l->type->IsOrdinal() && r->type->IsOrdinal() && SameFamily(l->type, r->type)) {
                e = IntCompare(program, op, l, r, types.boolean, pos);
            } else if (numbers) {
                floats();
                e = Compare<TFloatCompare>(program, op, l, r, types.boolean, pos);
            } else if (IsStringLike(l) && IsStringLike(r)) {
                e = Compare<TStrCompare>(program, op, AsString(l), AsString(r), types.boolean, pos);
            } else if (sets && op != TOp::Lt && op != TOp::Gt) {
                r = Coerce(r, l->type, r->pos);
                if (op == TOp::Eq)
                    e = Pair(program.Make<TSetCompare<TOp::Eq>>(pos), l, r, types.boolean);
                if (op == TOp::Ne)
                    e = Pair(program.Make<TSetCompare<TOp::Ne>>(pos), l, r, types.boolean);
                if (op == TOp::Le)
                    e = Pair(program.Make<TSetCompare<TOp::Le>>(pos), l, r, types.boolean);
                if (op == TOp::Ge)
                    e = Pair(program.Make<TSetCompare<TOp::Ge>>(pos), l, r, types.boolean);
            }
            break;
        case TBinaryOp::In:
            if (l->type->IsOrdinal() && rt == TType::Tag::Set) {
                // Without an element type, as for an empty set, there is nothing to compare the
                // left operand with, and every ordinal is accepted.
                const TType* base = r->type->base;
                if (base && !SameFamily(base, l->type)) Incompatible(l->pos, l->type, base);
                // The members of a constant set are stored in the node, so only the left operand
                // is left to evaluate.
                if (r->constant) {
                    auto* in = program.Make<TInConstSet>(pos);
                    in->e = l;
                    in->bits = static_cast<TConst*>(r)->value.AsSet();
                    in->type = types.boolean;
                    in->sideEffects = l->sideEffects;
                    e = in;
                } else {
                    auto* in = program.Make<TInSet>(pos);
                    in->e = l;
                    in->set = r;
                    in->type = types.boolean;
                    in->sideEffects = l->sideEffects || r->sideEffects;
                    e = in;
                }
            }
            break;
    }
    if (!e)
        Error(pos, QStringLiteral("Operator not applicable to operands of types '%1' and '%2'")
                       .arg(l->type->Shown(), r->type->Shown()));
    if (l->constant && r->constant) return Fold(e);
    // Evaluating a long chain of operators recurses once per operator
    // (a chain of concatenations is one node and counted above).
    if (e != l) {
        // The depth is measured on the operands as they stand after conversion. A chain that was
        // extended in place is the same node as l and has had its depth set already.
        e->depth = std::max(l->depth, r->depth) + 1;
        if (e->depth > kMaxNesting) Error(pos, QStringLiteral("Expression too complex"));
    }
    return e;
}

// Negates a Boolean logically and an integer bit by bit. The result keeps the operand's type,
// unlike that of Negate.
TExpr* TChecker::Not(TExpr* e, TPos pos) {
    auto* u = program.Make<TUnary>(pos);
    u->e = e;
    u->type = e->type;
    u->sideEffects = e->sideEffects;
    Nest(u, {e});
    if (IsTag(e, TType::Tag::Boolean))
        u->kind = TUnary::Kind::BoolNot;
    else if (IsTag(e, TType::Tag::Integer))
        u->kind = TUnary::Kind::IntNot;
    else
        Error(pos, QStringLiteral("Operator not applicable to operand of type '%1'")
                       .arg(e->type->Shown()));
    return e->constant ? Fold(u) : u;
}

// The negative of an integer is typed Int64, because -x for the lowest Integer is 2147483648 and
// does not fit an Integer.
TExpr* TChecker::Negate(TExpr* e, TPos pos) {
    auto* u = program.Make<TUnary>(pos);
    u->e = e;
    u->sideEffects = e->sideEffects;
    Nest(u, {e});
    if (IsTag(e, TType::Tag::Integer)) {
        u->kind = TUnary::Kind::IntNeg;
        u->type = types.int64;
    } else if (IsTag(e, TType::Tag::Float)) {
        u->kind = TUnary::Kind::FloatNeg;
        u->type = types.flt;
    } else {
        Error(pos, QStringLiteral("Operator not applicable to operand of type '%1'")
                       .arg(e->type->Shown()));
    }
    if (!e->constant) return u;
    TExpr* folded = Fold(u);
    // -5 is an Integer constant again, not an Int64. Folding fails on
    // -Low(Int64), which is left to overflow at run time.
    if (u->kind == TUnary::Kind::IntNeg && folded->constant)
        return IntConst(static_cast<TConst*>(folded)->value.RawInt(), pos);
    return folded;
}

// Builds a bracketed list as a set if all its items are ordinals, else as an array. The raw items
// are remembered under the resulting node, so AsDynArray can still turn either into another array
// type; an empty list starts as a set and can become an empty array.
TExpr* TChecker::SetConstructor(std::vector<std::pair<TExpr*, TExpr*>> items, TPos pos) {
    std::vector<TExpr*> list;
    bool ranges = false;
    const TType* other = nullptr;  // the first item that no set may hold
    for (const auto& [a, b] : items) {
        if (IsTag(a, TType::Tag::Void)) Error(a->pos, QStringLiteral("Expression expected"));
        list.push_back(a);
        // Only a set can hold a range such as 1..5, so one range rules out the array reading and
        // makes SetOf report a non-ordinal item.
        ranges = ranges || b;
        if (!other && !a->type->IsOrdinal()) other = a->type;
    }
    if (other && !ranges) {
        // ['a', 'bc']: an array, of the type of its first item that is not an ordinal.
        auto* c = program.Make<TArrayConstructor>(pos);
        for (TExpr* item : list) {
            // In ['a', 'bc'] the first non-ordinal item is a string, so 'a' is converted to one;
            // in [1, 2.5] the 1 becomes a float.
            c->items.push_back(Coerce(item, other, item->pos));
            c->sideEffects = c->sideEffects || item->sideEffects;
        }
        c->type = DynArrayType(other, false);
        Nest(c, c->items);
        // The items are kept as they were before conversion, so that a later conversion starts
        // from what was written.
        FBracketLists.insert(c, list);
        return c;
    }
    TExpr* set = SetOf(std::move(items), pos);
    if (!ranges) FBracketLists.insert(set, list);
    return set;
}

TExpr* TChecker::SetOf(std::vector<std::pair<TExpr*, TExpr*>> items, TPos pos) {
    const TType* element = nullptr;
    bool allConstant = true;
    bool effects = false;
    for (auto& [a, b] : items) {
        for (TExpr* x : {a, b}) {
            if (!x) continue;
            if (!x->type->IsOrdinal()) Error(x->pos, QStringLiteral("Ordinal type required"));
            // The first item sets the family and all others, range ends included, have to belong
            // to it.
            if (!element)
                element = x->type;
            else if (!SameFamily(element, x->type))
                Incompatible(x->pos, x->type, element);
            allConstant = allConstant && x->constant;
            effects = effects || x->sideEffects;
        }
    }
    auto* c = program.Make<TSetConstructor>(pos);
    // The depth has to be taken before the items are moved into the node. A single item has a null
    // second half, which Nest skips.
    for (const auto& [a, b] : items) Nest(c, {a, b});
    c->items = std::move(items);
    c->sideEffects = effects;
    if (!element) {
        c->type = types.emptySet;
    } else {
        TType* t = types.Make(TType::Tag::Set);
        // The type is widened beyond the items themselves: integers give a set of Byte, and values
        // of an enumeration's subrange a set of the whole enumeration. Otherwise sets written with
        // different subranges would look unrelated.
        t->base = element->tag == TType::Tag::Enum      ? element->Root()
                  : element->tag == TType::Tag::Integer ? types.byte
                                                        : element;
        if (element->tag == TType::Tag::Boolean) t->base = types.boolean;
        if (element->tag == TType::Tag::Char) t->base = types.chr;
        c->type = t;
    }
    return allConstant ? Fold(c) : c;
}

// Makes the access node for a variable and marks it used, which silences the hint in CloseScope;
// being assigned to counts as use as well. Globals and direct locals get nodes of their own,
// everything else the general one.
TExpr* TChecker::VarRef(TSymbol* sym, TPos pos) {
    sym->used = true;
    TVarAccess* v;
    const int level = Level();
    if (sym->level == 0) {
        v = program.Make<TGlobalVar>(pos);
        v->where = TVarAccess::Where::Global;
    } else if (sym->level == level && !sym->indirect) {
        v = program.Make<TLocalVar>(pos);
    } else {
        v = program.Make<TVarAccess>(pos);
        v->where = sym->level == level ? TVarAccess::Where::Local : TVarAccess::Where::Up;
        // The number of frames to go outwards: code at level 3 that uses a variable of level 1
        // gets 2. A by-reference parameter of the current routine comes here with 0.
        v->levels = level - sym->level;
        v->indirect = sym->indirect;
    }
    v->slot = sym->slot;
    v->type = sym->type;
    v->readOnly = sym->readOnly;
    // Offers the slot itself as a shortcut for ordinals that can be read straight from it. An
    // indirect variable is reached through its slot, and an outer routine's variable lies in
    // another frame, so neither qualifies.
    if (sym->type->IsOrdinal() && !v->indirect && v->where != TVarAccess::Where::Up) {
        v->place = v->where == TVarAccess::Where::Global ? TExpr::TVarPlace::Global
                                                         : TExpr::TVarPlace::Local;
        v->placeSlot = v->slot;
    }
    return v;
}

TExpr* TChecker::ResultRef(TProc* proc, TPos pos) {
    // A temporary symbol is enough, as VarRef copies what it needs and keeps no pointer to it.
    // Going round the scopes finds the result even where a nearer declaration has taken the name
    // Result.
    TSymbol s;
    s.kind = TSymbol::Kind::Var;
    s.level = proc->level;
    s.slot = kResultSlot;
    s.type = proc->result;
    return VarRef(&s, pos);
}

TExpr* TChecker::Field(TExpr* record, const TToken& name) {
    if (!IsTag(record, TType::Tag::Record))
        Error(name.pos, QStringLiteral("Record type required before '.%1'").arg(name.text));
    const int index = record->type->FieldIndex(name.key);
    if (index < 0)
        Error(name.pos,
              QStringLiteral("Unknown field '%1' of '%2'").arg(name.text, record->type->Shown()));
    auto* f = program.Make<TFieldAccess>(name.pos);
    f->whole = record;
    f->index = index;
    f->type = record->type->fields[size_t(index)].type;
    // A field of a read-only record is read-only too; otherwise a const parameter could be changed
    // piece by piece.
    f->readOnly = record->readOnly;
    f->sideEffects = record->sideEffects;
    Nest(f, {record});
    return record->constant ? Fold(f) : f;
}

// Indexes a string, a dynamic array or a static array, in that order. Each has its own node, and
// only for a static array are the bounds known here.
TExpr* TChecker::Index(TExpr* base, TExpr* index, TPos pos) {
    if (IsTag(base, TType::Tag::String)) {
        index = Coerce(index, types.int64, index->pos);
        auto* s = program.Make<TStrIndex>(pos);
        s->str = base;
        s->index = index;
        s->type = types.chr;
        s->sideEffects = base->sideEffects || index->sideEffects;
        s->readOnly = base->readOnly;
        Nest(s, {base, index});
        // If folding fails, for example on an index the string does not have, the node is kept and
        // the error is left to the run.
        return base->constant && index->constant ? Fold(s) : s;
    }
    if (IsTag(base, TType::Tag::DynArray) && base->type != types.nil) {
        if (!IsTag(index, TType::Tag::Integer))
            Incompatible(index->pos, index->type, types.integer);
        auto* d = program.Make<TDynIndex>(pos);
        d->whole = base;
        d->index = index;
        d->type = base->type->base;
        d->readOnly = base->readOnly;
        d->sideEffects = base->sideEffects || index->sideEffects;
        Nest(d, {base, index});
        return d;
    }
    if (!IsTag(base, TType::Tag::Array)) Error(pos, QStringLiteral("Array type required"));
    const TType* t = base->type;
    if (!index->type->IsOrdinal() || !SameFamily(index->type, t->index))
        Incompatible(index->pos, index->type, t->index);
    if (index->constant) {
        // A constant index outside the declared bounds is refused now; any other index is left to
        // the run.
        const int64_t v = static_cast<TConst*>(index)->value.RawInt();
        if (v < t->lo || v > t->hi)
            Error(index->pos, QStringLiteral("Constant expression violates subrange bounds"));
    }
    auto* a = program.Make<TArrayIndex>(pos);
    a->whole = base;
    a->index = index;
    // The node carries the bounds as start and count, so array[5..9] is stored as 5 and 5.
    a->lo = t->lo;
    a->count = t->Count();
    a->type = t->base;
    a->readOnly = base->readOnly;
    a->sideEffects = base->sideEffects || index->sideEffects;
    Nest(a, {base, index});
    return base->constant && index->constant ? Fold(a) : a;
}

namespace {
// Whether a variable lies in an element of a dynamic array.
bool ReachesDynArray(const TExpr* e) {
    // Goes from a part to the whole that contains it until it meets a dynamic array's element, or
    // a node that is not a part of anything.
    for (;;) {
        if (dynamic_cast<const TDynIndex*>(e)) return true;
        auto* part = dynamic_cast<const TPartAccess*>(e);
        if (!part) return false;
        e = part->whole;
    }
}
}  // namespace

// Checks the arguments against the parameters and builds the call, with missing ones filled in
// from their defaults. The position end is where a missing argument is reported; too many are
// reported at the first surplus one.
TExpr* TChecker::Call(TProc* proc, std::vector<TExpr*> args, TPos pos, TPos end) {
    bool pinArgs = false;
    std::vector<uint8_t> copyBack;
    if (args.size() < size_t(proc->MinArgs()))
        Error(end, QStringLiteral("Not enough actual parameters in call to '%1'").arg(proc->name));
    if (args.size() > proc->params.size())
        Error(args[proc->params.size()]->pos,
              QStringLiteral("Too many actual parameters in call to '%1'").arg(proc->name));
    for (size_t i = 0; i < proc->params.size(); ++i) {
        const TParam& prm = proc->params[i];
        if (i >= args.size()) {
            // The default expression itself is put in the list, so every call that omits the
            // argument shares that node. It is not converted again here.
            args.push_back(prm.defaultValue);
            continue;
        }
        TExpr* a = args[i];
        if (prm.ByRef()) {
            if (!a->IsLValue() || a->readOnly)
                Error(a->pos,
                      QStringLiteral("Variable required for var parameter '%1'").arg(prm.name));
            // Passing a loop's counter by reference would let the routine change it, so that is
            // refused just like an assignment.
            CheckNotLoopCounter(a);
            // A static array to a var open array of a script routine: a copy,
            // copied back.
            const bool copied = prm.type->open && !proc->host &&
                                a->type->tag == TType::Tag::Array &&
                                Identical(a->type->base, prm.type->base);
            // The flags are allocated on the first such argument, one per parameter. An empty list
            // therefore means that nothing has to be copied back, which the call node's plainArgs
            // relies on.
            if (copied) copyBack.resize(proc->params.size(), 0), copyBack[i] = 1;
            if (!copied && !Identical(a->type, prm.type))
                Error(a->pos, QStringLiteral("Types of actual and formal var parameters must be "
                                             "identical: '%1' and '%2'")
                                  .arg(a->type->Shown(), prm.type->Shown()));
            // Noted because the storage of a dynamic array's element may be replaced when the
            // array is resized, while the called routine still refers to it.
            pinArgs = pinArgs || ReachesDynArray(a);
        } else {
            args[i] = Coerce(a, prm.type, a->pos);
            // An open array passed by value is the routine's own copy.
            if (prm.mode == TParamMode::Value && prm.type->open && args[i] == a) {
                auto* c = program.Make<TArrayCopy>(a->pos);
                c->e = a;
                c->type = prm.type;
                c->sideEffects = a->sideEffects;
                Nest(c, {a});
                args[i] = c;
            }
        }
    }
    // A procedure's call has the void type, which is how its use inside an expression is
    // recognised and refused.
    const TType* type = proc->result ? proc->result : types.voidType;
    if (proc->host) {
        auto* c = program.Make<THostCallExpr>(pos);
        Nest(c, args);
        c->proc = proc;
        c->args = std::move(args);
        c->type = type;
        // What a routine does is not examined, so each call counts as having side effects. Assign,
        // for one, then does not use its appending shortcut.
        c->sideEffects = true;
        return c;
    }
    auto* c = program.Make<TCallExpr>(pos);
    Nest(c, args);
    c->proc = proc;
    c->args = std::move(args);
    c->type = type;
    c->sideEffects = true;
    c->pinArgs = pinArgs;
    c->plainArgs = !pinArgs && copyBack.empty();
    if (!copyBack.empty())
        c->copyBack = std::make_unique<std::vector<uint8_t>>(std::move(copyBack));
    const int parentLevel = proc->level - 1;
    // Tells how far out the frame of the called routine's parent lies; -1 means it has none, being
    // global. From level 1, a call to a nested routine gives 0, the caller's own frame; from level
    // 3, a call to a level 2 routine gives 3 - 1 = 2.
    c->linkLevels = parentLevel == 0 ? -1 : Level() - parentLevel;
    return c;
}

// One node serves both Length and High; the flag asks for the last index in place of the count.
TExpr* TChecker::ArrayLength(TExpr* array, bool high, TPos pos) {
    auto* n = program.Make<TArrayLength>(pos);
    n->array = array;
    n->high = high;
    n->type = types.integer;
    n->sideEffects = array->sideEffects;
    Nest(n, {array});
    return n;
}

TExpr* TChecker::TypeRef(const TType* type, TPos pos) {
    auto* t = program.Make<TTypeRef>(pos);
    t->named = type;
    // The void type makes a type name fail wherever a value is expected. Builtin recognises the
    // node and lets High and Low read the type it names.
    t->type = types.voidType;
    return t;
}

TExpr* TChecker::Typecast(const TType* type, TExpr* e, TPos pos) {
    if (IsTag(e, TType::Tag::Void)) Error(e->pos, QStringLiteral("Expression expected"));
    if (e->type == type) return e;
    // Ordinals of any kind convert into each other through a cast node and not through Coerce, so
    // a constant outside the target's range is not reported as an error here.
    if (type->IsOrdinal() && e->type->IsOrdinal()) {
        auto* c = program.Make<TOrdinalCast>(pos);
        c->e = e;
        Nest(c, {e});
        c->type = type;
        c->sideEffects = e->sideEffects;
        return e->constant ? Fold(c) : c;
    }
    // The remaining casts are those Coerce can do. Integer(x) of a float is not among them, and a
    // record or static array can be cast only to its own type, which was answered above.
    if ((type->tag == TType::Tag::Float && e->type->IsNumeric()) ||
        (type->tag == TType::Tag::String && IsStringLike(e)) ||
        (type->tag == e->type->tag && type->tag != TType::Tag::Record &&
         type->tag != TType::Tag::Array))
        return Coerce(e, type, pos);
    Error(
        pos,
        QStringLiteral("Invalid typecast from '%1' to '%2'").arg(e->type->Shown(), type->Shown()));
}

// Checks a call of a predefined function and gives it a result type. A few are answered on the
// spot with another node; the rest end in one common call node, folded if all arguments are
// constant.
TExpr* TChecker::Builtin(TBuiltin id, const QString& name, std::vector<TExpr*> args, TPos pos,
                         TPos end) {
    // Has to come first in a case, because the other helpers index the arguments without testing
    // how many there are.
    auto count = [&](size_t lo, size_t hi) {
        if (args.size() < lo)
            Error(end, QStringLiteral("Not enough actual parameters in call to '%1'").arg(name));
        if (args.size() > hi)
            Error(args[hi]->pos,
                  QStringLiteral("Too many actual parameters in call to '%1'").arg(name));
    };
    // A type name is void as well but is let through at this point, for High and Low; for the
    // other functions the value helper refuses it.
    for (TExpr* a : args)
        if (IsTag(a, TType::Tag::Void) && !dynamic_cast<TTypeRef*>(a))
            Error(a->pos, QStringLiteral("Expression expected"));
    auto value = [&](size_t i) {
        if (dynamic_cast<TTypeRef*>(args[i]))
            Error(args[i]->pos, QStringLiteral("Expression expected"));
    };
    auto str = [&](size_t i) {
        value(i);
        args[i] = Coerce(args[i], types.str, args[i]->pos);
    };
    auto integer = [&](size_t i) {
        value(i);
        if (!IsTag(args[i], TType::Tag::Integer))
            Incompatible(args[i]->pos, args[i]->type, types.integer);
    };
    auto flt = [&](size_t i) {
        value(i);
        args[i] = Coerce(args[i], types.flt, args[i]->pos);
    };
    auto ordinal = [&](size_t i) {
        value(i);
        if (!args[i]->type->IsOrdinal())
            Error(args[i]->pos, QStringLiteral("Ordinal type required"));
    };
    // For arguments the function changes: they must be assignable, and a running loop's counter is
    // refused.
    auto variable = [&](size_t i) {
        value(i);
        if (!args[i]->IsLValue() || args[i]->readOnly)
            Error(args[i]->pos, QStringLiteral("Variable required"));
        CheckNotLoopCounter(args[i]);
    };
    const TType* result = types.voidType;
    bool procedure = false;
    switch (id) {
        case TBuiltin::IntToStr:
            count(1, 1);
            integer(0);
            result = types.str;
            break;
        case TBuiltin::StrToInt:
            count(1, 1);
            str(0);
            // The comparison ignores case, as the name arrives in the spelling the script used.
            result = name.compare(QLatin1String("StrToInt64"), Qt::CaseInsensitive) == 0
                         ? types.int64
                         : types.integer;
            break;
        case TBuiltin::StrToIntDef:
            count(2, 2);
            str(0);
            integer(1);
            result = types.integer;
            break;
        case TBuiltin::Length:
            count(1, 1);
            value(0);
            // A static array's length follows from its type, so the call becomes a constant.
            if (IsTag(args[0], TType::Tag::Array)) return IntConst(args[0]->type->Count(), pos);
            if (IsTag(args[0], TType::Tag::DynArray)) return ArrayLength(args[0], false, pos);
            str(0);
            result = types.integer;
            break;
        case TBuiltin::Copy:
            // On a dynamic array both positions may be left out, so one argument is enough; on a
            // string the start is required. The result is an ordinary array type even when the
            // source is an open array.
            if (!args.empty() && IsTag(args[0], TType::Tag::DynArray) &&
                args[0]->type != types.nil) {
                count(1, 3);
                if (args.size() > 1) integer(1);
                if (args.size() > 2) integer(2);
                result = DynArrayType(args[0]->type->base, false);
                break;
            }
            count(2, 3);
            str(0);
            integer(1);
            if (args.size() > 2) integer(2);
            result = types.str;
            break;
        case TBuiltin::Pos:
            count(2, 2);
            str(0);
            str(1);
            result = types.integer;
            break;
        case TBuiltin::Delete:
            count(3, 3);
            variable(0);
            // The type is tested and not converted, since a conversion would yield a new value in
            // place of the variable that has to be changed.
            if (!IsTag(args[0], TType::Tag::String))
                Incompatible(args[0]->pos, args[0]->type, types.str);
            integer(1);
            integer(2);
            procedure = true;
            break;
        case TBuiltin::Insert:
            count(3, 3);
            str(0);
            variable(1);
            if (!IsTag(args[1], TType::Tag::String))
                Incompatible(args[1]->pos, args[1]->type, types.str);
            integer(2);
            procedure = true;
            break;
        case TBuiltin::UpperCase:
        case TBuiltin::LowerCase:
        case TBuiltin::AnsiUpperCase:
        case TBuiltin::AnsiLowerCase:
        case TBuiltin::Trim:
        case TBuiltin::TrimLeft:
        case TBuiltin::TrimRight:
        case TBuiltin::QuotedStr:
            count(1, 1);
            str(0);
            result = types.str;
            break;
        case TBuiltin::Format:
            // The limit includes the format string, which leaves room for 63 values.
            count(1, 64);
            str(0);
            for (size_t i = 1; i < args.size(); ++i) {
                value(i);
                const TType::Tag t = args[i]->type->tag;
                if (t == TType::Tag::Record || t == TType::Tag::Array || t == TType::Tag::Set ||
                    t == TType::Tag::DynArray)
                    Error(args[i]->pos, QStringLiteral("Format cannot show a value of type '%1'")
                                            .arg(args[i]->type->Shown()));
            }
            result = types.str;
            break;
        case TBuiltin::Inc:
        case TBuiltin::Dec:
            count(1, 2);
            variable(0);
            ordinal(0);
            if (args.size() > 1) integer(1);
            procedure = true;
            break;
        case TBuiltin::Ord:
            count(1, 1);
            ordinal(0);
            result = FitsIn32(args[0]->type) ? types.integer : types.int64;
            break;
        case TBuiltin::Chr:
            count(1, 1);
            integer(0);
            result = types.chr;
            break;
        case TBuiltin::High:
        case TBuiltin::Low: {
            count(1, 1);
            const TType* t = args[0]->type;
            // Accepts a type name or an expression. For ordinals the type's bound is the answer
            // either way: High(b) of a Byte variable is 255, whatever b holds.
            if (auto* ref = dynamic_cast<TTypeRef*>(args[0])) t = ref->named;
            const bool high = id == TBuiltin::High;
            if (t->IsOrdinal()) return MakeConst(TValue::FromInteger(high ? t->hi : t->lo), t, pos);
            if (t->tag == TType::Tag::DynArray) {
                // A dynamic array's type says nothing about a length, so here an actual array is
                // needed.
                if (dynamic_cast<TTypeRef*>(args[0]))
                    Error(args[0]->pos, QStringLiteral("Expression expected"));
                return high ? ArrayLength(args[0], true, pos) : IntConst(0, pos);
            }
            if (t->tag == TType::Tag::Array)
                return MakeConst(TValue::FromInteger(high ? t->hi : t->lo), t->index, pos);
            Error(args[0]->pos, QStringLiteral("Ordinal or array type required"));
        }
        case TBuiltin::Succ:
        case TBuiltin::Pred:
            count(1, 1);
            ordinal(0);
            result = args[0]->type;
            break;
        case TBuiltin::Odd:
            count(1, 1);
            integer(0);
            result = types.boolean;
            break;
        case TBuiltin::Abs:
        case TBuiltin::Sqr:
            count(1, 1);
            value(0);
            if (IsTag(args[0], TType::Tag::Integer)) {
                // Int64 leaves room for the absolute value of the lowest Integer, 2147483648,
                // which an Integer could not hold.
                result = types.int64;
            } else {
                flt(0);
                result = types.flt;
            }
            break;
        case TBuiltin::Sqrt:
        case TBuiltin::Sin:
        case TBuiltin::Cos:
        case TBuiltin::Exp:
        case TBuiltin::Ln:
        case TBuiltin::Frac:
        case TBuiltin::Int:
            count(1, 1);
            flt(0);
            result = types.flt;
            break;
        case TBuiltin::Round:
        case TBuiltin::Trunc:
            count(1, 1);
            flt(0);
            result = types.int64;
            break;
        case TBuiltin::FloatToStr:
            count(1, 1);
            flt(0);
            result = types.str;
            break;
        case TBuiltin::StrToFloat:
            count(1, 1);
            str(0);
            result = types.flt;
            break;
        case TBuiltin::StrToFloatDef:
            count(2, 2);
            str(0);
            flt(1);
            result = types.flt;
            break;
        case TBuiltin::IntToHex:
            count(1, 2);
            integer(0);
            if (args.size() > 1) integer(1);
            result = types.str;
            break;
        case TBuiltin::SetLength:
            count(2, 2);
            variable(0);
            // An open array parameter can be read and written by element but not resized, so this
            // is refused before the general type test, which would let it pass.
            if (IsTag(args[0], TType::Tag::DynArray) && args[0]->type->open)
                Error(args[0]->pos,
                      QStringLiteral("The length of an open array cannot be changed"));
            if (!IsTag(args[0], TType::Tag::String) && !IsTag(args[0], TType::Tag::DynArray))
                Incompatible(args[0]->pos, args[0]->type, types.str);
            integer(1);
            procedure = true;
            break;
        case TBuiltin::StringOfChar:
            count(2, 2);
            value(0);
            args[0] = Coerce(args[0], types.chr, args[0]->pos);
            integer(1);
            result = types.str;
            break;
        case TBuiltin::Include:
        case TBuiltin::Exclude:
            count(2, 2);
            variable(0);
            if (!IsTag(args[0], TType::Tag::Set))
                Error(args[0]->pos, QStringLiteral("Set variable required"));
            ordinal(1);
            if (args[0]->type->base && !SameFamily(args[0]->type->base, args[1]->type))
                Incompatible(args[1]->pos, args[1]->type, args[0]->type->base);
            procedure = true;
            break;
        case TBuiltin::CompareText:
        case TBuiltin::CompareStr:
        case TBuiltin::SameText:
        case TBuiltin::AnsiCompareText:
        case TBuiltin::AnsiSameText:
            count(2, 2);
            str(0);
            str(1);
            result = id == TBuiltin::SameText || id == TBuiltin::AnsiSameText ? types.boolean
                                                                              : types.integer;
            break;
        case TBuiltin::StringReplace:
            count(4, 4);
            str(0);
            str(1);
            str(2);
            value(3);
            // Accepts the empty set as well, for a replacement without options.
            args[3] = Coerce(args[3], FReplaceFlags, args[3]->pos);
            result = types.str;
            break;
        case TBuiltin::Max:
        case TBuiltin::Min:
            count(2, 2);
            value(0);
            value(1);
            // One float argument makes both floats: Max(1, 2.5) compares 1.0 with 2.5.
            if (IsTag(args[0], TType::Tag::Integer) && IsTag(args[1], TType::Tag::Integer)) {
                result = types.int64;
            } else {
                flt(0);
                flt(1);
                result = types.flt;
            }
            break;
    }
    auto* call = program.Make<TBuiltinCall>(pos);
    Nest(call, args);
    call->id = id;
    call->type = result;
    // A function with constant arguments is computed now, so Length('abc') becomes 3. One that
    // changes its argument is never folded and always counts as a side effect.
    bool allConstant = !procedure;
    for (TExpr* a : args) {
        call->sideEffects = call->sideEffects || a->sideEffects;
        allConstant = allConstant && a->constant;
    }
    call->sideEffects = call->sideEffects || procedure;
    call->args = std::move(args);
    return allConstant ? Fold(call) : call;
}

// ---------------------------------------------------------------- statements

bool TChecker::SameVariable(const TExpr* a, const TExpr* b) const {
    // Holds for whole variables only: a field or an element is not a TVarAccess and so never
    // matches, even when compared with itself.
    auto* x = dynamic_cast<const TVarAccess*>(a);
    auto* y = dynamic_cast<const TVarAccess*>(b);
    return x && y && x->where == y->where && x->slot == y->slot && x->levels == y->levels &&
           x->indirect == y->indirect;
}

// Raises a node's depth to one more than its deepest operand and refuses it past kMaxNesting. Null
// operands are skipped, so optional ones can be passed as they are.
void TChecker::Nest(TExpr* e, std::initializer_list<const TExpr*> operands) {
    for (const TExpr* o : operands)
        if (o) e->depth = std::max(e->depth, o->depth + 1);
    if (e->depth > kMaxNesting) Error(e->pos, QStringLiteral("Expression too complex"));
}

void TChecker::Nest(TExpr* e, const std::vector<TExpr*>& operands) {
    for (const TExpr* o : operands) Nest(e, {o});
}

// Compares with the counters of all loops now open, the outer ones included.
void TChecker::CheckNotLoopCounter(const TExpr* target) {
    for (const auto& [counter, name] : FLoopCounters)
        if (SameVariable(counter, target))
            Error(target->pos,
                  QStringLiteral("Illegal assignment to for-loop variable '%1'").arg(name));
}

// To be called before the loop's body is checked, with EndFor after it; otherwise assignments to
// the counter in the body would pass. The check also stops an inner loop from taking an outer
// loop's counter.
void TChecker::BeginFor(TExpr* var, const QString& name) {
    CheckNotLoopCounter(var);
    FLoopCounters.emplace_back(var, name);
}

void TChecker::EndFor() { FLoopCounters.pop_back(); }

// Checks the target, converts the value to its type and picks the statement node for that type.
TStmt* TChecker::Assign(TExpr* target, TExpr* value, TPos pos) {
    // A character of a string is no variable of its own: the node keeps the string and the index
    // so that the run can change the string in place. The value must be a Char, which a
    // one-character literal already is.
    if (auto* si = dynamic_cast<TStrIndex*>(target)) {
        if (!si->str->IsLValue() || si->str->readOnly)
            Error(target->pos, QStringLiteral("Left side cannot be assigned to"));
        auto* s = program.Make<TAssignStrIndex>(pos);
        s->str = si->str;
        s->index = si->index;
        s->value = Coerce(value, types.chr, value->pos);
        return s;
    }
    if (!target->IsLValue() || target->readOnly)
        Error(target->pos, QStringLiteral("Left side cannot be assigned to"));
    CheckNotLoopCounter(target);
    value = Coerce(value, target->type, value->pos);
    switch (target->type->tag) {
        case TType::Tag::Integer:
        case TType::Tag::Boolean:
        case TType::Tag::Char:
        case TType::Tag::Enum: {
            auto* local = dynamic_cast<TLocalVar*>(target);
            auto* global = dynamic_cast<TGlobalVar*>(target);
            if (local || global) {
                auto fill = [value](auto* s) {
                    s->value = value;
                    // The check is merged into the assignment: for a 1..10 variable, the node
                    // takes the unchecked value with 1 and 10 as its own bounds, which leaves one
                    // node to run in place of two.
                    if (auto* check = dynamic_cast<TRangeCheck*>(value)) {
                        s->value = check->e;
                        s->lo = check->lo;
                        s->hi = check->hi;
                    }
                    return s;
                };
                if (local) {
                    auto* s = fill(program.Make<TAssignLocalInt>(pos));
                    s->slot = local->slot;
                    return s;
                }
                auto* s = fill(program.Make<TAssignGlobalInt>(pos));
                s->slot = global->slot;
                return s;
            }
            // Fields, elements, by-reference parameters and variables of an outer routine have no
            // slot of their own in reach and take the general form.
            auto* s = program.Make<TAssignInt>(pos);
            s->target = target;
            s->value = value;
            return s;
        }
        case TType::Tag::Float: {
            auto* s = program.Make<TAssignFloat>(pos);
            s->target = target;
            s->value = value;
            return s;
        }
        case TType::Tag::String: {
            auto* c = dynamic_cast<TConcat*>(value);
            // Recognises s := s + x + y and appends x and y to s in place of building the whole
            // string anew. The first part has to be the target itself.
            if (c && SameVariable(c->parts[0], target)) {
                bool effects = false;
                for (size_t i = 1; i < c->parts.size(); ++i)
                    effects = effects || c->parts[i]->sideEffects;
                // A call among the other parts could change s while the statement runs, which
                // would alter what is appended to; such a statement takes the ordinary path.
                if (!effects) {
                    auto* s = program.Make<TAppendStr>(pos);
                    s->target = target;
                    s->parts.assign(c->parts.begin() + 1, c->parts.end());
                    return s;
                }
            }
            auto* s = program.Make<TAssignStr>(pos);
            s->target = target;
            s->value = value;
            return s;
        }
        case TType::Tag::Set: {
            auto* s = program.Make<TAssignSet>(pos);
            s->target = target;
            s->value = value;
            return s;
        }
        default: {
            auto* s = program.Make<TAssignValue>(pos);
            s->target = target;
            s->value = value;
            return s;
        }
    }
}

// Accepts calls only and records which kind it is. A function whose constant arguments were
// folded, such as Length('abc'), is a plain constant by now and is refused as an expression.
TStmt* TChecker::CallStatement(TExpr* call, TPos pos) {
    auto* s = program.Make<TCallStmt>(pos);
    s->call = call;
    if (dynamic_cast<TCallExpr*>(call))
        s->kind = TCallStmt::Kind::Script;
    else if (dynamic_cast<THostCallExpr*>(call))
        s->kind = TCallStmt::Kind::Host;
    else if (dynamic_cast<TBuiltinCall*>(call))
        s->kind = TCallStmt::Kind::Builtin;
    else
        Error(pos, QStringLiteral("Statement expected, but expression found"));
    return s;
}

TStmt* TChecker::If(TExpr* cond, TStmt* then, TStmt* otherwise, TPos pos) {
    RequireBoolean(cond);
    auto* s = program.Make<TIf>(pos);
    s->cond = cond;
    s->then = then;
    s->otherwise = otherwise;
    return s;
}

TStmt* TChecker::While(TExpr* cond, TStmt* body, TPos pos) {
    RequireBoolean(cond);
    auto* s = program.Make<TWhile>(pos);
    s->cond = cond;
    s->body = body;
    s->bodyChecks = TBlock::ChecksFirst(body);
    return s;
}

TStmt* TChecker::Repeat(TBlock* body, TExpr* cond, TPos pos) {
    RequireBoolean(cond);
    auto* s = program.Make<TRepeat>(pos);
    s->body = body;
    s->cond = cond;
    return s;
}

TStmt* TChecker::For(TExpr* var, TExpr* from, TExpr* to, bool down, TStmt* body, TPos pos) {
    // Fields and elements are not TVarAccess nodes, so they cannot serve as a counter.
    auto* access = dynamic_cast<TVarAccess*>(var);
    if (!access || var->readOnly)
        Error(var->pos, QStringLiteral("For loop control variable must be a simple variable"));
    // A var parameter or an enclosing routine's variable could be changed
    // by a call from the loop's body.
    if (access->indirect || access->where == TVarAccess::Where::Up)
        Error(var->pos, QStringLiteral("Illegal counter variable"));
    if (!var->type->IsOrdinal()) Error(var->pos, QStringLiteral("Ordinal type required"));
    // The limits need only be of the counter's family and are not converted to its range. With a
    // counter of type 1..10, the loop from 1 to 0 is thus accepted, though 0 is no value of that
    // type.
    for (TExpr* e : {from, to}) {
        if (IsTag(e, TType::Tag::Void)) Error(e->pos, QStringLiteral("Expression expected"));
        if (!SameFamily(e->type, var->type)) Incompatible(e->pos, e->type, var->type);
    }
    auto* s = program.Make<TFor>(pos);
    s->var = var;
    s->from = from;
    s->to = to;
    s->down = down;
    s->body = body;
    s->bodyChecks = TBlock::ChecksFirst(body);
    return s;
}

// Labels are checked one by one against those already accepted, and each keeps the index of its
// branch.
TStmt* TChecker::Case(TExpr* selector, const std::vector<TCaseLabel>& labels,
                      std::vector<TStmt*> branches, TStmt* otherwise, TPos pos) {
    auto* s = program.Make<TCase>(pos);
    s->selector = selector;
    s->strings = IsTag(selector, TType::Tag::String);
    if (!s->strings && !selector->type->IsOrdinal())
        Error(selector->pos, QStringLiteral("Ordinal or string expression expected"));
    for (const TCaseLabel& l : labels) {
        TCase::Label label{0, 0, QString(), l.branch};
        if (s->strings) {
            if (l.hi)
                Error(l.hi->pos, QStringLiteral("Ranges are not allowed in a case of strings"));
            // Goes through ConstValue because a one-character label is typed as a Char and must
            // become a string first.
            label.str = ConstValue(l.lo, types.str, l.lo->pos).AsString();
            for (const TCase::Label& other : s->labels)
                if (other.str == label.str)
                    Error(l.lo->pos, QStringLiteral("Duplicate case label"));
        } else {
            for (TExpr* e : {l.lo, l.hi}) {
                if (!e) continue;
                if (!e->constant) Error(e->pos, QStringLiteral("Constant expression expected"));
                if (!e->type->IsOrdinal() || !SameFamily(e->type, selector->type))
                    Incompatible(e->pos, e->type, selector->type);
            }
            label.lo = static_cast<TConst*>(l.lo)->value.RawInt();
            label.hi = l.hi ? static_cast<TConst*>(l.hi)->value.RawInt() : label.lo;
            // Can hold only when an upper bound was given, since a single label sets both ends to
            // the same value; l.hi is therefore not null in the error.
            if (label.lo > label.hi)
                Error(l.hi->pos, QStringLiteral("Low bound exceeds high bound"));
            for (const TCase::Label& other : s->labels)
                if (label.lo <= other.hi && other.lo <= label.hi)
                    Error(l.lo->pos, QStringLiteral("Duplicate case label"));
        }
        s->labels.push_back(label);
    }
    s->branches = std::move(branches);
    s->otherwise = otherwise;
    return s;
}

TStmt* TChecker::Exit(TExpr* value, TPos pos) {
    auto* jump = program.Make<TJump>(pos, TFlow::Exit);
    if (!value) return jump;
    TProc* proc = CurrentProc();
    // The main program has no routine and a procedure has no result, so neither can take a value.
    if (!proc || !proc->result)
        Error(value->pos, QStringLiteral("Exit with a value is allowed in functions only"));
    auto* block = program.Make<TBlock>(pos);
    // Exit(x) is the assignment of x to the result followed by the jump, in that order. Assign
    // brings the usual conversion and range check along.
    block->stmts = {Assign(ResultRef(proc, pos), value, pos), jump};
    return block;
}

TStmt* TChecker::Raise(TExpr* message, TPos pos) {
    auto* s = program.Make<TRaise>(pos);
    if (message) {
        // Raising a caught exception raises its text, so its Message field is read. The key is
        // given in lower case, as field lookup expects.
        if (message->type == types.exception) {
            TToken field;
            field.text = QStringLiteral("Message");
            field.key = QStringLiteral("message");
            field.pos = message->pos;
            message = Field(message, field);
        }
        message = Coerce(message, types.str, message->pos);
    }
    // Stays null for a raise without an expression.
    s->message = message;
    return s;
}

// Opens a scope for the handler's exception variable, which the caller has to close after the
// handler's statements. It keeps the current routine and level, so the variable takes a slot in
// the same frame, or a global one outside routines, and no hint is given if it goes unused.
TVarAccess* TChecker::HandlerVariable(const TToken& name, TPos pos) {
    OpenScope(CurrentProc(), Level());
    TSymbol* s = DeclareVar(name, types.exception, false);
    // The cast holds because every node VarRef makes is handled there as a TVarAccess.
    return static_cast<TVarAccess*>(VarRef(s, pos));
}

}  // namespace pascal
