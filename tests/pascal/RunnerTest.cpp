// The console runner: output, messages and exit statuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run left behind. The two streams are kept apart because the tests expect a script's own
// output on one and the runner's messages on the other.
struct TResult {
    int status;
    QString out;
    QString err;
};

// Writes the text to a script in a temporary folder, lets the runner run it and waits up to 30
// seconds for its end. The folder is deleted on return, so the script exists just as long as this
// call.
TResult RunScript(const QByteArray& text) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.pas"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // QFile buffers what it writes: without the close the runner could find an empty script.
    f.close();
    QProcess p;
    p.start(QStringLiteral(PASCAL_RUNNER), {path});
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Runner, PrintsAndExitsWithZero) {
    const TResult r = RunScript("begin WriteLn('héllo'); WriteLn(IntToStr(6 * 7)); end.");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("héllo\n42\n"));
    EXPECT_EQ(r.err, QString());
}

TEST(Runner, CompilationFailureExitsWithOne) {
    const TResult r = RunScript("begin\n  WriteLn(Nope);\nend.");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    // Positions are line and column, both counted from 1: in "  WriteLn(Nope);" two spaces, seven
    // letters and the bracket fill columns 1 to 10, so Nope starts at 11.
    EXPECT_EQ(r.err, QStringLiteral("[Error] (2:11): Unknown identifier 'Nope'\n"));
}

TEST(Runner, RunTimeErrorExitsWithTwo) {
    const TResult r = RunScript("var i: Integer;\nbegin\n  WriteLn('a');\n  i := 1 div i;\nend.");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, QStringLiteral("a\n"));
    // The place is that of the operator: in "  i := 1 div i;" the word div starts at column 10.
    // What was printed before the error stays on standard output.
    EXPECT_EQ(r.err, QStringLiteral("Runtime error: (4:10): Division by zero\n"));
}

TEST(Runner, HintsGoToStandardError) {
    const TResult r = RunScript("var x: Integer;\nbegin\nend.");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, QStringLiteral("[Hint] (1:5): Variable 'x' is declared but never used\n"));
}

// The console runner keeps a run under the engine's default memory limit
// (1 GiB): an array of 640 MB fits, a second does not.
TEST(Runner, RunsUnderTheDefaultMemoryLimit) {
    // Each array takes 640 MB for 16,000,000 elements, so both would need 1280 MB. The script
    // catches the exception and prints its message, which is why the run still ends with 0.
    const TResult r = RunScript(
        "var a, b: array of Integer;\n"
        "begin\n"
        "  SetLength(a, 16000000);\n"
        "  try SetLength(b, 16000000); WriteLn('no limit');\n"
        "  except on E: Exception do WriteLn(E.Message); end;\n"
        "end.");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Out of memory\n"));
}

TEST(Runner, CommandLine) {
    const struct {
        QStringList arguments;
        int status;
        const char* out;  // what standard output begins with
        const char* err;  // the whole of standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: varnock-pascal [--] SCRIPT\n", ""},
        {{"-h"}, 0, "Usage: varnock-pascal [--] SCRIPT\n", ""},
        {{"--version"}, 0, "varnock-pascal ", ""},
        {{}, 3, "", "varnock-pascal: no script given. Try 'varnock-pascal --help'.\n"},
        {{"-x"}, 3, "", "varnock-pascal: unknown option '-x'. Try 'varnock-pascal --help'.\n"},
        {{"a.pas", "b.pas"},
         3,
         "",
         "varnock-pascal: one script at a time. Try 'varnock-pascal --help'.\n"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.start(QStringLiteral(PASCAL_RUNNER), c.arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), c.status) << what;
        // Just the beginning is compared, so what follows "varnock-pascal " may change from
        // version to version.
        EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.out)) << what;
        EXPECT_EQ(p.readAllStandardError(), c.err) << what;
    }
    // After "--" a script may be named like an option.
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("--help"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("begin WriteLn('ran'); end.");
    f.close();
    QProcess p;
    p.start(QStringLiteral(PASCAL_RUNNER), {QStringLiteral("--"), script});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "ran\n");
}

// In the tests above 0, 1 and 2 stand for success, a compilation failure and a run-time error, so
// a script that cannot be opened must end with another status.
TEST(Runner, MissingScriptIsAnError) {
    QProcess p;
    p.start(QStringLiteral(PASCAL_RUNNER), {QStringLiteral("/nonexistent/script.pas")});
    p.waitForFinished(30000);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_NE(p.exitCode(), 1);
    EXPECT_NE(p.exitCode(), 2);
}

}  // namespace
