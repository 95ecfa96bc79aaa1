// varnock: the main window. Arguments are the command line's switches and
// file names: `varnock film.mkv` opens the file, `varnock /o=film.mkv /x /quit`
// repairs it and quits.

#include <QApplication>
#include <QIcon>
#include <memory>

#include "uMain.h"

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnock"));
    // Pictures from a common theme where the desktop names none.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));

    auto Form1 = std::make_unique<TForm1>();
    Form1->show();
    const int Code = App.exec();
    // Destroyed before the application, so that a portable store writes its file.
    Form1.reset();
    return Code;
}
