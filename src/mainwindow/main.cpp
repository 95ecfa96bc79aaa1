// varnock: the main window. Arguments are the command line's switches and
// file names: `varnock film.mkv` opens the file, `varnock /o=film.mkv /x /quit`
// repairs it and quits (exit status 2 when the open, the analysis or the
// repair failed); `varnock /run=batch.pas /quit` runs a script unattended
// (exit status 1 when it failed to compile or to run).

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "QuitSignals.h"
#include "Translations.h"
#include "VarnockVersion.h"
#include "uAbout.h"
#include "uMain.h"

namespace {

const char Usage[] = QT_TRANSLATE_NOOP(
    "main",
    "Usage: varnock [FILE] [SWITCH...]\n"
    "       varnock --help | --version\n"
    "\n"
    "Opens the window, analyses FILE (a Matroska file: .mkv, .webm, .mka, .mk3d)\n"
    "and shows its gaps. Each switch applies a command or a setting as the window\n"
    "would, in order: /o=FILE opens a file, /x repairs it, /tol=MS sets the\n"
    "tolerance, /run=SCRIPT runs a Pascal script, /quit closes the window at the\n"
    "end (exit status 0 when every command succeeded, 1 a script failed, 2 an open,\n"
    "an analysis or a repair failed). A setting given as /name +name -name\n"
    "switches it on, off or over. The Help window (F1) and 'man varnock' list\n"
    "every switch.\n"
    "\n"
    "  -h, --help  this text (as the only argument; else -h hides the Help window)\n"
    "  --version   the program's name and version\n");

// --help and --version, answered without a window; none for any other command
// line. Alone on it only: among switches "-h" is the Help window's.
std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    const char* Argument = argv[1];
    bool Written;
    if (!std::strcmp(Argument, "--help") || !std::strcmp(Argument, "-h")) {
        // In the user's language: the translations need an application, not a display.
        QCoreApplication Console(argc, argv);
        InstallTranslations(Console);
        Written = std::fputs(QCoreApplication::translate("main", Usage).toUtf8().constData(),
                             stdout) >= 0;
    } else if (!std::strcmp(Argument, "--version")) {
        Written = std::printf("varnock %s\n", VarnockBuild::Version) > 0;
    } else {
        return std::nullopt;
    }
    return Written && std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto Answered = AnswerWithoutWindow(argc, argv)) return *Answered;
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnock"));
    InstallTranslations(App);
    // Pictures from a common theme where the desktop names none.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    // The desktop entry's name, by which the desktop finds the window's icon
    // and groups it under its menu entry; the installed icon, else the drawn
    // picture of the About page for a program run from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.varnock"));
    QApplication::setWindowIcon(QIcon(ProgramPicture(QSize(64, 64))));

    auto Form1 = std::make_unique<TForm1>();
    Form1->show();
    // Looked for once the window is up: the search goes through every icon
    // theme, which is slow, the more so for a name that is not installed.
    QTimer::singleShot(0, &App, []() {
        const QIcon Installed = QIcon::fromTheme(QStringLiteral("org.orvane.varnock"));
        if (!Installed.isNull()) QApplication::setWindowIcon(Installed);
    });
    const TQuitSignals Signals([&Form1]() { Form1->QuitWithoutQuestion(); });
    int Code = App.exec();
    if (Code == 0) Code = Form1->ExitStatus();
    // Destroyed before the application, so that a portable store writes its file.
    Form1.reset();
    return Code;
}
