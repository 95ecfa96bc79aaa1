// varnock --help and --version answer on standard output without a window:
// they work where no display is, and a file named "--help" is never opened.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

struct Answer {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// With a platform that needs a display and no display: a window would fail.
Answer RunWithoutDisplay(const QStringList& Arguments) {
    QProcess Varnock;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Environment.remove(QStringLiteral("DISPLAY"));
    Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    Varnock.setProcessEnvironment(Environment);
    Varnock.start(QStringLiteral(VARNOCK_PROGRAM), Arguments);
    Answer Result;
    if (Varnock.waitForFinished(30000) && Varnock.exitStatus() == QProcess::NormalExit)
        Result.status = Varnock.exitCode();
    Result.out = Varnock.readAllStandardOutput();
    Result.err = Varnock.readAllStandardError();
    return Result;
}

TEST(HelpAndVersion, AnswerWithoutAWindow) {
    const struct {
        QStringList arguments;
        const char* starts;
    } cases[] = {
        {{"--help"}, "Usage: varnock [FILE] [SWITCH...]\n"},
        {{"-h"}, "Usage: varnock [FILE] [SWITCH...]\n"},
        {{"--version"}, "varnock "},
    };
    for (const auto& c : cases) {
        const Answer Result = RunWithoutDisplay(c.arguments);
        const std::string What = c.arguments.join(' ').toStdString();
        EXPECT_EQ(Result.status, 0) << What << ": " << Result.err.constData();
        EXPECT_TRUE(Result.out.startsWith(c.starts)) << What << ": " << Result.out.constData();
        EXPECT_TRUE(Result.err.isEmpty()) << What << ": " << Result.err.constData();
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^varnock \\d+\\.\\d+\\.\\d+\n$"))
                    .match(QString::fromUtf8(RunWithoutDisplay({"--version"}).out))
                    .hasMatch());
}

// Anything else is the window's command line: without a display it cannot start.
TEST(HelpAndVersion, OtherwiseTheWindowStarts) {
    const Answer Result = RunWithoutDisplay({"/quit", "--help"});
    EXPECT_NE(Result.status, 0);
    EXPECT_FALSE(Result.out.contains("Usage:"));
}

}  // namespace
