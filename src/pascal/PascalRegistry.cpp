/*
 * Lets the host add routines, types and constants to a checker from Pascal declaration text. Each
 * entry point runs its work through one guard, which lexes and parses the text, declares the
 * result, and turns a compile or runtime error into false plus a message. On success the error
 * string is left untouched.
 */
#include "PascalRegistry.h"

#include "PascalInterpreter.h"
#include "PascalParser.h"

namespace pascal {

namespace {

std::vector<TToken> Tokens(const QString& text) {
    std::vector<QString> files;
    QSet<QString> defines;
    TLexer lexer(files, defines);
    std::vector<TToken> tokens = lexer.Tokenize(text, QString());
    // Places in a declaration text are not places in the script.
    for (TToken& t : tokens) t.pos.file = 0;
    return tokens;
}

QString Where(const TCompileError& e, const QString& text) {
    QString where = text.contains(QLatin1Char('\n'))
                        ? QStringLiteral(" at line %1, column %2").arg(e.pos.line).arg(e.pos.col)
                        : QStringLiteral(" at column %1").arg(e.pos.col);
    return e.text + where;
}

// Runs `parse` on the host scope; a failure takes back what it declared.
template <class F>
bool Guarded(TChecker& checker, const QString& text, QString& error, F parse) {
    // Taken before parsing: if the third of three headings fails, the first two go as well.
    const size_t mark = checker.Mark();
    try {
        parse();
        return true;
    } catch (const TCompileError& e) {
        checker.Rollback(mark);
        error = Where(e, text);
        return false;
    } catch (const TRuntimeError& e) {
        checker.Rollback(mark);
        error = e.text;
        return false;
    }
}

TToken NameToken(TChecker& checker, const QString& name) {
    std::vector<TToken> t = Tokens(name);
    // A lone identifier lexes to two tokens, itself and a closing one, so "a b" or an empty name
    // is refused.
    if (t.size() != 2 || t[0].kind != TTok::Ident)
        checker.Error(TPos{1, 1, 0}, QStringLiteral("'%1' is not an identifier").arg(name));
    return t[0];
}

}  // namespace

bool RegisterRoutine(TChecker& checker, const QString& declaration, const THostFunction& function,
                     QString& error) {
    return Guarded(checker, declaration, error, [&]() {
        // Thrown inside the guard, so an empty function is reported like a syntax error.
        if (!function) checker.Error(TPos{1, 1, 0}, QStringLiteral("No function bound"));
        TParser parser(Tokens(declaration), checker);
        parser.ParseHostRoutines(function);
    });
}

bool RegisterType(TChecker& checker, const QString& name, const QString& declaration,
                  QString& error) {
    return Guarded(checker, declaration, error, [&]() {
        const TToken tok = NameToken(checker, name);
        TParser parser(Tokens(declaration), checker);
        // The declaration is parsed before the name is declared, so it cannot refer to the new
        // type.
        checker.DeclareType(tok, parser.ParseHostType());
    });
}

bool RegisterConstant(TChecker& checker, const QString& name, const QString& typeName,
                      const TValue& value, QString& error) {
    return Guarded(checker, typeName, error, [&]() {
        const TToken tok = NameToken(checker, name);
        TParser parser(Tokens(typeName), checker);
        const TType* type = parser.ParseHostType();
        // Coercion works in place, so it needs a copy of the caller's constant value.
        TValue v = value;
        CoerceValue(v, type);
        if (type->IsOrdinal()) {
            int64_t i = v.RawInt();
            if (!CastOrdinal(i, type))
                checker.Error(TPos{1, 1, 0}, QStringLiteral("Value out of range"));
            // Stores back the integer that went through the cast.
            v.SetInteger(i);
        }
        checker.DeclareConst(tok, checker.MakeConst(std::move(v), type, TPos{}));
    });
}

}  // namespace pascal
