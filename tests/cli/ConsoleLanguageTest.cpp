// varnock-cli speaks the user's language: its report, its errors and its help
// in French or German under such a locale, and exactly as before in English.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run left behind. Status stays -1 when the program fails to start, crashes or outlasts
// the wait, so it can't pass for an exit code the test expects.
struct TSaid {
    int Status = -1;
    QString Out;
    QString Err;
};

TSaid RunInLocale(const QString& Language, const QStringList& Arguments) {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the machine
    // running the tests would override the one set below.
    Environment.remove(QStringLiteral("LC_ALL"));
    Environment.remove(QStringLiteral("LC_MESSAGES"));
    Environment.insert(QStringLiteral("LANGUAGE"), Language);
    // The same for every case: only LANGUAGE differs between the runs.
    Environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.start(QStringLiteral(VARNOCK_CLI), Arguments);
    // A child that reads standard input gets end of file instead of waiting for it.
    Process.closeWriteChannel();
    TSaid Said;
    if (Process.waitForFinished(60000) && Process.exitStatus() == QProcess::NormalExit)
        Said.Status = Process.exitCode();
    Said.Out = QString::fromUtf8(Process.readAllStandardOutput());
    Said.Err = QString::fromUtf8(Process.readAllStandardError());
    return Said;
}

TEST(ConsoleLanguage, ReportErrorsAndHelpFollowTheLocale) {
    QTemporaryDir Temp;
    ASSERT_TRUE(Temp.isValid());
    const QString Gap = QStringLiteral(VARNOCK_SOURCE_ROOT "/samples/gap.mkv");
    // Report may stand anywhere in standard output; Unknown and Usage must open standard error and
    // standard output.
    const struct {
        const char* Language;
        const char* Report;
        const char* Unknown;
        const char* Usage;
    } Cases[] = {
        {"fr", "  13 Clusters analysés\n  1 saut :\n", "varnock-cli: commande inconnue 'frob'.",
         "Usage : varnock-cli analyse"},
        {"de", "  13 Cluster analysiert\n  1 Sprung:\n", "varnock-cli: unbekannter Befehl 'frob'.",
         "Aufruf: varnock-cli analyse"},
        {"en", "  13 clusters analysed\n  1 jump:\n", "varnock-cli: unknown command 'frob'.",
         "Usage: varnock-cli analyse"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Language);
        const QString Language = QLatin1String(Case.Language);
        const TSaid Report = RunInLocale(Language, {"analyse", "--temp-folder", Temp.path(), Gap});
        // 1 is the status of an analysis that found a gap, so here it means success; errors such
        // as the unknown command below give 2.
        EXPECT_EQ(Report.Status, 1) << qPrintable(Report.Err);
        EXPECT_TRUE(Report.Out.contains(QString::fromUtf8(Case.Report))) << qPrintable(Report.Out);
        const TSaid Wrong = RunInLocale(Language, {"frob"});
        EXPECT_EQ(Wrong.Status, 2);
        EXPECT_TRUE(Wrong.Err.startsWith(QString::fromUtf8(Case.Unknown))) << qPrintable(Wrong.Err);
        // QLatin1String turns each byte into one character: a Usage text with an accent would need
        // fromUtf8, as the two above have.
        EXPECT_TRUE(RunInLocale(Language, {"--help"}).Out.startsWith(QLatin1String(Case.Usage)));
    }
}

}  // namespace
