#include "CliJson.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryFile>

namespace {

// The test's name, as a file name.
QString TestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return QStringLiteral("outside-a-test");
    return QString::fromUtf8(std::string(test->test_suite_name()) + "." + test->name())
        .replace(QLatin1Char('/'), QLatin1Char('_'));
}

void Keep(const QByteArray& Output) {
    const QString folder = QStringLiteral(VARNOCK_CLI_JSON_DIR);
    QTemporaryFile file(QDir(folder).filePath(TestName() + "-XXXXXX.json"));
    file.setAutoRemove(false);
    ASSERT_TRUE(file.open()) << folder.toStdString();
    // Asking for the name gives the file one: it is made without, where it can be.
    const QString name = file.fileName();
    ASSERT_EQ(file.write(Output), Output.size()) << name.toStdString();
}

}  // namespace

QJsonDocument CliJson(const QByteArray& Output, QJsonParseError* Error) {
    QJsonDocument document = QJsonDocument::fromJson(Output, Error);
    // What is not JSON at all is a plain report, or fails the test that reads it.
    if (!document.isNull()) Keep(Output);
    return document;
}
