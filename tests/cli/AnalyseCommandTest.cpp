// varnock-cli analyse as scripts use it: a real process, its output and its exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <csignal>

#include "CliJson.h"
#include "EbmlWriter.h"
#include "Terminal.h"
#include "TestPrograms.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

// status stays -1 when the program did not end by itself in time or was ended by a signal. No exit
// status has that value, so no expected status can match it by accident.
struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end and collects both streams. A folder is needed only where the
// arguments hold relative file names.
Result RunCli(const QStringList& arguments, const QString& folder = QString()) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VARNOCK_CLI), ByCluster(arguments));
    // Closes the program's standard input, so that anything reading it meets the end at once
    // instead of waiting.
    process.closeWriteChannel();
    Result result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Whether the process has its own handler for the signal yet (Linux: SigCgt).
bool WaitUntilCatching(qint64 pid, int signal) {
    // Asks once a millisecond, up to 5000 times, so it gives up after some five seconds. A signal
    // sent before the handler is in place would end the process in the default way, without any
    // report.
    for (int attempt = 0; attempt < 5000; ++attempt) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        // Without a /proc entry, because the process has ended or the system has no /proc, waiting
        // longer would not help.
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The value is a hexadecimal mask in which signal n has bit n - 1: SIGINT, 2, is bit 1
            // and SIGTERM, 15, is bit 14. The shift brings that bit to the lowest place. The 7
            // skips the label "SigCgt:".
            if (line.startsWith("SigCgt:") &&
                (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1)
                return true;
        }
        QThread::msleep(1);
    }
    return false;
}

// Two Clusters without a hole: the frame at 960 lasts 40 ms and ends at 1000, just where the
// second Cluster starts.
QByteArray CleanFile() {
    return File({Info(1000000, 2000), Tracks({Track(1, Video, 40'000'000)}),
                 VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960)});
}

// The second Cluster's last frame, at 1960, ends at 2000, and the next Cluster starts at 9000. The
// hole is thus 7000 ms long, although the two Clusters start 8000 ms apart. The tests of the
// tolerance depend on these numbers. The audio track is declared but has no block.
QByteArray GapFile() {
    return File({Info(1000000, 20000), Tracks({Track(1, Video, 40'000'000), Track(2, Audio)}),
                 VideoCluster(0, 1, 40, 960), VideoCluster(1000, 1, 40, 960),
                 VideoCluster(9000, 1, 40, 960)});
}

