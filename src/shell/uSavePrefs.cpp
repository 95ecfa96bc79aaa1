/*
 * Builds the exit question of three buttons under a rich text and records which button was
 * clicked. The constructor lays out the link edit and the buttons, then FormCreate fills in
 * captions, hints, icons and the text. The click handlers all go through Choose, which stores the
 * answer and closes the dialog; nothing is saved or deleted here, although the hints announce it.
 * Positions and sizes are given in design pixels and converted by Design.
 */
#include "uSavePrefs.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

#include "uLinkEdit.h"

namespace {
// Gives FormCreate a tr() under the context TSavePrefsForm, so the translation files must list
// these texts under that name.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TSavePrefsForm)
};
}  // namespace

namespace {

// Sizes are designed for 120 pixels per inch; Qt's logical pixels are 96 per inch.
int Design(int Pixels) { return qRound(Pixels * 96.0 / 120.0); }

// Rounds the four numbers one by one: (39, 20, 464, 247) becomes (31, 16, 371, 198).
QRect DesignRect(int Left, int Top, int Width, int Height) {
    return QRect(Design(Left), Design(Top), Design(Width), Design(Height));
}

// What tells one button from another; PictureSize is in design pixels and is converted when the
// button is dressed.
struct ButtonLook {
    QString Caption;
    QString Hint;
    QString ThemeIcon;
    QStyle::StandardPixmap FallbackIcon;
    QSize PictureSize;
};

// The icon comes from the desktop theme; where the theme has none of that name, the standard
// picture of the button's style stands in.
void DressButton(QPushButton* Button, const ButtonLook& Look) {
    Button->setText(Look.Caption);
    Button->setToolTip(Look.Hint);
    Button->setIcon(
        QIcon::fromTheme(Look.ThemeIcon, Button->style()->standardIcon(Look.FallbackIcon)));
    // A picture of 40 by 30 design pixels is shown at 32 by 24.
    Button->setIconSize(QSize(Design(Look.PictureSize.width()), Design(Look.PictureSize.height())));
}

}  // namespace

TSavePrefsForm::TSavePrefsForm(QWidget* Parent) : QDialog(Parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // 551 by 364 design pixels give a fixed size of 441 by 291.
    setFixedSize(Design(551), Design(364));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont TextFont(QStringLiteral("Arial"));
    TextFont.setPixelSize(Design(20));
    QFont DialogFont(QStringLiteral("MS Sans Serif"));
    DialogFont.setPixelSize(Design(14));

    // The link edit takes its default text attributes from the font it has
    // when it is created, so it is created under the text's font.
    setFont(TextFont);
    LinkEdit1 = new TLinkEdit(this);
    LinkEdit1->setFont(TextFont);
    // The buttons created below inherit this font; the link edit keeps the text font because that
    // was set on it directly.
    setFont(DialogFont);
    LinkEdit1->setObjectName(QStringLiteral("LinkEdit1"));
    LinkEdit1->setGeometry(DesignRect(39, 20, 464, 247));
    LinkEdit1->setFrameShape(QFrame::NoFrame);
    LinkEdit1->setReadOnly(true);
    LinkEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text's ground takes the button colour, the same role that paints the dialog, so the edit
    // does not stand out as a box.
    QPalette TextPalette = LinkEdit1->palette();
    TextPalette.setColor(QPalette::Base, TextPalette.color(QPalette::Button));
    LinkEdit1->setPalette(TextPalette);
    LinkEdit1->SetUrlColor(Qt::darkBlue);
    LinkEdit1->SetMailColor(Qt::darkBlue);
    LinkEdit1->SetLinkColor(Qt::darkBlue);
    LinkEdit1->SetUseInternalCursor(false);

    NormalBtn = new QPushButton(this);
    NormalBtn->setObjectName(QStringLiteral("NormalBtn"));
    NormalBtn->setGeometry(DesignRect(39, 286, 120, 60));
    PortableBtn = new QPushButton(this);
    PortableBtn->setObjectName(QStringLiteral("PortableBtn"));
    PortableBtn->setGeometry(DesignRect(207, 286, 119, 60));
    AucunBtn = new QPushButton(this);
    AucunBtn->setObjectName(QStringLiteral("AucunBtn"));
    AucunBtn->setGeometry(DesignRect(374, 286, 120, 60));
    // Return must not pick a place on the user's behalf.
    for (QPushButton* Button : {NormalBtn, PortableBtn, AucunBtn}) Button->setAutoDefault(false);

    connect(NormalBtn, &QPushButton::clicked, this, &TSavePrefsForm::NormalBtnClick);
    connect(PortableBtn, &QPushButton::clicked, this, &TSavePrefsForm::PortableBtnClick);
    connect(AucunBtn, &QPushButton::clicked, this, &TSavePrefsForm::AucunBtnClick);
    // Comes last because it writes into the link edit and the three buttons, which must exist by
    // then.
    FormCreate();
}

void TSavePrefsForm::FormCreate() {
    // "The user configuration" is the registry's counterpart on this system.
    LinkEdit1->SetRichText(Texts::tr(
        "<br><size 10><i>Do you want to save your preferences and find them again on next "
        "start?<br><br>Click on your choice:</i><br><br>* either to save them in the user "
        "configuration (normal mode).<br>* either to save them in an ini-file (portable "
        "mode).<br>* either not to save them. In the last case, all preferences will be lost, "
        "and the default values will be loaded on the next start.<br></size>"));
    DressButton(NormalBtn,
                {Texts::tr("Normal"),
                 Texts::tr("Save the preferences into the user configuration.\n"
                           "If a ini file exists, it will be deleted."),
                 QStringLiteral("preferences-system"), QStyle::SP_DriveHDIcon, QSize(35, 35)});
    DressButton(PortableBtn,
                {Texts::tr("Portable"),
                 Texts::tr("Save the preferences in an ini file.\n"
                           "Deletes the preferences from the user "
                           "configuration."),
                 QStringLiteral("document-save"), QStyle::SP_DialogSaveButton, QSize(40, 30)});
    DressButton(AucunBtn,
                {Texts::tr("None"),
                 Texts::tr("Quit without saving any preferences.\n"
                           "If they exist in an ini file or in the user "
                           "configuration,\nthey will be deleted."),
                 QStringLiteral("process-stop"), QStyle::SP_DialogCancelButton, QSize(16, 16)});
}

void TSavePrefsForm::NormalBtnClick() { Choose(spRegistre); }
void TSavePrefsForm::PortableBtnClick() { Choose(spPortable); }
// Keeping nothing is an answer too: Chosen becomes true, unlike when the dialog is just closed.
void TSavePrefsForm::AucunBtnClick() { Choose(spNone); }

// Choice holds spRegistre before any click, so a caller must look at Chosen first. Both are set
// before accept(), which ends the dialog and lets the caller read them.
void TSavePrefsForm::Choose(TSavePreferences aChoice) {
    Choice = aChoice;
    Chosen = true;
    accept();
}
