// Feeds arbitrary text to the script engine as a script: no script may
// crash the compiler or the interpreter, or make either misbehave. A script
// that compiles runs with a bounded number of steps. Built for libFuzzer
// with -DVARNOCK_FUZZ=ON under clang; otherwise with a plain main that
// replays the files named on its command line, so that a failing input can
// be re-run anywhere (and the regression inputs are, by the tests).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>

#include "PascalEngine.h"

namespace {

// Enough for loops to turn and routines to recurse, little enough to end quickly.
constexpr int64_t kSteps = 20000;
// Well under the fuzzer's own memory limit, sanitizer included.
constexpr int64_t kMemory = int64_t(256) << 20;

void Register(pascal::TEngine& e) {
    e.RegisterFunction(QStringLiteral("procedure WriteLn(const s: string);"), [](pascal::TCall& c) {
        (void)c.Arg(0).AsString().size();
        return true;
    });
    e.RegisterFunction(QStringLiteral("procedure HostFail(const msg: string);"),
                       [](pascal::TCall& c) { return c.Fail(c.Arg(0).AsString()); });
    e.RegisterType(QStringLiteral("TRect"),
                   QStringLiteral("record Left, Top, Right, Bottom: Integer; end;"));
    e.RegisterFunction(QStringLiteral("procedure Twice(var n: Integer);"), [](pascal::TCall& c) {
        c.Arg(0) = pascal::TValue::FromInteger(c.Arg(0).AsInteger() * 2);
        return true;
    });
    e.RegisterFunction(QStringLiteral("function Box(const r: TRect; f: Double): TRect;"),
                       [](pascal::TCall& c) {
                           c.SetResult(c.Arg(0));
                           return true;
                       });
    e.RegisterConstant(QStringLiteral("clRed"), QStringLiteral("Integer"),
                       pascal::TValue::FromInteger(0x0000FF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Includes are looked for in an empty folder, so that none is found.
    static QTemporaryDir folder;
    static const QString name = QDir(folder.path()).filePath(QStringLiteral("fuzz.pas"));
    const QString script =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    pascal::TEngine engine;
    engine.SetCompileHook(Register);
    engine.SetStepLimit(kSteps);
    engine.SetMemoryLimit(kMemory);
    if (engine.Compile(script, name)) {
        engine.Run();
        (void)engine.RunError().size();
    }
    for (const QString& m : engine.MessageTexts()) (void)m.size();
    return 0;
}

#ifndef VARNOCK_LIBFUZZER
int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<size_t>(bytes.size()));
        std::printf("%s: done\n", argv[i]);
    }
    return 0;
}
#endif
