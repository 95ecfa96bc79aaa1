// The process runner with real child processes: small shell commands whose
// output and timing the tests choose.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "TestPrograms.h"
#include "uDos.h"

namespace {

// Runs short shell commands through a TProcessRunner and checks what comes back by three ways: the
// return value, the chunks handed to the receiver, and the exit record. RunShell gathers all three
// in a ChildRun, and a test steers the run from inside it, through the answer to a chunk or
// through a timer. The return value follows the receiver's answers, while exit code and kill show
// only in the exit record. The application object is shared by the suite; each test gets its own
// runner.
const QString Shell = QStringLiteral("/bin/sh");

struct ChildRun {
    bool result = false;
    TProcessExit exit;
    std::vector<QByteArray> chunks;

    // Where the output is cut into chunks depends on timing, so most checks compare the joined
    // text.
    QByteArray Output() const {
        QByteArray all;
        for (const QByteArray& chunk : chunks) all += chunk;
        return all;
    }
};

// Runs a shell command; the receiver keeps every chunk and answers Accept(i)
// for the i-th.
ChildRun RunShell(TProcessRunner& runner, const QString& script,
                  const std::function<bool(int)>& accept = {}) {
    ChildRun run;
    run.result = runner.RunProcess(
        Shell, {QStringLiteral("-c"), script}, QDir::tempPath(),
        [&run, &accept](const QByteArray& chunk) {
            // Kept before the answer is asked for, so a rejected chunk still shows up in Output().
            run.chunks.push_back(chunk);
            // The chunk is already in the list, hence the -1: the first one has index 0. An empty
            // accept must be tested for, because calling an empty std::function throws.
            return accept ? accept(static_cast<int>(run.chunks.size()) - 1) : true;
        },
        &run.exit);
    return run;
}

// Events are processed during a run only where an application exists.
class ProcessRunner : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static because QCoreApplication keeps referring to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "ProcessTest";
        static char* argv[] = {name, nullptr};
        // An application that already exists is used as it is; app then stays null and the
        // teardown deletes nothing.
        if (QCoreApplication::instance() == nullptr) app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }
    static QCoreApplication* app;
    TProcessRunner runner;
};
QCoreApplication* ProcessRunner::app = nullptr;

TEST_F(ProcessRunner, NoOutputIsASuccess) {
    const ChildRun run = RunShell(runner, QStringLiteral("exit 0"));
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.chunks.empty());
    EXPECT_TRUE(run.exit.Normal);
    EXPECT_EQ(run.exit.Code, 0);
    // The id is 0 whenever no child is running, so it must be back at 0 after a run.
    EXPECT_EQ(runner.RunningProcessId(), 0);
}

TEST_F(ProcessRunner, OutputArrivesInOrderInSmallChunks) {
    QTemporaryDir dir;
    QByteArray expected;
    // Runs from '!' to 'z' and starts again after 90 characters. That includes quotes and $, which
    // is why the text goes through a file and not into the shell command.
    for (int i = 0; i < 600; ++i) expected += static_cast<char>('!' + i % 90);
    QFile file(dir.filePath("600.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expected);
    // Closing writes out what QFile still buffers; without it cat could read a shorter file.
    file.close();

    const ChildRun run =
        RunShell(runner, QStringLiteral("cat '%1'; echo oops >&2").arg(file.fileName()));
    EXPECT_TRUE(run.result);
    EXPECT_GE(run.chunks.size(), 3u);
    for (const QByteArray& chunk : run.chunks) {
        EXPECT_FALSE(chunk.isEmpty());
        EXPECT_LE(chunk.size(), MaxChunkSize);
    }
    // Standard error shares the one channel, after what was written before it.
    EXPECT_EQ(run.Output(), expected + "oops\n");
}

TEST_F(ProcessRunner, ARejectedChunkFailsTheRunButReadingGoesOn) {
    // The pause makes two chunks of the output. The first is refused and the second accepted,
    // which must not undo the refusal; both arriving shows that the child was left to finish.
    const ChildRun run = RunShell(runner, QStringLiteral("printf first; sleep 0.2; printf second"),
                                  [](int index) { return index != 0; });
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.Output(), "firstsecond");
    EXPECT_TRUE(run.exit.Normal);
}

TEST_F(ProcessRunner, TheExitStatusReachesTheCaller) {
    const ChildRun run = RunShell(runner, QStringLiteral("printf fine; exit 3"));
    EXPECT_TRUE(run.result);  // the chunks decide the result, the status is the caller's
    EXPECT_TRUE(run.exit.Normal);
    EXPECT_EQ(run.exit.Code, 3);
}

TEST_F(ProcessRunner, WhatCannotBeStartedFailsAtOnce) {
    QTemporaryDir dir;
    bool called = false;
    // Assigns and returns true in one step; the flag would reveal any output from a program that
    // should not have started.
    const TOutputEvent receiver = [&called](const QByteArray&) { return called = true; };
    EXPECT_FALSE(runner.RunProcess(dir.filePath("no-such-program"), {}, dir.path(), receiver));
    EXPECT_FALSE(runner.RunProcess(dir.path(), {}, dir.path(), receiver));  // a folder
    // Shell and command are good here, only the working folder does not exist.
    EXPECT_FALSE(runner.RunProcess(Shell, {"-c", "echo hello"}, dir.filePath("gone"), receiver));
    EXPECT_FALSE(called);
    EXPECT_EQ(runner.RunningProcessId(), 0);
}

TEST_F(ProcessRunner, ArgumentsReachTheChildAsTheyStand) {
    // No shell between: quotes, blanks and $ are plain characters.
    const QString odd = QStringLiteral("a \"b\" 'c' $(d); e*");
    QByteArray output;
    // printf repeats its format until the arguments are used up, so two arguments give two pieces,
    // and the | after each shows that they were neither split nor joined.
    EXPECT_TRUE(runner.RunProcess(QStringLiteral("/usr/bin/printf"),
                                  {QStringLiteral("%s|"), odd, odd}, QDir::tempPath(),
                                  [&output](const QByteArray& chunk) {
                                      output += chunk;
                                      return true;
                                  }));
    EXPECT_EQ(QString::fromUtf8(output), odd + "|" + odd + "|");
}

TEST_F(ProcessRunner, EventsAreProcessedWhileTheChildIsSilent) {
    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&ticks] { ++ticks; });
    timer.start(20);
    const ChildRun run = RunShell(runner, QStringLiteral("sleep 0.6; printf done"));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.Output(), "done");
    // A 20 ms timer could fire about 30 times in 0.6 s; asking for 5 leaves room for a busy
    // machine. Without event processing inside RunProcess it would not fire at all.
    EXPECT_GE(ticks, 5);
}

