/*
 * Runs a Pascal script by walking its node tree: statements go through Exec, whose TFlow result
 * says whether to go on or to leave a loop or routine, and expressions go through the Eval method
 * that fits their type. The TRun passed down holds what the nodes share: globals, current frame,
 * value stack, call depth, memory meter and errors being handled. RunProgram sets it up and
 * executes the main block; calls push frames, and guards restore the caller's state even when an
 * exception passes. Script errors travel as TRuntimeError, which a script's try can catch, and
 * stop requests as TAbortSignal, which it cannot.
 */
#include "PascalInterpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PascalMessage.h"
#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through the macro tested next. Should
// both apply, the second definition has the same text, which the preprocessor accepts.
#define PASCAL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PASCAL_ASAN 1
#endif
#if defined(PASCAL_ASAN)
// The sanitizer's count of what its heap holds (not every compiler ships
// the header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pascal {

// Throws, so callers rely on it not returning: the code after a failed check uses the checked
// value without a further test. TTryExcept can catch the error, and RunProgram turns an uncaught
// one into the message for the user.
void Fail(TPos pos, const QString& text) { throw TRuntimeError{pos, text}; }

// The length is counted in UTF-16 units, and passed as 64 bits so that a sum of two string sizes
// can be tested before it is narrowed.
void CheckLength(TPos pos, int64_t length) {
    if (length > kMaxStringLength) Fail(pos, QStringLiteral("Out of memory"));
}

