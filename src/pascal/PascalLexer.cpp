/*
 * Turns script text into one flat list of tokens and renders tokens and messages as text for the
 * user. Tokenize registers the main script's name, runs Scan over its text and appends the closing
 * Eof. Scan resolves directives as it meets them: an include is read by ReadInclude and scanned by
 * a recursive call that appends to the same list, so the parser sees no seam. The symbol set and
 * the list of file names are shared by all these scans, while open conditions belong to a single
 * source. Errors leave as TCompileError with the place where the offending text begins.
 */
#include "PascalLexer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "PascalMessage.h"

namespace pascal {

namespace {

// Maps the lower-case spelling to the token kind. Scan looks up by an identifier's lower-cased
// key, so a new entry must be written in lower case; TokenName searches the same table the other
// way round. The table is built on the first call and shared from then on.
const QHash<QString, TTok>& ReservedWords() {
    static const QHash<QString, TTok> words = {
        {"and", TTok::kAnd},
        {"array", TTok::kArray},
        {"begin", TTok::kBegin},
        {"case", TTok::kCase},
        {"const", TTok::kConst},
        {"div", TTok::kDiv},
        {"do", TTok::kDo},
        {"downto", TTok::kDownto},
        {"else", TTok::kElse},
        {"end", TTok::kEnd},
        {"except", TTok::kExcept},
        {"finally", TTok::kFinally},
        {"for", TTok::kFor},
        {"function", TTok::kFunction},
        {"goto", TTok::kGoto},
        {"if", TTok::kIf},
        {"in", TTok::kIn},
        {"label", TTok::kLabel},
        {"mod", TTok::kMod},
        {"nil", TTok::kNil},
        {"not", TTok::kNot},
        {"of", TTok::kOf},
        {"or", TTok::kOr},
        {"packed", TTok::kPacked},
        {"procedure", TTok::kProcedure},
        {"program", TTok::kProgram},
        {"raise", TTok::kRaise},
        {"record", TTok::kRecord},
        {"repeat", TTok::kRepeat},
        {"set", TTok::kSet},
        {"shl", TTok::kShl},
        {"shr", TTok::kShr},
        {"then", TTok::kThen},
        {"to", TTok::kTo},
        {"try", TTok::kTry},
        {"type", TTok::kType},
        {"until", TTok::kUntil},
        {"uses", TTok::kUses},
        {"var", TTok::kVar},
        {"while", TTok::kWhile},
        {"with", TTok::kWith},
        {"xor", TTok::kXor},
    };
    return words;
}

// Letters are judged by Unicode, so accented and non-Latin names are valid identifiers; digits may
// follow but not begin one.
bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// Numbers are written with ASCII digits only (isxdigit() and friends are
// undefined for values beyond unsigned char).
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
// Both letter cases count, so $ff and $FF scan alike.
bool IsHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return IsDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// One condition of {$IFDEF}/{$IFNDEF}: whether its branch is taken, whether
// {$ELSE} was seen, and where it began (for the message when it is not closed).
struct TCondition {
    // Already includes the state of the enclosing branches, so looking at the innermost condition
    // is enough to know whether tokens are kept.
    bool taken;
    // Whether the surrounding text was active when the condition opened; {$ELSE} needs it so that
    // it cannot switch on a branch nested in skipped text.
    bool outerActive;
    // Set by the first {$ELSE}, so that a second one for the same condition is refused.
    bool elseSeen;
    TPos pos;
};

}  // namespace

// Code 1 becomes #$01 and code 27 becomes #$1B: two hex digits, padded with a zero and
// upper-cased. Tabs and line ends are escaped too, which keeps a message on one line.
QString ShownText(const QString& text) {
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    // Text without control characters is returned as it is, without being rebuilt.
    if (std::none_of(text.begin(), text.end(), control)) return text;
    QString shown;
    for (QChar c : text) {
        if (control(c))
            shown += QStringLiteral("#$%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// Joins kind, place and text. The file name passes through ShownText as well, since it may come
// from an include directive in the script.
QString TMessage::ToString() const {
    QString kindText;
    switch (kind) {
        case Kind::Error:
            kindText = QStringLiteral("[Error]");
            break;
        case Kind::Warning:
            kindText = QStringLiteral("[Warning]");
            break;
        case Kind::Hint:
            kindText = QStringLiteral("[Hint]");
            break;
    }
    // Lines count from 1, so 0 marks a message without a place; the colon then follows the kind
    // directly.
    if (line <= 0) return kindText + QStringLiteral(": ") + ShownText(text);
    QString place = QStringLiteral("(%1:%2)").arg(line).arg(column);
    if (!file.isEmpty()) place = ShownText(file) + place;
    return kindText + QLatin1Char(' ') + place + QStringLiteral(": ") + ShownText(text);
}

// Symbols are spelled out in the switch; reserved words fall through to a search of the keyword
// table by value, so a new keyword needs no case here.
QString TokenName(TTok kind) {
    switch (kind) {
        case TTok::Eof:
            return QStringLiteral("end of file");
        case TTok::Ident:
            return QStringLiteral("identifier");
        case TTok::Int:
        case TTok::Real:
            return QStringLiteral("number");
        case TTok::Str:
            return QStringLiteral("string constant");
        case TTok::Plus:
            return QStringLiteral("'+'");
        case TTok::Minus:
            return QStringLiteral("'-'");
        case TTok::Star:
            return QStringLiteral("'*'");
        case TTok::Slash:
            return QStringLiteral("'/'");
        case TTok::Eq:
            return QStringLiteral("'='");
        case TTok::Ne:
            return QStringLiteral("'<>'");
        case TTok::Lt:
            return QStringLiteral("'<'");
        case TTok::Gt:
            return QStringLiteral("'>'");
        case TTok::Le:
            return QStringLiteral("'<='");
        case TTok::Ge:
            return QStringLiteral("'>='");
        case TTok::Assign:
            return QStringLiteral("':='");
        case TTok::LParen:
            return QStringLiteral("'('");
        case TTok::RParen:
            return QStringLiteral("')'");
        case TTok::LBracket:
            return QStringLiteral("'['");
        case TTok::RBracket:
            return QStringLiteral("']'");
        case TTok::Comma:
            return QStringLiteral("','");
        case TTok::Semi:
            return QStringLiteral("';'");
        case TTok::Colon:
            return QStringLiteral("':'");
        case TTok::Dot:
            return QStringLiteral("'.'");
        case TTok::DotDot:
            return QStringLiteral("'..'");
        case TTok::Caret:
            return QStringLiteral("'^'");
        case TTok::At:
            return QStringLiteral("'@'");
        default:
            break;
    }
    const auto& words = ReservedWords();
    for (auto it = words.begin(); it != words.end(); ++it)
        if (it.value() == kind) return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    return QStringLiteral("token");
}

// Identifiers and numbers are shown as the script spells them. A string is named by its kind
// alone, as its value may be long or hold control characters.
QString TokenShown(const TToken& tok) {
    switch (tok.kind) {
        case TTok::Eof:
            return QStringLiteral("end of file");
        case TTok::Ident:
        case TTok::Int:
        case TTok::Real:
            return QLatin1Char('\'') + tok.text + QLatin1Char('\'');
        case TTok::Str:
            return QStringLiteral("string constant");
        default:
            return TokenName(tok.kind);
    }
}

// Both containers are kept by reference: they must outlive the lexer, and the caller sees the file
// names and the defines that scanning adds or removes.
TLexer::TLexer(std::vector<QString>& files, QSet<QString>& defines)
    : FFiles(files), FDefines(defines) {}

// `files` should be empty on entry, because the Eof token is given file 0 whatever index the main
// script receives. The byte count of the includes is not reset between calls.
std::vector<TToken> TLexer::Tokenize(const QString& text, const QString& fileName) {
    std::vector<TToken> out;
    FFiles.push_back(fileName);
    Scan(text, int(FFiles.size()) - 1, 0, out);
    // The end of file sits at the end of the main script's text.
    TToken eof;
    eof.kind = TTok::Eof;
    const int lastLineStart = int(text.lastIndexOf(QLatin1Char('\n'))) + 1;
    eof.pos = TPos{int(text.count(QLatin1Char('\n'))) + 1, int(text.size()) - lastLineStart + 1, 0};
    out.push_back(eof);
    return out;
}

// `path` is the resolved name that is opened, `shown` the name as the script wrote it, used in the
// messages. `pos` is the place of the directive, so a failure is reported in the including source.
QString TLexer::ReadInclude(const QString& path, const QString& shown, TPos pos) {
    const QFileInfo info(path);
    if (!info.exists())
        throw TCompileError{pos, QStringLiteral("Cannot open include file '%1'").arg(shown)};
    if (!info.isFile())
        throw TCompileError{pos, QStringLiteral("Include file '%1' is not a file").arg(shown)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TCompileError{pos, QStringLiteral("Cannot open include file '%1'").arg(shown)};
    // Read no more than the limit, whatever size the file claims.
    const QByteArray bytes = file.read(kMaxIncludeBytes + 1);
    // One byte more than the limit was asked for, so a file of exactly the limit passes and a
    // longer one is recognised without reading it whole.
    if (bytes.size() > kMaxIncludeBytes)
        throw TCompileError{pos, QStringLiteral("Include file '%1' is too large").arg(shown)};
    // A file included twice counts twice. This bounds the total work even when small files include
    // each other many times over.
    FIncluded += bytes.size();
    if (FIncluded > kMaxIncludedBytes)
        throw TCompileError{pos, QStringLiteral("Included files are too large in all")};
    return QString::fromUtf8(bytes);
}

// Makes one pass over a source; each turn of the main loop skips something or scans one token.
// Text in a branch not taken is still scanned and its tokens dropped at the end of the turn, so it
// must be lexically valid: an unterminated string there is an error too.
void TLexer::Scan(const QString& text, int fileIndex, int depth, std::vector<TToken>& out) {
    const int n = int(text.size());
    int i = 0;
    int line = 1;
    // Index of the current line's first character; a column is the distance from it plus 1. It
    // must change together with `line`.
    int lineStart = 0;
    std::vector<TCondition> conditions;
    auto active = [&]() { return conditions.empty() || conditions.back().taken; };
    auto here = [&](int at) { return TPos{line, at - lineStart + 1, fileIndex}; };
    // Throws, so the code after a call may rely on the tested condition being met.
    auto fail = [&](TPos pos, const QString& msg) { throw TCompileError{pos, msg}; };
    // Advances over text[from, to), counting line ends.
    auto skipTo = [&](int to) {
        // Needed for spans that may hold line ends, such as block comments; moving `i` directly
        // over them would shift every later position.
        for (; i < to; ++i) {
            if (text[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        }
    };

    while (i < n) {
        const QChar c = text[i];
        // Tested before isSpace, which also accepts a line end and would skip it without counting
        // the line.
        if (c == QLatin1Char('\n')) {
            ++i;
            ++line;
            lineStart = i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Taken before `i` moves, so an error inside a long token or comment points at its
        // beginning.
        const TPos pos = here(i);
        // Comments and directives.
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
            // The line end itself is left for the main loop, which counts it.
            continue;
        }
        if (c == QLatin1Char('(') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            // The search starts after the star, so "(*)" opens a comment and does not also close
            // it. Comments do not nest: the first "*)" ends one.
            const int end = int(text.indexOf(QStringLiteral("*)"), i + 2));
            if (end < 0) fail(pos, QStringLiteral("Unterminated comment"));
            skipTo(end + 2);
            continue;
        }
        if (c == QLatin1Char('{')) {
            const int end = int(text.indexOf(QLatin1Char('}'), i + 1));
            if (end < 0) fail(pos, QStringLiteral("Unterminated comment"));
            const bool directive = i + 1 < n && text[i + 1] == QLatin1Char('$');
            const QString body = directive ? text.mid(i + 2, end - i - 2) : QString();
            // Moves past the directive first, so scanning resumes behind it once an include has
            // been processed; `pos` still holds its beginning.
            skipTo(end + 1);
            if (!directive) continue;
            int k = 0;
            while (k < body.size() && (body[k].isLetter())) ++k;
            // The leading letters are the directive's name, in either case; the rest is its
            // argument, so {$R+} gives R and "+".
            const QString name = body.left(k).toUpper();
            QString arg = body.mid(k).trimmed();
            // Conditions and defines use the first word alone, lower-cased: {$IFDEF Debug mode}
            // tests "debug". `arg` keeps its case and its spaces for file names.
            const QString symbol = arg.section(QLatin1Char(' '), 0, 0).toLower();
            // The three condition directives come before the test of active(), as the stack must
            // follow nested conditions inside skipped text to pair each {$ENDIF} correctly.
            if (name == QLatin1String("IFDEF") || name == QLatin1String("IFNDEF")) {
                const bool outer = active();
                bool cond = FDefines.contains(symbol);
                if (name == QLatin1String("IFNDEF")) cond = !cond;
                conditions.push_back({outer && cond, outer, false, pos});
            } else if (name == QLatin1String("ELSE")) {
                if (conditions.empty() || conditions.back().elseSeen)
                    fail(pos, QStringLiteral("{$ELSE} without {$IFDEF}"));
                TCondition& top = conditions.back();
                top.elseSeen = true;
                // Inside a skipped branch outerActive is false, so the {$ELSE} part stays off as
                // well; otherwise it is the opposite of the first part.
                top.taken = top.outerActive && !top.taken;
            } else if (name == QLatin1String("ENDIF")) {
                if (conditions.empty()) fail(pos, QStringLiteral("{$ENDIF} without {$IFDEF}"));
                conditions.pop_back();
            } else if (!active()) {
                // Other directives of a branch not taken do nothing.
            } else if (name == QLatin1String("DEFINE")) {
                if (symbol.isEmpty()) fail(pos, QStringLiteral("Identifier expected in {$DEFINE}"));
                // The set is shared by all sources, so a symbol defined in an include stays
                // defined after returning to the including text.
                FDefines.insert(symbol);
            } else if (name == QLatin1String("UNDEF")) {
                FDefines.remove(symbol);
            } else if (name == QLatin1String("I") || name == QLatin1String("INCLUDE")) {
                // Quotes around the name are optional and are removed as a pair; a single quote
                // character alone is left in place.
                if (arg.size() >= 2 && arg.startsWith(QLatin1Char('\'')) &&
                    arg.endsWith(QLatin1Char('\'')))
                    arg = arg.mid(1, arg.size() - 2);
                if (arg.isEmpty()) fail(pos, QStringLiteral("File name expected in {$I}"));
                // The main script has depth 0, so includes may reach depth 16. This also stops a
                // file that includes itself.
                if (depth >= 16) fail(pos, QStringLiteral("Include files nested too deeply"));
                // A reference into the vector: it must not be used after the push_back below,
                // which may move the elements.
                const QString& including = FFiles[size_t(fileIndex)];
                // Relative names start from the directory of the including source, or from the
                // current directory when that source has no name.
                const QDir base =
                    including.isEmpty() ? QDir::current() : QFileInfo(including).absoluteDir();
                const QString path = QDir::isAbsolutePath(arg) ? arg : base.filePath(arg);
                const QString included = ReadInclude(path, arg, pos);
                // Registered before the scan, since its positions and its own relative includes
                // refer to this index.
                FFiles.push_back(QDir::cleanPath(path));
                Scan(included, int(FFiles.size()) - 1, depth + 1, out);
            }
            // Other directives ({$R}, {$MODE}, ...) mean nothing here.
            continue;
        }

        TToken tok;
        tok.pos = pos;
        if (IsIdentStart(c)) {
            int j = i + 1;
            while (j < n && IsIdentPart(text[j])) ++j;
            tok.text = text.mid(i, j - i);
            // The lower-cased key makes names and keywords case-insensitive, while `text` keeps
            // the spelling for messages.
            tok.key = tok.text.toLower();
            i = j;
            const auto& words = ReservedWords();
            auto it = words.constFind(tok.key);
            tok.kind = it == words.constEnd() ? TTok::Ident : it.value();
        } else if (IsDigit(c) || (c == QLatin1Char('$') && i + 1 < n && IsHexDigit(text[i + 1]))) {
            int j = i;
            bool ok = true;
            if (c == QLatin1Char('$')) {
                ++j;
                while (j < n && IsHexDigit(text[j])) ++j;
                tok.text = text.mid(i, j - i);
                tok.kind = TTok::Int;
                // Hex literals may use all 64 bits: $FFFFFFFFFFFFFFFF is accepted and becomes -1
                // by the cast. Anything wider clears `ok`.
                tok.ival = int64_t(tok.text.mid(1).toULongLong(&ok, 16));
            } else {
                while (j < n && IsDigit(text[j])) ++j;
                bool real = false;
                // The dot belongs to the number only when a digit follows, so "1..5" scans as 1,
                // '..' and 5.
                if (j + 1 < n && text[j] == QLatin1Char('.') && IsDigit(text[j + 1])) {
                    real = true;
                    ++j;
                    while (j < n && IsDigit(text[j])) ++j;
                }
                if (j < n && (text[j] == QLatin1Char('e') || text[j] == QLatin1Char('E'))) {
                    // `k` looks ahead and `j` follows only once a digit is found: "2e5" is one
                    // real, while "2e" gives the number 2 and the identifier e.
                    int k = j + 1;
                    if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) ++k;
                    if (k < n && IsDigit(text[k])) {
                        real = true;
                        j = k;
                        while (j < n && IsDigit(text[j])) ++j;
                    }
                }
                tok.text = text.mid(i, j - i);
                if (real) {
                    tok.kind = TTok::Real;
                    tok.fval = tok.text.toDouble(&ok);
                } else {
                    tok.kind = TTok::Int;
                    // A sign is a token of its own, so the digits alone must fit: the largest
                    // decimal literal is 9223372036854775807.
                    tok.ival = tok.text.toLongLong(&ok);
                }
            }
            if (!ok) fail(pos, QStringLiteral("Number out of range: %1").arg(tok.text));
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            tok.kind = TTok::Str;
            // Quoted parts and character codes that touch form one token: 'a'#13#10'b' is a single
            // string of four characters.
            while (i < n && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('#'))) {
                if (text[i] == QLatin1Char('\'')) {
                    ++i;
                    for (;;) {
                        // A string must close on the line where it began; the message points at
                        // the start of the whole literal.
                        if (i >= n || text[i] == QLatin1Char('\n'))
                            fail(pos, QStringLiteral("Unterminated string"));
                        if (text[i] == QLatin1Char('\'')) {
                            // A doubled quote stands for one quote: 'it''s' gives it's.
                            if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                                tok.text += QLatin1Char('\'');
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        tok.text += text[i++];
                    }
                } else {
                    // A bad code is reported at its own '#', which may be far into the literal.
                    const TPos codePos = here(i);
                    ++i;
                    int j = i;
                    bool ok = false;
                    uint code = 0;
                    if (j < n && text[j] == QLatin1Char('$')) {
                        ++j;
                        while (j < n && IsHexDigit(text[j])) ++j;
                        code = text.mid(i + 1, j - i - 1).toUInt(&ok, 16);
                    } else {
                        while (j < n && IsDigit(text[j])) ++j;
                        code = text.mid(i, j - i).toUInt(&ok, 10);
                    }
                    // A '#' without digits fails here as well, since converting an empty string
                    // clears `ok`. A code is one UTF-16 unit, so a character above $FFFF takes two
                    // codes.
                    if (!ok || code > 0xFFFF)
                        fail(codePos, QStringLiteral("Invalid character code"));
                    tok.text += QChar(char16_t(code));
                    i = j;
                }
            }
        } else {
            // Past the end of the text this gives a null character, which matches none of the
            // second characters tested below.
            auto next = [&](int k) { return i + k < n ? text[i + k] : QChar(); };
            int len = 1;
            switch (c.unicode()) {
                case '+':
                    tok.kind = TTok::Plus;
                    break;
                case '-':
                    tok.kind = TTok::Minus;
                    break;
                case '*':
                    tok.kind = TTok::Star;
                    break;
                case '/':
                    tok.kind = TTok::Slash;
                    break;
                case '=':
                    tok.kind = TTok::Eq;
                    break;
                case '(':
                    tok.kind = TTok::LParen;
                    break;
                case ')':
                    tok.kind = TTok::RParen;
                    break;
                case '[':
                    tok.kind = TTok::LBracket;
                    break;
                case ']':
                    tok.kind = TTok::RBracket;
                    break;
                case ',':
                    tok.kind = TTok::Comma;
                    break;
                case ';':
                    tok.kind = TTok::Semi;
                    break;
                case '^':
                    tok.kind = TTok::Caret;
                    break;
                case '@':
                    tok.kind = TTok::At;
                    break;
                case '<':
                    if (next(1) == QLatin1Char('>')) {
                        tok.kind = TTok::Ne;
                        len = 2;
                    } else if (next(1) == QLatin1Char('=')) {
                        tok.kind = TTok::Le;
                        len = 2;
                    } else
                        tok.kind = TTok::Lt;
                    break;
                case '>':
                    if (next(1) == QLatin1Char('=')) {
                        tok.kind = TTok::Ge;
                        len = 2;
                    } else
                        tok.kind = TTok::Gt;
                    break;
                case ':':
                    if (next(1) == QLatin1Char('=')) {
                        tok.kind = TTok::Assign;
                        len = 2;
                    } else
                        tok.kind = TTok::Colon;
                    break;
                case '.':
                    if (next(1) == QLatin1Char('.')) {
                        tok.kind = TTok::DotDot;
                        len = 2;
                    } else
                        tok.kind = TTok::Dot;
                    break;
                default:
                    // A stray '}' ends up here, and so does a '$' that no hex digit follows.
                    fail(pos, QStringLiteral("Invalid character '%1'").arg(c));
            }
            tok.text = text.mid(i, len);
            i += len;
        }
        // The one place where tokens are stored, and so where branches not taken lose theirs.
        if (active()) out.push_back(std::move(tok));
    }
    // Checked at the end of each source, so a condition cannot span an include's end. The
    // innermost open one is reported.
    if (!conditions.empty()) fail(conditions.back().pos, QStringLiteral("Missing {$ENDIF}"));
}

}  // namespace pascal
