// The yardstick of the start-up: the smallest Qt window, a main window with
// a label, started and shown as the program's window is.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QMainWindow Window;
    Window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    Window.resize(580, 373);
    Window.show();
    return App.exec();
}
