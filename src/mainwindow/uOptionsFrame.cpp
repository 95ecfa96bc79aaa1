/*
 * Builds a settings page of four tabs and reports two user actions through optional callbacks: a
 * click on a preferences item and leaving the tolerance field. The constructor fills the tabs in
 * turn, each a scroll area with one column of controls. Methods called later change what those
 * controls show. Two event hooks tie the page to its surroundings: event() moves a filter from the
 * old parent panel to the new one, and eventFilter() resizes the page with that panel, checks the
 * mkvmerge path when its tab appears and notices the lost focus.
 */
#include "uOptionsFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "PaletteColours.h"
#include "uMatroskaRepair.h"
#include "uWideDialogEdit.h"

namespace {
// Gives the free functions below a tr() in the translation context TOptionsFrame. Texts are looked
// up by that context name, so changing it would lose their translations.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TOptionsFrame)
};
}  // namespace

namespace {

int Design(int Size) { return qRound(Size * 96.0 / 120.0); }

// Room at the bottom of the page for the manager's close link.
constexpr int CloseLinkRoom = 40 + 16;

// A read-only text without border on the tab's colour, as tall as its
// wrapped lines.
QLabel* Memo(QWidget* Parent, const QString& Name, const QString& Text) {
    auto* Label = new QLabel(Text, Parent);
    Label->setObjectName(Name);
    // Plain text keeps a message set later from being read as markup, such as the refusal that
    // ShowToleranceRefused puts into one of these labels.
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont Italic = Label->font();
    Italic.setItalic(true);
    Label->setFont(Italic);
    return Label;
}

QString ToleranceRule() {
    return Texts::tr(
        "A whole number of milliseconds, 1 or more; a text that is not a number gives 500.");
}

// Maroon and bold, as the page shows a warning; else in the page's colour.
void ShowAsWarning(QLabel* Label, bool Warning) {
    // Starts from the parent's palette, not the label's own: a label already coloured as a warning
    // would otherwise keep that colour when Warning is false. The label therefore needs its final
    // parent before this is called.
    QPalette Colours = Label->parentWidget() ? Label->parentWidget()->palette() : QPalette();
    if (Warning)
        Colours.setColor(QPalette::WindowText, RoleColour(TColourRole::LongGap, Colours,
                                                          Colours.color(QPalette::Window)));
    Label->setPalette(Colours);
    QFont Font = Label->font();
    // Set both ways, so that a label stops being bold once its warning is over.
    Font.setBold(Warning);
    Label->setFont(Font);
}

// A tab whose controls scroll when the page is too small for them; the
// returned column holds them.
QVBoxLayout* Tab(QTabWidget* Tabs, QWidget*& Page, const QString& Name, const QString& Caption) {
    // Page receives the scroll area, which is what the tab widget shows and hides. New controls
    // belong on the inner widget instead, which the constructor gets as parentWidget() of the
    // returned layout.
    auto* Scroll = new QScrollArea(Tabs);
    Scroll->setObjectName(Name);
    Scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the area, so long texts wrap to it. Without this they
    // could run out of sight, as there is no horizontal scroll bar.
    Scroll->setWidgetResizable(true);
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the controls in it are Tab stops: the area itself shows no focus.
    Scroll->setFocusPolicy(Qt::NoFocus);
    auto* Controls = new QWidget(Scroll);
    Controls->setObjectName(Name + QStringLiteral("Controls"));
    Scroll->setWidget(Controls);
    // The tab's own colour shows through.
    Scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns this property on for the widget it is given.
    Controls->setAutoFillBackground(false);
    Tabs->addTab(Scroll, Caption);
    Page = Scroll;
    auto* Layout = new QVBoxLayout(Controls);
    // Tight enough for every tab to fit the window at its smallest.
    Layout->setContentsMargins(Design(12), Design(6), Design(12), Design(6));
    Layout->setSpacing(Design(5));
    return Layout;
}

}  // namespace

// Works out as 532 by 276 pixels. It is both the first size of the page and the upper limit in
// FitInto.
QSize TOptionsFrame::DesignSize() { return {Design(665), Design(345)}; }

