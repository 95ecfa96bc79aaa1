// varnock: the main window. Arguments are the command line's switches and
// file names: `varnock film.mkv` opens the file, `varnock /o=film.mkv /x /quit`
// repairs it and quits (exit status 2 when the open, the analysis or the
// repair failed); `varnock /run=batch.pas /quit` runs a script unattended
// (exit status 1 when it failed to compile or to run).

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <memory>

#include "QuitSignals.h"
#include "uAbout.h"
#include "uMain.h"

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnock"));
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
