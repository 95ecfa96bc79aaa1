#pragma once

// The About page: the program's name and version over its pictures, what it
// is and uses, where to find updates and help, and a link that closes it.

#include <QFrame>
#include <QLabel>

class TLinkEdit;

// Design sizes are for 120 pixels per inch; Qt's logical pixels are 96.
int ShellDesign(int Size);

class TAboutFrame : public QFrame {
    Q_OBJECT
public:
    explicit TAboutFrame(QWidget* Parent = nullptr);
    // Its size: the page does not shrink, so the window holds it whole.
    static QSize DesignSize();

    QLabel* Image1 = nullptr;
    QLabel* labTitre = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Bevel1 = nullptr;
    TLinkEdit* leClose = nullptr;
    TLinkEdit* leInfos = nullptr;
    // Where the installed documentation is; hidden when there is none.
    TLinkEdit* leDocs = nullptr;
};

// The program's picture: a film strip whose frames jump, closed again.
QPixmap ProgramPicture(const QSize& Size);