class AnalyseCommand : public ::testing::Test {
protected:
    QString Fixture(const char* name, const QByteArray& bytes) {
        return WriteFile(files.path(), QLatin1String(name), bytes);
    }
    // Uses EXPECT, as gtest allows ASSERT only in functions that return nothing. Broken JSON marks
    // the test as failed and prints the raw output, and the test then goes on with whatever array
    // there is.
    QJsonArray Json(const Result& result) {
        QJsonParseError error;
        const QJsonDocument document = CliJson(result.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.constData();
        return document.array();
    }
    // Input files and the program's temporary folder are kept apart, so that a test can look at
    // what the program left in temp without meeting its own fixtures.
    QTemporaryDir files;
    QTemporaryDir temp;
};

TEST_F(AnalyseCommand, JsonContractForAGap) {
    const QString file = Fixture("gap.mkv", GapFile());
    const Result result = RunCli({"analyse", "--json", "--temp-folder", temp.path(), file});
    EXPECT_EQ(result.status, 1);
    const QJsonArray reports = Json(result);
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject report = reports[0].toObject();
    // keys() comes back sorted, so this checks which fields exist and not their order. The order
    // is checked on the raw text at the end of the test.
    EXPECT_EQ(
        report.keys(),
        (QStringList{"clusters", "cut_off", "dropouts", "file", "format_version", "gaps", "jumps",
                     "no_duration", "no_index", "ok", "recordings", "split", "timestamp_files"}));
    EXPECT_EQ(report["format_version"].toInt(), 1);
    EXPECT_FALSE(report["no_index"].toBool());
    EXPECT_FALSE(report["no_duration"].toBool());
    EXPECT_EQ(report["file"].toString(), file);
    EXPECT_TRUE(report["ok"].toBool());
    EXPECT_EQ(report["clusters"].toInt(), 3);
    const QJsonObject gap = report["gaps"].toArray()[0].toObject();
    // A gap is given by the starts of the Clusters around it, 1000 and 9000. The jump below is
    // measured on frames and therefore starts later, at 2000, where the last frame before the hole
    // ends.
    EXPECT_EQ(gap["start"].toString(), "00:00:01.000");
    EXPECT_EQ(gap["end"].toString(), "00:00:09.000");
    EXPECT_EQ(gap["start_ms"].toInteger(), 1000);
    EXPECT_EQ(gap["end_ms"].toInteger(), 9000);
    EXPECT_TRUE(gap["marked"].toBool());
    // Two open ranges: all up to the start of the gap, and all from its end on.
    EXPECT_EQ(report["split"].toString(), "-00:00:01.000,+00:00:09.000-");
    // The frame-level check, in every mode: from the end of the frame at 1960.
    const QJsonObject jump = report["jumps"].toArray()[0].toObject();
    EXPECT_EQ(jump["start"].toString(), "00:00:02.000");
    EXPECT_EQ(jump["end_ms"].toInteger(), 9000);
    EXPECT_TRUE(report["dropouts"].toArray().isEmpty());
    // The audio track has no block: one file only, for track 0.
    // In the analysis' own folder inside the temporary folder.
    const QJsonArray files = report["timestamp_files"].toArray();
    ASSERT_EQ(files.size(), 1);
    const QFileInfo written(files[0].toString());
    EXPECT_EQ(written.fileName(), "gap_track0.txt");
    EXPECT_EQ(QFileInfo(written.path()).path(), temp.path());
    // Key order as documented, for readers that compare text.
    EXPECT_TRUE(result.out.startsWith("[{\"file\": "));
}

// Two recordings joined with cat: the second Segment is said, in both forms,
// and the first is reported as it is alone.
TEST_F(AnalyseCommand, RecordingsJoinedEndToEndAreSaid) {
    const QString first = files.filePath("first.mkv");
    const QString second = files.filePath("second.mkv");
    // The two samples have their jumps at different places and of different lengths, so a report
    // that took in the second recording would differ from that of the first alone.
    ASSERT_TRUE(MakeGapSample(first, {"--seconds", "6", "--at", "2000", "--by", "3000"}));
    ASSERT_TRUE(MakeGapSample(second, {"--seconds", "4", "--at", "1000", "--by", "5000"}));
    QByteArray joined;
    for (const QString& part : {first, second}) {
        QFile file(part);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        joined += file.readAll();
    }
    const QString both = Fixture("both.mkv", joined);

    const Result plain = RunCli({"analyse", "--temp-folder", temp.path(), both});
    EXPECT_EQ(plain.status, 1);
    // The line breaks and the indent in the text make sure that the notice stands on a line of its
    // own.
    EXPECT_TRUE(
        plain.out.contains("\n  this file holds 2 recordings; only the first is analysed\n"))
        << plain.out.constData();
    const QJsonObject alone =
        Json(RunCli({"analyse", "--json", "--temp-folder", temp.path(), first}))[0].toObject();
    const QJsonObject report =
        Json(RunCli({"analyse", "--json", "--temp-folder", temp.path(), both}))[0].toObject();
    // The first recording on its own is the measure: the joined file may differ from it in the
    // number of recordings, but not in gaps or Clusters.
    EXPECT_EQ(alone["recordings"].toInt(), 1);
    EXPECT_EQ(report["recordings"].toInt(), 2);
    EXPECT_EQ(report["gaps"], alone["gaps"]);
    EXPECT_EQ(report["clusters"], alone["clusters"]);
    // A file with one recording says nothing about recordings in the plain form.
    EXPECT_FALSE(
        RunCli({"analyse", "--temp-folder", temp.path(), first}).out.contains("recordings"));
}

// The status is 0 when no gap was found, 1 when there was one and 2 when a file failed. The worst
// result of all files counts: with a gap and two failures in the list it is 2.
TEST_F(AnalyseCommand, ExitStatusesAndFailures) {
    const QString clean = Fixture("clean.mkv", CleanFile());
    const QString gap = Fixture("gap.mkv", GapFile());
    const QString damaged = Fixture("damaged.mkv", "not a Matroska file at all");
    const QString missing = files.filePath("missing.mkv");
    EXPECT_EQ(RunCli({"analyse", clean}).status, 0);
    EXPECT_EQ(RunCli({"analyse", clean, gap}).status, 1);

    const Result result = RunCli({"analyse", "--json", clean, damaged, missing, gap});
    EXPECT_EQ(result.status, 2);
    const QJsonArray reports = Json(result);
    ASSERT_EQ(reports.size(), 4);  // one per file, in argument order
    // "analysis" means that the file could be opened but its content not analysed, "open" that it
    // could not be opened at all.
    EXPECT_EQ(reports[1].toObject()["error"].toString(), "analysis");
    EXPECT_EQ(reports[2].toObject()["error"].toString(), "open");
    // A failed file has its own short set of fields, with none of the lists. format_version and ok
    // are in both forms, so a reader can check those first.
    EXPECT_EQ(reports[2].toObject().keys(),
              (QStringList{"error", "file", "format_version", "message", "ok"}));
    EXPECT_FALSE(reports[2].toObject()["message"].toString().isEmpty());
    // The file after the two failures is still analysed.
    EXPECT_EQ(reports[3].toObject()["gaps"].toArray().size(), 1);
}

TEST_F(AnalyseCommand, PlainReportAndTolerance) {
    const QString gap = Fixture("gap.mkv", GapFile());
    const Result plain = RunCli({"analyse", "--temp-folder", temp.path(), gap});
    EXPECT_TRUE(plain.out.contains("3 clusters analysed")) << plain.out.constData();
    EXPECT_TRUE(plain.out.contains("00:00:01.000 - 00:00:09.000")) << plain.out.constData();
    // Only the beginning of the folder's name is fixed, so the check stops after "varnock-".
    EXPECT_TRUE(plain.out.contains(QDir(temp.path()).filePath("varnock-").toUtf8()));
    EXPECT_TRUE(plain.out.contains("/gap_track0.txt"));
    EXPECT_TRUE(plain.err.isEmpty());  // no progress bar off a terminal
    // The Cluster at 9000 comes 7000 ms after the end of the frame at 1960.
    EXPECT_EQ(RunCli({"analyse", "--tolerance", "7000", gap}).status, 1);
    // A hole counts when it is at least as long as the tolerance: 7000 still reports the one of
    // 7000 ms, 7001 no longer does. This call also covers the form with an equals sign.
    EXPECT_EQ(RunCli({"analyse", "--tolerance=7001", gap}).status, 0);
    // The smallest tolerance is taken.
    EXPECT_EQ(RunCli({"analyse", "--tolerance", "1", gap}).status, 1);
}

TEST_F(AnalyseCommand, WrongArgumentsGiveOneLineAndWhereToLook) {
    const QString clean = Fixture("clean.mkv", CleanFile());
    struct Case {
        QStringList arguments;
        QByteArray message;
    };
    // Some rows fix which of two mistakes is named. An unknown option comes before a missing file,
    // and "--tolerance --json" is a missing value, while "-5" is taken as a value and then
    // refused. 0 is refused too, so 1 is the smallest tolerance. "-o" is reported under its long
    // name. In the last row -q is an option, which makes the file name the command.
    const Case wrong[] = {
        {{}, "no command given."},
        {{"analyse"}, "no file given."},
        {{"analyze", clean}, "unknown command 'analyze'."},
        {{"analyse", "--tolerance", "abc", clean}, "--tolerance takes a whole number"},
        {{"analyse", "--tolerance", "-5", clean}, "--tolerance takes a whole number"},
        {{"analyse", "--temp-folder", files.filePath("nowhere"), clean}, "does not exist."},
        {{"analyse", "--frobnicate", clean}, "unknown option '--frobnicate'."},
        {{"analyse", "--frobnicate"}, "unknown option '--frobnicate'."},
        {{"analyse", clean, "--tolerance"}, "--tolerance needs a value."},
        {{"analyse", clean, "--temp-folder"}, "--temp-folder needs a value."},
        {{"analyse", "--tolerance", "--json", clean}, "--tolerance needs a value."},
        {{"analyse", "--json=1", clean}, "--json takes no value."},
        {{"analyse", "--mkvmerge", "/usr/bin/mkvmerge", clean},
         "--mkvmerge is an option of the fix command."},
        {{"analyse", "-o", files.path(), clean},
         "--output-folder is an option of the fix command."},
        {{"analyse", "-x", clean}, "unknown option '-x'."},
        {{"analyse", "-t", "0", clean}, "--tolerance takes a whole number"},
        {{"-q", clean}, "unknown command '" + clean.toUtf8() + "'."},
    };
    for (const Case& c : wrong) {
        const Result result = RunCli(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.status, 2) << what;
        // One line, not the whole usage.
        EXPECT_TRUE(result.err.startsWith("varnock-cli: ")) << what;
        // Only part of the message is compared. Its frame, the program name in front and the hint
        // to --help at the end, is the same for all rows and is checked around it.
        EXPECT_TRUE(result.err.contains(c.message)) << what << ": " << result.err.constData();
        EXPECT_TRUE(result.err.endsWith(" Try 'varnock-cli --help'.\n")) << what;
        EXPECT_EQ(result.err.count('\n'), 1) << what;
        // Standard output stays empty, so a program reading the report does not take an error text
        // for it.
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST_F(AnalyseCommand, HelpAndVersionGoToStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        // Help is given although no file is named, which would otherwise be an error with status
        // 2.
        const Result result = RunCli({"analyse", help});
        EXPECT_EQ(result.status, 0) << help;
        EXPECT_TRUE(result.out.startsWith("Usage: varnock-cli ")) << help;
        EXPECT_TRUE(result.err.isEmpty()) << help;
    }
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // Any version number will do, but the line must hold nothing else: the pattern covers the text
    // from start to end with its line break.
    EXPECT_TRUE(QRegularExpression("^varnock-cli \\d+\\.\\d+\\.\\d+\n$")
                    .match(QString::fromUtf8(version.out))
                    .hasMatch())
        << version.out.constData();
}

TEST_F(AnalyseCommand, ShortOptionsAreTheLongOnes) {
    const QString gap = Fixture("gap.mkv", GapFile());
    // Runs without --temp-folder or --keep-timestamps, so the report names no timestamp files.
    // Their folder is a new one for each run, and the outputs could not be compared byte for byte.
    const Result longForms = RunCli({"analyse", "--json", "--quiet", "--tolerance=800", gap});
    EXPECT_EQ(longForms.status, 1);
    // The rows cover separate letters, letters in one group, and options after the file. In
    // "-jqt800" j and q take no value, so the group goes on, and t takes the rest, 800.
    for (const QStringList& shortForms : {QStringList{"analyse", "-j", "-q", "-t", "800", gap},
                                          {"analyse", "-jqt800", gap},
                                          {"analyse", gap, "-t800", "-jq"}}) {
        const Result result = RunCli(shortForms);
        EXPECT_EQ(result.status, longForms.status) << shortForms.join(' ').toStdString();
        EXPECT_EQ(result.out, longForms.out) << shortForms.join(' ').toStdString();
    }
    // The tolerance reaches the analysis: the 8 s gap is none at 9 s.
    EXPECT_EQ(RunCli({"analyse", "-qt", "9000", gap}).status, 0);
}

// The timestamp files stay only where asked for; a plain run leaves nothing
// in the temporary folder.
TEST_F(AnalyseCommand, TimestampFilesStayOnlyWhenAsked) {
    const QString gap = Fixture("gap.mkv", GapFile());
    const struct {
        const char* name;
        QStringList options;
        bool kept;
    } cases[] = {
        {"plain", {}, false},
        {"--keep-timestamps", {"--keep-timestamps"}, true},
        {"--temp-folder", {"--temp-folder", temp.path()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each round, given to the program as TMPDIR. Whatever it leaves in the
        // system's temporary folder can be seen there, apart from the files of other programs.
        QTemporaryDir system;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", system.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VARNOCK_CLI),
                      QStringList{"analyse", "--json"} + c.options + QStringList{gap});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        const QJsonArray files = CliJson(process.readAllStandardOutput())
                                     .array()[0]
                                     .toObject()["timestamp_files"]
                                     .toArray();
        // The place where the analysis folder is expected: --temp-folder has precedence over
        // TMPDIR.
        const QDir where(c.options.contains("--temp-folder") ? temp.path() : system.path());
        const QStringList folders = where.entryList({"varnock-*"}, QDir::Dirs);
        EXPECT_EQ(files.size(), c.kept ? 1 : 0);
        EXPECT_EQ(folders.size(), c.kept ? 1 : 0);
        // The files must be on the disk after the program has ended, and not just be named in the
        // report.
        for (const QJsonValue file : files) EXPECT_TRUE(QFile::exists(file.toString()));
        // Hidden entries count as well, so the plain run must leave the folder wholly empty, and
        // not merely without a varnock- folder.
        if (!c.options.contains("--temp-folder")) {
            EXPECT_EQ(
                QDir(system.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                !c.kept);
        }
        // temp belongs to the fixture and outlives the round, so a folder left there would be
        // counted again by a later row that uses it.
        for (const QString& folder : folders) QDir(where.filePath(folder)).removeRecursively();
    }
}

// The two files are named like options and are given as relative names, with their folder as the
// working directory. A full path would start with a slash and could not be mistaken for an option.
// The first --json still is one, the second, after the dashes, is a file.
TEST_F(AnalyseCommand, AfterTwoDashesEverythingIsAFile) {
    Fixture("--help", CleanFile());
    Fixture("--json", GapFile());
    const Result result = RunCli({"analyse", "--json", "--", "--help", "--json"}, files.path());
    EXPECT_EQ(result.status, 1) << result.err.constData();
    const QJsonArray reports = Json(result);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].toObject()["file"].toString(), "--help");
    EXPECT_TRUE(reports[0].toObject()["ok"].toBool());
    EXPECT_EQ(reports[1].toObject()["gaps"].toArray().size(), 1);
}

TEST_F(AnalyseCommand, FailedAnalysesSayWhy) {
    // Cut before its first Cluster: nothing to analyse (a later cut is analysed).
    const QByteArray cut = GapFile().left(GapFile().indexOf("\x1F\x43\xB6\x75") - 2);
    // The block that cannot be read is the last element of the file. Its position, which the
    // message has to name, is therefore the file's size less the size of the block.
    const QByteArray damaged =
        File({Info(1000000, 100), Tracks({Track(1, Video, 40'000'000)}),
              Master(id::Cluster, {Unsigned(id::Timecode, 0), SimpleBlock(5, 0)})});
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // The cut file ends two bytes before the ID of its first Cluster, and its message names the
    // byte where the file stops, which is its size. The audio file does contain a Cluster, but
    // with no video track there is nothing to measure.
    const Case cases[] = {
        {"text.mkv", "not a Matroska file at all", "This is not a Matroska file."},
        {"audio.mkv",
         File({Info(1000000, 100), Tracks({Track(1, Audio)}), VideoCluster(0, 1, 40, 0)}),
         "The file has no video track"},
        {"cut.mkv", cut,
         QStringLiteral("The file is cut off at byte %1: a recording that was interrupted")
             .arg(cut.size())},
        {"damaged.mkv", damaged,
         QStringLiteral("The file is damaged: the element at byte %1 cannot be read.")
             .arg(damaged.size() - SimpleBlock(5, 0).size())},
    };
    for (const Case& c : cases) {
        const Result result = RunCli({"analyse", "--json", Fixture(c.name, c.bytes)});
        EXPECT_EQ(result.status, 2) << c.name;
        const QJsonObject report = Json(result)[0].toObject();
        EXPECT_EQ(report["error"].toString(), "analysis") << c.name;
        // Compares the beginning only, so a message may go on with advice after the cause.
        EXPECT_TRUE(report["message"].toString().startsWith(c.message))
            << c.name << ": " << report["message"].toString().toStdString();
    }
}

TEST_F(AnalyseCommand, AReportThatCannotBeWrittenIsAFailure) {
    const QString gap = Fixture("gap.mkv", GapFile());
    const QString clean = Fixture("clean.mkv", CleanFile());
    // Without the write error these runs would end with 1, 0 and 0. The failure to write has to
    // replace each of these results with 2.
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"json", {"analyse", "--json", "--temp-folder", temp.path(), gap}},
        {"plain, no gap", {"analyse", "--temp-folder", temp.path(), clean}},
        {"help", {"--help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        // On Linux /dev/full can be opened like any file, but each write to it fails as on a full
        // disk. The program therefore learns of the error only when it writes its report.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(VARNOCK_CLI), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("the report could not be written"));
    }
}

TEST_F(AnalyseCommand, WhatIsNoRegularFileIsRefusedAtOnceAndSaysWhy) {
    const QString fifo = files.filePath("fifo.mkv");
    // Nobody ever writes to this FIFO. Opening one for reading waits for a writer, so a program
    // that simply opened it would hang until RunCli gives up and the status is -1.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString locked = Fixture("locked.mkv", CleanFile());
    // Takes away the right to read and leaves the owner only that to write.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const bool root = geteuid() == 0;  // root reads whatever the rights say
    const struct {
        const char* name;
        QString file;
        QString message;
    } cases[] = {
        {"a FIFO", fifo, "This is not a regular file"},
        {"a file without the right to read it", locked,
         root ? "" : "The file cannot be read: no permission."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = RunCli({"analyse", "--json", "--temp-folder", temp.path(), c.file});
        // The empty message marks the row that root cannot test: the run still takes place, but
        // its result is not checked.
        if (c.message.isEmpty()) continue;
        EXPECT_EQ(result.status, 2);
        const QJsonObject report = Json(result)[0].toObject();
        EXPECT_EQ(report["error"].toString(), "open");
        EXPECT_TRUE(report["message"].toString().startsWith(c.message))
            << report["message"].toString().toStdString();
    }
}

// A name whose bytes are not UTF-8 text cannot reach the program whole: it
// says so, and never that an existing file does not exist.
TEST_F(AnalyseCommand, ANameThatIsNotUtf8TextIsSaidSo) {
    // The byte E9 would start a three-byte character in UTF-8, but a dot follows it, so the name
    // is no valid text.
    const QByteArray name = QFile::encodeName(files.path()) + "/caf\xe9.mkv";
    QFile file;
    // Opened by the system call, because a QString cannot carry the name. O_EXCL makes sure that
    // the file is new.
    const int handle = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(handle, 0);
    // Hands the descriptor to the QFile, whose close() then closes it too.
    ASSERT_TRUE(file.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.write(CleanFile());
    file.close();
    // The name's bytes are made by the shell: a QString argument cannot hold them.
    QProcess process;
    // The script's $0, $1 and $2 are the three strings after it. printf turns the octal \351 into
    // the single byte E9. exec puts the program in the shell's place, so the exit status read
    // below is the program's own.
    process.start("/bin/sh",
                  {"-c", R"sh(exec "$0" analyse --json --temp-folder "$1" "$(printf "$2")")sh",
                   VARNOCK_CLI, temp.path(), files.path() + "/caf\\351.mkv"});
    const bool finished = process.waitForFinished(60000);
    // Qt cannot name the file to remove it with its folder.
    ::unlink(name.constData());
    // Checked only after the file has been removed, since a failed ASSERT leaves the test at once
    // and would skip that.
    ASSERT_TRUE(finished);
    EXPECT_EQ(process.exitCode(), 2);
    const QJsonObject report = CliJson(process.readAllStandardOutput()).array()[0].toObject();
    EXPECT_EQ(report["error"].toString(), "open");
    EXPECT_TRUE(report["message"].toString().startsWith("The file's name is not valid UTF-8"))
        << report["message"].toString().toStdString();
}

TEST_F(AnalyseCommand, InterruptStopsWithoutTimestampFiles) {
    // A long file, so that the signal arrives during the analysis.
    std::vector<QByteArray> children{Info(1000000, 0, false),
                                     Tracks({Track(1, Video, 40'000'000)})};
    // One Cluster for each second, so 20000 seconds of video without a hole.
    for (int cluster = 0; cluster < 20000; ++cluster)
        children.push_back(VideoCluster(cluster * 1000, 1, 40, 960));
    const QString file = Fixture("long.mkv", File(children));
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temp.path());
        process.setProcessEnvironment(environment);
        // The same file is given twice, to see that the interrupt also covers a file whose turn
        // has not yet come.
        process.start(QStringLiteral(VARNOCK_CLI), {"analyse", "--json", file, file});
        ASSERT_TRUE(process.waitForStarted());
        // Must come before the signal is sent: until the handler is in place the signal would end
        // the program without the report checked below.
        ASSERT_TRUE(WaitUntilCatching(process.processId(), signal));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        // Ended by the signal, as a shell loop over files needs to stop too.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        // For a process ended by a signal QProcess gives the signal's number here on Unix.
        EXPECT_EQ(process.exitCode(), signal);
        // Although a signal ends the process, its JSON is complete: the array is closed and has an
        // entry for each of the two files.
        const QJsonArray reports = CliJson(process.readAllStandardOutput()).array();
        ASSERT_EQ(reports.size(), 2);
        EXPECT_EQ(reports[0].toObject()["error"].toString(), "aborted");
        EXPECT_EQ(reports[1].toObject()["error"].toString(), "aborted");
        EXPECT_TRUE(process.readAllStandardError().contains(": The analysis was interrupted.\n"));
        // TMPDIR points to this folder, so half-written timestamp files would show here. It has to
        // be empty after each of the two signals.
        EXPECT_TRUE(
            QDir(temp.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

}  // namespace

namespace {

// The fraction is dropped, not rounded, so 42.9 shows as 42 and 100 appears only when all is done.
// Values outside 0 to 100 go to the nearer end, and NaN counts as 0. The range has to be applied
// before the conversion to int, as converting a double like 1e30 that no int can hold is undefined
// in C++.
TEST(ProgressBar, ShowsAWholePercentageWithinRange) {
    const std::pair<double, int> cases[] = {{0, 0},  {42.9, 42},  {100, 100},  {250, 100},
                                            {-3, 0}, {1e30, 100}, {-1e300, 0}, {std::nan(""), 0}};
    for (const auto& [share, shown] : cases)
        EXPECT_EQ(ProgressBar::WholePercent(share), shown) << share;
}

}  // namespace