TEST_F(ProcessRunner, KillProcessEndsTheRunUnderWayOnly) {
    runner.KillProcess();  // idle: nothing to do
    EXPECT_EQ(runner.RunningProcessId(), 0);

    int32_t idDuringRun = 0;
    QTimer abort;
    abort.setSingleShot(true);
    // Fires from the events processed during the run, the one moment at which the id of the child
    // can be read.
    abort.callOnTimeout([this, &idDuringRun] {
        idDuringRun = runner.RunningProcessId();
        runner.KillProcess();
    });
    abort.start(200);
    QElapsedTimer clock;
    clock.start();
    // exec puts sleep in the shell's place, so the process killed is the sleeper itself. Unkilled
    // it would last 30 s, well over the 20 s allowed.
    const ChildRun run = RunShell(runner, QStringLiteral("printf started; exec sleep 30"));
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_GT(idDuringRun, 0);
    EXPECT_EQ(runner.RunningProcessId(), 0);
    EXPECT_TRUE(run.result);  // the chunk verdict; the exit tells the kill
    EXPECT_EQ(run.Output(), "started");
    EXPECT_FALSE(run.exit.Normal);
}

TEST_F(ProcessRunner, AKillEndsWhatTheChildStartedToo) {
    // A wrapper script's own child holds the output open and writes on.
    pid_t started = 0;
    const ChildRun run =
        RunShell(runner, QStringLiteral("sleep 30 & echo $!; wait"), [&](int index) {
            started = static_cast<pid_t>(run.chunks[size_t(index)].trimmed().toInt());
            runner.KillProcess();
            return true;
        });
    EXPECT_FALSE(run.exit.Normal);
    ASSERT_GT(started, 0);
    // The inner sleep would go on for 30 s by itself, so its early end is the work of the kill.
    EXPECT_TRUE(EndsWithin(started, 2000)) << "the child's child still runs";
}

TEST_F(ProcessRunner, AChildAskedToDieNeverEndsWell) {
    // It ended with 0 on its own before the kill reached it: what it wrote
    // meanwhile is not vouched for.
    const ChildRun run = RunShell(runner, QStringLiteral("printf done; exit 0"), [this](int) {
        // Holds the receiver long enough for the shell to exit with 0, so the kill comes after the
        // child's own end.
        QThread::msleep(100);
        runner.KillProcess();
        return true;
    });
    // Started tells this apart from a program that could not be launched, which is not normal
    // either.
    EXPECT_TRUE(run.exit.Started);
    EXPECT_FALSE(run.exit.Normal);
    EXPECT_EQ(runner.RunningProcessId(), 0);
    // The next run is judged on its own.
    EXPECT_TRUE(RunShell(runner, QStringLiteral("exit 0")).exit.Normal);
}

TEST_F(ProcessRunner, OneRunAtATimeForEachRunner) {
    // Both flags begin with the opposite of what is expected, so the test also fails if the
    // receiver is never called.
    bool secondStarted = true;
    bool otherRunnerStarted = false;
    TProcessRunner other;
    const ChildRun run = RunShell(runner, QStringLiteral("printf x; sleep 0.1"), [&](int) {
        // Called from within the first run, whose child is still busy. The same runner must
        // refuse, and the refusal must not spoil the outer run's result; another runner completes
        // a whole run in the meantime.
        secondStarted = runner.RunProcess(Shell, {"-c", "exit 0"}, QDir::tempPath(), {});
        otherRunnerStarted = other.RunProcess(Shell, {"-c", "exit 0"}, QDir::tempPath(), {});
        return true;
    });
    EXPECT_TRUE(run.result);
    EXPECT_FALSE(secondStarted);
    EXPECT_TRUE(otherRunnerStarted);
}

}  // namespace
