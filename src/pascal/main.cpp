// varnock-pascal SCRIPT: compiles and runs a Pascal script from the console.
// The script can call WriteLn(s), which prints s on standard output.
// Exit status: 0 ran to its end, 1 did not compile, 2 run-time error
// (3: the command line or the file was wrong).
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "PascalEngine.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h")) {
        std::fprintf(stderr, "usage: varnock-pascal SCRIPT\n");
        return args.size() == 2 ? 0 : 3;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "varnock-pascal: cannot read %s: %s\n", qPrintable(args[1]),
                     qPrintable(file.errorString()));
        return 3;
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
    const bool compiled = engine.Compile(script, args[1]);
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