// Bytes allocated on the heap of the whole process, not just by the script, which is why
// TMemoryMeter works with the difference from a baseline. A result of -1 means that the heap
// cannot be measured here.
int64_t HeapInUse() {
#if defined(PASCAL_ASAN)
    // The sanitizer keeps its own heap, which malloc's statistics do not see.
    return int64_t(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped from the system one by one and are counted in hblkhd, not in
    // uordblks. Without the second term a huge array would hardly show.
    return int64_t(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}

// Takes the present heap as the zero point, so what was allocated before this call does not count
// against the script.
void TMemoryMeter::Start(int64_t limit) {
    FBaseline = HeapInUse();
    // A negative baseline is HeapInUse's answer for an unmeasurable heap; the limit is then set to
    // 0, whatever was asked for.
    FLimit = FBaseline < 0 ? 0 : limit;
    FUnmeasured = 0;
    // Often enough that the heap passes the limit by little, seldom enough
    // that measuring costs nothing.
    FMeasureEvery = std::clamp<int64_t>(limit / 16, 1, int64_t(8) << 20);
}

// Compares the real heap with the limit. `bytes` is added on top because it is about to be
// allocated and the heap does not show it yet.
void TMemoryMeter::Measure(TPos pos, int64_t bytes) {
    FUnmeasured = 0;
    // With a baseline of 10 MiB, a heap of 70 MiB and 8 MiB asked for, the script is held to use
    // 68 MiB, which fails under a limit of 64 MiB.
    if (HeapInUse() - FBaseline + bytes > FLimit) Fail(pos, QStringLiteral("Out of memory"));
}

namespace {

// For a node whose type and Eval method do not match. It raises an ordinary script error at the
// node's position, so the host gets a message rather than a crash.
[[noreturn]] void Internal(const TNode* n, const char* what) {
    Fail(n->pos, QStringLiteral("Internal error: %1").arg(QLatin1String(what)));
}

// Stores an ordinal, float, string or set value of `type` from `e` into `out`.
void EvalInto(TRun& r, TExpr* e, TValue& out) {
    // The static type of the expression picks the evaluator, so `out` ends up with the kind of
    // value that the Raw accessors expect for that type later on.
    switch (e->type->tag) {
        case TType::Tag::Integer:
        case TType::Tag::Boolean:
        case TType::Tag::Char:
        case TType::Tag::Enum:
            out.SetInteger(e->EvalInt(r));
            break;
        case TType::Tag::Float:
            out.SetFloat(e->EvalFloat(r));
            break;
        case TType::Tag::String:
            out.SetString(e->EvalStr(r));
            break;
        case TType::Tag::Set: {
            TSetBits bits;
            e->EvalSet(r, bits);
            out.SetSet(bits);
            break;
        }
        default:
            // Records and arrays build their value themselves. TExpr::EvalValue calls back into
            // this function for the simple types, so a node of an aggregate type has to override
            // EvalValue.
            e->EvalValue(r, out);
            break;
    }
}

// Pops a routine's frame and restores the caller's state, also when an
// error leaves the routine.
struct TFrameGuard {
    TRun& r;
    TValue* saved;
    TValue* frame;
    int count;
    TStack::Mark mark;
    // Runs on a normal return and on a thrown error alike. Popping clears the slots, so a result
    // has to be moved out of the frame before this point.
    ~TFrameGuard() {
        r.frame = saved;
        --r.depth;
        r.stack.Pop(frame, count, mark);
    }
};

QString TrimPascal(const QString& s, bool left, bool right) {
    // The range b..e is half open and narrows from both ends. Every character up to the blank
    // counts as white space, so tabs and line breaks go too; a string of blanks ends with b == e
    // and gives an empty result.
    int b = 0;
    int e = int(s.size());
    if (left)
        while (b < e && s[b].unicode() <= ' ') ++b;
    if (right)
        while (e > b && s[e - 1].unicode() <= ' ') --e;
    return s.mid(b, e - b);
}

// An integer as StrToInt reads it: blanks before it, a sign, decimal
// digits or hexadecimal ones after "$" or "0x"; nothing after it.
bool ParseInt(const QString& text, int64_t& v) {
    // A view is enough for the parsing, since `text` outlives it; cutting characters off the front
    // copies nothing.
    QStringView s(text);
    while (!s.isEmpty() && s.front().unicode() <= ' ') s = s.mid(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    // The sign has been taken off already, so "-$10" is read as -16.
    unsigned base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    // Refuses an empty text and also a sign or hexadecimal prefix with no digits after it.
    if (s.isEmpty()) return false;
    uint64_t magnitude = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // 99 is above both bases, so a character that is no digit fails the same test as a digit
        // too large for the base.
        unsigned digit = 99;
        if (u >= u'0' && u <= u'9') digit = u - u'0';
        if (base == 16 && u >= u'a' && u <= u'f') digit = u - u'a' + 10;
        if (base == 16 && u >= u'A' && u <= u'F') digit = u - u'A' + 10;
        // The overflow test is turned round so that it cannot overflow itself. UINT64_MAX ends in
        // 615: for a magnitude of 1844674407370955161 the digit 5 still fits, while for 6 the
        // quotient drops to ...160 and the text is refused.
        if (digit >= base || magnitude > (UINT64_MAX - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    if (negative) {
        // The negative side reaches one further than the positive one: a magnitude of 2^63 is
        // accepted here as Low(Int64) and refused below without the sign.
        if (magnitude > uint64_t(INT64_MAX) + 1) return false;
        // The negation is done on the unsigned value, because 2^63 has no positive counterpart in
        // int64_t that could be negated.
        v = int64_t(0 - magnitude);
    } else {
        if (magnitude > uint64_t(INT64_MAX)) return false;
        v = int64_t(magnitude);
    }
    return true;
}

QString SpecialFloat(double d) {
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as -Inf.
    if (std::isnan(d)) return QStringLiteral("Nan");
    return d > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
}

// Pascal's general format with `precision` significant digits: fixed
// notation while the decimal exponent lies in -5 .. precision - 1, else
// d.dddE-7 / 1E15 (no plus sign, no leading zeros in the exponent), and
// no trailing zeros in either.
QString GeneralText(double d, int precision) {
    if (!std::isfinite(d)) return SpecialFloat(d);
    // Also covers negative zero, which would otherwise keep its sign in the text.
    if (d == 0) return QStringLiteral("0");
    precision = std::clamp(precision, 1, 17);
    char buf[64];
    // The C library does the rounding, and the exponent is read from its output afterwards. That
    // matters when rounding carries: 9.999 with three digits prints as 1.00e+01, so the exponent
    // is 1 and the result is 10.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d);
    const QString text = QString::fromLatin1(buf);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Leaves the bare significant digits: 1234.5 prints as 1.23450000000000e+03 and becomes
    // "12345" with exponent 3 once the point and the trailing zeros are gone.
    QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    const int exponent = text.mid(e + 1).toInt();
    QString out;
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0) {
            // 0.00012 has the digits "12" and exponent -4, so three zeros go between the point and
            // the digits.
            out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent + 1) {
            // A whole number whose trailing zeros were stripped gets them back: 1200 has the
            // digits "12" and exponent 3, so two zeros are added.
            out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        } else {
            // The point goes after exponent + 1 digits: "12345" with exponent 3 becomes 1234.5.
            out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
        }
    } else {
        // Outside the fixed range one digit stands before the point, and the point is left out
        // when there is no further digit: 1.5E20, but 1E20.
        out = digits.left(1);
        if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString FloatText(double d) { return GeneralText(d, 15); }

// Fixed notation with `decimals` digits after the point, rounded from the
// exact value with halves away from zero, as Pascal's Format does.
QString FixedText(double d, int decimals) {
    if (!std::isfinite(d)) return SpecialFloat(d);
    decimals = std::clamp(decimals, 0, 18);
    // A double's exact expansion never holds 24 zeros after a 5 unless
    // it ends there: then it is a half, which printf would round to even.
    constexpr int kMore = 25;
    // The largest double has 309 digits before the point; with a sign, the point and the decimals
    // asked for this stays within the buffer.
    std::vector<char> buf(400 + decimals + kMore);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals + kMore, d);
    const QString exact = QString::fromLatin1(buf.data());
    const QString tail = exact.right(kMore);
    // 0.125 with two decimals expands to 0.125 followed by zeros, so it is an exact half; moved
    // one step away from zero it prints as 0.13, not 0.12. 1.005 is stored slightly below its
    // decimal value, does not match here and prints as 1.00.
    if (tail == QLatin1Char('5') + QString(kMore - 1, QLatin1Char('0')))
        d = std::nextafter(d, d > 0 ? HUGE_VAL : -HUGE_VAL);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, d);
    QString out = QString::fromLatin1(buf.data());
    // -0.00 is written 0.00.
    if (out.startsWith(QLatin1Char('-')) &&
        std::none_of(out.begin(), out.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        out.remove(0, 1);
    return out;
}

QString Thousands(const QString& digits) {
    // digits: optional '-', integer part, optional fraction.
    int start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    int dot = int(digits.indexOf(QLatin1Char('.')));
    if (dot < 0) dot = int(digits.size());
    QString out = digits;
    // Goes from right to left so that an insertion does not shift the places still to come. For
    // 1234567.89 the point is at 7, and commas go in at 4 and 1: 1,234,567.89. The test against
    // `start` keeps -123 from becoming -,123.
    for (int i = dot - 3; i > start; i -= 3) out.insert(i, QLatin1Char(','));
    return out;
}

// Judged by the bounds of the type, not by a value, so a subrange of Integer counts as 32 bits
// too.
bool FitsIn32(const TType* t) { return t->lo >= INT32_MIN && t->hi <= INT32_MAX; }

// An integer of `type` as the unsigned number that hexadecimal shows: a
// negative value in the width of its type (32 bits for Integer, 64 for Int64).
uint64_t HexBits(int64_t v, const TType* type) {
    // -1 gives FFFFFFFF for an Integer and sixteen F for an Int64. A value that is not negative is
    // the same number in both widths.
    return v < 0 && FitsIn32(type) ? uint64_t(uint32_t(v)) : uint64_t(v);
}

// The widest field and the most digits that Format pads to.
constexpr int kMaxFormatWidth = 1 << 20;

// Pascal's Format: %[index:][-][width][.precision]type with the types
// d u x e f g n m s p and %%; a width or precision may be * (taken from
// the arguments).
QString FormatText(TPos pos, const QString& fmt, const std::vector<TValue>& args,
                   const std::vector<const TType*>& types) {
    QString out;
    // The next argument to use. An index such as "%1:s" moves it, and later specifiers go on from
    // there: "%1:s %s" takes arguments 1 and 2, counted from 0.
    int next = 0;
    const int n = int(fmt.size());
    // Leaves by exception, so the lines after a call of it may rely on the condition that was
    // tested.
    auto bad = [&]() {
        Fail(pos, QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
    };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (int i = 0; i < n; ++i) {
        if (fmt[i] != QLatin1Char('%')) {
            out += fmt[i];
            continue;
        }
        if (++i >= n) bad();
        if (fmt[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        bool leftAlign = false;
        // Reads a width or precision at `i` and moves past it. With neither digits nor a "*" the
        // value is 0 and `i` stays, so "%.f" means a precision of 0. It also advances `next` when
        // a "*" takes an argument.
        auto number = [&](int& value, bool width) {
            bool any = false;
            value = 0;
            if (i < n && fmt[i] == QLatin1Char('*')) {
                if (next >= int(args.size()) || types[size_t(next)]->tag != TType::Tag::Integer)
                    bad();
                int64_t v = args[size_t(next++)].AsInteger();
                // A negative width is a width on the left, as with '-'.
                if (width && v < 0 && v >= -kMaxFormatWidth) {
                    leftAlign = true;
                    v = -v;
                }
                if (v > kMaxFormatWidth) bad();
                value = int(std::max<int64_t>(v, 0));
                ++i;
                return true;
            }
            while (i < n && isDigit(fmt[i])) {
                value = value * 10 + (fmt[i].unicode() - u'0');
                // Tested after each digit, so the value stays small enough that the next
                // multiplication by 10 fits in an int.
                if (value > kMaxFormatWidth) bad();
                any = true;
                ++i;
            }
            return any;
        };
        // An argument index, "%1:s": digits only, so that a "*" width
        // takes its argument once, below.
        int index = 0;
        // Looks ahead without moving `i`: in "%5d" no colon follows the digits, and they are read
        // again as the width.
        int k = i;
        while (k < n && isDigit(fmt[k]) && index <= kMaxFormatWidth)
            index = index * 10 + (fmt[k++].unicode() - u'0');
        if (k > i && k < n && fmt[k] == QLatin1Char(':')) {
            next = index;
            i = k + 1;
        }
        if (i < n && fmt[i] == QLatin1Char('-')) {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        number(width, true);
        // -1 stands for no precision given, which has to differ from 0: each type has its own
        // default, and "%.0s" cuts a string to nothing.
        int precision = -1;
        if (i < n && fmt[i] == QLatin1Char('.')) {
            ++i;
            number(precision, false);
        }
        if (i >= n) bad();
        const QChar kind = fmt[i].toLower();
        // Tested after a "*" may have used up arguments, and also needed because the index comes
        // straight from the format text.
        if (next >= int(args.size())) bad();
        const TValue& a = args[size_t(next)];
        const TType* t = types[size_t(next)];
        ++next;
        const bool isInt = t->tag == TType::Tag::Integer;
        const bool isFloat = t->tag == TType::Tag::Float;
        QString piece;
        switch (kind.unicode()) {
            case 'd':
            case 'u': {
                if (!isInt) bad();
                const int64_t v = a.AsInteger();
                // The magnitude as unsigned: -Low(Int64) does not fit in Int64.
                uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
                bool negative = v < 0;
                if (kind == QLatin1Char('u') && negative) {
                    // A negative number is shown as the unsigned one with the same bits in the
                    // width of its type: -1 of type Integer gives 4294967295.
                    magnitude = HexBits(v, t);
                    negative = false;
                }
                piece = QString::number(magnitude);
                // For whole numbers the precision is a minimum of digits, not counting the sign,
                // which is why the minus goes on afterwards: "%.3d" of -5 gives -005.
                if (precision > piece.size())
                    piece = QString(precision - piece.size(), QLatin1Char('0')) + piece;
                if (negative) piece.prepend(QLatin1Char('-'));
                break;
            }
            case 'x': {
                if (!isInt) bad();
                piece = QString::number(HexBits(a.AsInteger(), t), 16).toUpper();
                if (precision > piece.size())
                    piece = QString(precision - piece.size(), QLatin1Char('0')) + piece;
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm': {
                if (!isFloat && !isInt) bad();
                // A whole number is accepted for the float types, so "%f" of 3 gives 3.00.
                const double d = isInt ? double(a.AsInteger()) : a.AsFloat();
                if (!std::isfinite(d)) {
                    piece = SpecialFloat(d);
                } else if (kind == QLatin1Char('e')) {
                    // The precision of "e" counts all significant digits, and one of them stands
                    // before the point, hence digits - 1 below.
                    const int digits = std::clamp(precision < 0 ? 15 : precision, 1, 18);
                    piece = QString::number(d, 'E', digits - 1);
                    // Three exponent digits, as Pascal writes them.
                    const qsizetype at = piece.indexOf(QLatin1Char('E'));
                    // An exponent part of four characters, such as E+03, gets a zero after its
                    // sign and becomes E+003. One with three digits already is five characters
                    // long and stays.
                    if (at >= 0 && piece.size() - at == 4) piece.insert(at + 2, QLatin1Char('0'));
                } else if (kind == QLatin1Char('g')) {
                    piece = GeneralText(d, precision < 0 ? 15 : precision);
                } else {
                    piece = FixedText(d, precision < 0 ? 2 : precision);
                    // "n" and "m" both take the thousands separators: 1234567.891 gives
                    // 1,234,567.89 with the default of two decimals.
                    if (kind != QLatin1Char('f')) piece = Thousands(piece);
                }
                break;
            }
            case 's': {
                if (t->tag == TType::Tag::String)
                    piece = a.AsString();
                else if (t->tag == TType::Tag::Char)
                    piece = QString(QChar(char16_t(a.AsInteger())));
                else
                    bad();
                // For text the precision is a maximum: "%.3s" of "Pascal" gives "Pas".
                if (precision >= 0) piece = piece.left(precision);
                break;
            }
            case 'p':
                if (!isInt) bad();
                piece = QString::number(uint64_t(a.AsInteger()), 16)
                            .toUpper()
                            .rightJustified(8, QLatin1Char('0'));
                break;
            default:
                bad();
        }
        // The width pads and does not cut: "%3d" of 12345 keeps its five digits.
        if (piece.size() < width)
            piece = leftAlign ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

// ASCII-only case mapping and comparison, as Pascal's UpperCase,
// LowerCase, CompareText and SameText do; the Ansi ones map every letter.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The string comes by value, so changing the characters detaches this copy and leaves the caller's
// string as it was. The mapping goes unit by unit, so the length cannot change.
QString MapAscii(QString s, char16_t (*map)(char16_t)) {
    for (QChar& c : s) c = QChar(map(c.unicode()));
    return s;
}

// CompareStr / CompareText: the difference of the first differing
// characters, else -1, 0 or 1 as the first string is shorter, as long or
// longer.
int64_t CompareOrdinal(const QString& a, const QString& b, bool ignoreCase) {
    // Only the common length is compared here; when one string is the start of the other, the
    // lengths decide at the end.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (ignoreCase) {
            x = AsciiUpper(x);
            y = AsciiUpper(y);
        }
        // The result is a distance, not just a sign: "a" against "C" without regard to case is 65
        // - 67 = -2. Callers should test the sign.
        if (x != y) return int64_t(x) - int64_t(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- stack

TValue* TStack::PushChunk(int count) {
    if (FChunks.empty()) FChunks.push_back({std::make_unique<TValue[]>(kChunk), kChunk});
    // A frame lies within one chunk, because callers address its slots as a plain array. What is
    // left of the current chunk stays unused while the next one is in use.
    if (FTop + count > FChunks[FChunk].size) {
        // The next chunk, or a bigger one in its place for a frame that
        // does not fit (the chunks above the top are all free).
        ++FChunk;
        // Dropping the chunk that is too small also drops those above it. That is allowed because
        // frames are released in reverse order, so nothing above the top is in use.
        if (FChunk < FChunks.size() && FChunks[FChunk].size < count) FChunks.resize(FChunk);
        if (FChunk >= FChunks.size()) {
            // A routine with more slots than a usual chunk gets a chunk of exactly its own size.
            const int size = std::max(kChunk, count);
            FChunks.push_back({std::make_unique<TValue[]>(size_t(size)), size});
        }
        FTop = 0;
    }
    // The slots are held through a pointer in the chunk list, so growing the list does not move
    // them. Frame pointers, links and references to variables rely on that.
    TValue* frame = FChunks[FChunk].values.get() + FTop;
    FTop += count;
    return frame;
}

// Frames have to be popped in the reverse order of their pushes, since the mark simply puts the
// top back to where it was. Clearing the slots releases the strings and arrays they hold at once,
// not when the slot is used again.
void TStack::Pop(TValue* frame, int count, const Mark& mark) {
    for (int i = 0; i < count; ++i) frame[i].Clear();
    FChunk = mark.chunk;
    FTop = mark.top;
}

// ---------------------------------------------------------------- defaults

int64_t TExpr::EvalInt(TRun&) { Internal(this, "not an ordinal"); }

// Lets an ordinal expression stand where a float is wanted. Nodes with a float type have to
// override this method.
double TExpr::EvalFloat(TRun& r) {
    if (type->IsOrdinal()) return double(EvalInt(r));
    Internal(this, "not a number");
}

// A Char widens to a string of one character here. Other nodes call this version on purpose when
// their type is Char, so that their own EvalInt supplies the character.
QString TExpr::EvalStr(TRun& r) {
    if (type->tag == TType::Tag::Char) return QString(QChar(char16_t(EvalInt(r))));
    Internal(this, "not a string");
}

void TExpr::EvalSet(TRun&, TSetBits&) { Internal(this, "not a set"); }

void TExpr::EvalValue(TRun& r, TValue& out) {
    // Without this test a node of such a type with no EvalValue of its own would go back and forth
    // between here and EvalInto without end.
    if (type->tag == TType::Tag::Record || type->tag == TType::Tag::Array ||
        type->tag == TType::Tag::DynArray)
        Internal(this, "no value");
    EvalInto(r, this, out);
}

// ---------------------------------------------------------------- variables

TValue* TVarAccess::Ref(TRun& r) {
    // The access starts at the globals or at the current frame and then follows the links in
    // kLinkSlot, one for each level of nested routines between the use and the declaration.
    TValue* base = where == Where::Global ? r.globals : r.frame;
    for (int i = 0; i < levels; ++i) base = base[kLinkSlot].RawRef();
    TValue* v = base + slot;
    // An indirect slot holds a reference to the variable, as the slot of a var parameter does, so
    // one more step leads to the value itself.
    return indirect ? v->RawRef() : v;
}

TValue* TLocalVar::Ref(TRun& r) { return r.frame + slot; }
// The shortcut for a variable in the current frame: no links to follow and no reference to look
// through.
int64_t TLocalVar::EvalInt(TRun& r) { return r.frame[slot].RawInt(); }
QString TLocalVar::EvalStr(TRun& r) { return r.frame[slot].RawString(); }
TValue* TGlobalVar::Ref(TRun& r) { return r.globals + slot; }
int64_t TGlobalVar::EvalInt(TRun& r) { return r.globals[slot].RawInt(); }
QString TGlobalVar::EvalStr(TRun& r) { return r.globals[slot].RawString(); }

int64_t TPartAccess::EvalInt(TRun& r) {
    // A part of a variable is read in place, which saves copying the whole record or array. When
    // the whole is a computed value there is nothing to refer to, so Fetch makes it and takes the
    // part out.
    return whole->IsLValue() ? Ref(r)->RawInt() : Fetch(r).RawInt();
}
double TPartAccess::EvalFloat(TRun& r) {
    if (type->IsOrdinal()) return double(EvalInt(r));
    return whole->IsLValue() ? Ref(r)->RawFloat() : Fetch(r).RawFloat();
}
QString TPartAccess::EvalStr(TRun& r) {
    // Goes to the base version, which comes back to EvalInt here and makes a string of the
    // character; the slot of a Char holds an integer, not a string.
    if (type->tag == TType::Tag::Char) return TExpr::EvalStr(r);
    return whole->IsLValue() ? Ref(r)->RawString() : Fetch(r).RawString();
}
void TPartAccess::EvalSet(TRun& r, TSetBits& out) {
    out = whole->IsLValue() ? Ref(r)->RawSet() : Fetch(r).RawSet();
}
void TPartAccess::EvalValue(TRun& r, TValue& out) {
    if (whole->IsLValue())
        out = *Ref(r);
    else
        out = Fetch(r);
}

TValue TFieldAccess::Fetch(TRun& r) {
    TValue value;
    whole->EvalValue(r, value);
    // The record is a temporary of this method, so its field can be moved out rather than copied.
    return std::move(value.Item(index));
}
TValue* TFieldAccess::Ref(TRun& r) { return &whole->Ref(r)->Item(index); }
// Passes the pins on to the whole: a field lies inside its record, so whatever keeps the record in
// place keeps the field in place.
TValue* TFieldAccess::PinnedRef(TRun& r, std::vector<TValue>& pins) {
    return &whole->PinnedRef(r, pins)->Item(index);
}

// Turns a Pascal index into a place counted from 0: in array[5..9], lo is 5 and count is 5, so
// index 7 gives 2, and 4 or 10 fail. The error points at the index expression, not at the array.
int TArrayIndex::Position(TRun& r) {
    const int64_t i = index->EvalInt(r) - lo;
    if (i < 0 || i >= count) Fail(index->pos, QStringLiteral("Index out of range"));
    return int(i);
}
TValue TArrayIndex::Fetch(TRun& r) {
    TValue value;
    whole->EvalValue(r, value);
    const int i = Position(r);
    return std::move(value.Item(i));
}
TValue* TArrayIndex::Ref(TRun& r) {
    // The index comes before the array is looked up, since a call inside the index could change
    // where the array lies.
    const int i = Position(r);
    return &whole->Ref(r)->Item(i);
}
TValue* TArrayIndex::PinnedRef(TRun& r, std::vector<TValue>& pins) {
    const int i = Position(r);
    return &whole->PinnedRef(r, pins)->Item(i);
}

namespace {
// The index is compared as 64 bits before it is narrowed, so a huge one cannot wrap round into the
// valid range. An empty array refuses every index.
int CheckedElement(const TValue& a, int64_t i, TPos pos) {
    if (i < 0 || i >= a.Count()) Fail(pos, QStringLiteral("Index out of range"));
    return int(i);
}
}  // namespace

TValue TDynIndex::Fetch(TRun& r) {
    TValue value;
    whole->EvalValue(r, value);
    // A copy: the elements belong to every holder of the array.
    return value.Item(CheckedElement(value, index->EvalInt(r), index->pos));
}
TValue* TDynIndex::Ref(TRun& r) {
    // Evaluated before the array is looked up: a SetLength inside the index expression could
    // otherwise leave `a` or its elements outdated.
    const int64_t i = index->EvalInt(r);
    TValue* a = whole->Ref(r);
    return &a->Item(CheckedElement(*a, i, index->pos));
}
TValue* TDynIndex::PinnedRef(TRun& r, std::vector<TValue>& pins) {
    const int64_t i = index->EvalInt(r);
    TValue* a = whole->PinnedRef(r, pins);
    const int at = CheckedElement(*a, i, index->pos);
    // The copy is a further holder of the same elements. If the called routine assigns another
    // array to the variable, or resizes it, the old elements live on and the returned pointer
    // stays valid for the whole call. It is taken after the index check, so a bad index pins
    // nothing.
    pins.push_back(*a);
    return &a->Item(at);
}

int64_t TArrayLength::EvalInt(TRun& r) {
    int64_t n;
    // A variable is counted in place; a computed array has to be built first, just to be counted.
    if (array->IsLValue()) {
        n = array->Ref(r)->Count();
    } else {
        TValue v;
        array->EvalValue(r, v);
        n = v.Count();
    }
    // High is the last index, so an empty array gives -1 and a loop from 0 to High does not run.
    return high ? n - 1 : n;
}

namespace {
// Charges the heap that `count` items of `type` take.
void ChargeItems(TRun& r, TPos pos, int64_t count, const TType* type) {
    // The count alone is tested first, so that the product with the cells of one element cannot
    // overflow. Both limits are on cells, so an array of large records reaches them with fewer
    // elements.
    if (count > kMaxArrayCells || count * type->cells > kMaxArrayCells)
        Fail(pos, QStringLiteral("Out of memory"));
    // Called before the elements are allocated, so that a script over its limit fails without the
    // heap having grown.
    r.memory.Charge(pos, count * type->cells * int64_t(sizeof(TValue)));
}
}  // namespace

void TArrayConstructor::EvalValue(TRun& r, TValue& out) {
    // The elements are gathered apart from `out`, so an expression among them that reads the
    // variable behind `out`, or fails, still finds the old value there.
    std::vector<TValue> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) EvalInto(r, items[i], values[i]);
    out.SetArray(std::move(values));
}

void TArrayCopy::EvalValue(TRun& r, TValue& out) {
    TValue whole;
    e->EvalValue(r, whole);
    const int n = whole.Count();
    // The number of elements is known only once the array has been evaluated, but the copy is not
    // made yet, so the charge still comes in time.
    ChargeItems(r, pos, n, type->base);
    std::vector<TValue> values(static_cast<size_t>(n));
    // Copies element by element, so the new array has elements of its own and does not share those
    // of the original.
    for (int i = 0; i < n; ++i) values[size_t(i)] = whole.Item(i);
    out.SetArray(std::move(values));
}

int64_t TStrIndex::EvalInt(TRun& r) {
    // The index first: a call in it could move the string's storage.
    const int64_t i = index->EvalInt(r);
    // Has to live as long as `s`, which points at it when the string is a computed value. A
    // variable is read in place, which saves touching a copy of the string for one character.
    QString temp;
    const QString* s;
    if (str->IsLValue()) {
        s = &str->Ref(r)->RawString();
    } else {
        temp = str->EvalStr(r);
        s = &temp;
    }
    // Pascal counts characters from 1, so index 1 is the first one and 0 fails. An empty string
    // refuses every index.
    if (i < 1 || i > s->size()) Fail(index->pos, QStringLiteral("Index out of range"));
    return (*s)[qsizetype(i - 1)].unicode();
}

// ---------------------------------------------------------------- operators

// Integer operations on 64 bits; `type` decides the width of shifts.
template <TOp op>
inline int64_t IntOp(TPos pos, const TType* type, int64_t a, int64_t b) {
    int64_t v = 0;
    if constexpr (op == TOp::Add) {
        if (__builtin_add_overflow(a, b, &v)) Fail(pos, QStringLiteral("Integer overflow"));
    } else if constexpr (op == TOp::Sub) {
        if (__builtin_sub_overflow(a, b, &v)) Fail(pos, QStringLiteral("Integer overflow"));
    } else if constexpr (op == TOp::Mul) {
        if (__builtin_mul_overflow(a, b, &v)) Fail(pos, QStringLiteral("Integer overflow"));
    } else if constexpr (op == TOp::IntDiv || op == TOp::Mod) {
        if (b == 0) Fail(pos, QStringLiteral("Division by zero"));
        // Handled apart because INT64_MIN / -1 does not fit in 64 bits, and the processor's
        // division can trap on it, for the remainder too. The remainder by -1 is 0 for every
        // dividend.
        if (b == -1)
            return op == TOp::Mod
                       ? 0
                       : (a == INT64_MIN ? (Fail(pos, QStringLiteral("Integer overflow")), 0) : -a);
        // The 32-bit division is several times faster where both fit.
        if (a == int32_t(a) && b == int32_t(b))
            v = op == TOp::Mod ? int32_t(a) % int32_t(b) : int32_t(a) / int32_t(b);
        else
            v = op == TOp::Mod ? a % b : a / b;
    } else if constexpr (op == TOp::And) {
        v = a & b;
    } else if constexpr (op == TOp::Or) {
        v = a | b;
    } else if constexpr (op == TOp::Xor) {
        v = a ^ b;
    } else if constexpr (op == TOp::Shl || op == TOp::Shr) {
        // Shifts act within the operand's size (Integer or Cardinal: 32 bits),
        // and the count is taken modulo that size, as the processor and
        // Free Pascal do.
        if (type->hi <= UINT32_MAX && type->lo >= INT32_MIN) {
            // The operand is taken as unsigned, so shr fills with zeros: -1 shr 1 on an Integer
            // gives 2147483647, not -1. The mask makes a count of 33 act as 1.
            const uint32_t u = uint32_t(a);
            const uint32_t x = op == TOp::Shl ? u << (b & 31) : u >> (b & 31);
            // The 32 bits are widened again as the type reads them: 1 shl 31 is -2147483648 for a
            // signed type and 2147483648 for an unsigned one.
            v = type->lo < 0 ? int64_t(int32_t(x)) : int64_t(x);
        } else {
            const uint64_t u = uint64_t(a);
            v = int64_t(op == TOp::Shl ? u << (b & 63) : u >> (b & 63));
        }
    }
    return v;
}

template <TOp op>
int64_t TIntBinary<op>::EvalInt(TRun& run) {
    // Kept in a local variable so that the left operand is evaluated first. C++ leaves the order
    // of function arguments open, and a call in either operand can have side effects.
    const int64_t a = IntOf(l, run);
    return IntOp<op>(pos, type, a, IntOf(r, run));
}

template <TOp op>
int64_t TIntBinaryK<op>::EvalInt(TRun& run) {
    return IntOp<op>(pos, type, IntOf(l, run), k);
}

template <TOp op>
int64_t TIntDivK<op>::EvalInt(TRun& run) {
    const int64_t a = IntOf(l, run);
    // The work is done on the unsigned magnitude, which exists for INT64_MIN too, and the sign is
    // put back at the end.
    const uint64_t magnitude = a < 0 ? 0 - uint64_t(a) : uint64_t(a);
    // For a magnitude below 2^32 the quotient is the upper half of the 128-bit product with the
    // stored reciprocal, which saves a division. Larger magnitudes take the real division.
    const uint64_t q =
        magnitude >> 32 ? magnitude / k : uint64_t((unsigned __int128)magnitude * reciprocal >> 64);
    // Pascal's div truncates, and mod has the sign of the dividend.
    const uint64_t v = op == TOp::IntDiv ? q : magnitude - q * k;
    // -7 with a divisor of 2 has magnitude 7 and quotient 3: div gives -3, and mod gives -(7 - 6)
    // = -1.
    return a < 0 ? -int64_t(v) : int64_t(v);
}
// The bodies of the templates stand in this source, so an operator used by code elsewhere has to
// be instantiated here, or linking fails. The lists further down serve the same purpose.
template struct TIntDivK<TOp::IntDiv>;
template struct TIntDivK<TOp::Mod>;

template <TOp op>
inline int64_t IntCompareOp(int64_t a, int64_t b) {
    if constexpr (op == TOp::Eq) return a == b;
    if constexpr (op == TOp::Ne) return a != b;
    if constexpr (op == TOp::Lt) return a < b;
    if constexpr (op == TOp::Gt) return a > b;
    if constexpr (op == TOp::Le) return a <= b;
    if constexpr (op == TOp::Ge) return a >= b;
    return 0;
}

template <TOp op>
int64_t TIntCompare<op>::EvalInt(TRun& run) {
    // The left operand goes into a local first, for the same fixed order of evaluation as in
    // TIntBinary.
    const int64_t a = IntOf(l, run);
    return IntCompareOp<op>(a, IntOf(r, run));
}

template <TOp op>
int64_t TIntCompareK<op>::EvalInt(TRun& run) {
    return IntCompareOp<op>(IntOf(l, run), k);
}

// A finite operation whose result is infinite, as Pascal's is an error.
inline double CheckOverflow(TPos pos, double v, double a, double b) {
    // 1E308 * 10 is reported, since both operands are finite. If an operand was infinite already,
    // the infinite result passes, because the overflow did not happen here.
    if (__builtin_expect(std::isinf(v), 0) && std::isfinite(a) && std::isfinite(b))
        Fail(pos, QStringLiteral("Floating point overflow"));
    return v;
}

template <TOp op>
double TFloatBinary<op>::EvalFloat(TRun& run) {
    const double a = l->EvalFloat(run);
    const double b = r->EvalFloat(run);
    if constexpr (op == TOp::Add) return CheckOverflow(pos, a + b, a, b);
    if constexpr (op == TOp::Sub) return CheckOverflow(pos, a - b, a, b);
    if constexpr (op == TOp::Mul) return CheckOverflow(pos, a * b, a, b);
    if constexpr (op == TOp::Div) {
        // Tested before dividing: x / 0 would yield an infinity or NaN, and the check for overflow
        // does not catch NaN. Negative zero equals 0 and is refused too.
        if (b == 0) Fail(pos, QStringLiteral("Division by zero"));
        return CheckOverflow(pos, a / b, a, b);
    }
    return 0;
}

template <TOp op>
int64_t TFloatCompare<op>::EvalInt(TRun& run) {
    const double a = l->EvalFloat(run);
    const double b = r->EvalFloat(run);
    if constexpr (op == TOp::Eq) return a == b;
    if constexpr (op == TOp::Ne) return a != b;
    if constexpr (op == TOp::Lt) return a < b;
    if constexpr (op == TOp::Gt) return a > b;
    if constexpr (op == TOp::Le) return a <= b;
    if constexpr (op == TOp::Ge) return a >= b;
    return 0;
}

template <TOp op>
int64_t TStrCompare<op>::EvalInt(TRun& run) {
    const QString a = l->EvalStr(run);
    const QString b = r->EvalStr(run);
    if constexpr (op == TOp::Eq) return a == b;
    if constexpr (op == TOp::Ne) return a != b;
    // Equality has been answered above without an ordering. Here the order follows the UTF-16
    // codes and not a language's alphabet, so "Z" comes before "a".
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    if constexpr (op == TOp::Lt) return c < 0;
    if constexpr (op == TOp::Gt) return c > 0;
    if constexpr (op == TOp::Le) return c <= 0;
    if constexpr (op == TOp::Ge) return c >= 0;
    return 0;
}

template <TOp op>
void TSetBinary<op>::EvalSet(TRun& run, TSetBits& out) {
    TSetBits b;
    // The left set is built directly in `out` and the right one beside it, then merged in: + is
    // union, - is difference and * is intersection.
    l->EvalSet(run, out);
    r->EvalSet(run, b);
    if constexpr (op == TOp::Add) out |= b;
    if constexpr (op == TOp::Sub) out &= ~b;
    if constexpr (op == TOp::Mul) out &= b;
}

template <TOp op>
int64_t TSetCompare<op>::EvalInt(TRun& run) {
    TSetBits a;
    TSetBits b;
    l->EvalSet(run, a);
    r->EvalSet(run, b);
    if constexpr (op == TOp::Eq) return a == b;
    if constexpr (op == TOp::Ne) return a != b;
    // On sets <= asks whether the left one is contained in the right one: nothing may remain of it
    // once the right one's elements are taken away. Two sets can fail both <= and >=.
    if constexpr (op == TOp::Le) return (a & ~b).none();
    if constexpr (op == TOp::Ge) return (b & ~a).none();
    return 0;
}

// One explicit instantiation for each integer operator; an operator added to IntOp needs a line
// here as well.
#define PASCAL_ARITHMETIC(T)        \
    template struct T<TOp::Add>;    \
    template struct T<TOp::Sub>;    \
    template struct T<TOp::Mul>;    \
    template struct T<TOp::IntDiv>; \
    template struct T<TOp::Mod>;    \
    template struct T<TOp::And>;    \
    template struct T<TOp::Or>;     \
    template struct T<TOp::Xor>;    \
    template struct T<TOp::Shl>;    \
    template struct T<TOp::Shr>;
PASCAL_ARITHMETIC(TIntBinary)
PASCAL_ARITHMETIC(TIntBinaryK)
#undef PASCAL_ARITHMETIC
#define PASCAL_COMPARISONS(T)   \
    template struct T<TOp::Eq>; \
    template struct T<TOp::Ne>; \
    template struct T<TOp::Lt>; \
    template struct T<TOp::Gt>; \
    template struct T<TOp::Le>; \
    template struct T<TOp::Ge>;
PASCAL_COMPARISONS(TIntCompare)
PASCAL_COMPARISONS(TIntCompareK)
PASCAL_COMPARISONS(TFloatCompare)
PASCAL_COMPARISONS(TStrCompare)
#undef PASCAL_COMPARISONS
template struct TFloatBinary<TOp::Add>;
template struct TFloatBinary<TOp::Sub>;
template struct TFloatBinary<TOp::Mul>;
template struct TFloatBinary<TOp::Div>;
template struct TSetBinary<TOp::Add>;
template struct TSetBinary<TOp::Sub>;
template struct TSetBinary<TOp::Mul>;
template struct TSetCompare<TOp::Eq>;
template struct TSetCompare<TOp::Ne>;
template struct TSetCompare<TOp::Le>;
template struct TSetCompare<TOp::Ge>;

// The right operand is not evaluated when the left one is false, so `(i <= Length(s)) and (s[i] =
// 'x')` does not index past the end.
int64_t TBoolAnd::EvalInt(TRun& run) { return l->EvalInt(run) && r->EvalInt(run); }
// Stops at a true left operand, so a call on the right may not take place.
int64_t TBoolOr::EvalInt(TRun& run) { return l->EvalInt(run) || r->EvalInt(run); }

int64_t TUnary::EvalInt(TRun& run) {
    const int64_t v = e->EvalInt(run);
    switch (kind) {
        case Kind::IntNeg:
            // The lowest Int64 has no positive counterpart, so its negation is an error rather
            // than a silent return of the same number.
            if (v == INT64_MIN) Fail(pos, QStringLiteral("Integer overflow"));
            return -v;
        case Kind::BoolNot:
            return !v;
        case Kind::IntNot:
            // For an unsigned type the upper bound serves as the mask of its bits: `not 5` on a
            // Byte is ~5 and 255, which gives 250. Without it the result would be -6, outside the
            // type. Signed types need no mask.
            if (type->lo >= 0 && type->hi < INT64_MAX) return ~v & type->hi;
            return ~v;
        default:
            Internal(this, "unary");
    }
}
double TUnary::EvalFloat(TRun& run) {
    if (kind == Kind::FloatNeg) return -e->EvalFloat(run);
    if (kind == Kind::IntToFloat) return double(e->EvalInt(run));
    // The remaining kinds yield an ordinal, which is widened here.
    return double(EvalInt(run));
}
QString TUnary::EvalStr(TRun& run) {
    if (kind == Kind::CharToStr) return QString(QChar(char16_t(e->EvalInt(run))));
    Internal(this, "unary string");
}

int64_t TRangeCheck::EvalInt(TRun& run) {
    const int64_t v = IntOf(e, run);
    if (v < lo || v > hi) Fail(pos, QStringLiteral("Range check error"));
    return v;
}

// Changes `v` in place and answers whether it fits the type afterwards. It raises no error itself;
// the caller, which knows the position, does that.
bool CastOrdinal(int64_t& v, const TType* type) {
    switch (type->tag) {
        case TType::Tag::Boolean:
            v = v != 0;
            return true;
        case TType::Tag::Char:
            v = uint16_t(v);
            return true;
        case TType::Tag::Enum:
            // An enumeration is checked and not wrapped, so a number without a matching element is
            // refused.
            return v >= type->lo && v <= type->hi;
        default:
            break;
    }
    // A type with the exact bounds of a machine integer keeps the low bits, as a Pascal cast does:
    // Byte(300) is 44 and ShortInt(200) is -56. A subrange with other bounds matches none of these
    // cases and is just checked against its bounds.
    if (type->lo == INT32_MIN && type->hi == INT32_MAX)
        v = int32_t(v);
    else if (type->lo == 0 && type->hi == UINT32_MAX)
        v = uint32_t(v);
    else if (type->lo == 0 && type->hi == 255)
        v = uint8_t(v);
    else if (type->lo == 0 && type->hi == 65535)
        v = uint16_t(v);
    else if (type->lo == INT16_MIN && type->hi == INT16_MAX)
        v = int16_t(v);
    else if (type->lo == INT8_MIN && type->hi == INT8_MAX)
        v = int8_t(v);
    return v >= type->lo && v <= type->hi;
}

int64_t TOrdinalCast::EvalInt(TRun& run) {
    int64_t v = e->EvalInt(run);
    if (!CastOrdinal(v, type)) Fail(pos, QStringLiteral("Range check error"));
    return v;
}

QString TConcat::EvalStr(TRun& run) {
    // The first part supplies the string that the others are added to, so there has to be at least
    // one part.
    QString s = parts[0]->EvalStr(run);
    for (size_t i = 1; i < parts.size(); ++i) {
        TExpr* p = parts[i];
        if (p->type->tag == TType::Tag::Char) {
            // A Char is appended directly, without making a string of one character for it.
            s += QChar(char16_t(p->EvalInt(run)));
        } else {
            const QString more = p->EvalStr(run);
            // Checked before the append, so a result that is too long fails without being built.
            // The full new length is passed for both numbers, since `s` is a new string;
            // TAppendStr passes just what it adds.
            run.GrowString(pos, s.size() + more.size(), s.size() + more.size());
            s += more;
        }
    }
    return s;
}

void TSetConstructor::EvalSet(TRun& run, TSetBits& out) {
    // The caller may hand in a used set, so it is emptied before the elements go in.
    out.reset();
    for (auto& [first, last] : items) {
        const int64_t lo = first->EvalInt(run);
        // A single element has no second expression and is treated as a range of one.
        const int64_t hi = last ? last->EvalInt(run) : lo;
        if (lo < 0 || hi > 255) Fail(first->pos, QStringLiteral("Set element out of range"));
        // A range that runs backwards, such as [5..3], passes the check above and adds nothing.
        for (int64_t v = lo; v <= hi; ++v) out.set(size_t(v));
    }
}

int64_t TInSet::EvalInt(TRun& run) {
    const int64_t v = e->EvalInt(run);
    TSetBits bits;
    set->EvalSet(run, bits);
    // A value outside 0..255 cannot be in a set, so the answer is false and not an error. The test
    // has to come first, since bitset's test throws for a position outside it.
    return v >= 0 && v < 256 && bits.test(size_t(v));
}

int64_t TInConstSet::EvalInt(TRun& run) {
    const int64_t v = e->EvalInt(run);
    // The set was worked out beforehand and is part of the node, so just the value is evaluated.
    return v >= 0 && v < 256 && bits.test(size_t(v));
}

// ---------------------------------------------------------------- calls

// Deep recursion ends as a script error, before the native stack runs out.
inline void CheckCallDepth(const TRun& r, TPos pos) {
    // There are two limits: the number of nested calls, and the address of this C++ frame, which
    // falls as the native stack grows. Where stackLimit is null the address is not below it, and
    // the count alone decides.
    if (r.depth >= kMaxCallDepth ||
        static_cast<const char*>(__builtin_frame_address(0)) < r.stackLimit)
        Fail(pos, QStringLiteral("Stack overflow"));
}

template <class R>
auto TCallExpr::InvokePlain(TRun& r, R read) {
    TProc* p = proc;
    CheckCallDepth(r, pos);
    const int count = int(p->slotTypes.size());
    TStack::Mark mark;
    TValue* f = r.stack.Push(count, mark);
    // The counterpart of TFrameGuard for plain frames. It hands PopPlain just the mark, without
    // the frame and its size, so the slots are not cleared one by one.
    struct TPlainGuard {
        TRun& r;
        TValue* saved;
        TStack::Mark mark;
        ~TPlainGuard() {
            r.frame = saved;
            --r.depth;
            r.stack.PopPlain(mark);
        }
    } guard{r, r.frame, mark};
    // Raised after the guard exists, whose destructor lowers it again; nothing between the two can
    // throw.
    ++r.depth;
    // The static link leads to the frame of the routine that encloses the called one in the
    // source, not to its caller. A negative linkLevels means the globals; 0 is the caller's own
    // frame, and each further level goes one link outward.
    TValue* link = r.globals;
    if (linkLevels >= 0) {
        link = r.frame;
        for (int i = 0; i < linkLevels; ++i) link = link[kLinkSlot].RawRef();
    }
    f[kLinkSlot].SetPlainReference(link);
    const int nargs = int(args.size());
    const uint8_t* isFloat = p->slotFloat.data();
    TExpr* const* arg = args.data();
    for (int i = 0; i < nargs; ++i) {
        // Value arguments are evaluated first and the references taken afterwards, so a call among
        // the values cannot outdate a reference. r.frame is still the caller's, as the arguments
        // belong to the caller's scope.
        if (p->refParams && p->params[size_t(i)].ByRef()) continue;
        if (isFloat[kFirstParamSlot + i])
            f[kFirstParamSlot + i].SetPlainFloat(arg[i]->EvalFloat(r));
        else
            f[kFirstParamSlot + i].SetPlainInteger(IntOf(arg[i], r));
    }
    if (p->refParams)
        for (int i = 0; i < nargs; ++i)
            if (p->params[size_t(i)].ByRef())
                f[kFirstParamSlot + i].SetPlainReference(arg[i]->Ref(r));
    // The result, then the locals.
    f[kResultSlot].SetPlainInteger(0);
    // The slots may still hold what an earlier call left there, so the locals are set to zero by
    // hand on each call.
    for (int i = kFirstParamSlot + nargs; i < count; ++i) {
        if (isFloat[i])
            f[i].SetPlainFloat(0);
        else
            f[i].SetPlainInteger(0);
    }
    if (isFloat[kResultSlot]) f[kResultSlot].SetPlainFloat(0);
    // From here on variables resolve in the new frame, so the switch has to wait until the last
    // argument has been evaluated.
    r.frame = f;
    p->body->Exec(r);
    // The result is read while the frame is still in place; the guard pops it after the return
    // value has been made.
    return read(f[kResultSlot]);
}

void TCallExpr::Invoke(TRun& r, TValue* result) {
    TProc* p = proc;
    // Routines whose frame needs no managed values take the shorter path; the rest of this method
    // deals with strings, arrays and records. `result` may be null when the call is a statement.
    if (Plain()) {
        InvokePlain(r, [result](TValue& v) {
            if (result) *result = v;
            return 0;
        });
        return;
    }
    CheckCallDepth(r, pos);
    const int count = int(p->slotTypes.size());
    TStack::Mark mark;
    TValue* f = r.stack.Push(count, mark);
    ++r.depth;
    // Made once the frame is pushed and the depth raised, and before anything that can throw, so
    // that an error in an argument also undoes both.
    TFrameGuard guard{r, r.frame, f, count, mark};
    TValue* link = r.globals;
    if (linkLevels >= 0) {
        link = r.frame;
        for (int i = 0; i < linkLevels; ++i) link = link[kLinkSlot].RawRef();
    }
    f[kLinkSlot].SetReference(link);
    // Charged after the guard is in place, so a script over its memory limit still leaves the
    // stack as it was before the call.
    if (p->frameBytes) r.memory.Charge(pos, p->frameBytes);
    const size_t nargs = args.size();
    // Values first, then the variables: a call among the values cannot move
    // what a var parameter refers to.
    for (size_t i = 0; i < nargs; ++i)
        if (!p->params[i].ByRef()) EvalInto(r, args[i], f[kFirstParamSlot + i]);
    // Holds further references to the dynamic arrays whose elements are passed by reference, and
    // so keeps those elements alive until the routine has returned.
    std::vector<TValue> pins;
    // Static arrays passed to var open array parameters, and their copies.
    std::vector<std::pair<TValue*, TValue>> copies;
    // The frame receives pointers to elements of this vector. Reserving the full number up front
    // keeps them from moving when the next copy is added.
    copies.reserve(copyBack ? nargs : 0);
    for (size_t i = 0; i < nargs; ++i) {
        const TParam& prm = p->params[i];
        if (!prm.ByRef()) continue;
        // With pinArgs set, the arrays on the way to the variable are held in `pins`; otherwise
        // the cheaper plain lookup is used.
        TValue* target = pinArgs ? args[i]->PinnedRef(r, pins) : args[i]->Ref(r);
        // Done after the value arguments were evaluated, so `P(s, s)` with a value and an out
        // parameter still passes the old text for the first.
        if (prm.mode == TParamMode::Out) ClearManaged(*target, prm.type);
        if (copyBack && (*copyBack)[i]) {
            // The routine expects a dynamic array, but the variable is a static one. It gets a
            // dynamic copy, and copyBackAll writes the elements to the variable afterwards.
            std::vector<TValue> items(static_cast<size_t>(target->Count()));
            for (int k = 0; k < target->Count(); ++k) items[size_t(k)] = target->Item(k);
            copies.emplace_back(target, TValue());
            copies.back().second.SetArray(std::move(items));
            target = &copies.back().second;
        }
        f[kFirstParamSlot + i].SetReference(target);
    }
    // Parameters are skipped, since they are filled already. A null slot type marks a slot that
    // needs no initial value.
    for (int i = kResultSlot; i < count; ++i)
        if (p->slotTypes[size_t(i)] && (i < kFirstParamSlot || i >= kFirstParamSlot + int(nargs)))
            InitValue(f[i], p->slotTypes[size_t(i)]);
    r.frame = f;
    // Stops at the shorter of the two, because the routine may have resized its copy while the
    // static array keeps its length.
    const auto copyBackAll = [&copies]() {
        for (auto& [target, copy] : copies)
            for (int k = 0; k < std::min(target->Count(), copy.Count()); ++k)
                target->Item(k) = copy.Item(k);
    };
    try {
        p->body->Exec(r);
    } catch (const TRuntimeError&) {
        copyBackAll();
        throw;
    }
    copyBackAll();
    // Moved out before the guard clears the frame. When the error path is taken, `result` is left
    // untouched.
    if (result) *result = std::move(f[kResultSlot]);
}

int64_t TCallExpr::EvalInt(TRun& r) {
    // The plain path reads the number straight from the frame and needs no TValue in between.
    if (Plain()) return InvokePlain(r, [](TValue& v) { return v.RawInt(); });
    TValue v;
    Invoke(r, &v);
    return v.RawInt();
}
double TCallExpr::EvalFloat(TRun& r) {
    if (type->IsOrdinal()) return double(EvalInt(r));
    if (Plain()) return InvokePlain(r, [](TValue& v) { return v.RawFloat(); });
    TValue v;
    Invoke(r, &v);
    return v.RawFloat();
}
QString TCallExpr::EvalStr(TRun& r) {
    // A Char result lies in the frame as an integer; the base version fetches it through EvalInt
    // and makes the string.
    if (type->tag == TType::Tag::Char) return TExpr::EvalStr(r);
    TValue v;
    Invoke(r, &v);
    return std::move(v.RawString());
}
void TCallExpr::EvalSet(TRun& r, TSetBits& out) {
    TValue v;
    Invoke(r, &v);
    out = v.RawSet();
}
void TCallExpr::EvalValue(TRun& r, TValue& out) { Invoke(r, &out); }

// Brings a value from the host into the kind that the script's type demands, so that later Raw
// reads find what they expect. A value that already has the right kind is left alone, which makes
// repeated calls harmless.
void CoerceValue(TValue& v, const TType* type) {
    switch (type->tag) {
        case TType::Tag::Integer:
        case TType::Tag::Boolean:
        case TType::Tag::Char:
        case TType::Tag::Enum:
            if (v.GetKind() != TValue::Kind::Integer) v = TValue::FromInteger(v.AsInteger());
            break;
        case TType::Tag::Float:
            if (v.GetKind() != TValue::Kind::Float) v = TValue::FromFloat(v.AsFloat());
            break;
        case TType::Tag::String:
            if (v.GetKind() != TValue::Kind::String) v = TValue::FromString(v.AsString());
            break;
        case TType::Tag::Set:
            if (v.GetKind() != TValue::Kind::Set) v = TValue::FromSet(v.AsSet());
            break;
        case TType::Tag::DynArray: {
            // Anything that is no array becomes an empty one; the elements of a real array are
            // then converted one by one, to any depth.
            if (v.GetKind() != TValue::Kind::Array) v = TValue::MakeArray(0);
            for (int i = 0; i < v.Count(); ++i) CoerceValue(v.Item(i), type->base);
            break;
        }
        case TType::Tag::Record:
        case TType::Tag::Array: {
            const int n = type->tag == TType::Tag::Record ? int(type->fields.size())
                                                          : int(type->index->Count());
            // A wrong kind or number of parts is replaced by a fresh value of the type that takes
            // over the parts there are. For a record of three fields and a value with two items,
            // the third field keeps its initial value.
            if (v.GetKind() != TValue::Kind::Aggregate || v.Count() != n) {
                TValue fresh;
                InitValue(fresh, type);
                for (int i = 0; i < std::min(n, v.Count()); ++i) fresh.Item(i) = v.Item(i);
                v = std::move(fresh);
            }
            for (int i = 0; i < n; ++i)
                CoerceValue(v.Item(i), type->tag == TType::Tag::Record
                                           ? type->fields[size_t(i)].type
                                           : type->base);
            break;
        }
        case TType::Tag::Void:
            break;
    }
}

void THostCallExpr::Invoke(TRun& r, TValue& result) {
    // Up to eight arguments live on the native stack, so the usual call of a host routine
    // allocates no argument array; longer lists use the vectors.
    constexpr size_t kInline = 8;
    const size_t n = args.size();
    TValue inlineArgs[kInline];
    std::vector<TValue> heapArgs;
    TValue* argv = inlineArgs;
    if (n > kInline) {
        heapArgs.resize(n);
        argv = heapArgs.data();
    }
    TValue* refs[kInline];
    std::vector<TValue*> heapRefs(n > kInline ? n : 0);
    TValue** refv = n > kInline ? heapRefs.data() : refs;
    // Values first, then the variables: a call among the values cannot move
    // what a var parameter refers to.
    for (size_t i = 0; i < n; ++i)
        if (!proc->params[i].ByRef()) EvalInto(r, args[i], argv[i]);
    for (size_t i = 0; i < n; ++i) {
        if (!proc->params[i].ByRef()) continue;
        // The variables are remembered here and written after a successful call. Meanwhile the
        // host works on the copies in argv.
        refv[i] = args[i]->Ref(r);
        if (proc->params[i].mode == TParamMode::Out) ClearManaged(*refv[i], proc->params[i].type);
    }
    // A var argument's value is read when the routine is called, after the
    // arguments that follow it (a call among them may change it).
    for (size_t i = 0; i < n; ++i)
        if (proc->params[i].ByRef()) argv[i] = *refv[i];
    // Hands over the copies, so the host function does not see the script's own variables.
    TCall call(proc->name, argv, int(n), &result);
    bool ok = false;
    try {
        ok = proc->function(call);
    } catch (const TRuntimeError&) {
        throw;
    } catch (const TAbortSignal&) {
        throw;
    } catch (const std::exception& e) {
        // An exception from the host becomes a script error at the place of the call, so a try
        // statement in the script can handle it.
        Fail(pos, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Fail(pos, QStringLiteral("%1 failed").arg(proc->name));
    }
    // A failure reported with Fail stays a failure, whatever the answer: the
    // result and var arguments it left are not to be trusted.
    if (!ok || !call.Error().isEmpty())
        Fail(pos,
             call.Error().isEmpty() ? QStringLiteral("%1 failed").arg(proc->name) : call.Error());
    // Reached after success alone, so a failed call leaves the variables as they were, apart from
    // out parameters cleared beforehand. Each value is converted to the declared type before it is
    // stored.
    for (size_t i = 0; i < n; ++i) {
        if (!proc->params[i].ByRef()) continue;
        CoerceValue(argv[i], proc->params[i].type);
        *refv[i] = std::move(argv[i]);
    }
    // A procedure has no result type, and then whatever the host left in `result` stays
    // unconverted.
    if (proc->result) CoerceValue(result, proc->result);
}

int64_t THostCallExpr::EvalInt(TRun& r) {
    TValue v;
    Invoke(r, v);
    return v.RawInt();
}
double THostCallExpr::EvalFloat(TRun& r) {
    if (type->IsOrdinal()) return double(EvalInt(r));
    TValue v;
    Invoke(r, v);
    return v.RawFloat();
}
QString THostCallExpr::EvalStr(TRun& r) {
    if (type->tag == TType::Tag::Char) return TExpr::EvalStr(r);
    TValue v;
    Invoke(r, v);
    return std::move(v.RawString());
}
void THostCallExpr::EvalSet(TRun& r, TSetBits& out) {
    TValue v;
    Invoke(r, v);
    out = v.RawSet();
}
void THostCallExpr::EvalValue(TRun& r, TValue& out) { Invoke(r, out); }

// ---------------------------------------------------------------- built-ins

int64_t TBuiltinCall::EvalInt(TRun& r) {
    switch (id) {
        case TBuiltin::StrToInt: {
            const QString s = args[0]->EvalStr(r);
            int64_t v = 0;
            // The bounds belong to the type of the call, so a number that fits in 64 bits but not
            // in the result type is reported as invalid too.
            if (!ParseInt(s, v) || v < type->lo || v > type->hi)
                Fail(pos, QStringLiteral("'%1' is not a valid integer value").arg(s));
            return v;
        }
        case TBuiltin::StrToIntDef: {
            const QString s = args[0]->EvalStr(r);
            // The default is evaluated whether or not it is needed, as the argument of an ordinary
            // call would be.
            const int64_t def = args[1]->EvalInt(r);
            int64_t v = 0;
            if (!ParseInt(s, v) || v < type->lo || v > type->hi) return def;
            return v;
        }
        case TBuiltin::Length:
            // Reads the size in place, which avoids making a string value for it.
            if (args[0]->IsLValue()) return args[0]->Ref(r)->RawString().size();
            return args[0]->EvalStr(r).size();
        case TBuiltin::Pos: {
            const QString sub = args[0]->EvalStr(r);
            const QString s = args[1]->EvalStr(r);
            // Qt finds an empty text at position 0, which would give 1; Pascal's Pos answers 0 for
            // it.
            if (sub.isEmpty()) return 0;
            // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields both
            // the Pascal position and 0 for "not found".
            return s.indexOf(sub) + 1;
        }
        case TBuiltin::Ord:
            return args[0]->EvalInt(r);
        case TBuiltin::Chr: {
            const int64_t v = args[0]->EvalInt(r);
            if (v < 0 || v > 65535) Fail(pos, QStringLiteral("Range check error"));
            return v;
        }
        case TBuiltin::Succ:
        case TBuiltin::Pred: {
            int64_t v = 0;
            // The overflow test covers Succ of the highest Int64 and Pred of the lowest; the
            // bounds catch the ends of smaller types and enumerations.
            if (__builtin_add_overflow(args[0]->EvalInt(r), id == TBuiltin::Succ ? 1 : -1, &v) ||
                v < type->lo || v > type->hi)
                Fail(pos, QStringLiteral("Range check error"));
            return v;
        }
        case TBuiltin::Odd:
            return args[0]->EvalInt(r) & 1;
        case TBuiltin::Abs: {
            const int64_t v = args[0]->EvalInt(r);
            if (v == INT64_MIN) Fail(pos, QStringLiteral("Integer overflow"));
            return v < 0 ? -v : v;
        }
        case TBuiltin::Sqr: {
            const int64_t v = args[0]->EvalInt(r);
            int64_t out;
            if (__builtin_mul_overflow(v, v, &out)) Fail(pos, QStringLiteral("Integer overflow"));
            return out;
        }
        case TBuiltin::Round:
        case TBuiltin::Trunc: {
            const double d = args[0]->EvalFloat(r);
            // In the default rounding mode nearbyint takes halves to the even neighbour, as
            // Pascal's Round does: 2.5 gives 2 and 3.5 gives 4.
            const double v = id == TBuiltin::Round ? std::nearbyint(d) : std::trunc(d);
            // Written as a negated condition so that NaN, which fails both comparisons, is refused
            // as well. The bounds lie a little inside Int64, so the conversion below is defined.
            if (!(v >= -9.2e18 && v <= 9.2e18)) Fail(pos, QStringLiteral("Integer overflow"));
            return int64_t(v);
        }
        case TBuiltin::CompareText:
        case TBuiltin::CompareStr:
        case TBuiltin::SameText: {
            // A separate statement fixes the order: the first argument is evaluated before the
            // second.
            const QString a = args[0]->EvalStr(r);
            const int64_t c = CompareOrdinal(a, args[1]->EvalStr(r), id != TBuiltin::CompareStr);
            return id == TBuiltin::SameText ? c == 0 : c;
        }
        case TBuiltin::AnsiCompareText:
        case TBuiltin::AnsiSameText: {
            const QString a = args[0]->EvalStr(r);
            const int c = QString::compare(a, args[1]->EvalStr(r), Qt::CaseInsensitive);
            if (id == TBuiltin::AnsiSameText) return c == 0;
            // Reduces Qt's result, of which just the sign is defined, to -1, 0 or 1.
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        case TBuiltin::Max:
        case TBuiltin::Min: {
            const int64_t a = args[0]->EvalInt(r);
            const int64_t b = args[1]->EvalInt(r);
            return id == TBuiltin::Max ? std::max(a, b) : std::min(a, b);
        }
        default:
            Internal(this, "built-in ordinal");
    }
}

double TBuiltinCall::EvalFloat(TRun& r) {
    // Abs, Sqr, Max and Min exist for both kinds of number; the type of the call decides, and
    // whole numbers are computed exactly before they are widened.
    if (type->IsOrdinal()) return double(EvalInt(r));
    switch (id) {
        case TBuiltin::Abs:
            return std::fabs(args[0]->EvalFloat(r));
        case TBuiltin::Sqr: {
            const double d = args[0]->EvalFloat(r);
            // Uses the operand twice as the finite input, so Sqr(1E200) is an overflow error,
            // while the square of an infinity passes.
            return CheckOverflow(pos, d * d, d, d);
        }
        case TBuiltin::Sqrt: {
            const double d = args[0]->EvalFloat(r);
            if (d < 0) Fail(pos, QStringLiteral("Invalid floating point operation"));
            return std::sqrt(d);
        }
        case TBuiltin::Sin:
            return std::sin(args[0]->EvalFloat(r));
        case TBuiltin::Cos:
            return std::cos(args[0]->EvalFloat(r));
        case TBuiltin::Exp:
            return std::exp(args[0]->EvalFloat(r));
        case TBuiltin::Ln: {
            const double d = args[0]->EvalFloat(r);
            if (d <= 0) Fail(pos, QStringLiteral("Invalid floating point operation"));
            return std::log(d);
        }
        case TBuiltin::Frac: {
            const double d = args[0]->EvalFloat(r);
            // The fraction keeps the sign of the number: Frac(-1.25) is -0.25.
            return d - std::trunc(d);
        }
        case TBuiltin::Int:
            return std::trunc(args[0]->EvalFloat(r));
        case TBuiltin::StrToFloat:
        case TBuiltin::StrToFloatDef: {
            const QString s = args[0]->EvalStr(r);
            bool ok = false;
            const double d = s.trimmed().toDouble(&ok);
            if (ok) return d;
            // Evaluated when the text could not be read, so a call in the default takes place in
            // that case alone.
            if (id == TBuiltin::StrToFloatDef) return args[1]->EvalFloat(r);
            Fail(pos, QStringLiteral("'%1' is not a valid floating point value").arg(s));
        }
        case TBuiltin::Max:
        case TBuiltin::Min: {
            const double a = args[0]->EvalFloat(r);
            const double b = args[1]->EvalFloat(r);
            return id == TBuiltin::Max ? std::max(a, b) : std::min(a, b);
        }
        default:
            Internal(this, "built-in float");
    }
}

QString TBuiltinCall::EvalStr(TRun& r) {
    if (type->tag == TType::Tag::Char) return TExpr::EvalStr(r);
    // MakeStr does the work, and the charge for its result is made here in one place, at two bytes
    // for each character.
    QString s = MakeStr(r);
    // Made before it is charged: each is at most one string.
    r.memory.Charge(pos, s.size() * int64_t(sizeof(char16_t)));
    return s;
}

namespace {

// StringReplace: every or the first occurrence of a non-empty `from`.
QString ReplaceText(TRun& r, TPos pos, const QString& s, const QString& from, const QString& to,
                    bool all, Qt::CaseSensitivity cs) {
    // An empty search text would be found at every position without moving forward, so the string
    // is returned unchanged.
    if (from.isEmpty()) return s;
    // Counted first, so that the result's size is checked before it is made.
    int64_t found = 0;
    for (qsizetype at = s.indexOf(from, 0, cs); at >= 0 && (all || found == 0);
         at = s.indexOf(from, at + from.size(), cs))
        ++found;
    if (found == 0) return s;
    // Computed in 64 bits from signed sizes, so a shorter replacement reduces the length. Three
    // matches of a 2-character text replaced by 5 characters lengthen the string by 9.
    const int64_t length = int64_t(s.size()) + found * (int64_t(to.size()) - int64_t(from.size()));
    r.GrowString(pos, length, length);
    QString out;
    out.reserve(qsizetype(length));
    // The end of the last match in the original. The search goes on from there and not in the
    // result, so text that was put in is not searched again.
    qsizetype done = 0;
    for (qsizetype at = s.indexOf(from, 0, cs); at >= 0 && found > 0;
         at = s.indexOf(from, done, cs), --found) {
        out += QStringView(s).mid(done, at - done);
        out += to;
        done = at + from.size();
    }
    // Copies what follows the last match; with a single replacement this includes later
    // occurrences that stay as they are.
    out += QStringView(s).mid(done);
    return out;
}

}  // namespace

QString TBuiltinCall::MakeStr(TRun& r) {
    switch (id) {
        case TBuiltin::IntToStr:
            return QString::number(args[0]->EvalInt(r));
        case TBuiltin::StringReplace: {
            const QString s = args[0]->EvalStr(r);
            const QString from = args[1]->EvalStr(r);
            const QString to = args[2]->EvalStr(r);
            TSetBits flags;
            args[3]->EvalSet(r, flags);
            return ReplaceText(r, pos, s, from, to, flags.test(kReplaceAll),
                               flags.test(kIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        case TBuiltin::Copy: {
            const QString s = args[0]->EvalStr(r);
            int64_t index = args[1]->EvalInt(r);
            // Without a count the copy runs to the end of the string.
            int64_t count = args.size() > 2 ? args[2]->EvalInt(r) : INT64_MAX;
            if (index < 1) index = 1;
            if (index > s.size() || count <= 0) return QString();
            // The count is cut to the size of the string before it is narrowed; mid stops at the
            // end of the string by itself.
            return s.mid(qsizetype(index - 1), qsizetype(std::min<int64_t>(count, s.size())));
        }
        case TBuiltin::UpperCase:
            return MapAscii(args[0]->EvalStr(r), AsciiUpper);
        case TBuiltin::LowerCase:
            return MapAscii(args[0]->EvalStr(r), AsciiLower);
        case TBuiltin::AnsiUpperCase:
            // Qt maps letters beyond ASCII too, and the result can be longer than the source: a
            // German sharp s becomes SS.
            return args[0]->EvalStr(r).toUpper();
        case TBuiltin::AnsiLowerCase:
            return args[0]->EvalStr(r).toLower();
        case TBuiltin::Trim:
            return TrimPascal(args[0]->EvalStr(r), true, true);
        case TBuiltin::TrimLeft:
            return TrimPascal(args[0]->EvalStr(r), true, false);
        case TBuiltin::TrimRight:
            return TrimPascal(args[0]->EvalStr(r), false, true);
        case TBuiltin::Format: {
            const QString fmt = args[0]->EvalStr(r);
            // One less than the arguments, since the format text itself is the first. Types and
            // values run in parallel, because FormatText needs the width of an integer and cannot
            // tell a Char from a number by its value.
            std::vector<TValue> values(args.size() - 1);
            std::vector<const TType*> types(args.size() - 1);
            for (size_t i = 1; i < args.size(); ++i) {
                EvalInto(r, args[i], values[i - 1]);
                types[i - 1] = args[i]->type;
            }
            QString text = FormatText(pos, fmt, values, types);
            CheckLength(pos, text.size());
            return text;
        }
        case TBuiltin::FloatToStr:
            return FloatText(args[0]->EvalFloat(r));
        case TBuiltin::IntToHex: {
            const int64_t v = args[0]->EvalInt(r);
            // The digits are a minimum: IntToHex(255, 4) gives 00FF, and with a minimum of 1 the
            // result is still FF.
            const int64_t digits = args.size() > 1 ? args[1]->EvalInt(r) : 0;
            QString s = QString::number(HexBits(v, args[0]->type), 16).toUpper();
            if (digits > s.size())
                s.prepend(
                    QString(qsizetype(std::min<int64_t>(digits, 64) - s.size()), QLatin1Char('0')));
            return s;
        }
        case TBuiltin::StringOfChar: {
            const QChar c(char16_t(args[0]->EvalInt(r)));
            const int64_t n = args[1]->EvalInt(r);
            r.GrowString(pos, n, n);
            return n <= 0 ? QString() : QString(qsizetype(n), c);
        }
        case TBuiltin::QuotedStr: {
            QString s = args[0]->EvalStr(r);
            // Each quote inside the text is doubled, and one is put at either end: it's becomes
            // 'it''s'.
            s.replace(QLatin1Char('\''), QLatin1String("''"));
            return QLatin1Char('\'') + s + QLatin1Char('\'');
        }
        default:
            Internal(this, "built-in string");
    }
}

void TBuiltinCall::EvalValue(TRun& r, TValue& out) {
    if (id != TBuiltin::Copy || type->tag != TType::Tag::DynArray) return EvalInto(r, this, out);
    // Copy(a, index, count) of a dynamic array: out of range, as few as there are.
    TValue whole;
    args[0]->EvalValue(r, whole);
    const int64_t length = whole.Count();
    int64_t index = args.size() > 1 ? args[1]->EvalInt(r) : 0;
    int64_t count = args.size() > 2 ? args[2]->EvalInt(r) : length;
    // A start before the array uses up part of the count: with index -2 and count 5, three
    // elements are taken from index 0. The comparison guards the addition against overflow for a
    // very low count.
    if (index < 0) {
        count = count < INT64_MIN - index ? 0 : count + index;
        index = 0;
    }
    // Limits the count to the elements after the start. A start past the end makes the difference
    // negative, which is raised to 0, and the result is an empty array.
    count = std::clamp<int64_t>(count, 0, std::max<int64_t>(length - index, 0));
    ChargeItems(r, pos, count, type->base);
    std::vector<TValue> values(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) values[size_t(i)] = whole.Item(int(index + i));
    out.SetArray(std::move(values));
}

// SetLength of a dynamic array: a shared one gets its own elements first,
// as in Pascal; new elements are zero values.
void TBuiltinCall::ResizeArray(TRun& r) {
    // Evaluated before the array is looked up, since a call in the new length could change the
    // variable.
    const int64_t n = args[1]->EvalInt(r);
    if (n < 0) Fail(pos, QStringLiteral("Range check error"));
    const TType* element = args[0]->type->base;
    TValue* v = args[0]->Ref(r);
    const int64_t old = v->Count();
    // Charged with the full new size and not just the growth, because resizing may allocate a
    // whole new block while the old one still exists.
    if (n > old) ChargeItems(r, pos, n, element);
    if (n == 0) {
        v->SetArray({});
        return;
    }
    // Another holder must not see the change, so the elements go into a new vector. An array
    // without elements takes this way too, and ArrayItems below is reached with a non-empty array.
    if (v->IsSharedArray() || old == 0) {
        std::vector<TValue> items(static_cast<size_t>(n));
        for (int64_t i = 0; i < std::min(n, old); ++i) items[size_t(i)] = v->Item(int(i));
        for (int64_t i = old; i < n; ++i) InitValue(items[size_t(i)], element);
        v->SetArray(std::move(items));
        return;
    }
    std::vector<TValue>& items = *v->ArrayItems();
    items.resize(size_t(n));
    // Cells added by resize have no type yet; InitValue gives them the zero value of the element
    // type. When the array shrinks the loop does not run.
    for (int64_t i = old; i < n; ++i) InitValue(items[size_t(i)], element);
}

void TBuiltinCall::Execute(TRun& r) {
    // Each evaluates its values before it looks up the variable it changes:
    // a call among them could move the variable's storage.
    switch (id) {
        case TBuiltin::Inc:
        case TBuiltin::Dec: {
            const int64_t by = args.size() > 1 ? args[1]->EvalInt(r) : 1;
            TValue* v = args[0]->Ref(r);
            int64_t out;
            const bool overflow = id == TBuiltin::Inc
                                      ? __builtin_add_overflow(v->RawInt(), by, &out)
                                      : __builtin_sub_overflow(v->RawInt(), by, &out);
            if (overflow) Fail(pos, QStringLiteral("Integer overflow"));
            const TType* t = args[0]->type;
            // Tested before the assignment, so a failed Inc or Dec leaves the variable as it was.
            // An Inc on a Byte holding 255 fails here.
            if (out < t->lo || out > t->hi) Fail(pos, QStringLiteral("Range check error"));
            v->RawInt() = out;
            break;
        }
        case TBuiltin::Delete: {
            const int64_t index = args[1]->EvalInt(r);
            const int64_t count = args[2]->EvalInt(r);
            QString& s = args[0]->Ref(r)->RawString();
            // A place outside the string or a count below 1 changes nothing and is no error.
            if (index < 1 || index > s.size() || count <= 0) break;
            s.remove(qsizetype(index - 1), qsizetype(std::min<int64_t>(count, s.size())));
            break;
        }
        case TBuiltin::Insert: {
            const QString src = args[0]->EvalStr(r);
            int64_t index = args[2]->EvalInt(r);
            QString& s = args[1]->Ref(r)->RawString();
            // The place is brought into range rather than refused: below 1 inserts at the front,
            // and past the end appends.
            if (index < 1) index = 1;
            if (index > s.size()) index = s.size() + 1;
            // Has to precede the insertion, so that a result that is too long leaves the variable
            // unchanged.
            r.GrowString(pos, s.size() + src.size(), s.size() + src.size());
            s.insert(qsizetype(index - 1), src);
            break;
        }
        case TBuiltin::SetLength: {
            if (args[0]->type->tag == TType::Tag::DynArray) {
                ResizeArray(r);
                break;
            }
            const int64_t n = args[1]->EvalInt(r);
            QString& s = args[0]->Ref(r)->RawString();
            // Passes the full new length and, as the second number, the characters added, which is
            // 0 when the string shrinks.
            r.GrowString(pos, n, std::max<int64_t>(n - s.size(), 0));
            const qsizetype old = s.size();
            s.resize(qsizetype(std::max<int64_t>(n, 0)));
            // resize leaves the added characters undefined, so they are set to blanks.
            for (qsizetype i = old; i < s.size(); ++i) s[i] = QChar(u' ');
            break;
        }
        case TBuiltin::Include:
        case TBuiltin::Exclude: {
            const int64_t e = args[1]->EvalInt(r);
            if (e < 0 || e > 255) Fail(pos, QStringLiteral("Set element out of range"));
            // One call serves both: the bit is set for Include and cleared for Exclude.
            args[0]->Ref(r)->RawSet().set(size_t(e), id == TBuiltin::Include);
            break;
        }
        default: {
            // A function called as a statement is still evaluated, for its side effects and
            // errors, and its result is dropped.
            TValue ignored;
            EvalInto(r, this, ignored);
            break;
        }
    }
}

// ---------------------------------------------------------------- statements

TFlow TBlock::Exec(TRun& r) {
    for (TStmt* s : stmts) {
        // The point where a run is counted and can be stopped; loops make the same call where
        // their body does not.
        r.CheckAbort();
        const TFlow f = s->Exec(r);
        // Break, Continue and Exit end the block at once and travel up to the loop or routine that
        // deals with them.
        if (f != TFlow::Normal) return f;
    }
    return TFlow::Normal;
}

TFlow TAssignInt::Exec(TRun& r) {
    // The value comes before the lookup of the target: a call in it could move the variable's
    // storage. The other assignments keep the same order.
    const int64_t v = value->EvalInt(r);
    target->Ref(r)->RawInt() = v;
    return TFlow::Normal;
}

TFlow TAssignLocalInt::Exec(TRun& r) {
    const int64_t v = IntOf(value, r);
    // The range test is part of the assignment here, and it comes before the store, so a value out
    // of range leaves the variable unchanged. The error points at the value.
    if (v < lo || v > hi) Fail(value->pos, QStringLiteral("Range check error"));
    r.frame[slot].RawInt() = v;
    return TFlow::Normal;
}

TFlow TAssignGlobalInt::Exec(TRun& r) {
    const int64_t v = IntOf(value, r);
    if (v < lo || v > hi) Fail(value->pos, QStringLiteral("Range check error"));
    r.globals[slot].RawInt() = v;
    return TFlow::Normal;
}

TFlow TAssignFloat::Exec(TRun& r) {
    const double v = value->EvalFloat(r);
    target->Ref(r)->RawFloat() = v;
    return TFlow::Normal;
}

TFlow TAssignStr::Exec(TRun& r) {
    QString v = value->EvalStr(r);
    // The value was built apart from the target, so `s := s + 'x'` reads the old text safely;
    // moving it in saves a copy.
    target->Ref(r)->RawString() = std::move(v);
    return TFlow::Normal;
}

TFlow TAppendStr::Exec(TRun& r) {
    // All parts first: one may read the target, or fail and leave it as it was.
    if (parts.size() == 1) {
        TExpr* p = parts[0];
        if (p->type->tag == TType::Tag::Char) {
            const QChar c(char16_t(p->EvalInt(r)));
            QString& s = target->Ref(r)->RawString();
            // The total length and the one added character are passed apart, so appending to a
            // long string in a loop is not charged with the whole string each time.
            r.GrowString(pos, s.size() + 1, 1);
            s += c;
        } else {
            const QString tail = p->EvalStr(r);
            QString& s = target->Ref(r)->RawString();
            r.GrowString(pos, s.size() + tail.size(), tail.size());
            s += tail;
        }
        return TFlow::Normal;
    }
    // Several parts are collected in a string of their own first, so `s := s + a + s` appends the
    // old value of s and not the half-finished one.
    QString tail;
    for (TExpr* p : parts) {
        if (p->type->tag == TType::Tag::Char)
            tail += QChar(char16_t(p->EvalInt(r)));
        else
            tail += p->EvalStr(r);
    }
    QString& s = target->Ref(r)->RawString();
    r.GrowString(pos, s.size() + tail.size(), tail.size());
    s += tail;
    return TFlow::Normal;
}

TFlow TAssignSet::Exec(TRun& r) {
    TSetBits bits;
    value->EvalSet(r, bits);
    target->Ref(r)->RawSet() = bits;
    return TFlow::Normal;
}

TFlow TAssignValue::Exec(TRun& r) {
    // A temporary is needed because the value may be a part of the target itself, which must not
    // be overwritten while it is being read.
    TValue v;
    value->EvalValue(r, v);
    *target->Ref(r) = std::move(v);
    return TFlow::Normal;
}

TFlow TAssignStrIndex::Exec(TRun& r) {
    const int64_t i = index->EvalInt(r);
    const int64_t c = value->EvalInt(r);
    QString& s = str->Ref(r)->RawString();
    if (i < 1 || i > s.size()) Fail(index->pos, QStringLiteral("Index out of range"));
    // Writing through the index detaches the string first if its data is shared, so other strings
    // with the same data do not change.
    s[qsizetype(i - 1)] = QChar(char16_t(c));
    return TFlow::Normal;
}

TFlow TCallStmt::Exec(TRun& r) {
    switch (kind) {
        case Kind::Script:
            static_cast<TCallExpr*>(call)->Invoke(r, nullptr);
            break;
        case Kind::Host: {
            // The host call needs a place for its result even if nobody reads it; a script call
            // takes a null pointer for that.
            TValue ignored;
            static_cast<THostCallExpr*>(call)->Invoke(r, ignored);
            break;
        }
        case Kind::Builtin:
            static_cast<TBuiltinCall*>(call)->Execute(r);
            break;
    }
    return TFlow::Normal;
}

TFlow TIf::Exec(TRun& r) {
    if (cond->EvalInt(r)) return then->Exec(r);
    // Whatever flow the chosen branch ends with is passed on, so a Break inside an if reaches the
    // loop around it.
    return otherwise ? otherwise->Exec(r) : TFlow::Normal;
}

TFlow TWhile::Exec(TRun& r) {
    while (cond->EvalInt(r)) {
        // Without bodyChecks the loop itself makes the call that lets a run be stopped; a loop
        // whose body never calls CheckAbort could not be ended from outside.
        if (!bodyChecks) r.CheckAbort();
        const TFlow f = body->Exec(r);
        // Break ends here and the loop counts as finished normally, while Exit is handed on to
        // leave the routine. Other results, Continue among them, go on to the next test of the
        // condition.
        if (f == TFlow::Break) break;
        if (f == TFlow::Exit) return f;
    }
    return TFlow::Normal;
}

TFlow TRepeat::Exec(TRun& r) {
    for (;;) {
        r.CheckAbort();
        const TFlow f = body->Exec(r);
        if (f == TFlow::Break) break;
        if (f == TFlow::Exit) return f;
        // Also reached after a Continue, so the condition is tested at the end of each round that
        // was not left by Break or Exit.
        if (cond->EvalInt(r)) break;
    }
    return TFlow::Normal;
}

TFlow TFor::Exec(TRun& r) {
    // Both bounds are evaluated once, before the first round, so changes the body makes to them do
    // not affect the number of rounds.
    const int64_t a = from->EvalInt(r);
    const int64_t b = to->EvalInt(r);
    if (down ? a < b : a > b) return TFlow::Normal;
    const TType* t = var->type;
    // Comes after the test for an empty loop, so a loop that does not run may have bounds outside
    // the variable's type. Checking both ends covers every value in between.
    if (a < t->lo || a > t->hi || b < t->lo || b > t->hi)
        Fail(pos, QStringLiteral("Range check error"));
    TValue* v = var->Ref(r);
    // The count is kept in `i` and written to the variable each round, so an assignment to the
    // variable in the body does not change the course of the loop.
    for (int64_t i = a;; down ? --i : ++i) {
        v->RawInt() = i;
        if (!bodyChecks) r.CheckAbort();
        const TFlow f = body->Exec(r);
        if (f == TFlow::Break) break;
        if (f == TFlow::Exit) return f;
        // The end is tested before the step, so a loop up to the highest Int64 stops without
        // overflowing.
        if (i == b) break;
    }
    return TFlow::Normal;
}

TFlow TCase::Exec(TRun& r) {
    if (strings) {
        const QString s = selector->EvalStr(r);
        // Labels are tried in order and the first match wins; strings have to be equal to the
        // letter, case included.
        for (const Label& l : labels)
            if (l.str == s) return branches[size_t(l.branch)]->Exec(r);
    } else {
        const int64_t v = selector->EvalInt(r);
        // A single label is a range whose two ends are equal, so one test serves both forms.
        for (const Label& l : labels)
            if (v >= l.lo && v <= l.hi) return branches[size_t(l.branch)]->Exec(r);
    }
    return otherwise ? otherwise->Exec(r) : TFlow::Normal;
}

TFlow TTryExcept::Exec(TRun& r) {
    try {
        return body->Exec(r);
    } catch (TRuntimeError& e) {
        // Remembered for a `raise` without a message in the handler. It is a stack, since a
        // handler can contain another try statement; Pop takes the entry off however the handler
        // ends.
        r.handling.push_back({e});
        struct Pop {
            TRun& r;
            ~Pop() { r.handling.pop_back(); }
        } pop{r};
        if (!handlers.empty()) {
            // The front handler takes the error, and `otherwise` runs when there is no handler at
            // all.
            const Handler& h = handlers.front();
            if (h.var) {
                TValue* v = h.var->Ref(r);
                // The variable may still hold the exception of an earlier round, so it is made
                // anew before item 0 receives the message.
                InitValue(*v, h.var->type);
                v->Item(0).SetString(e.text);
                r.handling.back().variable = v;
            }
            return h.body->Exec(r);
        }
        return otherwise ? otherwise->Exec(r) : TFlow::Normal;
    }
}

TFlow TTryFinally::Exec(TRun& r) {
    TFlow f;
    try {
        f = body->Exec(r);
    } catch (const TAbortSignal&) {
        throw;  // an aborted run does not run more of the script
    } catch (...) {
        // Covers script errors and exceptions of the C++ side. If this block raises an error of
        // its own, that one replaces the first, and a flow such as Exit from it does not stop the
        // rethrow.
        final->Exec(r);
        throw;
    }
    const TFlow g = final->Exec(r);
    // An Exit or Break inside the finally part overrides how the body ended; otherwise the body's
    // own flow goes on after it.
    return g != TFlow::Normal ? g : f;
}

TFlow TRaise::Exec(TRun& r) {
    if (!message) {
        if (r.handling.empty()) Fail(pos, QStringLiteral("No exception to raise again"));
        // The same exception, as the handler left it: `E.Message := ...; raise;`
        // passes the new message on.
        const THandledError& handled = r.handling.back();
        TRuntimeError again = handled.error;
        // The error keeps its original position, and just its text is taken again from the
        // handler's variable.
        if (handled.variable) again.text = handled.variable->Item(0).AsString();
        throw again;
    }
    Fail(pos, message->EvalStr(r));
}

// ---------------------------------------------------------------- entry points

namespace {

// The lowest address that calls may reach on this thread's stack, keeping
// a reserve for the statements and expressions of the deepest routine;
// null where the stack's bounds are unknown (the call depth still counts).
const char* StackLimit() {
#if defined(__GLIBC__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
    void* low = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    // Attributes that could not be read give no limit rather than a wrong one, and recursion is
    // then bounded by the call count.
    if (!known || !low) return nullptr;
    // The reserve is 1 MiB, but at most half the stack: of 8 MiB the calls may use 7, while a
    // thread with 512 KiB keeps 256 for the reserve.
    const size_t reserve = std::min<size_t>(size / 2, size_t(1) << 20);
    return static_cast<const char*>(low) + reserve;
#else
    return nullptr;
#endif
}

}  // namespace

// Reads the clock and calls the host's idle function when it is due. The countdown is filled up
// first, so that reading the clock does not burden each step.
void TRun::Idle() {
    constexpr int kStepsPerClockRead = 64;
    stepsToClock = kStepsPerClockRead;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextIdle) return;
    (*idle)();
    // Counted from the end of the call, so an idle function that takes longer than its interval
    // does not become due again at once.
    nextIdle = std::chrono::steady_clock::now() + idleInterval;
    // The idle function may be what sets the flag, for instance by handling a click on a stop
    // button, so it is looked at right after the call.
    if (abort->load(std::memory_order_relaxed)) throw TAbortSignal{};
}

// Returns true when the script finished or was stopped by the host, which `aborted` tells apart,
// and false with `error` filled in when it failed or used up its steps. Exceptions derived from
// std::exception do not leave this function.
bool RunProgram(TProgram& program, const TRunControl& control, QString& error, bool& aborted) {
    aborted = false;
    // Declared before the TRun, so the globals outlive the stack and its references to them.
    std::vector<TValue> globals(program.globals.size());
    TRun r;
    // The main block runs with the globals as its frame, so that frame has no caller to go back
    // to.
    r.globals = r.frame = globals.data();
    r.abort = &control.abort;
    // Without a positive limit the counter starts at the largest number, which no run uses up in
    // practice.
    r.stepsLeft = control.stepLimit > 0 ? control.stepLimit : INT64_MAX;
    r.stackLimit = StackLimit();
    // The slots of the globals exist already and are part of the baseline; what they come to hold
    // is charged separately below.
    r.memory.Start(control.memoryLimit);
    // Both the pointer and the function behind it may be empty; then no idle call is set up.
    if (control.idle && *control.idle) {
        r.idle = control.idle;
        r.idleInterval = control.idleInterval;
        r.nextIdle = std::chrono::steady_clock::now() + control.idleInterval;
    }
    try {
        // The cells are added up and charged before they are made. This stands inside the try, so
        // globals that exceed the memory limit are reported like other script errors, though
        // without a place in the source.
        int64_t cells = 0;
        for (const TType* t : program.globals)
            if (t) cells += t->cells;
        r.memory.Charge(TPos{}, cells * int64_t(sizeof(TValue)));
        for (size_t i = 0; i < globals.size(); ++i)
            if (program.globals[i]) InitValue(globals[i], program.globals[i]);
        // Catches a stop request made before the start, so not even the first statement runs.
        r.CheckAbort();
        program.main->Exec(r);
        return true;
    } catch (const TRuntimeError& e) {
        QString place = QStringLiteral("(%1:%2)").arg(e.pos.line).arg(e.pos.col);
        // File 0 is shown with line and column alone; positions in other files get the name of the
        // file in front.
        if (e.pos.file > 0 && size_t(e.pos.file) < program.files.size())
            place = program.files[size_t(e.pos.file)] + place;
        // An exception raised with no message still says what it is.
        error = place + QStringLiteral(": ") +
                (e.text.isEmpty() ? QStringLiteral("Exception") : ShownText(e.text));
        return false;
    } catch (const TAbortSignal&) {
        // Running out of steps arrives as the same signal as a stop by the host. The counter below
        // zero tells them apart, and it counts as a failure of the script.
        if (r.stepsLeft < 0) {
            error = QStringLiteral("The script ran longer than its limit of %1 steps")
                        .arg(control.stepLimit);
            return false;
        }
        aborted = true;
        return true;
    } catch (const std::exception& e) {
        // Mostly for std::bad_alloc and its like, which the nodes do not turn into script errors
        // themselves.
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// Evaluates an expression outside a run. Neither globals nor a frame are set, so it must not refer
// to variables; an error such as a division by zero reaches the caller as a TRuntimeError.
TValue EvaluateConstant(TExpr* e) {
    // The TRun needs a flag to look at. This one stays false and can be shared by all calls, also
    // from several threads, since nothing writes to it.
    static const std::atomic<bool> never{false};
    TRun r;
    r.abort = &never;
    TValue v;
    EvalInto(r, e, v);
    return v;
}

}  // namespace pascal
