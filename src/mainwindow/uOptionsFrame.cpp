#include "uOptionsFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "uMain.h"
#include "uWideDialogEdit.h"

namespace {

int Design(int Size) { return qRound(Size * 96.0 / 120.0); }

// A read-only text without border on the tab's colour.
QPlainTextEdit* Memo(QWidget* Parent, const QString& Name, const QString& Text) {
    auto* Edit = new QPlainTextEdit(Parent);
    Edit->setObjectName(Name);
    Edit->setReadOnly(true);
    Edit->setFrameShape(QFrame::NoFrame);
    Edit->setPlainText(Text);
    Edit->setFocusPolicy(Qt::NoFocus);
    Edit->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette Colours = Edit->palette();
    // The tab's own colour shows through.
    Colours.setColor(QPalette::Base, Qt::transparent);
    Edit->setPalette(Colours);
    Edit->viewport()->setAutoFillBackground(false);
    QFont Italic = Edit->font();
    Italic.setItalic(true);
    Edit->setFont(Italic);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return Edit;
}

QWidget* Tab(QTabWidget* Tabs, const QString& Name, const QString& Caption) {
    auto* Page = new QWidget(Tabs);
    Page->setObjectName(Name);
    Tabs->addTab(Page, Caption);
    return Page;
}

QVBoxLayout* Column(QWidget* Page) {
    auto* Layout = new QVBoxLayout(Page);
    // The bottom strip stays free for the close link at the lower right.
    Layout->setContentsMargins(Design(16), Design(12), Design(16), Design(100));
    Layout->setSpacing(Design(8));
    return Layout;
}

}  // namespace

