// Golden scripts: every golden/NAME.pas runs and must give golden/NAME.out:
// the compiler messages, then what the script printed, then the run-time
// error if there was one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "PascalEngine.h"

namespace {

// Turns each script in the golden folder into a test of its own and compares a transcript of its
// run with the .out file of the same name. Scripts() finds the names, and the test compiles the
// script with the routines that Register adds, which write to a shared list of lines. The
// transcript is put together from the messages, that list and the run-time error, in this order.
QString Golden() { return QStringLiteral(PASCAL_GOLDEN_DIR); }

// The last four characters, ".pas", are cut off: "loops.pas" becomes "loops". A new script needs
// no change here, only its .out file beside it.
std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (const QString& f :
         QDir(Golden()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(4).toStdString());
    return names;
}

// The text given for an unreadable file names its path, so a missing .out file shows up in the
// failed comparison.
QString Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<cannot read %1>").arg(path);
    return QString::fromUtf8(f.readAll());
}

// The routines, types and constants that golden scripts may use besides
// the language's own.
void Register(pascal::TEngine& e, QStringList& out) {
    // The routines keep a reference to out, so the list must live as long as the engine can call
    // them.
    e.RegisterFunction(QStringLiteral("procedure WriteLn(const s: string);"),
                       [&out](pascal::TCall& c) {
                           out << c.Arg(0).AsString();
                           return true;
                       });
    // Fails with a message chosen by the script, so that a golden script can bring about an error
    // in a host routine.
    e.RegisterFunction(QStringLiteral("procedure HostFail(const msg: string);"),
                       [](pascal::TCall& c) { return c.Fail(c.Arg(0).AsString()); });
    e.RegisterType(QStringLiteral("TRect"),
                   QStringLiteral("record Left, Top, Right, Bottom: Integer; end;"));
    e.RegisterFunction(QStringLiteral("procedure Echo(const aWidestring:widestring);"),
                       [&out](pascal::TCall& c) {
                           out << QStringLiteral("Echo: ") + c.Arg(0).AsString();
                           return true;
                       });
    e.RegisterFunction(QStringLiteral("procedure ShowRect(const aRect:TRect);"),
                       [&out](pascal::TCall& c) {
                           // The items follow the order of the fields in the TRect declaration
                           // above: 0 is Left and 3 is Bottom.
                           const pascal::TValue& r = c.Arg(0);
                           out << QStringLiteral("Rect: %1,%2,%3,%4")
                                      .arg(r.Item(0).AsInteger())
                                      .arg(r.Item(1).AsInteger())
                                      .arg(r.Item(2).AsInteger())
                                      .arg(r.Item(3).AsInteger());
                           return true;
                       });
    e.RegisterFunction(QStringLiteral("procedure Twice(var n: Integer);"), [](pascal::TCall& c) {
        // Assigning to the argument is how a var parameter gets its new value: 21 becomes 42 in
        // the caller's variable.
        c.Arg(0) = pascal::TValue::FromInteger(c.Arg(0).AsInteger() * 2);
        return true;
    });
    e.RegisterFunction(QStringLiteral("function Reverse(s: widestring): widestring;"),
                       [](pascal::TCall& c) {
                           QString s = c.Arg(0).AsString();
                           std::reverse(s.begin(), s.end());
                           c.SetResult(pascal::TValue::FromString(s));
                           return true;
                       });
    e.RegisterConstant(QStringLiteral("clRed"), QStringLiteral("Integer"),
                       pascal::TValue::FromInteger(0x0000FF));
}

class GoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, GivesItsExpectedOutput) {
    const QString name = QString::fromStdString(GetParam());
    const QString path = Golden() + QLatin1Char('/') + name + QStringLiteral(".pas");
    QStringList out;
    pascal::TEngine engine;
    engine.SetCompileHook([&out](pascal::TEngine& e) { Register(e, out); });
    QStringList transcript;
    const bool compiled = engine.Compile(Read(path), path);
    // Added whether or not the compilation succeeds; for a script that is refused, the messages
    // are the whole transcript.
    transcript << engine.MessageTexts();
    if (compiled) {
        const bool ran = engine.Run();
        // What was printed before a run-time error is kept and stands ahead of it.
        transcript << out;
        if (!ran) transcript << QStringLiteral("Runtime error: ") + engine.RunError();
    }
    const QString expected = Read(Golden() + QLatin1Char('/') + name + QStringLiteral(".out"));
    // Only the expected text is trimmed, so the line break at the end of an .out file does not
    // count, but a transcript that begins or ends with blank lines cannot match.
    EXPECT_EQ(transcript.join(QLatin1Char('\n')).toStdString(), expected.trimmed().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenTest, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The script's name becomes part of the test's name, so it must be
                             // made of letters, digits and underscores.
                             return info.param;
                         });

}  // namespace
