/*
 * Builds the About page at fixed positions and paints its two pictures with QPainter instead of
 * loading image files. The constructor colours the page first, because the title and the link
 * edits created after that take their ground colour from it. ShellDesign converts the layout's
 * measures to pixels. The title and the link edits get no text here; they are public members and
 * stay empty until filled from outside.
 */
#include "uAbout.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "PaletteColours.h"
#include "uLinkEdit.h"

// Rounds each measure on its own, so a rounded position plus a rounded size can miss the rounded
// edge by a pixel: 8 and 49 give 6 + 39 = 45, while their sum 57 gives 46.
int ShellDesign(int Size) { return qRound(Size * 96.0 / 120.0); }

namespace {

QFont ArialPixels(int DesignPixels) {
    QFont Font(QStringLiteral("Arial"));
    // A size in pixels keeps the text in step with the layout, whatever font resolution the screen
    // reports: 15 gives 12, 13 gives 10.
    Font.setPixelSize(ShellDesign(DesignPixels));
    return Font;
}

// A read-only link text without border on the page's colour.
TLinkEdit* PageLinkEdit(QWidget* Parent, const QString& Name, const QFont& Font,
                        const QColor& Color) {
    auto* Edit = new TLinkEdit(Parent);
    Edit->setObjectName(Name);
    Edit->setReadOnly(true);
    Edit->setFrameShape(QFrame::NoFrame);
    Edit->setFont(Font);
    QPalette Colours = Edit->palette();
    // Read once, when the edit is built: a later change of the page's palette does not reach the
    // colours set here.
    const QColor Face = Parent->palette().color(QPalette::Button);
    Colours.setColor(QPalette::Base, Face);
    Colours.setColor(QPalette::Text, PaletteColour(Color, Colours, Face));
    Edit->setPalette(Colours);
    Edit->SetUrlColor(QColor(0, 0, 128));
    Edit->SetMailColor(QColor(0, 0, 128));
    Edit->SetLinkColor(QColor(0, 0, 128));
    Edit->SetUseInternalCursor(true);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return Edit;
}

// A small seal: the letter V in a ring, on a transparent ground.
QPixmap SealPicture(const QSize& Size) {
    QPixmap Picture(Size);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The 4 pixels leave room for the ring's pen, which paints 1 pixel outside the ellipse. A 46 x
    // 39 picture gives a side of 35 and a letter 21 pixels high.
    const int Side = qMin(Size.width(), Size.height()) - 4;
    const QRectF Ring((Size.width() - Side) / 2.0, (Size.height() - Side) / 2.0, Side, Side);
    Painter.setPen(QPen(QColor(128, 0, 0), 2));
    Painter.setBrush(QColor(255, 240, 200));
    Painter.drawEllipse(Ring);
    QFont Font(QStringLiteral("Bookman Old Style"));
    Font.setPixelSize(Side * 6 / 10);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.drawText(Ring, Qt::AlignCenter, QStringLiteral("V"));
    return Picture;
}

}  // namespace

QPixmap ProgramPicture(const QSize& Size) {
    QPixmap Picture(Size);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    const qreal W = Size.width();
    const qreal H = Size.height();
    // The strip, its holes, and three frames: the third one closes a gap.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(40, 40, 48));
    Painter.drawRoundedRect(QRectF(0, H * 0.12, W, H * 0.76), 4, 4);
    Painter.setBrush(QColor(235, 235, 235));
    const int Holes = 8;
    for (int I = 0; I < Holes; ++I) {
        // Each hole takes the middle 0.4 of its eighth of the strip, with 0.3 free on both sides.
        // At a width of 162 an eighth is 20.25, so the first hole starts at 6.075 and is 8.1 wide.
        const qreal X = W * (I + 0.3) / Holes;
        Painter.drawRect(QRectF(X, H * 0.16, W / Holes * 0.4, H * 0.08));
        Painter.drawRect(QRectF(X, H * 0.76, W / Holes * 0.4, H * 0.08));
    }
    const QColor Frames[3] = {QColor(90, 150, 220), QColor(120, 180, 90), QColor(230, 170, 60)};
    for (int I = 0; I < 3; ++I) {
        Painter.setBrush(Frames[I]);
        // The frames span 0.05 to 0.31, 0.37 to 0.63 and 0.69 to 0.95 of the width. The red line
        // below, at 0.66, marks the middle of the second gap; moving the frames means moving it
        // too.
        Painter.drawRect(QRectF(W * (0.05 + I * 0.32), H * 0.3, W * 0.26, H * 0.4));
    }
    Painter.setPen(QPen(QColor(200, 30, 30), 2.5));
    Painter.drawLine(QPointF(W * 0.66, H * 0.05), QPointF(W * 0.66, H * 0.95));
    return Picture;
}

