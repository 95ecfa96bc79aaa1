// Lexer and preprocessor: turns script text into tokens, following {$I}
// includes and {$IFDEF} branches, and skipping the three comment forms.
#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace pascal {

// A place in the sources: file 0 is the main script, others are includes.
struct TPos {
    int line = 0;
    int col = 0;
    int file = 0;
};

// The first error of a compilation; the compilation stops there.
struct TCompileError {
    TPos pos;
    QString text;
};

enum class TTok : uint8_t {
    Eof,
    Ident,
    Int,
    Real,
    Str,
    // symbols
    Plus,
    Minus,
    Star,
    Slash,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Assign,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Comma,
    Semi,
    Colon,
    Dot,
    DotDot,
    Caret,
    At,
    // reserved words
    kAnd,
    kArray,
    kBegin,
    kCase,
    kConst,
    kDiv,
    kDo,
    kDownto,
    kElse,
    kEnd,
    kExcept,
    kFinally,
    kFor,
    kFunction,
    kGoto,
    kIf,
    kIn,
    kLabel,
    kMod,
    kNil,
    kNot,
    kOf,
    kOr,
    kPacked,
    kProcedure,
    kProgram,
    kRaise,
    kRecord,
    kRepeat,
    kSet,
    kShl,
    kShr,
    kThen,
    kTo,
    kTry,
    kType,
    kUntil,
    kUses,
    kVar,
    kWhile,
    kWith,
    kXor,
};

struct TToken {
    TTok kind = TTok::Eof;
    TPos pos;
    QString text;  // as written (identifiers), or the string literal's value
    QString key;   // identifiers: lower-cased, for case-insensitive lookup
    int64_t ival = 0;
    double fval = 0;
};

// How a token kind is written, for messages: "';'", "'end'", "identifier".
QString TokenName(TTok kind);
// How a token is shown in "... but X found": "'foo'", "'end'", "end of file".
QString TokenShown(const TToken& tok);

class TLexer {
public:
    // `files` receives the names of the sources (index = TPos::file); the
    // main script is entry 0 and may have an empty name.
    TLexer(std::vector<QString>& files, QSet<QString>& defines);

    // Tokenizes a whole source, includes expanded, ending with one Eof.
    // Throws TCompileError.
    std::vector<TToken> Tokenize(const QString& text, const QString& fileName);

    // An include file larger than this, or includes adding up to more
    // than kMaxIncludedBytes, are refused: a script is text of a few pages.
    static constexpr qint64 kMaxIncludeBytes = qint64(4) << 20;
    static constexpr qint64 kMaxIncludedBytes = qint64(16) << 20;

private:
    void Scan(const QString& text, int fileIndex, int depth, std::vector<TToken>& out);
    // The text of an include file; only a regular file is read (a device or
    // a pipe could block or never end).
    QString ReadInclude(const QString& path, const QString& shown, TPos pos);

    std::vector<QString>& FFiles;
    QSet<QString>& FDefines;
    qint64 FIncluded = 0;
};

}  // namespace pascal
