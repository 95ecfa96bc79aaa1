// varnock-pascal SCRIPT: compiles and runs a Pascal script from the console.
// The script can call WriteLn(s), which prints s on standard output.
// Exit status: 0 ran to its end, 1 did not compile, 2 run-time error
// (3: the command line or the file was wrong).
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <optional>

#include "PascalEngine.h"
#include "VarnockVersion.h"

namespace {

constexpr int WrongCommandLine = 3;

const char Usage[] =
    "Usage: varnock-pascal [--] SCRIPT\n"
    "       varnock-pascal --help | --version\n"
    "\n"
    "Compiles and runs the Pascal script in the file SCRIPT. WriteLn(s) prints s\n"
    "on standard output; messages go to standard error.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the program's name and version\n"
    "\n"
    "Exit status: 0 the script ran to its end, 1 it did not compile, 2 it failed\n"
    "while running, 3 the command line or the file was wrong.\n";

int Wrong(const QString& Error) {
    std::fprintf(stderr, "varnock-pascal: %s Try 'varnock-pascal --help'.\n", qPrintable(Error));
    return WrongCommandLine;
}

// An answer that did not all reach standard output is no success.
int Answer(const QByteArray& Text) {
    const bool Written =
        std::fwrite(Text.constData(), 1, size_t(Text.size()), stdout) == size_t(Text.size());
    return std::fflush(stdout) == 0 && Written ? 0 : WrongCommandLine;
}

// The script's file name; none when the command line was --help or --version
// (answered here) or wrong (said here), Exit then holding the exit status.
std::optional<QString> ScriptName(const QStringList& Args, int& Exit) {
    const QStringList Rest = Args.mid(1);
    if (Rest == QStringList{QStringLiteral("--help")} ||
        Rest == QStringList{QStringLiteral("-h")}) {
        Exit = Answer(Usage);
        return std::nullopt;
    }
    if (Rest == QStringList{QStringLiteral("--version")}) {
        Exit = Answer(QByteArray("varnock-pascal ") + VarnockBuild::Version + '\n');
        return std::nullopt;
    }
    if (Rest.size() == 2 && Rest[0] == QLatin1String("--")) return Rest[1];
    if (Rest.size() == 1 && !Rest[0].startsWith(QLatin1Char('-'))) return Rest[0];
    if (Rest.isEmpty())
        Exit = Wrong(QStringLiteral("no script given."));
    else if (Rest.size() == 1)
        Exit = Wrong(QStringLiteral("unknown option '%1'.").arg(Rest[0]));
    else
        Exit = Wrong(QStringLiteral("one script at a time."));
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int exit = 0;
    const std::optional<QString> name = ScriptName(QCoreApplication::arguments(), exit);
    if (!name) return exit;
    QFile file(*name);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "varnock-pascal: cannot read %s: %s\n", qPrintable(*name),
                     qPrintable(file.errorString()));
        return WrongCommandLine;
    }
    const QString script = QString::fromUtf8(file.readAll());

    pascal::TEngine engine;
    engine.SetCompileHook([](pascal::TEngine& e) {
        e.RegisterFunction(QStringLiteral("procedure WriteLn(const s: string);"),
                           [](pascal::TCall& call) {
                               const QByteArray line = call.Arg(0).AsString().toUtf8() + '\n';
                               std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
                               return true;
                           });
    });
    const bool compiled = engine.Compile(script, *name);
    for (const QString& m : engine.MessageTexts()) std::fprintf(stderr, "%s\n", qPrintable(m));
    if (!compiled) return 1;
    const bool ran = engine.Run();
    std::fflush(stdout);
    if (!ran) {
        std::fprintf(stderr, "Runtime error: %s\n", qPrintable(engine.RunError()));
        return 2;
    }
    return 0;
}
