// The console's own analysis code, in this process: two files analysed at once
// on two threads report what each reports alone, in both modes. Run under
// ThreadSanitizer by make tsan, as the tests that start child programs cannot.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>

#include "AnalyseFile.h"
#include "EbmlWriter.h"
#include "FileReport.h"
#include "Terminal.h"
#include "uMatroska.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

QByteArray Clip(int clusters, int jumpAt) {
    std::vector<QByteArray> children = {
        Info(1000000, clusters * 1000.0),
        Tracks({Track(1, Video, 40'000'000), Track(2, Audio, 21'333'333)})};
    uint64_t time = 0;
    for (int cluster = 0; cluster < clusters; ++cluster) {
        if (cluster == jumpAt) time += 5000;
        children.push_back(RunsCluster(time, {{1, 40, 0, 960}, {2, 21, 0, 980}}));
        time += 1000;
    }
    return File(children);
}

QByteArray Report(const QString& file, const QString& name, const CliOptions& options) {
    ProgressBar progress;
    // Each analysis has a timestamp folder of its own.
    return QString::fromUtf8(PlainReport(AnalyseFile(file, name, options, progress)->Report()))
        .replace(QRegularExpression("varnock-\\w{6}"), "varnock-folder")
        .toUtf8();
}

TEST(ConsoleAnalysis, TwoFilesAtOnceReportWhatEachReportsAlone) {
    QTemporaryDir dir;
    const QString first = WriteFile(dir.path(), "first.mkv", Clip(400, 100));
    const QString second = WriteFile(dir.path(), "second.mkv", Clip(300, 250));
    for (bool precise : {false, true}) {
        CliOptions options;
        options.tempFolder = dir.path();
        options.precise = precise;
        const QByteArray firstAlone = Report(first, "first", options);
        const QByteArray secondAlone = Report(second, "second", options);
        ASSERT_NE(firstAlone, secondAlone);
        QByteArray secondTogether;
        std::thread other([&] { secondTogether = Report(second, "second", options); });
        const QByteArray firstTogether = Report(first, "first", options);
        other.join();
        EXPECT_EQ(firstTogether, firstAlone) << "precise " << precise;
        EXPECT_EQ(secondTogether, secondAlone) << "precise " << precise;
    }
}

}  // namespace