TOptionsFrame::TOptionsFrame(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("OptionsFrame"));
    resize(DesignSize());
    setAutoFillBackground(true);
    QPalette Face = palette();
    // The page paints its background in the Midlight colour. ShowAsWarning later reads the Window
    // colour from a palette inherited from here.
    Face.setColor(QPalette::Window, Face.color(QPalette::Midlight));
    setPalette(Face);
    QFont Arial(QStringLiteral("Arial"));
    // A size in pixels, 12 here, matches the pixel measures from Design() whatever the screen's
    // resolution in dots per inch. The controls created below inherit this font.
    Arial.setPixelSize(Design(15));
    setFont(Arial);

    auto* Fill = new QVBoxLayout(this);
    // The bottom margin of 56 pixels keeps the tabs clear of the link.
    Fill->setContentsMargins(0, 0, 0, CloseLinkRoom);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    // Four short captions: they never need to scroll.
    pc->setUsesScrollButtons(false);
    Fill->addWidget(pc);

    // Preferences
    auto* PrefsColumn =
        Tab(pc, TntTabSheet1, QStringLiteral("TntTabSheet1"), Texts::tr("Preferences"));
    // Page is reused for each tab in turn and must be set again after each call of Tab(), or the
    // next controls would get the previous tab as their parent.
    QWidget* Page = PrefsColumn->parentWidget();
    rgPrefs = new QGroupBox(Texts::tr("Save the preferences when quit"), Page);
    rgPrefs->setObjectName(QStringLiteral("rgPrefs"));
    rgPrefs->setToolTip(Texts::tr(
        "Indicate where the Preferences will be saved in order to retrieve them at next start."));
    rgPrefsItems = new QButtonGroup(rgPrefs);
    auto* Items = new QVBoxLayout(rgPrefs);
    Items->setSpacing(Design(4));
    const QString ItemTexts[3] = {Texts::tr("Normal Mode (user configuration)"),
                                  Texts::tr("Portable Mode ( USB key)"),
                                  Texts::tr("Do not save when quit")};
    for (int I = 0; I < 3; ++I) {
        auto* Item = new QRadioButton(ItemTexts[I], rgPrefs);
        Item->setObjectName(QStringLiteral("rgPrefsItem%1").arg(I));
        // The index becomes the button's id, which OnPrefsClick passes on and PrefsItem() returns.
        // gpChangeMode looks a button up by the numeric value of its mode, so the order of the
        // texts has to agree with TSavePreferences.
        rgPrefsItems->addButton(Item, I);
        Items->addWidget(Item);
    }
    // From here on one item is always checked, as an exclusive group does not let its checked
    // button be cleared.
    rgPrefsItems->button(0)->setChecked(true);
    // Only the user's clicks: a selection made in code is no choice of the user.
    connect(rgPrefsItems, &QButtonGroup::idClicked, this, [this](int Item) {
        // Calling an empty std::function throws, so a page whose owner set no callback ignores the
        // click.
        if (OnPrefsClick) OnPrefsClick(Item);
    });
    PrefsColumn->addWidget(rgPrefs);
    Memo_Preferences =
        Memo(Page, QStringLiteral("Memo_Preferences"),
             Texts::tr("Indicate if your preferences should be saved in the user "
                       "configuration or into an ini-file (making the application portable) "
                       "in order to retrieve them at next launch."));
    PrefsColumn->addWidget(Memo_Preferences);
    PrefsColumn->addStretch();

    // MKVmerge
    auto* MergeColumn =
        Tab(pc, TntTabSheet2, QStringLiteral("TntTabSheet2"), Texts::tr("MKVmerge"));
    Page = MergeColumn->parentWidget();
    // The filter sits on the scroll area because that is the widget that gets the Show event when
    // the tab is selected.
    TntTabSheet2->installEventFilter(this);
    auto* MergeRow = new QHBoxLayout;
    TntStaticText1 = new QLabel(Texts::tr("mkvmerge file"), Page);
    TntStaticText1->setObjectName(QStringLiteral("TntStaticText1"));
    MergeRow->addWidget(TntStaticText1);
    feMkvMerge = new TWideFileEdit(Page);
    feMkvMerge->setObjectName(QStringLiteral("feMkvMerge"));
    feMkvMerge->DialogTitle = Texts::tr("mkvmerge file");
    // Pairs of caption and pattern, divided by bars: for a program named mkvmerge the text reads
    // "mkvmerge|mkvmerge|All files|*". The bars of the second pair are inside the translated text,
    // so a translation has to keep them.
    feMkvMerge->Filter =
        MkvmergeProgramName() + u'|' + MkvmergeProgramName() + Texts::tr("|All files|*");
    feMkvMerge->FilterIndex = 1;
    feMkvMerge->SetButtonHint(Texts::tr("Browse for the mkvmerge program"));
    feMkvMerge->setFixedHeight(Design(26));
    TntStaticText1->setBuddy(feMkvMerge);
    MergeRow->addWidget(feMkvMerge, 1);
    labNotFound = new QLabel(Texts::tr("not found"), Page);
    labNotFound->setObjectName(QStringLiteral("labNotFound"));
    MergeRow->addWidget(labNotFound);
    MergeColumn->addLayout(MergeRow);
    memoNoFile = Memo(Page, QStringLiteral("memoNoFile"),
                      Texts::tr("The file ") + MkvmergeProgramName() +
                          Texts::tr(" has not been found. Copy it to a folder on your "
                                    "system and indicate here its location."));
    // Both labels are coloured once here. ShowMkvmergeFound later only shows or hides them.
    for (QLabel* Warning : {labNotFound, memoNoFile}) ShowAsWarning(Warning, true);
    // Hidden, it keeps its room, so the box below stays in place.
    QSizePolicy Room = memoNoFile->sizePolicy();
    Room.setRetainSizeWhenHidden(true);
    memoNoFile->setSizePolicy(Room);
    MergeColumn->addWidget(memoNoFile);
    TntMemo1 = Memo(Page, QStringLiteral("TntMemo1"),
                    Texts::tr("Check the box below if fixing the file should start "
                              "automatically after analysis. "));
    MergeColumn->addWidget(TntMemo1);
    cbEnchainer = new QCheckBox(Texts::tr("Move on with fixing"), Page);
    cbEnchainer->setObjectName(QStringLiteral("cbEnchainer"));
    MergeColumn->addWidget(cbEnchainer);
    MergeColumn->addStretch();

    // Save
    auto* SaveColumn = Tab(pc, TntTabSheet3, QStringLiteral("TntTabSheet3"), Texts::tr("Save"));
    Page = SaveColumn->parentWidget();
    TntMemo2 = Memo(Page, QStringLiteral("TntMemo2"),
                    Texts::tr("The fixed file will have the same name as the original file "
                              "but with extension _fixed.mkv .\nThe original file will "
                              "remain unchanged.\n\nIndicate here if the fixed file shall "
                              "be created in the same folder as the original one, that is "
                              "the default choice, or else in which folder."));
    SaveColumn->addWidget(TntMemo2);
    cbSameFolder = new QCheckBox(
        Texts::tr("Create the fixed  mkv files in the same folder as the original file"), Page);
    cbSameFolder->setObjectName(QStringLiteral("cbSameFolder"));
    SaveColumn->addWidget(cbSameFolder);
    TntStaticText2 =
        new QLabel(Texts::tr("Otherwise indicate in which folder they shall be saved:"), Page);
    TntStaticText2->setObjectName(QStringLiteral("TntStaticText2"));
    TntStaticText2->setWordWrap(true);
    SaveColumn->addWidget(TntStaticText2);
    deSaveFolder = new TWideDirectoryEdit(Page);
    deSaveFolder->setObjectName(QStringLiteral("deSaveFolder"));
    deSaveFolder->CanCreateNew = false;
    deSaveFolder->DialogTitle = Texts::tr("Folder of the fixed files");
    deSaveFolder->SetButtonHint(Texts::tr("Browse for the folder of the fixed files"));
    deSaveFolder->setFixedHeight(Design(26));
    TntStaticText2->setBuddy(deSaveFolder);
    SaveColumn->addWidget(deSaveFolder);
    SaveColumn->addStretch();

    // Advanced
    auto* AdvancedColumn =
        Tab(pc, TntTabSheet4, QStringLiteral("TntTabSheet4"), Texts::tr("Advanced"));
    Page = AdvancedColumn->parentWidget();
    TntStaticText3 = new QLabel(Texts::tr("Folder for saving the temporary files"), Page);
    TntStaticText3->setObjectName(QStringLiteral("TntStaticText3"));
    AdvancedColumn->addWidget(TntStaticText3);
    deTempFolder = new TWideDirectoryEdit(Page);
    deTempFolder->setObjectName(QStringLiteral("deTempFolder"));
    deTempFolder->CanCreateNew = false;
    deTempFolder->DialogTitle = Texts::tr("Folder for saving the temporary files");
    deTempFolder->SetButtonHint(Texts::tr("Browse for the folder of the temporary files"));
    deTempFolder->setFixedHeight(Design(26));
    TntStaticText3->setBuddy(deTempFolder);
    AdvancedColumn->addWidget(deTempFolder);
    AdvancedColumn->addSpacing(Design(8));
    auto* ToleranceRow = new QHBoxLayout;
    labTolerance = new QLabel(Texts::tr("Tolerance in milli sec"), Page);
    labTolerance->setObjectName(QStringLiteral("labTolerance"));
    EdTolerance = new QLineEdit(QStringLiteral("EdTolerance"), Page);
    EdTolerance->setObjectName(QStringLiteral("EdTolerance"));
    EdTolerance->setFixedWidth(Design(90));
    // Focus events go to the field itself, so the page has to watch them through eventFilter to
    // raise OnToleranceExit.
    EdTolerance->installEventFilter(this);
    labTolerance->setBuddy(EdTolerance);
    ToleranceRow->addWidget(labTolerance);
    ToleranceRow->addWidget(EdTolerance);
    ToleranceRow->addStretch();
    AdvancedColumn->addLayout(ToleranceRow);
    // The note and the tooltip start with the same rule. ShowToleranceRefused rewrites only the
    // note, so the tooltip keeps the plain rule.
    labToleranceNote = Memo(Page, QStringLiteral("labToleranceNote"), ToleranceRule());
    EdTolerance->setToolTip(ToleranceRule());
    AdvancedColumn->addWidget(labToleranceNote);
    AdvancedColumn->addSpacing(Design(8));
    cbPrecise = new QCheckBox(Texts::tr("Precise"), Page);
    cbPrecise->setObjectName(QStringLiteral("cbPrecise"));
    cbPrecise->setToolTip(Texts::tr(
        "On (the default): jumps are found frame by frame and closed in a copy of the file, "
        "every frame kept, no mkvmerge needed. Off: Clusters are compared, missing the jumps "
        "inside one, and mkvmerge cuts the gaps out with the frames around them."));
    auto* PreciseRow = new QHBoxLayout;
    PreciseRow->addWidget(cbPrecise);
    labPreciseNote = Memo(Page, QStringLiteral("labPreciseNote"),
                          Texts::tr("on by default: every frame kept, no mkvmerge needed"));
    // Replaces the top alignment set by Memo(), so that a single line stands level with the check
    // box beside it.
    labPreciseNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The stretch of 1 gives the note the rest of the row, and it wraps within that width.
    PreciseRow->addWidget(labPreciseNote, 1, Qt::AlignVCenter);
    AdvancedColumn->addLayout(PreciseRow);
    AdvancedColumn->addStretch();
}

