/*
 * Parses the token list by recursive descent, in one pass, and hands each recognised piece to the
 * checker `C`, which resolves names, checks types and supplies the tree nodes. Names are looked up
 * while parsing, so declarations must come before their use. FIndex is the cursor shared by all
 * methods; each consumes what it recognises and leaves the next token to its caller. Operator
 * precedence lies in the chain ParseExpr, ParseSimple, ParseTerm, ParseFactor. The code relies on
 * C.Error and Unexpected not returning: many places go on as if the error case were gone.
 */
#include "PascalParser.h"

namespace pascal {

TParser::TParser(std::vector<TToken> tokens, TChecker& checker)
    : FTokens(std::move(tokens)), C(checker) {
    // Peek and Next need a last token to stop at, so a list that is empty or lacks its Eof gets
    // one here; a default TToken is an Eof.
    if (FTokens.empty() || FTokens.back().kind != TTok::Eof) FTokens.push_back(TToken{});
}

// Looking beyond the end gives the final Eof, so callers need no bounds check.
const TToken& TParser::Peek(size_t n) const {
    return FTokens[std::min(FIndex + n, FTokens.size() - 1)];
}

// Stays on the final Eof, so repeated calls are harmless. The reference stays valid after the
// cursor moves, because the list does not change after construction.
const TToken& TParser::Next() {
    const TToken& t = FTokens[FIndex];
    if (FIndex + 1 < FTokens.size()) ++FIndex;
    return t;
}

// Counts one level of nesting for as long as the object lives; the recursive methods create one on
// entry so that deeply nested text ends in an error rather than exhausting the thread's stack.
TParser::TNest::TNest(TParser& parser) : p(parser) {
    if (++p.FDepth > kMaxNesting) {
        // Taken back before the error, because a constructor that throws gets no matching
        // destructor call and the count would stay one too high.
        --p.FDepth;
        p.C.Error(p.Tok().pos, QStringLiteral("Nested too deeply"));
    }
}

// Gives "';' expected but 'foo' found". Both texts go into one arg call, so a '%' sequence inside
// the first is not filled in by the second.
void TParser::Unexpected(const QString& wanted) {
    C.Error(Tok().pos, QStringLiteral("%1 expected but %2 found").arg(wanted, TokenShown(Tok())));
}

void TParser::Expect(TTok kind) {
    if (!Is(kind)) Unexpected(TokenName(kind));
    Next();
}

// Returns a copy that callers keep: `key` for lookup, `text` and `pos` for messages.
TToken TParser::ExpectIdent() {
    if (!Is(TTok::Ident)) Unexpected(QStringLiteral("Identifier"));
    return Next();
}

// ---------------------------------------------------------------- declarations

void TParser::ParseProgram() {
    // The program heading is optional, and its name is not used.
    if (Is(TTok::kProgram)) {
        Next();
        ExpectIdent();
        Expect(TTok::Semi);
    }
    // The unit names are checked for syntax alone; nothing is loaded or declared for them.
    if (Is(TTok::kUses)) {
        Next();
        for (;;) {
            ExpectIdent();
            if (!Is(TTok::Comma)) break;
            Next();
        }
        Expect(TTok::Semi);
    }
    // The global scope must be open before the first declaration and stay open until the main
    // block is parsed, as that block uses the globals.
    C.OpenScope(nullptr, 0);
    ParseDeclarations();
    const TPos pos = Tok().pos;
    Expect(TTok::kBegin);
    TBlock* body = ParseCompoundRest();
    Expect(TTok::Dot);
    // A forward heading may get its body anywhere later in the declarations, so this can be
    // checked only once they are all parsed.
    C.CheckForwards();
    auto* main = C.program.Make<TBlock>(pos);
    // The initialisers of global variables run first, in the order of their declaration, and then
    // the body; the first statement of the script thus finds them assigned.
    main->stmts = C.globalInits;
    main->stmts.push_back(body);
    C.program.main = main;
    C.CloseScope();
}

// Registers one or more headings from a single text, all bound to the same host function. At least
// one is required, so an empty text is an error.
void TParser::ParseHostRoutines(const THostFunction& function) {
    do {
        ParseHeading(true, function);
    } while (!Is(TTok::Eof));
}

// One type and nothing else: a single closing semicolon may follow, and further text is refused.
const TType* TParser::ParseHostType() {
    const TType* t = ParseType();
    if (Is(TTok::Semi)) Next();
    if (!Is(TTok::Eof)) Unexpected(QStringLiteral("End of declaration"));
    return t;
}

// Sections may come in any order and be repeated. Parsing ends at the first token that begins
// none, which is left for the caller, so a misspelt section word shows up as a missing 'begin'.
void TParser::ParseDeclarations() {
    for (;;) {
        switch (Tok().kind) {
            case TTok::kConst:
                Next();
                // A section needs at least one declaration and goes on while an identifier
                // follows; a reserved word ends it.
                do ParseConstDecl();
                while (Is(TTok::Ident));
                break;
            case TTok::kType:
                Next();
                do {
                    const TToken name = ExpectIdent();
                    Expect(TTok::Eq);
                    const TType* t = ParseType();
                    // Declared after its type is parsed, so the definition cannot refer to the
                    // name being defined.
                    C.DeclareType(name, t);
                    Expect(TTok::Semi);
                } while (Is(TTok::Ident));
                break;
            case TTok::kVar:
                Next();
                do ParseVarDecl();
                while (Is(TTok::Ident));
                break;
            case TTok::kProcedure:
            case TTok::kFunction:
                ParseRoutine();
                break;
            case TTok::kLabel:
                C.Error(Tok().pos, QStringLiteral("Labels are not supported"));
            default:
                return;
        }
    }
}

// Two forms: "Name: Type = value" allows array and record values in parentheses, while "Name =
// expression" takes the expression as it stands.
void TParser::ParseConstDecl() {
    const TToken name = ExpectIdent();
    if (Is(TTok::Colon)) {
        Next();
        const TType* t = ParseType();
        Expect(TTok::Eq);
        const TPos pos = Tok().pos;
        TValue v = ParseConstValue(t);
        C.DeclareConst(name, C.MakeConst(std::move(v), t, pos));
    } else {
        Expect(TTok::Eq);
        C.DeclareConst(name, ParseExpr());
    }
    Expect(TTok::Semi);
}

// Follows the structure of `type`: arrays and records in parentheses recurse into their elements,
// and everything else is a constant expression. The type decides what a parenthesis means, so (1 +
// 2) * 3 is still an expression for an integer.
TValue TParser::ParseConstValue(const TType* type) {
    const TNest nest(*this);
    if (type->tag == TType::Tag::Array && Is(TTok::LParen)) {
        Next();
        TValue v = TValue::MakeAggregate(int(type->Count()));
        // Exactly as many values as elements: array[1..3] takes (10, 20, 30) as items 0 to 2. Too
        // few fail at the missing comma, too many at the closing parenthesis. Nested arrays use
        // nested parentheses.
        for (int i = 0; i < type->Count(); ++i) {
            if (i > 0) Expect(TTok::Comma);
            v.Item(i) = ParseConstValue(type->base);
        }
        Expect(TTok::RParen);
        return v;
    }
    if (type->tag == TType::Tag::Record && Is(TTok::LParen)) {
        Next();
        TValue v;
        // All fields get their initial values first, so fields that the constant leaves out are
        // still valid. The named ones may come in any order.
        InitValue(v, type);
        while (!Is(TTok::RParen)) {
            const TToken name = ExpectIdent();
            const int index = type->FieldIndex(name.key);
            if (index < 0)
                C.Error(name.pos,
                        QStringLiteral("Unknown field '%1' of '%2'").arg(name.text, type->Shown()));
            Expect(TTok::Colon);
            v.Item(index) = ParseConstValue(type->fields[size_t(index)].type);
            // A semicolon separates the fields; one before the closing parenthesis is accepted,
            // since the loop then ends at its own test.
            if (!Is(TTok::Semi)) break;
            Next();
        }
        Expect(TTok::RParen);
        return v;
    }
    TExpr* e = ParseExpr();
    return C.ConstValue(e, type, e->pos);
}

void TParser::ParseVarDecl() {
    // The names are gathered first because their type comes after them: a, b: Integer.
    std::vector<TToken> names{ExpectIdent()};
    while (Is(TTok::Comma)) {
        Next();
        names.push_back(ExpectIdent());
    }
    Expect(TTok::Colon);
    const TType* t = ParseType();
    std::vector<TSymbol*> syms;
    for (const TToken& n : names) syms.push_back(C.DeclareVar(n, t));
    if (Is(TTok::Eq)) {
        const TPos pos = Tok().pos;
        Next();
        if (names.size() != 1 || C.Level() != 0)
            C.Error(pos, QStringLiteral("Only a single global variable can be initialised"));
        TExpr* value;
        // A parenthesis begins a structured constant for an array or record only; for other types
        // it belongs to an expression.
        if ((t->tag == TType::Tag::Array || t->tag == TType::Tag::Record) && Is(TTok::LParen)) {
            const TPos vpos = Tok().pos;
            value = C.MakeConst(ParseConstValue(t), t, vpos);
        } else {
            value = ParseExpr();
        }
        // Building the reference for the assignment may mark the variable as used. The flag is put
        // back, so that the initialiser alone does not count as a use.
        const bool used = syms[0]->used;
        // An initialiser becomes an ordinary assignment, which ParseProgram places in front of the
        // main block.
        C.globalInits.push_back(C.Assign(C.VarRef(syms[0], names[0].pos), value, pos));
        syms[0]->used = used;
    }
    Expect(TTok::Semi);
}

// A missing list and an empty "()" both mean no parameters. Groups are separated by semicolons,
// and each has one mode, one type and at most one default for all its names.
std::vector<TParam> TParser::ParseParams() {
    std::vector<TParam> params;
    if (!Is(TTok::LParen)) return params;
    Next();
    if (Is(TTok::RParen)) {
        Next();
        return params;
    }
    for (;;) {
        TParamMode mode = TParamMode::Value;
        if (Is(TTok::kVar)) {
            mode = TParamMode::Var;
            Next();
        } else if (Is(TTok::kConst)) {
            mode = TParamMode::Const;
            Next();
        } else if (IsWord("out") && Peek().kind == TTok::Ident) {
            // `out` is not a reserved word, so it counts as a mode only when another identifier
            // follows: "out x: Integer" has the mode, "out: Integer" declares a parameter of that
            // name.
            mode = TParamMode::Out;
            Next();
        }
        std::vector<TToken> names{ExpectIdent()};
        while (Is(TTok::Comma)) {
            Next();
            names.push_back(ExpectIdent());
        }
        if (!Is(TTok::Colon)) Unexpected(TokenName(TTok::Colon));
        Next();
        const TType* t;
        if (Is(TTok::kArray)) {
            Next();
            Expect(TTok::kOf);
            // In a parameter list "array of T" is marked by the second argument as different from
            // the dynamic array type that ParseType builds.
            t = C.DynArrayType(ParseTypeName(), true);
        } else {
            t = ParseTypeName();
        }
        TExpr* def = nullptr;
        if (Is(TTok::Eq)) {
            Next();
            TExpr* e = ParseExpr();
            // The default must be constant and is converted to the parameter's type here, at the
            // declaration. In "a, b: Integer = 5" both parameters share this one node.
            def = C.MakeConst(C.ConstValue(e, t, e->pos), t, e->pos);
        }
        for (const TToken& n : names) {
            // Each name is added before the next is tested, so duplicates within a group are found
            // as well as those across groups. Case is ignored.
            for (const TParam& p : params)
                if (p.name.compare(n.text, Qt::CaseInsensitive) == 0)
                    C.Error(n.pos, QStringLiteral("Duplicate identifier '%1'").arg(n.text));
            params.push_back({n.text, t, mode, def});
        }
        if (!Is(TTok::Semi)) break;
        Next();
    }
    Expect(TTok::RParen);
    return params;
}

// Shared by script routines and registered ones. It declares the routine at once, before any body
// is parsed, so that the body can call its own routine.
TProc* TParser::ParseHeading(bool host, const THostFunction& function) {
    const bool isFunction = Is(TTok::kFunction);
    if (!isFunction && !Is(TTok::kProcedure))
        Unexpected(QStringLiteral("'procedure' or 'function'"));
    Next();
    const TToken name = ExpectIdent();
    std::vector<TParam> params = ParseParams();
    const TType* result = nullptr;
    if (isFunction) {
        Expect(TTok::Colon);
        result = ParseTypeName();
    }
    if (host && Is(TTok::Eof)) {
        // The last semicolon of a registered declaration may be left out.
    } else {
        // Within a text of several registered headings the semicolon is still required between
        // them.
        Expect(TTok::Semi);
    }
    TProc* proc = C.DeclareProc(name, std::move(params), result, host);
    if (host) proc->function = function;
    return proc;
}

// Parses a heading, its directives and, unless it is a forward declaration, local declarations and
// a body.
void TParser::ParseRoutine() {
    TProc* proc = ParseHeading(false, THostFunction());
    bool forward = false;
    for (;;) {
        // Directives are plain identifiers to the lexer and may come in any order and number.
        // Apart from `forward` they are accepted without effect.
        if (IsWord("forward")) {
            forward = true;
        } else if (!(IsWord("overload") || IsWord("stdcall") || IsWord("register") ||
                     IsWord("cdecl") || IsWord("pascal") || IsWord("safecall"))) {
            break;
        }
        Next();
        Expect(TTok::Semi);
    }
    // The body comes with a later heading of the same routine; nothing may be opened for it here.
    if (forward) return;
    if (proc->defined)
        C.Error(proc->pos, QStringLiteral("Duplicate identifier '%1'").arg(proc->name));
    // BeginBody and EndBody enclose the local declarations and the statements, so names declared
    // in between belong to this routine. ParseDeclarations leads back here for nested routines.
    C.BeginBody(proc);
    ParseDeclarations();
    Expect(TTok::kBegin);
    TBlock* body = ParseCompoundRest();
    Expect(TTok::Semi);
    C.EndBody(proc, body);
}

// Accepts only the name of a type, as parameters and results require; a type written out in place
// is refused.
const TType* TParser::ParseTypeName() {
    const TToken name = ExpectIdent();
    TSymbol* s = C.Lookup(name);
    if (s->kind != TSymbol::Kind::Type)
        C.Error(name.pos, QStringLiteral("Type identifier expected but '%1' found").arg(name.text));
    // The length in string[20] is parsed but not kept: the result is the same plain string type.
    if (s->type == C.types.str && Is(TTok::LBracket)) {
        Next();
        ParseExpr();
        Expect(TTok::RBracket);
    }
    return s->type;
}

// An index is either a type's name, as in array[TColor], or a range. An identifier may also be a
// constant that begins a range, array[First..Last], so its symbol is inspected before anything is
// consumed.
const TType* TParser::ParseIndexType() {
    if (Is(TTok::Ident)) {
        TSymbol* s = C.Find(Tok().key);
        if (s && s->kind == TSymbol::Kind::Type) {
            const TPos pos = Tok().pos;
            Next();
            return C.OrdinalIndexType(s->type, pos);
        }
    }
    TExpr* lo = ParseSimple();
    Expect(TTok::DotDot);
    TExpr* hi = ParseSimple();
    return C.SubrangeType(lo, hi);
}

// Parses any type, by name or written out. Since an opening parenthesis begins an enumeration, a
// subrange cannot start with one: (1 + 2)..10 is not read as a range.
const TType* TParser::ParseType() {
    const TNest nest(*this);
    const TPos pos = Tok().pos;
    switch (Tok().kind) {
        case TTok::LParen: {
            Next();
            std::vector<TToken> names{ExpectIdent()};
            while (Is(TTok::Comma)) {
                Next();
                names.push_back(ExpectIdent());
            }
            Expect(TTok::RParen);
            return C.EnumType(names);
        }
        case TTok::kPacked:
            // `packed` has no effect; the type behind it is parsed as usual.
            Next();
            return ParseType();
        case TTok::kSet: {
            Next();
            Expect(TTok::kOf);
            // Kept before parsing, so that an unsuitable element type is reported where it stands
            // rather than after it.
            const TPos epos = Tok().pos;
            return C.SetType(ParseType(), epos);
        }
        case TTok::kArray: {
            Next();
            if (Is(TTok::kOf)) {
                Next();
                return C.DynArrayType(ParseType(), false);
            }
            Expect(TTok::LBracket);
            std::vector<std::pair<const TType*, TPos>> indexes;
            for (;;) {
                const TPos ipos = Tok().pos;
                indexes.emplace_back(ParseIndexType(), ipos);
                if (!Is(TTok::Comma)) break;
                Next();
            }
            Expect(TTok::RBracket);
            Expect(TTok::kOf);
            const TType* t = ParseType();
            // Wrapped from the last index to the first: array[1..2, 1..3] of T first becomes
            // array[1..3] of T and then an array[1..2] of that, which is why a[i, j] and a[i][j]
            // mean the same element.
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
                t = C.ArrayType(it->first, t, it->second);
            return t;
        }
        case TTok::kRecord: {
            Next();
            TType* t = C.types.Make(TType::Tag::Record);
            while (!Is(TTok::kEnd)) {
                if (Is(TTok::kCase))
                    C.Error(Tok().pos, QStringLiteral("Variant records are not supported"));
                std::vector<TToken> names{ExpectIdent()};
                while (Is(TTok::Comma)) {
                    Next();
                    names.push_back(ExpectIdent());
                }
                Expect(TTok::Colon);
                const TType* ft = ParseType();
                for (const TToken& n : names) {
                    // The fields are added one by one, so a name repeated within one group is
                    // caught too. Keys are lower-cased, so X and x clash.
                    if (t->FieldIndex(n.key) >= 0)
                        C.Error(n.pos, QStringLiteral("Duplicate identifier '%1'").arg(n.text));
                    t->fields.push_back({n.text, n.key, ft});
                }
                // The semicolon before 'end' is optional: after one, the loop tests for 'end'
                // again.
                if (!Is(TTok::Semi)) break;
                Next();
            }
            Expect(TTok::kEnd);
            // Runs after the last field is added, so the checker sees the complete record.
            C.RecordDone(t, pos);
            return t;
        }
        case TTok::Ident: {
            TSymbol* s = C.Find(Tok().key);
            // Find gives null for an unknown name; Lookup is then called for its error, and the
            // next line relies on it not returning.
            if (!s) C.Lookup(Tok());
            if (s->kind == TSymbol::Kind::Type) return ParseTypeName();
            break;
        }
        default:
            break;
    }
    // What remains is a subrange such as 1..10 or -5..5. ParseSimple is enough for a bound, as
    // comparisons have no place there.
    TExpr* lo = ParseSimple();
    if (!Is(TTok::DotDot)) Unexpected(QStringLiteral("Type"));
    Next();
    TExpr* hi = ParseSimple();
    return C.SubrangeType(lo, hi);
}

// ---------------------------------------------------------------- statements

TBlock* TParser::ParseStatementList(std::initializer_list<TTok> ends) {
    // Parses statements up to one of `ends`, which is left for the caller: with several possible
    // ends it must see which one came.
    auto* block = C.program.Make<TBlock>(Tok().pos);
    for (;;) {
        TStmt* s = ParseStatement();
        // Empty statements come from a doubled semicolon or one before the closing word; dropping
        // them keeps them from costing a step at run time.
        if (!dynamic_cast<TEmpty*>(s)) block->stmts.push_back(s);
        if (Is(TTok::Semi)) {
            Next();
            continue;
        }
        for (TTok e : ends)
            if (Is(e)) return block;
        // At the end of the text the missing closing word is the better message; anywhere else two
        // statements lack a semicolon between them. The first of `ends` is the one named.
        if (Is(TTok::Eof)) Unexpected(TokenName(*ends.begin()));
        Unexpected(TokenName(TTok::Semi));
    }
}

TBlock* TParser::ParseCompoundRest() {
    TBlock* b = ParseStatementList({TTok::kEnd});
    Expect(TTok::kEnd);
    return b;
}

// Parses one statement without the semicolon behind it. Compound forms recurse, so each level of
// nesting is counted here.
TStmt* TParser::ParseStatement() {
    const TNest nest(*this);
    const TPos pos = Tok().pos;
    switch (Tok().kind) {
        case TTok::kBegin:
            Next();
            return ParseCompoundRest();
        case TTok::kIf: {
            Next();
            TExpr* cond = ParseExpr();
            Expect(TTok::kThen);
            TStmt* then = ParseStatement();
            TStmt* otherwise = nullptr;
            // An inner `if` takes the `else` before the outer one sees it, so it belongs to the
            // nearest `if`. After a semicolon the statement is over and an `else` is no longer
            // taken.
            if (Is(TTok::kElse)) {
                Next();
                otherwise = ParseStatement();
            }
            return C.If(cond, then, otherwise, pos);
        }
        case TTok::kWhile: {
            Next();
            TExpr* cond = ParseExpr();
            Expect(TTok::kDo);
            // Counted around the body alone: this is what permits `break` and `continue` in it,
            // and the count returns to its old value for the text behind the loop.
            ++FLoops;
            TStmt* body = ParseStatement();
            --FLoops;
            return C.While(cond, body, pos);
        }
        case TTok::kRepeat: {
            Next();
            ++FLoops;
            TBlock* body = ParseStatementList({TTok::kUntil});
            --FLoops;
            Expect(TTok::kUntil);
            return C.Repeat(body, ParseExpr(), pos);
        }
        case TTok::kFor: {
            Next();
            if (!Is(TTok::Ident)) Unexpected(QStringLiteral("Identifier"));
            // Saved because parsing the designator moves past the token, and BeginFor wants the
            // name as written.
            const QString name = Tok().text;
            TExpr* var = ParseDesignator();
            Expect(TTok::Assign);
            TExpr* from = ParseExpr();
            bool down = false;
            if (Is(TTok::kDownto)) {
                down = true;
                Next();
            } else {
                Expect(TTok::kTo);
            }
            TExpr* to = ParseExpr();
            Expect(TTok::kDo);
            ++FLoops;
            // Encloses the body only; both bounds are parsed before, so the checker can tell uses
            // of the variable inside the loop from those in its heading. Each BeginFor needs its
            // EndFor.
            C.BeginFor(var, name);
            TStmt* body = ParseStatement();
            C.EndFor();
            --FLoops;
            return C.For(var, from, to, down, body, pos);
        }
        case TTok::kCase:
            return ParseCase();
        case TTok::kTry:
            return ParseTry();
        case TTok::kRaise: {
            Next();
            // These tokens can directly follow a statement, so here `raise` stands without an
            // operand, and a null expression is passed on.
            if (Is(TTok::Semi) || Is(TTok::kEnd) || Is(TTok::kElse) || Is(TTok::kUntil) ||
                Is(TTok::kExcept) || Is(TTok::kFinally))
                return C.Raise(nullptr, pos);
            return C.Raise(ParseExpr(), pos);
        }
        case TTok::kWith:
        case TTok::kGoto:
            C.Error(pos, QStringLiteral("'%1' is not supported").arg(Tok().text));
        case TTok::Ident: {
            // Break, Continue and Exit are not reserved words but symbols, so they are recognised
            // by the kind of what the name resolves to.
            TSymbol* s = C.Lookup(Tok());
            if (s->kind == TSymbol::Kind::Break || s->kind == TSymbol::Kind::Continue) {
                if (FLoops == 0)
                    C.Error(pos, QStringLiteral("'%1' outside of a loop").arg(Tok().text));
                Next();
                return C.program.Make<TJump>(
                    pos, s->kind == TSymbol::Kind::Break ? TFlow::Break : TFlow::Continue);
            }
            if (s->kind == TSymbol::Kind::Exit) {
                Next();
                TExpr* value = nullptr;
                // Three forms: "Exit", "Exit()" and "Exit(value)"; the first two pass no value.
                if (Is(TTok::LParen)) {
                    Next();
                    if (!Is(TTok::RParen)) value = ParseExpr();
                    Expect(TTok::RParen);
                }
                return C.Exit(value, pos);
            }
            // An assignment and a call begin alike, so the designator is parsed first and the
            // token behind it decides. For a routine's name it already holds the call.
            TExpr* target = ParseDesignator();
            if (Is(TTok::Assign)) {
                const TPos apos = Tok().pos;
                Next();
                return C.Assign(target, ParseExpr(), apos);
            }
            // A common slip in Pascal, caught here for a clearer message than a missing semicolon
            // would give.
            if (Is(TTok::Eq)) C.Error(Tok().pos, QStringLiteral("':=' expected but '=' found"));
            return C.CallStatement(target, pos);
        }
        case TTok::Semi:
        case TTok::kEnd:
        case TTok::kUntil:
        case TTok::kElse:
        case TTok::kExcept:
        case TTok::kFinally:
        case TTok::Eof:
            // None of these tokens is consumed: they close an enclosing construct or separate
            // statements, and the caller is waiting for them.
            return C.program.Make<TEmpty>(pos);
        default:
            Unexpected(QStringLiteral("Statement"));
    }
}

// Labels go into one flat list, each with the number of its branch. "1, 3..5: A; 7: B" gives 1 and
// 3..5 for branch 0 and 7 for branch 1; a single label has a null upper bound.
TStmt* TParser::ParseCase() {
    const TPos pos = Tok().pos;
    Next();
    TExpr* selector = ParseExpr();
    Expect(TTok::kOf);
    std::vector<TChecker::TCaseLabel> labels;
    std::vector<TStmt*> branches;
    TStmt* otherwise = nullptr;
    // At least one branch with a label, as Pascal wants.
    if (Is(TTok::kEnd) || Is(TTok::kElse)) Unexpected(QStringLiteral("Expression"));
    while (!Is(TTok::kEnd) && !Is(TTok::kElse) && !IsWord("otherwise")) {
        // The branch is stored after its labels, so its index is the current size.
        const int branch = int(branches.size());
        for (;;) {
            TExpr* lo = ParseExpr();
            TExpr* hi = nullptr;
            if (Is(TTok::DotDot)) {
                Next();
                hi = ParseExpr();
            }
            labels.push_back({lo, hi, branch});
            if (!Is(TTok::Comma)) break;
            Next();
        }
        Expect(TTok::Colon);
        branches.push_back(ParseStatement());
        // Without a semicolon this was the last branch, and only an else part or 'end' may follow.
        if (!Is(TTok::Semi)) break;
        Next();
    }
    if (Is(TTok::kElse) || IsWord("otherwise")) {
        Next();
        // The else part holds a whole list of statements up to 'end', unlike a branch, which is a
        // single statement.
        otherwise = ParseStatementList({TTok::kEnd});
    }
    Expect(TTok::kEnd);
    return C.Case(selector, labels, std::move(branches), otherwise, pos);
}

// Both forms begin alike, so the kind of node is chosen once the body has ended at `except` or
// `finally`.
TStmt* TParser::ParseTry() {
    const TPos pos = Tok().pos;
    Next();
    TBlock* body = ParseStatementList({TTok::kExcept, TTok::kFinally});
    if (Is(TTok::kFinally)) {
        Next();
        auto* s = C.program.Make<TTryFinally>(pos);
        s->body = body;
        s->final = ParseStatementList({TTok::kEnd});
        Expect(TTok::kEnd);
        return s;
    }
    Expect(TTok::kExcept);
    auto* s = C.program.Make<TTryExcept>(pos);
    s->body = body;
    if (IsWord("on")) {
        while (IsWord("on")) {
            Next();
            // Either a variable, as in "on E: Exception do", or the type itself, as in "on
            // Exception do"; the colon decides.
            TToken name = ExpectIdent();
            TVarAccess* var = nullptr;
            if (Is(TTok::Colon)) {
                Next();
                const TToken typeName = ExpectIdent();
                TSymbol* t = C.Lookup(typeName);
                // There is a single exception type, so any other name is refused, even that of a
                // valid type.
                if (t->kind != TSymbol::Kind::Type || t->type != C.types.exception)
                    C.Error(typeName.pos,
                            QStringLiteral("Exception expected but '%1' found").arg(typeName.text));
                var = C.HandlerVariable(name, name.pos);
            } else {
                TSymbol* t = C.Lookup(name);
                if (t->kind != TSymbol::Kind::Type || t->type != C.types.exception)
                    C.Error(name.pos,
                            QStringLiteral("Exception expected but '%1' found").arg(name.text));
            }
            Expect(TTok::kDo);
            TStmt* body = ParseStatement();
            // Matches the scope that comes with the handler's variable, which is visible in this
            // handler alone. The form without a variable has none to close.
            if (var) C.CloseScope();
            s->handlers.push_back({var, body});
            if (!Is(TTok::Semi)) break;
            Next();
        }
        if (Is(TTok::kElse)) {
            Next();
            s->otherwise = ParseStatementList({TTok::kEnd});
        }
    } else {
        // Without any `on`, the whole except part is stored where the `else` of a handler list
        // would go.
        s->otherwise = ParseStatementList({TTok::kEnd});
    }
    Expect(TTok::kEnd);
    return s;
}

// ---------------------------------------------------------------- expressions

TExpr* TParser::ParseExpr() {
    // Comparisons bind loosest, and one is taken at most. As `and` binds tighter, "a = b and c =
    // d" starts as a = (b and c) and then meets a second '=' that does not fit: such conditions
    // need parentheses.
    TExpr* l = ParseSimple();
    TBinaryOp op;
    switch (Tok().kind) {
        case TTok::Eq:
            op = TBinaryOp::Eq;
            break;
        case TTok::Ne:
            op = TBinaryOp::Ne;
            break;
        case TTok::Lt:
            op = TBinaryOp::Lt;
            break;
        case TTok::Gt:
            op = TBinaryOp::Gt;
            break;
        case TTok::Le:
            op = TBinaryOp::Le;
            break;
        case TTok::Ge:
            op = TBinaryOp::Ge;
            break;
        case TTok::kIn:
            op = TBinaryOp::In;
            break;
        default:
            return l;
    }
    // Operators are reported at their own place, not at that of the left operand.
    const TPos pos = Next().pos;
    return C.Binary(op, l, ParseSimple(), pos);
}

TExpr* TParser::ParseSimple() {
    // The result so far becomes the left operand of the next operator, which groups from the left:
    // 10 - 4 - 3 is (10 - 4) - 3 = 3.
    TExpr* l = ParseTerm();
    for (;;) {
        TBinaryOp op;
        switch (Tok().kind) {
            case TTok::Plus:
                op = TBinaryOp::Add;
                break;
            case TTok::Minus:
                op = TBinaryOp::Sub;
                break;
            case TTok::kOr:
                op = TBinaryOp::Or;
                break;
            case TTok::kXor:
                op = TBinaryOp::Xor;
                break;
            default:
                return l;
        }
        const TPos pos = Next().pos;
        l = C.Binary(op, l, ParseTerm(), pos);
    }
}

TExpr* TParser::ParseTerm() {
    // Same scheme one level tighter, so 2 + 3 * 4 hands 3 * 4 to the addition as a finished
    // operand. In Pascal `and` and the shifts belong to this level.
    TExpr* l = ParseFactor();
    for (;;) {
        TBinaryOp op;
        switch (Tok().kind) {
            case TTok::Star:
                op = TBinaryOp::Mul;
                break;
            case TTok::Slash:
                op = TBinaryOp::Slash;
                break;
            case TTok::kDiv:
                op = TBinaryOp::Div;
                break;
            case TTok::kMod:
                op = TBinaryOp::Mod;
                break;
            case TTok::kAnd:
                op = TBinaryOp::And;
                break;
            case TTok::kShl:
                op = TBinaryOp::Shl;
                break;
            case TTok::kShr:
                op = TBinaryOp::Shr;
                break;
            default:
                return l;
        }
        const TPos pos = Next().pos;
        l = C.Binary(op, l, ParseFactor(), pos);
    }
}

// Parses an operand with its prefix operators. These recurse into ParseFactor itself and so bind
// tightest: -a * b is (-a) * b, and "not a = b" is (not a) = b.
TExpr* TParser::ParseFactor() {
    const TNest nest(*this);
    const TToken& t = Tok();
    const TPos pos = t.pos;
    switch (t.kind) {
        case TTok::Int:
            Next();
            return C.IntConst(t.ival, pos);
        case TTok::Real:
            Next();
            return C.FloatConst(t.fval, pos);
        case TTok::Str:
            Next();
            return C.StrConst(t.text, pos);
        case TTok::LParen: {
            Next();
            TExpr* e = ParseExpr();
            Expect(TTok::RParen);
            return e;
        }
        case TTok::kNil:
            Next();
            // `nil` is an empty array value with a type of its own.
            return C.MakeConst(TValue::MakeArray(0), C.types.nil, pos);
        case TTok::kNot:
            Next();
            return C.Not(ParseFactor(), pos);
        case TTok::Minus:
            Next();
            return C.Negate(ParseFactor(), pos);
        case TTok::Plus: {
            Next();
            TExpr* e = ParseFactor();
            // A unary plus changes nothing and adds no node, so its operand is checked here.
            if (!e->type->IsNumeric())
                C.Error(pos, QStringLiteral("Operator not applicable to this operand type"));
            return e;
        }
        case TTok::LBracket: {
            Next();
            // Each item is a value or a range; for a single value the second pointer is null. [1,
            // 3..5] gives two items and [] gives none.
            std::vector<std::pair<TExpr*, TExpr*>> items;
            while (!Is(TTok::RBracket)) {
                TExpr* a = ParseExpr();
                TExpr* b = nullptr;
                if (Is(TTok::DotDot)) {
                    Next();
                    b = ParseExpr();
                }
                items.emplace_back(a, b);
                if (!Is(TTok::Comma)) break;
                Next();
            }
            Expect(TTok::RBracket);
            return C.SetConstructor(std::move(items), pos);
        }
        case TTok::Ident:
            return ParseDesignator();
        default:
            Unexpected(QStringLiteral("Expression"));
    }
}

// `end` receives the place of the closing parenthesis, or of the token after the name when there
// is no list, for messages about the argument count.
std::vector<TExpr*> TParser::ParseArgs(bool format, TPos& end) {
    std::vector<TExpr*> args;
    end = Tok().pos;
    if (!Is(TTok::LParen)) return args;
    Next();
    while (!Is(TTok::RParen)) {
        // Format('%d %s', [a, b]) becomes three arguments: the format, a and b. In any other
        // position a bracket is parsed by ParseExpr and means a set.
        if (format && args.size() == 1 && Is(TTok::LBracket)) {
            // Format's array of arguments: its elements follow the format.
            Next();
            while (!Is(TTok::RBracket)) {
                args.push_back(ParseExpr());
                if (!Is(TTok::Comma)) break;
                Next();
            }
            Expect(TTok::RBracket);
        } else {
            args.push_back(ParseExpr());
        }
        if (!Is(TTok::Comma)) break;
        Next();
    }
    end = Tok().pos;
    Expect(TTok::RParen);
    return args;
}

// Parses a name with what belongs to it: call arguments, a typecast's operand, then any fields and
// indexes. The symbol's kind decides how the name is read.
TExpr* TParser::ParseDesignator() {
    const TToken name = ExpectIdent();
    TSymbol* s = C.Lookup(name);
    TExpr* e = nullptr;
    TPos end;
    switch (s->kind) {
        case TSymbol::Kind::Var:
            e = C.VarRef(s, name.pos);
            break;
        case TSymbol::Kind::Const:
            // A new node for each use carries the place of that use, so messages do not point at
            // the declaration.
            e = C.MakeConst(s->value->value, s->type, name.pos);
            break;
        case TSymbol::Kind::Type:
            if (Is(TTok::LParen)) {
                Next();
                TExpr* x = ParseExpr();
                Expect(TTok::RParen);
                e = C.Typecast(s->type, x, name.pos);
            } else if (s->type == C.types.exception && Is(TTok::Dot) &&
                       Peek().key == QLatin1String("create")) {
                // Exception.Create('text') stands for its message.
                Next();
                // The first step passed the dot and this one passes `Create`. The exception's text
                // alone is returned, as a string.
                Next();
                Expect(TTok::LParen);
                TExpr* x = ParseExpr();
                Expect(TTok::RParen);
                return C.Coerce(x, C.types.str, x->pos);
            } else {
                return C.TypeRef(s->type, name.pos);
            }
            break;
        case TSymbol::Kind::Proc: {
            TProc* proc = s->proc;
            // Inside a function its own name before ':=' is the result variable; elsewhere it is a
            // call. In "Fact := n * Fact(n - 1)" the first is the result and the second recurses.
            if (proc->result && Is(TTok::Assign) && C.Inside(proc)) {
                e = C.ResultRef(proc, name.pos);
            } else {
                // A routine may be called without parentheses, so a missing list simply means no
                // arguments.
                std::vector<TExpr*> args = ParseArgs(false, end);
                e = C.Call(proc, std::move(args), name.pos, end);
            }
            break;
        }
        case TSymbol::Kind::Builtin: {
            std::vector<TExpr*> args = ParseArgs(s->builtin == TBuiltin::Format, end);
            e = C.Builtin(s->builtin, s->name, std::move(args), name.pos, end);
            break;
        }
        default:
            C.Error(name.pos,
                    QStringLiteral("'%1' is not allowed in an expression").arg(name.text));
    }
    // Suffixes apply to whatever was built so far, so f(x).y[3] works on a call's result, and each
    // one wraps the expression before it.
    for (;;) {
        if (Is(TTok::Dot)) {
            Next();
            e = C.Field(e, ExpectIdent());
        } else if (Is(TTok::LBracket)) {
            Next();
            for (;;) {
                TExpr* index = ParseExpr();
                // Several indexes in one bracket are applied one after the other, so a[1, 2]
                // builds the same tree as a[1][2].
                e = C.Index(e, index, index->pos);
                if (!Is(TTok::Comma)) break;
                Next();
            }
            Expect(TTok::RBracket);
        } else {
            return e;
        }
    }
}

}  // namespace pascal
