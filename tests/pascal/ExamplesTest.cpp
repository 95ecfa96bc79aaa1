// The example scripts that need nothing but files run here with the
// program's routines played by fakes that record the calls.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "PascalEngine.h"

namespace {

// Compiles the real fix-sorted.pas and runs it against a fake program that holds a made-up folder
// listing. The compile hook lets TFakeProgram register its routines; findfirst and findnext hand
// out names from entries, and the other routines that act on the program only note that they were
// called. The test then compares the whole list of calls, so both the choice of files and the
// order of the work are checked.
QString Example(const char* name) {
    return QStringLiteral(PASCAL_EXAMPLES_DIR "/") + QString::fromLatin1(name);
}

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A folder's entries as findfirst and findnext give them (those that match
// the mask, in any letter case, as the program's do), and what the script
// asked of the program.
struct TFakeProgram {
    QStringList entries;
    // The names left by the last findfirst, with next as the position of the one to give out.
    // There is one search at a time; a new findfirst replaces it.
    QStringList matching;
    int next = 0;
    QStringList calls;

    void Register(pascal::TEngine& e) {
        e.RegisterFunction(
            QStringLiteral("function findfirst(dossier:widestring;masque:widestring)"
                           ":widestring;"),
            [this](pascal::TCall& c) {
                calls << QStringLiteral("findfirst %1 %2")
                             .arg(c.Arg(0).AsString(), c.Arg(1).AsString());
                const QRegularExpression mask(
                    QRegularExpression::wildcardToRegularExpression(c.Arg(1).AsString()),
                    QRegularExpression::CaseInsensitiveOption);
                // The expression made from a wildcard is anchored to the whole name, so "*.mkv"
                // takes "c.MKV" but not "take.mka". The order of entries is kept, which leaves the
                // sorting to the script.
                matching = entries.filter(mask);
                next = 0;
                return FindNext(c);
            });
        e.RegisterFunction(QStringLiteral("function findnext:widestring;"),
                           [this](pascal::TCall& c) { return FindNext(c); });
        e.RegisterFunction(QStringLiteral("procedure findclose;"), [this](pascal::TCall&) {
            calls << QStringLiteral("findclose");
            return true;
        });
        e.RegisterFunction(
            QStringLiteral("function extractfilename(fichier:widestring):widestring;"),
            [](pascal::TCall& c) {
                const QString f = c.Arg(0).AsString();
                // Without a slash lastIndexOf gives -1 and the whole name is kept; "./a.mkv" has
                // its slash at 1 and gives "a.mkv".
                c.SetResult(pascal::TValue::FromString(f.mid(f.lastIndexOf(QLatin1Char('/')) + 1)));
                return true;
            });
        e.RegisterFunction(QStringLiteral("procedure OpenFile(const aWidestring:widestring);"),
                           [this](pascal::TCall& c) {
                               calls << QStringLiteral("OpenFile ") + c.Arg(0).AsString();
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure Fix;"), [this](pascal::TCall&) {
            calls << QStringLiteral("Fix");
            return true;
        });
    }
    bool FindNext(pascal::TCall& c) {
        // An empty string tells the script that the search is over, and next then stays where it
        // is, so asking again is harmless. These calls are not recorded, which is why the expected
        // lists show only findfirst and findclose.
        c.SetResult(pascal::TValue::FromString(
            next < matching.size() ? QStringLiteral("./") + matching[next++] : QString()));
        return true;
    }
};

TEST(ExampleScripts, FixSortedRepairsTheFilmsInTheOrderOfTheirNames) {
    // In the second case all three searches end before the first file is opened. The names with
    // _fixed are left out in any letter case, and the order ignores case too: by plain character
    // codes "B2.webm" would come before "a.mkv".
    const struct {
        const char* what;
        QStringList entries;
        QStringList calls;
    } cases[] = {
        {"no film",
         {},
         {"findfirst . *.mkv", "findclose", "findfirst . *.webm", "findclose", "findfirst . *.mk3d",
          "findclose"}},
        {"films of the family in any order, repaired copies and other files among them",
         {"b.mkv", "A_fixed.mkv", "c.MKV", "a.mkv", "B2.webm", "b_fixed.WEBM", "d.Mk3d",
          "notes.txt", "take.mka"},
         {"findfirst . *.mkv", "findclose", "findfirst . *.webm", "findclose", "findfirst . *.mk3d",
          "findclose", "OpenFile ./a.mkv", "Fix", "OpenFile ./b.mkv", "Fix", "OpenFile ./B2.webm",
          "Fix", "OpenFile ./c.MKV", "Fix", "OpenFile ./d.Mk3d", "Fix"}},
    };
    for (const auto& c : cases) {
        // New for each case, so no calls carry over, and declared before the engine whose routines
        // refer to it.
        TFakeProgram program;
        program.entries = c.entries;
        pascal::TEngine engine;
        engine.SetCompileHook([&program](pascal::TEngine& e) { program.Register(e); });
        const QString path = Example("fix-sorted.pas");
        ASSERT_TRUE(engine.Compile(Read(path), path))
            << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
        // A successful compilation may still leave messages; an example script must give none.
        EXPECT_TRUE(engine.MessageTexts().isEmpty())
            << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(engine.Run()) << engine.RunError().toStdString();
        EXPECT_EQ(program.calls, c.calls) << c.what;
    }
}

}  // namespace
