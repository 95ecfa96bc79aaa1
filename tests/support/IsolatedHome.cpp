#include "IsolatedHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class IsolatedHomeEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // A home of our own before anything asks where the configuration is;
        // test mode on top of it.
        Home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(Home->isValid());
        qputenv("HOME", Home->path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        // A run-time folder too: without one Qt makes it in the temporary
        // folder, and leaves it there.
        const QString Runtime = QDir(Home->path()).filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkdir(
            Runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime));
        QStandardPaths::setTestModeEnabled(true);
        static int Argc = 1;
        static char Name[] = "varnock_tests";
        static char* Argv[] = {Name, nullptr};
        App = std::make_unique<QApplication>(Argc, Argv);

        const QSettings Probe(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock");
        if (!Probe.fileName().startsWith(Home->path() + "/")) {
            std::fprintf(stderr, "configuration outside the test home: %s\n",
                         qPrintable(Probe.fileName()));
            std::abort();
        }
    }
    void TearDown() override {
        App.reset();
        Home.reset();
    }

    std::unique_ptr<QTemporaryDir> Home;
    std::unique_ptr<QApplication> App;
};

// GoogleTest owns and deletes the object; this pointer only gives access to Home.
IsolatedHomeEnvironment* const Environment = static_cast<IsolatedHomeEnvironment*>(
    testing::AddGlobalTestEnvironment(new IsolatedHomeEnvironment));

}  // namespace

namespace IsolatedHome {

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void WipeConfiguration() {
    const QString Folder = ConfigFolder();
    // Never anything but the temporary home of this run.
    if (!Folder.startsWith(Environment->Home->path() + "/")) std::abort();
    QDir(Folder).removeRecursively();
}

}  // namespace IsolatedHome
