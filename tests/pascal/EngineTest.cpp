// Compiling and running: abort, running twice, the states of the engine.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "PascalEngine.h"

namespace {

using pascal::TCall;
using pascal::TEngine;

// Compiles short scripts and runs them against three host routines, then checks the engine's
// state, errors and messages. The compile hook registers the routines; when the script calls them
// they write to out and ticks, which the tests read after Run. Tick can ask for an abort from
// inside the run, and RunAgain tries to start a second run within the first. The fixture never
// resets out or ticks, so they add up over several runs in one test. The hook and the routines
// hold a pointer to the fixture, which must therefore stay where it was built.
struct TFixture {
    TEngine engine;
    QStringList out;
    int ticks = 0;
    int abortAt = -1;

    TFixture() {
        engine.SetCompileHook([this](TEngine& e) {
            e.RegisterFunction(QStringLiteral("procedure Print(const s: string);"),
                               [this](TCall& c) {
                                   out << c.Arg(0).AsString();
                                   return true;
                               });
            // An event handler that the user's abort command reaches while the script runs.
            e.RegisterFunction(QStringLiteral("procedure Tick;"), [this](TCall&) {
                // Tests for equality, so a given abortAt asks for one abort only. The default of
                // -1 never matches, as ticks is at least 1 here.
                if (++ticks == abortAt) engine.Abort();
                return true;
            });
            e.RegisterFunction(QStringLiteral("procedure RunAgain;"), [this](TCall&) {
                // The nested Run must return false and leave its reason in RunError, while the
                // outer run goes on and ends normally.
                if (engine.Run()) out << QStringLiteral("nested run accepted");
                out << engine.RunError();
                return true;
            });
        });
    }
    bool Compile(const char* text) { return engine.Compile(QString::fromUtf8(text)); }
    std::string Messages() const {
        return engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    }
};

TEST(Engine, AbortFromACallbackStopsALongLoop) {
    TFixture f;
    ASSERT_TRUE(f.Compile(
        "var i: Integer; begin for i := 1 to 100000000 do Tick; Print('not reached'); end."));
    f.abortAt = 1000;
    // An aborted run still returns true, since an abort is no run-time error; WasAborted tells the
    // two endings apart.
    EXPECT_TRUE(f.engine.Run());
    EXPECT_TRUE(f.engine.WasAborted());
    // Exactly 1000 shows that no further call was made after the one that asked for the abort.
    EXPECT_EQ(f.ticks, 1000);
    EXPECT_TRUE(f.out.isEmpty());
}

TEST(Engine, AbortIsNotCaughtByTheScriptsHandlers) {
    TFixture f;
    ASSERT_TRUE(f.Compile(R"(
begin
  try
    try
      while True do Tick;
    finally
      Print('finally');
    end;
  except
    Print('caught');
  end;
  Print('after');
end.)"));
    f.abortAt = 10;
    EXPECT_TRUE(f.engine.Run());
    EXPECT_TRUE(f.engine.WasAborted());
    // Nothing printed means that the abort passed over the finally part, the except part and the
    // statement after them.
    EXPECT_TRUE(f.out.isEmpty()) << f.out.join(QLatin1Char(',')).toStdString();
}

TEST(Engine, AbortFromAnotherThreadStopsALoopWithoutCalls) {
    TFixture f;
    ASSERT_TRUE(f.Compile("var i: Int64; begin i := 0; while True do i := i + 1; end."));
    // Waits for the run to begin, because an Abort made while nothing runs has no effect and the
    // loop would then never end.
    std::thread stopper([&]() {
        while (!f.engine.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        f.engine.Abort();
    });
    EXPECT_TRUE(f.engine.Run());
    // Joined before the checks, as destroying a thread that is still joinable ends the whole
    // process.
    stopper.join();
    EXPECT_TRUE(f.engine.WasAborted());
}

// The idle handler is where a window runs its event loop: it comes often,
// even in a loop without calls, and an abort made in it stops the run there.
TEST(Engine, TheIdleHandlerComesDuringAPureLoopAndCanStopIt) {
    TFixture f;
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> calls;
    bool abortSeenRequested = false;
    f.engine.SetIdleHandler([&]() {
        calls.push_back(Clock::now());
        // The request is visible inside the handler at once, and is cleared again by the time Run
        // returns. A count of exactly 10 shows that the handler is not called after its own abort.
        if (calls.size() == 10) {
            f.engine.Abort();
            abortSeenRequested = f.engine.AbortRequested();
        }
    });
    ASSERT_TRUE(f.Compile("begin while True do ; Print('not reached'); end."));
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(f.engine.Run());
    EXPECT_TRUE(f.engine.WasAborted());
    EXPECT_TRUE(abortSeenRequested);
    EXPECT_FALSE(f.engine.AbortRequested());
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_TRUE(f.out.isEmpty());
    // Ten calls at 20 ms apart; generous for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(Engine, AbortWhenNothingRunsChangesNothing) {
    TFixture f;
    f.engine.Abort();
    ASSERT_TRUE(f.Compile("begin Print('ran'); end."));
    // Asked both before and after compiling, and neither request may be kept for the run that
    // follows.
    f.engine.Abort();
    EXPECT_TRUE(f.engine.Run());
    EXPECT_FALSE(f.engine.WasAborted());
    EXPECT_EQ(f.out, QStringList{"ran"});
}

TEST(Engine, RunsTheSameProgramTwiceWithFreshVariables) {
    TFixture f;
    ASSERT_TRUE(f.Compile(R"(
var n: Integer; s: string;
begin
  n := n + 1;
  s := s + 'x';
  Print(IntToStr(n) + s);
end.)"));
    EXPECT_TRUE(f.engine.Run());
    EXPECT_TRUE(f.engine.Run());
    // n starts at 0 and s empty in each run. Variables kept from the first run would make the
    // second print "2xx".
    EXPECT_EQ(f.out, (QStringList{"1x", "1x"}));
    // ticks carries on between runs: the first run brings it to 1 and aborts, the second to 2,
    // which no longer equals abortAt.
    f.abortAt = 1;
    ASSERT_TRUE(f.Compile("begin Tick; Print('a'); end."));
    EXPECT_TRUE(f.engine.Run());
    EXPECT_TRUE(f.engine.WasAborted());
    EXPECT_TRUE(f.engine.Run());  // the next run is not aborted
    EXPECT_FALSE(f.engine.WasAborted());
    EXPECT_EQ(f.out.last(), QStringLiteral("a"));
}

TEST(Engine, RunWithoutASuccessfulCompilationFails) {
    TFixture f;
    EXPECT_FALSE(f.engine.Run());
    EXPECT_EQ(f.engine.RunError(), QStringLiteral("The script is not compiled"));
    ASSERT_TRUE(f.Compile("begin end."));
    // A failed compilation also drops the program compiled before it, so Run refuses instead of
    // running the old one.
    EXPECT_FALSE(f.Compile("begin x end."));
    EXPECT_FALSE(f.engine.IsCompiled());
    EXPECT_FALSE(f.engine.Run());
}

TEST(Engine, OneRunAtATime) {
    TFixture f;
    ASSERT_TRUE(f.Compile("begin RunAgain; end."));
    EXPECT_TRUE(f.engine.Run());
    EXPECT_EQ(f.out, QStringList{"A script is already running"});
}

TEST(Engine, MessagesBelongToTheLastCompilation) {
    TFixture f;
    EXPECT_FALSE(f.Compile("begin\n  Foo;\nend."));
    // Lines and columns count from 1: Foo stands on the second line after two spaces, hence (2:3).
    EXPECT_EQ(f.Messages(), "[Error] (2:3): Unknown identifier 'Foo'");
    ASSERT_EQ(f.engine.Messages().size(), 1u);
    const pascal::TMessage& m = f.engine.Messages()[0];
    EXPECT_EQ(m.kind, pascal::TMessage::Kind::Error);
    EXPECT_EQ(m.line, 2);
    EXPECT_EQ(m.column, 3);
    EXPECT_TRUE(f.Compile("begin end."));
    EXPECT_TRUE(f.engine.Messages().empty());
}

TEST(Engine, DeepRecursionIsARunTimeError) {
    TFixture f;
    ASSERT_TRUE(f.Compile(R"(
function Depth(n: Integer): Integer;
begin
  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1;
end;
procedure Forever(n: Integer);
begin
  Forever(n + 1);
end;
begin
  Print(IntToStr(Depth(1500)));
  Forever(0);
end.)"));
    EXPECT_FALSE(f.engine.Run());
    EXPECT_EQ(f.out, QStringList{"1500"});
    EXPECT_EQ(f.engine.RunError().toStdString(), "(8:3): Stack overflow");
}

TEST(Engine, DefinedSymbolsReachThePreprocessor) {
    TFixture f;
    // Defined before compiling, and in other letter case than the $IFDEF, which must match all the
    // same.
    f.engine.Define(QStringLiteral("Varnock"));
    ASSERT_TRUE(f.Compile("begin {$IFDEF VARNOCK} Print('defined'); {$ENDIF} end."));
    EXPECT_TRUE(f.engine.Run());
    EXPECT_EQ(f.out, QStringList{"defined"});
}

TEST(Engine, IncludedFilesAreNamedInMessages) {
    TFixture f;
    const QString dir = QStringLiteral(PASCAL_GOLDEN_DIR);
    // The second argument names the main file, whose text is passed in directly. The include is
    // looked up from that file's folder, and the error gives the position within the include.
    EXPECT_FALSE(f.engine.Compile(QStringLiteral("{$I inc/broken.inc}\nbegin end."),
                                  dir + QStringLiteral("/main.pas")));
    EXPECT_EQ(f.Messages(),
              QStringLiteral("[Error] %1/inc/broken.inc(2:11): Unknown identifier 'Missing'")
                  .arg(dir)
                  .toStdString());
}

}  // namespace
