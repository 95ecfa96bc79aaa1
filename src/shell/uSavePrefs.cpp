#include "uSavePrefs.h"

#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

namespace {

// Sizes are designed for 120 pixels per inch; Qt's logical pixels are 96 per inch.
int Design(int Pixels) { return qRound(Pixels * 96.0 / 120.0); }

QRect DesignRect(int Left, int Top, int Width, int Height) {
    return QRect(Design(Left), Design(Top), Design(Width), Design(Height));
}

struct ButtonLook {
    QString Caption;
    QString Hint;
    QString ThemeIcon;
    QStyle::StandardPixmap FallbackIcon;
    QSize PictureSize;
};

void DressButton(QPushButton* Button, const ButtonLook& Look) {
    Button->setText(Look.Caption);
    Button->setToolTip(Look.Hint);
    Button->setIcon(
        QIcon::fromTheme(Look.ThemeIcon, Button->style()->standardIcon(Look.FallbackIcon)));
    Button->setIconSize(QSize(Design(Look.PictureSize.width()), Design(Look.PictureSize.height())));
}

}  // namespace

TSavePrefsForm::TSavePrefsForm(QWidget* Parent) : QDialog(Parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Design(551), Design(364));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont DialogFont(QStringLiteral("MS Sans Serif"));
    DialogFont.setPixelSize(Design(14));
    setFont(DialogFont);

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
    FormCreate();
}

void TSavePrefsForm::FormCreate() {
    // "The user configuration" is the registry's counterpart on this system.
    DressButton(NormalBtn,
                {QStringLiteral("Normal"),
                 QStringLiteral("Save the preferences into the user configuration.\n"
                                "If a ini file exists, it will be deleted."),
                 QStringLiteral("preferences-system"), QStyle::SP_DriveHDIcon, QSize(35, 35)});
    DressButton(PortableBtn,
                {QStringLiteral("Portable"),
                 QStringLiteral("Save the preferences in an ini file.\n"
                                "Deletes the preferences from the user "
                                "configuration."),
                 QStringLiteral("document-save"), QStyle::SP_DialogSaveButton, QSize(40, 30)});
    DressButton(AucunBtn,
                {QStringLiteral("None"),
                 QStringLiteral("Quit without saving any preferences.\n"
                                "If they exist in an ini file or in the user "
                                "configuration,\nthey will be deleted."),
                 QStringLiteral("process-stop"), QStyle::SP_DialogCancelButton, QSize(16, 16)});
}

void TSavePrefsForm::NormalBtnClick() { Choose(spRegistre); }
void TSavePrefsForm::PortableBtnClick() { Choose(spPortable); }
void TSavePrefsForm::AucunBtnClick() { Choose(spNone); }

void TSavePrefsForm::Choose(TSavePreferences aChoice) {
    Choice = aChoice;
    Chosen = true;
    accept();
}