TOptionsFrame::TOptionsFrame(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("OptionsFrame"));
    resize(Design(665), Design(345));
    setAutoFillBackground(true);
    QPalette Face = palette();
    Face.setColor(QPalette::Window, Face.color(QPalette::Midlight));
    Face.setColor(QPalette::WindowText, Qt::black);
    setPalette(Face);
    QFont Arial(QStringLiteral("Arial"));
    Arial.setPixelSize(Design(15));
    setFont(Arial);

    auto* Fill = new QVBoxLayout(this);
    Fill->setContentsMargins(0, 0, 0, 0);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    Fill->addWidget(pc);

    // Preferences
    TntTabSheet1 = Tab(pc, QStringLiteral("TntTabSheet1"), QStringLiteral("Preferences"));
    auto* PrefsColumn = Column(TntTabSheet1);
    rgPrefs = new QGroupBox(QStringLiteral("Save the preferences when quit"), TntTabSheet1);
    rgPrefs->setObjectName(QStringLiteral("rgPrefs"));
    rgPrefs->setToolTip(QStringLiteral(
        "Indicate where the Preferences will be saved in order to retrieve them at next start."));
    rgPrefsItems = new QButtonGroup(rgPrefs);
    auto* Items = new QVBoxLayout(rgPrefs);
    const QString ItemTexts[3] = {QStringLiteral("Normal Mode (user configuration)"),
                                  QStringLiteral("Portable Mode ( USB key)"),
                                  QStringLiteral("Do not save when quit")};
    for (int I = 0; I < 3; ++I) {
        auto* Item = new QRadioButton(ItemTexts[I], rgPrefs);
        Item->setObjectName(QStringLiteral("rgPrefsItem%1").arg(I));
        rgPrefsItems->addButton(Item, I);
        Items->addWidget(Item);
    }
    rgPrefsItems->button(0)->setChecked(true);
    // Only the user's clicks: a selection made in code is no choice of the user.
    connect(rgPrefsItems, &QButtonGroup::idClicked, this, [this](int Item) {
        if (OnPrefsClick) OnPrefsClick(Item);
    });
    PrefsColumn->addWidget(rgPrefs);
    Memo_Preferences = Memo(
        TntTabSheet1, QStringLiteral("Memo_Preferences"),
        QStringLiteral("\nIndicate if your preferences should be saved in the user configuration "
                       "or into an ini-file (making the application portable) in order to "
                       "retrieve them at next launch.\n"));
    PrefsColumn->addWidget(Memo_Preferences, 1);

    // MKVmerge
    TntTabSheet2 = Tab(pc, QStringLiteral("TntTabSheet2"), QStringLiteral("MKVmerge"));
    TntTabSheet2->installEventFilter(this);
    auto* MergeColumn = Column(TntTabSheet2);
    TntStaticText1 = new QLabel(QStringLiteral("mkvmerge file"), TntTabSheet2);
    TntStaticText1->setObjectName(QStringLiteral("TntStaticText1"));
    MergeColumn->addWidget(TntStaticText1);
    feMkvMerge = new TWideFileEdit(TntTabSheet2);
    feMkvMerge->setObjectName(QStringLiteral("feMkvMerge"));
    feMkvMerge->DialogTitle = QStringLiteral("mkvmerge file");
    feMkvMerge->Filter =
        MkvmergeProgramName() + u'|' + MkvmergeProgramName() + QStringLiteral("|All files|*");
    feMkvMerge->FilterIndex = 1;
    feMkvMerge->SetButtonHint(QStringLiteral("Browse for the mkvmerge program"));
    feMkvMerge->setFixedHeight(Design(26));
    MergeColumn->addWidget(feMkvMerge);
    memoNoFile = Memo(TntTabSheet2, QStringLiteral("memoNoFile"),
                      QStringLiteral("The file ") + MkvmergeProgramName() +
                          QStringLiteral(" has not been found. Copy it to a folder on your "
                                         "system and indicate here its location."));
    QPalette Maroon = memoNoFile->palette();
    Maroon.setColor(QPalette::Text, QColor(128, 0, 0));
    memoNoFile->setPalette(Maroon);
    QFont Bold = memoNoFile->font();
    Bold.setBold(true);
    memoNoFile->setFont(Bold);
    memoNoFile->setFixedHeight(Design(52));
    // Hidden, it keeps its room, so the box below stays in place.
    QSizePolicy Room = memoNoFile->sizePolicy();
    Room.setRetainSizeWhenHidden(true);
    memoNoFile->setSizePolicy(Room);
    MergeColumn->addWidget(memoNoFile);
    TntMemo1 = Memo(TntTabSheet2, QStringLiteral("TntMemo1"),
                    QStringLiteral("Check the box below if fixing the file should start "
                                   "automatically after analysis. "));
    TntMemo1->setFixedHeight(Design(48));
    MergeColumn->addWidget(TntMemo1);
    cbEnchainer = new QCheckBox(QStringLiteral("Move on with fixing"), TntTabSheet2);
    cbEnchainer->setObjectName(QStringLiteral("cbEnchainer"));
    MergeColumn->addWidget(cbEnchainer);
    MergeColumn->addStretch();

    // Save
    TntTabSheet3 = Tab(pc, QStringLiteral("TntTabSheet3"), QStringLiteral("Save"));
    auto* SaveColumn = Column(TntTabSheet3);
    TntMemo2 = Memo(TntTabSheet3, QStringLiteral("TntMemo2"),
                    QStringLiteral("The fixed file will have the same name as the original file "
                                   "but with extension _fixed.mkv .\nThe original file will "
                                   "remain unchanged.\n\nIndicate here if the fixed file shall "
                                   "be created in the same folder as the original one, that is "
                                   "the default choice, or else in which folder."));
    SaveColumn->addWidget(TntMemo2, 1);
    cbSameFolder = new QCheckBox(
        QStringLiteral("Create the fixed  mkv files in the same folder as the original file"),
        TntTabSheet3);
    cbSameFolder->setObjectName(QStringLiteral("cbSameFolder"));
    SaveColumn->addWidget(cbSameFolder);
    TntStaticText2 = new QLabel(
        QStringLiteral("Otherwise indicate in which folder they shall be saved:"), TntTabSheet3);
    TntStaticText2->setObjectName(QStringLiteral("TntStaticText2"));
    SaveColumn->addWidget(TntStaticText2);
    deSaveFolder = new TWideDirectoryEdit(TntTabSheet3);
    deSaveFolder->setObjectName(QStringLiteral("deSaveFolder"));
    deSaveFolder->CanCreateNew = false;
    deSaveFolder->DialogTitle = QStringLiteral("Folder of the fixed files");
    deSaveFolder->SetButtonHint(QStringLiteral("Browse for the folder of the fixed files"));
    deSaveFolder->setFixedHeight(Design(26));
    SaveColumn->addWidget(deSaveFolder);

    // Advanced
    TntTabSheet4 = Tab(pc, QStringLiteral("TntTabSheet4"), QStringLiteral("Advanced"));
    auto* AdvancedColumn = Column(TntTabSheet4);
    TntStaticText3 =
        new QLabel(QStringLiteral("Folder for saving the temporary files"), TntTabSheet4);
    TntStaticText3->setObjectName(QStringLiteral("TntStaticText3"));
    AdvancedColumn->addWidget(TntStaticText3);
    deTempFolder = new TWideDirectoryEdit(TntTabSheet4);
    deTempFolder->setObjectName(QStringLiteral("deTempFolder"));
    deTempFolder->CanCreateNew = false;
    deTempFolder->DialogTitle = QStringLiteral("Folder for saving the temporary files");
    deTempFolder->SetButtonHint(QStringLiteral("Browse for the folder of the temporary files"));
    deTempFolder->setFixedHeight(Design(26));
    AdvancedColumn->addWidget(deTempFolder);
    AdvancedColumn->addSpacing(Design(8));
    auto* ToleranceRow = new QHBoxLayout;
    labTolerance = new QLabel(QStringLiteral("Tolerance in milli sec"), TntTabSheet4);
    labTolerance->setObjectName(QStringLiteral("labTolerance"));
    EdTolerance = new QLineEdit(QStringLiteral("EdTolerance"), TntTabSheet4);
    EdTolerance->setObjectName(QStringLiteral("EdTolerance"));
    EdTolerance->setFixedWidth(Design(90));
    EdTolerance->installEventFilter(this);
    labTolerance->setBuddy(EdTolerance);
    ToleranceRow->addWidget(labTolerance);
    ToleranceRow->addWidget(EdTolerance);
    ToleranceRow->addStretch();
    AdvancedColumn->addLayout(ToleranceRow);
    AdvancedColumn->addSpacing(Design(8));
    cbPrecise = new QCheckBox(QStringLiteral("Precise"), TntTabSheet4);
    cbPrecise->setObjectName(QStringLiteral("cbPrecise"));
    AdvancedColumn->addWidget(cbPrecise);
    AdvancedColumn->addStretch();
}

void TOptionsFrame::gpChangeMode(TSavePreferences Mode) {
    switch (Mode) {
        case spRegistre:
        case spPortable:
        case spNone:
            rgPrefsItems->button(int(Mode))->setChecked(true);
            break;
        default:
            break;
    }
}

int TOptionsFrame::PrefsItem() const { return rgPrefsItems->checkedId(); }

void TOptionsFrame::TntTabSheet2Show() {
    const QFileInfo Program(feMkvMerge->FileName());
    memoNoFile->setVisible(feMkvMerge->FileName().isEmpty() || !Program.isFile());
}

bool TOptionsFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == TntTabSheet2 && Event->type() == QEvent::Show) TntTabSheet2Show();
    if (Watched == EdTolerance && Event->type() == QEvent::FocusOut && OnToleranceExit)
        OnToleranceExit();
    return QFrame::eventFilter(Watched, Event);
}
