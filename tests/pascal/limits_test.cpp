// Scripts at the edges: deep nesting, huge sizes, the lowest Int64, host
// routines that fail in every way, aborting from a signal handler, the
// step limit. None may crash the program; each ends with a clear message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <stdexcept>

#include "PascalEngine.h"
#include "PascalLexer.h"

namespace {

using pascal::TCall;
using pascal::TEngine;

// Compiles and, if that worked, runs a script within its constructor, so a test only has to read
// the outcome afterwards. The callables hold the address of this object, so it must stay where it
// was built while the engine can still call them.
struct TScript {
    TEngine engine;
    // Receives one entry for each Print or ShowVar call, in the order of the calls.
    QStringList out;
    bool compiled = false;
    // False both when the script did not compile and when the run failed, so tests that expect a
    // run-time error check compiled first.
    bool ran = false;

    // With steps left at 0, a script of 20000 statements runs to its end, whereas 1000 stops an
    // endless loop. The memory limit is in bytes.
    explicit TScript(const QString& text, int64_t steps = 0,
                     int64_t memory = TEngine::kDefaultMemoryLimit) {
        // Installed before Compile, which calls it; the registrations have to happen during that
        // call.
        engine.SetCompileHook([this](TEngine& e) {
            e.RegisterFunction(QStringLiteral("procedure Print(const s: string);"),
                               [this](TCall& c) {
                                   out << c.Arg(0).AsString();
                                   return true;
                               });
            // Shows only its first argument. The second is there so that a script can pass an
            // expression that is evaluated after the first and changes the variable.
            e.RegisterFunction(QStringLiteral("procedure ShowVar(var n: Integer; m: Integer);"),
                               [this](TCall& c) {
                                   out << QString::number(c.Arg(0).AsInteger());
                                   return true;
                               });
            // Sets a result and then fails, to show which of the two counts. The failure does: the
            // script never gets to use 42.
            e.RegisterFunction(QStringLiteral("function Quietly: Integer;"), [](TCall& c) {
                c.SetResult(pascal::TValue::FromInteger(42));
                return c.Fail(QStringLiteral("the device is gone"));
            });
            // Argument 1 throws a standard exception with a text, other values throw a plain int
            // that carries none. The return type is spelled out because the body has no return
            // statement to deduce bool from.
            e.RegisterFunction(QStringLiteral("procedure Throws(kind: Integer);"),
                               [](TCall& c) -> bool {
                                   if (c.Arg(0).AsInteger() == 1)
                                       throw std::runtime_error("disk full");
                                   throw 7;
                               });
        });
        // Both limits are in place before the script is compiled and run.
        engine.SetStepLimit(steps);
        engine.SetMemoryLimit(memory);
        compiled = engine.Compile(text);
        if (compiled) ran = engine.Run();
    }
    // Joins all messages with line feeds. Tests compare the whole text, so a second, unexpected
    // message makes them fail as well.
    std::string Messages() const {
        return engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    }
    // A std::string lets gtest print the text when a comparison fails.
    std::string Error() const { return engine.RunError().toStdString(); }
};

// Gives an empty string when n is zero or less.
QString Repeat(const QString& piece, int n) { return piece.repeated(n); }

// Nesting of every kind, far beyond any real script: a compile error at
// the place where it got too deep, never a crash.
TEST(Limits, DeepNestingIsACompileErrorAtItsPlace) {
    // Far above the point where the compiler gives up, which the columns below reveal. In the
    // parentheses case the text before the first one fills 27 columns, so column 527 is the 500th
    // parenthesis. In the blocks case each "begin " takes 6 columns, so column 3007 is the 501st
    // inner block.
    const int n = 100000;
    const struct {
        // A short label for failure output, as the scripts themselves run to hundreds of thousands
        // of characters.
        const char* what;
        QString script;
        const char* message;
    } cases[] = {
        {"blocks", "begin " + Repeat("begin ", n) + Repeat("end; ", n) + "end.",
         "[Error] (1:3007): Nested too deeply"},
        {"ifs", "var x: Integer; begin " + Repeat("if x = 0 then ", n) + "x := 1; end.",
         "[Error] (1:7012): Nested too deeply"},
        {"parentheses",
         "var x: Integer; begin x := " + Repeat("(", n) + "1" + Repeat(")", n) + "; end.",
         "[Error] (1:527): Nested too deeply"},
        {"negations", "var x: Integer; begin x := " + Repeat("-", n) + "1; end.",
         "[Error] (1:527): Nested too deeply"},
        {"calls",
         "var x: Integer; begin x := " + Repeat("Abs(", n) + "1" + Repeat(")", n) + "; end.",
         "[Error] (1:2024): Nested too deeply"},
        {"types", "type T = " + Repeat("array[1..1] of ", n) + "Integer; begin end.",
         "[Error] (1:7501): Nested too deeply"},
        {"records", "type T = " + Repeat("record a: ", n) + "Integer; begin end.",
         "[Error] (1:5010): Nested too deeply"},
        {"operators", "var x: Integer; begin x := 1" + Repeat(" + x", n) + "; end.",
         "[Error] (1:2030): Expression too complex"},
        {"operators around calls",
         "var x: Integer; begin x := Abs(x" + Repeat(" * x", 300) + ")" + Repeat(" * x", 300) +
             "; end.",
         "[Error] (1:2031): Expression too complex"},
    };
    // The last two cases count operators. The first plus sign stands at column 30 and each further
    // one 4 columns on, so column 2030 is the 501st. Around the call, the 300 operators inside the
    // argument count together with those outside: column 2031 is only the 200th outer one.
    for (const auto& c : cases) {
        TScript s(c.script);
        EXPECT_FALSE(s.compiled) << c.what;
        EXPECT_EQ(s.Messages(), c.message) << c.what;
    }
}

// What is long but not deep compiles: a long concatenation, a long list of
// statements, a long chain of else-ifs within the limit.
TEST(Limits, LongButShallowScriptsCompile) {
    // The right side is evaluated before s is assigned, so each of the 20000 added strings is
    // still empty and the length is 1. A string concatenation this long compiles, although integer
    // additions are stopped at the 501st.
    TScript concat("var s: string; begin s := 'a'" + Repeat(" + s", 20000) +
                   "; Print(IntToStr(Length(s))); end.");
    EXPECT_TRUE(concat.ran) << concat.Messages() << concat.Error();
    EXPECT_EQ(concat.out, QStringList{"1"});
    // The statements follow one another at a single level, so their number does not count as
    // nesting.
    TScript statements("var x: Integer; begin " + Repeat("x := x + 1; ", 20000) +
                       "Print(IntToStr(x)); end.");
    EXPECT_EQ(statements.out, QStringList{"20000"});
    // The 400 branches stay below the nesting limit of about 500. With x at 7 no condition holds,
    // so control falls through to the last else.
    TScript elses("var x: Integer; begin x := 7; " + Repeat("if x = 0 then x := 0 else ", 400) +
                  "Print('last'); end.");
    EXPECT_EQ(elses.out, QStringList{"last"});
}

// Recursion through deeply nested statements uses much stack per call:
// the call that would overflow the thread's stack fails instead.
TEST(Limits, RecursionThroughDeepStatementsStopsBeforeTheStackEnds) {
    // The 240 pairs of if and begin still compile, yet make each call of F costly in stack. The
    // argument grows from 0, so the conditions hold and the recursion does not end by itself.
    TScript s("function F(n: Integer): Integer; begin " + Repeat("if n >= 0 then begin ", 240) +
              "Result := F(n + 1)" + Repeat(" end", 240) +
              "; end; begin Print(IntToStr(F(0))); end.");
    ASSERT_TRUE(s.compiled) << s.Messages();
    EXPECT_FALSE(s.ran);
    // The text before the pairs takes 39 columns, the pairs 240 times 21, or 5040, and "Result :=
    // " another 10. Column 5090 is therefore the recursive call to F.
    EXPECT_EQ(s.Error(), "(1:5090): Stack overflow");
}

// Sizes known from the declaration are refused by the compiler, sizes computed by the script only
// when it runs; hence the two tables.
TEST(Limits, SizesBeyondMemoryAreRefused) {
    const struct {
        const char* script;
        const char* message;
    } compile[] = {
        {"var a: array[Int64] of Byte; begin end.", "[Error] (1:14): Array is too large"},
        {"var a: array[Cardinal] of Byte; begin end.", "[Error] (1:14): Array is too large"},
        {"var a: array[1..5000, 1..5000] of Byte; begin end.",
         "[Error] (1:14): Array is too large"},
        {"type T = record a, b: array[1..10000000] of Byte; end; begin end.",
         "[Error] (1:10): Record is too large"},
    };
    // The two-dimensional array asks for 5000 times 5000, or 25000000 elements. In the record case
    // each array of 10000000 is accepted alone, and it is the sum of both that is refused, so the
    // message speaks of the record.
    for (const auto& c : compile) {
        TScript s(QString::fromLatin1(c.script));
        EXPECT_EQ(s.Messages(), c.message) << c.script;
    }
    // 1 shl 29 characters would take 1 GiB at two bytes each, and 1099511627776 is 2 to the power
    // of 40. An oversized width or precision is reported as an invalid format instead of being
    // tried as an allocation.
    const struct {
        const char* script;
        const char* error;
    } run[] = {
        {"var s: string; begin s := StringOfChar('x', 1 shl 29); end.", "(1:27): Out of memory"},
        {"var s: string; begin SetLength(s, 1099511627776); end.", "(1:22): Out of memory"},
        {"var s: string; begin s := Format('%999999999999d', [1]); end.",
         "(1:27): Format '%999999999999d' invalid or incompatible with argument"},
        {"var s: string; begin s := Format('%*d', [1099511627776, 1]); end.",
         "(1:27): Format '%*d' invalid or incompatible with argument"},
        {"var s: string; begin s := Format('%.*f', [MaxInt, 1.5]); end.",
         "(1:27): Format '%.*f' invalid or incompatible with argument"},
    };
    for (const auto& c : run) {
        TScript s(QString::fromLatin1(c.script));
        ASSERT_TRUE(s.compiled) << c.script << s.Messages();
        EXPECT_FALSE(s.ran) << c.script;
        EXPECT_EQ(s.Error(), c.error) << c.script;
    }
}

// Whatever a script builds, the heap it takes stays under the run's limit:
// the growth that would pass it fails with "Out of memory", which the
// script may catch, and the script goes on.
TEST(Limits, TheMemoryLimitStopsEveryKindOfGrowth) {
    // 64 MiB, or 67108864 bytes. A string of 4000000 characters takes about 8 MB, so no more than
    // eight fit, and the loops that ask for 64 of them must fail.
    constexpr int64_t kLimit = int64_t(64) << 20;
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a string doubled without end",
         "var s: string; n: Integer; "
         "begin s := 'x'; while True do begin s := s + s; Inc(n); end; end."},
        {"a string appended to without end",
         "var s: string; begin s := StringOfChar('x', 1000000); "
         "while True do s := s + StringOfChar('y', 1000000); end."},
        {"recursion with large locals",
         "procedure Deep(n: Integer); var big: array[1..100000] of Integer; "
         "begin big[1] := n; Deep(n + 1); end; begin Deep(1); end."},
        {"recursion holding large strings",
         "function Deep(n: Integer): string; "
         "begin Result := StringOfChar('x', 4000000 + n) + Deep(n + 1); end; "
         "begin Deep(1); end."},
        {"many large strings",
         "var a: array[1..64] of string; i: Integer; "
         "begin for i := 1 to 64 do a[i] := UpperCase(StringOfChar('x', 4000000 + i)); end."},
        {"copies of one string",
         "var a: array[1..64] of string; s: string; i: Integer; "
         "begin s := StringOfChar('x', 4000000); "
         "for i := 1 to 64 do a[i] := Copy(s, 2, MaxInt); end."},
        {"a dynamic array grown without end",
         "var a: array of string; begin while True do SetLength(a, Length(a) + 100000); end."},
        {"copies of a dynamic array",
         "var a: array of Integer; b: array of array of Integer; i: Integer; "
         "begin SetLength(a, 1000000); SetLength(b, 100); "
         "for i := 0 to 99 do b[i] := Copy(a); end."},
        {"a replaced text without end",
         "var s: string; begin s := 'xx'; "
         "while True do s := StringReplace(s, 'x', 'xx', [rfReplaceAll]); end."},
    };
    for (const auto& c : cases) {
        // The step limit is left at 0, so it is memory that has to end the endless loops.
        TScript s(QString::fromLatin1(c.script), 0, kLimit);
        ASSERT_TRUE(s.compiled) << c.what << s.Messages();
        EXPECT_FALSE(s.ran) << c.what;
        // Compares only the ending, since the position in front of it differs from case to case.
        EXPECT_TRUE(s.engine.RunError().endsWith(QLatin1String(": Out of memory")))
            << c.what << ": " << s.Error();
    }
}