QSize TAboutFrame::DesignSize() { return {ShellDesign(626), ShellDesign(357)}; }

TAboutFrame::TAboutFrame(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("AboutPage"));
    resize(DesignSize());
    setAutoFillBackground(true);
    QPalette Face = palette();
    Face.setColor(QPalette::Window, Face.color(QPalette::Button));
    Face.setColor(QPalette::WindowText, Face.color(QPalette::ButtonText));
    setPalette(Face);
    setFont(ArialPixels(15));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ShellDesign(16), ShellDesign(16), ShellDesign(81), ShellDesign(57));
    Image1->setScaledContents(true);
    // Drawn at twice the design size of 81 x 57; the label scales it down to its own 65 x 46.
    Image1->setPixmap(ProgramPicture(QSize(162, 114)));

    labTitre = new QLabel(this);
    labTitre->setObjectName(QStringLiteral("labTitre"));
    labTitre->setGeometry(ShellDesign(128), ShellDesign(16), ShellDesign(288), ShellDesign(44));
    QFont Titre(QStringLiteral("Bookman Old Style"));
    Titre.setStyleHint(QFont::Serif);
    Titre.setPixelSize(ShellDesign(33));
    labTitre->setFont(Titre);
    QPalette Maroon = labTitre->palette();
    const QColor Window = Maroon.color(QPalette::Window);
    Maroon.setColor(QPalette::WindowText, RoleColour(TColourRole::LongGap, Maroon, Window));
    labTitre->setPalette(Maroon);
    // The effect shadows whatever the label paints, so the ground must stay unpainted for the
    // shadow to follow the letters.
    labTitre->setAttribute(Qt::WA_TranslucentBackground);
    // Engraved: a shadow toward the page's own side, so that the title stands out.
    auto* Shadow = new QGraphicsDropShadowEffect(labTitre);
    Shadow->setColor(Maroon.color(IsDarkBackground(Window) ? QPalette::Dark : QPalette::Light));
    Shadow->setOffset(3, 3);
    Shadow->setBlurRadius(0);
    labTitre->setGraphicsEffect(Shadow);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(ShellDesign(544), ShellDesign(8), ShellDesign(57), ShellDesign(49));
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    // The seal is drawn to the label's size without scaling, so the geometry has to be set first.
    Image2->setPixmap(SealPicture(Image2->size()));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(ShellDesign(336), ShellDesign(112), ShellDesign(50), ShellDesign(169));
    // Only its left line shows: a vertical line at its left edge.
    Bevel1->setFrameShape(QFrame::NoFrame);
    auto* Line = new QFrame(Bevel1);
    Line->setFrameShape(QFrame::VLine);
    Line->setFrameShadow(QFrame::Sunken);
    Line->setGeometry(0, 0, 2, Bevel1->height());

    QFont Close = ArialPixels(13);
    Close.setBold(true);
    Close.setItalic(true);
    leClose = PageLinkEdit(this, QStringLiteral("leClose"), Close, QColor(128, 0, 0));
    leClose->setGeometry(ShellDesign(424), ShellDesign(296), ShellDesign(193), ShellDesign(49));
    leClose->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    leInfos = PageLinkEdit(this, QStringLiteral("leInfos"), ArialPixels(13), Qt::black);
    leInfos->setGeometry(ShellDesign(280), ShellDesign(84), ShellDesign(316), ShellDesign(204));
    leDocs = PageLinkEdit(this, QStringLiteral("leDocs"), ArialPixels(13), Qt::black);
    leDocs->setGeometry(ShellDesign(16), ShellDesign(200), ShellDesign(250), ShellDesign(80));
    leDocs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden explicitly, so showing the page does not show it; code that fills it must also call
    // show().
    leDocs->hide();

    // The text sits right of the line, which stands between the pictures
    // and the text.
    Bevel1->lower();
}