// Uses the numeric value of the mode as the button id. Any value outside the three cases leaves
// the selection alone, so button() is not asked for an id it may not have. OnPrefsClick is not
// raised, since it listens to clicks only.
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

// Answers 0, 1 or 2, the ids given in the constructor.
int TOptionsFrame::PrefsItem() const { return rgPrefsItems->checkedId(); }

// Runs each time the tab is shown and tests the path then in the field, so a path set while
// another tab was open is judged too. Nothing is remembered between calls.
void TOptionsFrame::TntTabSheet2Show() {
    ShowMkvmergeFound(IsMkvmergeProgram(feMkvMerge->FileName()));
}

// The two labels behave differently when hidden: memoNoFile keeps its height, while labNotFound
// gives its width to the path field, which has the stretch in that row.
void TOptionsFrame::ShowMkvmergeFound(bool Found) {
    memoNoFile->setVisible(!Found);
    labNotFound->setVisible(!Found);
}

// Setting the box emits its toggled signal only if the state really changes, so a handler that
// calls back with the same value does not go round in circles. The folder field is only disabled:
// its text stays for when the box is cleared.
void TOptionsFrame::ShowSameFolder(bool Same) {
    cbSameFolder->setChecked(Same);
    TntStaticText2->setEnabled(!Same);
    deSaveFolder->setEnabled(!Same);
}

