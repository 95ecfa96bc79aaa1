// The tests compare the programs' English texts: the programs they start
// speak English whatever the locale of the machine that runs them (the ctest
// environment cannot carry a second variable through test discovery). A test
// program run under a locale on purpose is told by VARNOCK_TEST_KEEPS_LOCALE.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool kEnglish =
    qEnvironmentVariableIsSet("VARNOCK_TEST_KEEPS_LOCALE") || qputenv("LANGUAGE", QByteArray("en"));

}  // namespace