// The handler itself prints, so there must be memory left for it after the failure. The doubling
// that failed leaves s with its former value, whose length is printed next.
TEST(Limits, OutOfMemoryIsCaughtAndTheScriptGoesOn) {
    TScript s(QStringLiteral("var s: string; "
                             "begin s := 'x'; "
                             "try while True do s := s + s; "
                             "except on E: Exception do Print(E.Message); end; "
                             "Print(IntToStr(Length(s))); s := ''; Print('done'); end."),
              0, int64_t(64) << 20);
    ASSERT_TRUE(s.ran) << s.Error();
    // Guards the indexing below: the message, the length and the final word.
    ASSERT_EQ(s.out.size(), 3);
    EXPECT_EQ(s.out[0], QLatin1String("Out of memory"));
    // The longest string it reached, two bytes a character, fits under the limit.
    EXPECT_LE(s.out[1].toLongLong() * 2, int64_t(64) << 20);
    EXPECT_EQ(s.out[2], QLatin1String("done"));
}

// The 64 MiB limit leaves room for about 16 frames of this size, hence the bound of 20. The error
// has to be the one for memory, not the "Stack overflow" that a recursion with heavy statements
// gets.
TEST(Limits, RecursionWithLargeLocalsRunsOutOfMemoryBeforeTheStack) {
    TScript s(QStringLiteral("var depth: Integer; "
                             "procedure Deep; var big: array[1..100000] of Integer; "
                             "begin Inc(depth); big[1] := depth; Deep; end; "
                             "begin try Deep; except on E: Exception do Print(E.Message); end; "
                             "Print(IntToStr(depth)); end."),
              0, int64_t(64) << 20);
    ASSERT_TRUE(s.ran) << s.Error();
    ASSERT_EQ(s.out.size(), 2);
    EXPECT_EQ(s.out[0], QLatin1String("Out of memory"));
    // Each frame takes about 4 MB.
    EXPECT_LT(s.out[1].toInt(), 20);
}

// {$I} reads regular files of a bounded size only: a pipe would block the
// compiler, a device or a huge file would fill the memory.
TEST(Limits, IncludesAreRegularFilesOfBoundedSize) {
    // Deletes the folder and what is in it when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The pipe has no writer, so opening it for plain reading would wait for one. The POSIX call
    // needs the name as encoded bytes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.inc")).constData(), 0600), 0);
    QFile large(folder.filePath("large.inc"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte above the limit for a single file, reached by setting the length without writing
    // any content.
    ASSERT_TRUE(large.resize(pascal::TLexer::kMaxIncludeBytes + 1));
    large.close();
    QFile small(folder.filePath("small.inc"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    // Half the limit each, so a single copy is accepted. The directive is 14 characters long, so
    // column 113 is the ninth one: eight halves, four times the single-file limit, still pass in
    // all. The blanks count towards the total though they hold no code.
    ASSERT_TRUE(small.write(QByteArray(pascal::TLexer::kMaxIncludeBytes / 2, ' ')) > 0);
    // Closing writes out what is still buffered, so the compiler sees the full size.
    small.close();
    const struct {
        QString script;
        const char* message;
    } cases[] = {
        {"{$I pipe.inc} begin end.", "[Error] (1:1): Include file 'pipe.inc' is not a file"},
        {"{$I /dev/zero} begin end.", "[Error] (1:1): Include file '/dev/zero' is not a file"},
        {"{$I large.inc} begin end.", "[Error] (1:1): Include file 'large.inc' is too large"},
        {QStringLiteral("{$I small.inc}").repeated(9) + " begin end.",
         "[Error] (1:113): Included files are too large in all"},
    };
    for (const auto& c : cases) {
        TEngine engine;
        // The second argument gives the folder in which relative include names are looked up. No
        // main.pas has to exist there, since the text is passed in directly.
        EXPECT_FALSE(engine.Compile(c.script, folder.filePath("main.pas"))) << c.message;
        EXPECT_EQ(engine.MessageTexts().join(QLatin1Char('\n')).toStdString(), c.message);
    }
}

// The lowest Int64 has no positive counterpart: negating it, taking its
// absolute value or dividing it by -1 is an overflow, writing it is not.
TEST(Limits, TheLowestInt64) {
    // The value is built by subtraction because 9223372036854775808 alone does not fit in an
    // Int64. This prefix fills 64 columns, so each body starts at column 65: in "i := -i;" the
    // minus sign stands at 70, in "i := i div -1;" the div at 72.
    const char* prefix = "const m = -9223372036854775807 - 1; var i: Int64; begin i := m; ";
    const struct {
        const char* body;
        const char* result;  // printed, or the run-time error
    } cases[] = {
        {"Print(IntToStr(i) + Format(' %d %u %x', [i, i, i]) + ' ' + IntToHex(i, 1));",
         "-9223372036854775808 -9223372036854775808 9223372036854775808 8000000000000000 "
         "8000000000000000"},
        {"i := -i;", "(1:70): Integer overflow"},
        {"i := -m;", "(1:70): Integer overflow"},
        {"i := Abs(i);", "(1:70): Integer overflow"},
        {"i := i div -1;", "(1:72): Integer overflow"},
        {"i := Pred(i);", "(1:70): Range check error"},
        {"Dec(i);", "(1:65): Integer overflow"},
        {"Print(IntToStr(i mod -1) + ' ' + IntToStr(StrToInt64('-9223372036854775808')));",
         "0 -9223372036854775808"},
    };
    for (const auto& c : cases) {
        TScript s(QString::fromLatin1(prefix) + QString::fromLatin1(c.body) + " end.");
        // Even -m, the negation of a constant, compiles; its overflow is reported when the
        // statement runs.
        ASSERT_TRUE(s.compiled) << c.body << s.Messages();
        // One table serves both outcomes: the printed text if the script ran to its end, otherwise
        // its error.
        EXPECT_EQ(s.ran ? s.out.join(QLatin1Char('|')).toStdString() : s.Error(), c.result)
            << c.body;
    }
}

// The text before the number fills 27 columns, so errors point at 28. A letter outside the
// hexadecimal range leaves the dollar sign alone and invalid, and a digit from another script does
// not start a number. $1F is 31.
TEST(Limits, UnusualCharactersAfterADollar) {
    TScript nonAscii(QStringLiteral("var x: Integer; begin x := $é; end."));
    EXPECT_EQ(nonAscii.Messages(), "[Error] (1:28): Invalid character '$'");
    TScript arabicDigit(QStringLiteral("var x: Integer; begin x := \u0663; end."));
    EXPECT_EQ(arabicDigit.Messages(), "[Error] (1:28): Invalid character '\u0663'");
    TScript hex(QStringLiteral("var x: Integer; begin x := $1F; Print(IntToStr(x)); end."));
    EXPECT_EQ(hex.out, QStringList{"31"});
}

// A host routine's failure keeps its own message: one that reported the
// failure and still answered, one that threw a standard exception, one
// that threw something else.
TEST(Limits, HostFailuresKeepTheirMessage) {
    // Column 28 is the call to Quietly. The empty output shows that the assignment and the Print
    // after it were skipped.
    TScript reported("var x: Integer; begin x := Quietly; Print(IntToStr(x)); end.");
    EXPECT_FALSE(reported.ran);
    EXPECT_EQ(reported.Error(), "(1:28): the device is gone");
    EXPECT_TRUE(reported.out.isEmpty());
    // The text of the C++ exception becomes the message of a Pascal exception that the script can
    // catch.
    TScript standard("begin try Throws(1); except on E: Exception do Print(E.Message); end; end.");
    EXPECT_EQ(standard.out, QStringList{"disk full"});
    // The thrown int has no text, so the error is made from the routine's name.
    TScript other("begin Throws(2); end.");
    EXPECT_FALSE(other.ran);
    EXPECT_EQ(other.Error(), "(1:7): Throws failed");
}

// A var argument is read when the host routine is called, after the
// arguments that follow it, as a reference would be.
TEST(Limits, HostVarArgumentsAreReadWhenTheCallHappens) {
    // x is 1 when the argument list starts and Bump then sets it to 5. Reading x early would print
    // 1.
    TScript s(R"(
var x: Integer;
function Bump: Integer;
begin
  x := 5;
  Result := 1;
end;
begin
  x := 1;
  ShowVar(x, Bump);
end.)");
    ASSERT_TRUE(s.ran) << s.Messages() << s.Error();
    EXPECT_EQ(s.out, QStringList{"5"});
}

// The step limit ends an endless script even when it catches every error,
// and runs none of its finally blocks.
TEST(Limits, StepLimitEndsAnEndlessScript) {
    // The inner handler swallows each raised exception, so the loop cannot end through an error of
    // its own.
    TScript s(R"(
var n: Integer;
begin
  try
    while True do
      try
        n := n + 1;
        raise Exception.Create('again');
      except
        n := n + 1;
      end;
  finally
    Print('finally');
  end;
end.)",
              1000);
    ASSERT_TRUE(s.compiled) << s.Messages();
    EXPECT_FALSE(s.ran);
    EXPECT_EQ(s.Error(), "The script ran longer than its limit of 1000 steps");
    // An entry here would mean that the finally block had run.
    EXPECT_TRUE(s.out.isEmpty());
    // Reaching the limit is an error of the run and is kept apart from a call to Abort.
    EXPECT_FALSE(s.engine.WasAborted());
    // A loop of 100 rounds stays within the same 1000 steps and gives 100 * 101 / 2 = 5050.
    TScript enough(
        "var i, n: Integer; begin for i := 1 to 100 do n := n + i; Print(IntToStr(n)); end.", 1000);
    EXPECT_EQ(enough.out, QStringList{"5050"});
}

// A signal handler gets no pointer of the caller's choosing, so the engine is passed to it here.
// It must be set before the timer starts and cleared only once the timer is off.
TEngine* gRunning = nullptr;
// Does nothing but ask the engine to stop, as little work is allowed inside a signal handler. The
// linkage is that of the C interface it is handed to.
extern "C" void AbortOnAlarm(int) { gRunning->Abort(); }

TEST(Limits, AbortFromASignalHandler) {
    TEngine engine;
    ASSERT_TRUE(
        engine.Compile(QStringLiteral("var i: Int64; begin while True do i := i + 1; end.")));
    gRunning = &engine;
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = AbortOnAlarm;
    sigemptyset(&action.sa_mask);
    // Has to precede the timer, because an unhandled SIGALRM ends the process. The former handler
    // is saved for later.
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval timer = {};
    // 50000 microseconds, or 50 ms.
    timer.it_value.tv_usec = 50000;
    timer.it_interval.tv_usec = 50000;  // again, should the first come before the run
    setitimer(ITIMER_REAL, &timer, nullptr);
    // The result is kept and checked only at the end, so the timer and handler are put back first.
    const bool ran = engine.Run();
    // A zero value disarms the timer. This comes before the old handler returns, so no late alarm
    // can reach that one or find gRunning null.
    timer = {};
    setitimer(ITIMER_REAL, &timer, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    gRunning = nullptr;
    // An aborted run still returns true; WasAborted is what tells it from a script that reached
    // its end.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(engine.WasAborted());
}

}  // namespace
