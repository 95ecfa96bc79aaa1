// Golden scripts checked against Free Pascal: a golden script that begins
// with the line below is written in the dialect both share, and Free
// Pascal (fpc, Delphi mode) compiles and runs it too. Its output must be
// the expected file, so that no expected output is our own guess; an
// error_ script must be refused by fpc as it is by us.
//   {$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString Golden() { return QStringLiteral(PASCAL_GOLDEN_DIR); }

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden scripts that fpc compiles: those that begin with {$IFDEF FPC}.
std::vector<std::string> SharedScripts() {
    std::vector<std::string> names;
    for (const QString& f :
         QDir(Golden()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
        if (Read(Golden() + QLatin1Char('/') + f).startsWith("{$IFDEF FPC}"))
            names.push_back(f.chopped(4).toStdString());
    return names;
}

struct TOutcome {
    bool ok = false;
    QByteArray output;
};

TOutcome Execute(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TOutcome outcome;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        outcome.output = "timed out: " + program.toUtf8();
        return outcome;
    }
    outcome.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    outcome.output = process.readAll();
    return outcome;
}

class FreePascalTest : public testing::TestWithParam<std::string> {};

TEST_P(FreePascalTest, AgreesWithTheExpectedOutput) {
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    ASSERT_FALSE(fpc.isEmpty()) << "fpc not found: scripts/install-deps installs fp-compiler";
    const QString name = QString::fromStdString(GetParam());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(name);
    const TOutcome compiled =
        Execute(fpc,
                {QStringLiteral("-Mdelphi"), QStringLiteral("-v0"),
                 QStringLiteral("-FE") + folder.path(), QStringLiteral("-o") + program,
                 Golden() + QLatin1Char('/') + name + QStringLiteral(".pas")},
                folder.path());
    if (name.startsWith(QLatin1String("error_"))) {
        EXPECT_FALSE(compiled.ok) << "fpc accepts a script that we refuse";
        return;
    }
    ASSERT_TRUE(compiled.ok) << compiled.output.toStdString();
    const TOutcome ran = Execute(program, {}, folder.path());
    EXPECT_TRUE(ran.ok);
    const QByteArray expected = Read(Golden() + QLatin1Char('/') + name + QStringLiteral(".out"));
    EXPECT_EQ(ran.output.trimmed().toStdString(), expected.trimmed().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Scripts, FreePascalTest, testing::ValuesIn(SharedScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
