// One QApplication for every widget test of the binary.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtTestEnvironment : public testing::Environment {
public:
    // QApplication keeps a reference to argc, so FArgc must outlive it.
    void SetUp() override { FApp = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "varnock-tests";
    // The closing null pointer follows the argv convention.
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};

// Runs during static initialisation, before the tests start; gtest takes ownership and deletes it.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace
