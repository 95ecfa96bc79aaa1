/*
 * Gives the test program a temporary home folder and one QApplication for the whole run, and lets
 * tests find and wipe the configuration inside it. The environment registers itself during static
 * initialisation, before the tests start; WipeConfiguration reaches the folder through it and so
 * works only between SetUp and TearDown.
 */
#include "ShellTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

class ShellEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // A home of our own before anything asks where the configuration is;
        // test mode on top of it.
        Home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(Home->isValid());
        qputenv("HOME", Home->path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        // QApplication keeps references to these for its whole life, so they must outlive this
        // function.
        static int Argc = 1;
        static char Name[] = "shell_tests";
        static char* Argv[] = {Name, nullptr};
        App = std::make_unique<QApplication>(Argc, Argv);

        // Asks QSettings itself where it would write, and ends the process before a test can touch
        // a file elsewhere.
        const QSettings Probe(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock");
        if (!Probe.fileName().startsWith(Home->path() + "/")) {
            fprintf(stderr, "configuration outside the test home: %s\n",
                    qPrintable(Probe.fileName()));
            std::abort();
        }
    }
    void TearDown() override {
        // The application goes first, while its home folder still exists.
        App.reset();
        Home.reset();
    }

    std::unique_ptr<QTemporaryDir> Home;
    std::unique_ptr<QApplication> App;
};

// The test framework owns and deletes the environment; this pointer only borrows it.
ShellEnvironment* const Environment =
    static_cast<ShellEnvironment*>(testing::AddGlobalTestEnvironment(new ShellEnvironment));

}  // namespace

namespace ShellTest {

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void WipeConfiguration() {
    const QString Folder = ConfigFolder();
    // Never anything but the temporary home of this run.
    if (!Folder.startsWith(Environment->Home->path() + "/")) std::abort();
    QDir(Folder).removeRecursively();
}

}  // namespace ShellTest