// An empty Refusal brings back the rule in normal type; any other text is put before the rule,
// with a space between, and the whole note becomes a warning.
void TOptionsFrame::ShowToleranceRefused(const QString& Refusal) {
    labToleranceNote->setText(Refusal.isEmpty() ? ToleranceRule()
                                                : Refusal + u' ' + ToleranceRule());
    ShowAsWarning(labToleranceNote, !Refusal.isEmpty());
}

void TOptionsFrame::FitInto(const QWidget* Panel) {
    // Width and height are limited separately: a panel of 400 by 600 gives a page of 400 by 276.
    // The page can grow back with its panel, but not past the design size.
    if (Panel) resize(Panel->size().boundedTo(DesignSize()));
}

// The two parent events work as a pair. At ParentAboutToChange parentWidget() is still the old
// panel, so its filter can be removed; at ParentChange it is already the new one. Without the
// removal, the old panel would go on sending its events here.
bool TOptionsFrame::event(QEvent* Event) {
    // The panel's filters run newest first: this one fits the page before
    // the manager centres it.
    if (Event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (Event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        // Fits the page at once, as the new panel may not be resized for a long time.
        FitInto(parentWidget());
    }
    return QFrame::event(Event);
}

// Only looks on: each case acts and then lets the event go to the base class, so the watched
// widgets still handle it themselves. Returning true here would swallow their resize, show or
// focus events.
bool TOptionsFrame::eventFilter(QObject* Watched, QEvent* Event) {
    // The panel already has its new size when its Resize event arrives, so FitInto can read it
    // from the widget.
    if (Watched == parentWidget() && Event->type() == QEvent::Resize) FitInto(parentWidget());
    if (Watched == TntTabSheet2 && Event->type() == QEvent::Show) TntTabSheet2Show();
    if (Watched == EdTolerance && Event->type() == QEvent::FocusOut && OnToleranceExit)
        OnToleranceExit();
    return QFrame::eventFilter(Watched, Event);
}
