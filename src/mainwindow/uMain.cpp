#include "uMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <utility>

#include "BesideEventLoop.h"
#include "DesktopServices.h"
#include "FocusStyle.h"
#include "PaletteColours.h"
#include "TimelineStrip.h"
#include "VxShellSnippets.h"
#include "VxSnippets.h"
#include "uAbout.h"
#include "uLinkEdit.h"
#include "uMatroska.h"
#include "uMatroskaRepair.h"
#include "uOptionsFrame.h"
#include "uPreferences.h"
#include "uScriptFrame.h"
#include "uTextGauges.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"
#include "uWideDialogEdit.h"

namespace {

// Sizes are design values for 120 pixels per inch.
int Design(int Size) { return qRound(Size * 96.0 / 120.0); }

// The size is a design value: 20 becomes 16 pixels, and 13 becomes 10.4, rounded to 10.
QFont ArialFont(int DesignPixels, bool Bold = false) {
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(Design(DesignPixels));
    Font.setBold(Bold);
    return Font;
}

const QString Category = QStringLiteral("Orvane");

// Drop-outs named in the report before the rest are only counted.
constexpr size_t ListedDropouts = 6;

// Gaps a report shows in one turn of the event loop: a long report comes in
// parts, so that the window answers while it is drawn. Whole lines of three.
constexpr size_t GapsPerPart = 150;

// "track 2 (audio)": the number mkvmerge and players show, and what it carries.
QString TrackText(const DropoutReport& Dropout) {
    QString Text = TForm1::tr("track ") + QString::number(Dropout.track);
    if (Dropout.trackType == TrackTypeVideo) Text += TForm1::tr(" (video)");
    if (Dropout.trackType == TrackTypeAudio) Text += TForm1::tr(" (audio)");
    return Text;
}

// Precise mode: the drop-outs, which the closing keeps.
QString DropoutParagraph(const std::vector<DropoutReport>& Dropouts) {
    if (Dropouts.empty()) return {};
    const bool One = Dropouts.size() == 1;
    QString Text = One ? TForm1::tr("<br><br>There is a drop-out")
                       : TForm1::tr("<br><br>There are ") + QString::number(Dropouts.size()) +
                             TForm1::tr(" drop-outs");
    Text += TForm1::tr(", where one track pauses while the others go on: ");
    for (size_t I = 0; I < Dropouts.size() && I < ListedDropouts; ++I) {
        if (I > 0) Text += QStringLiteral(", ");
        Text += TrackText(Dropouts[I]) + u' ' + Dropouts[I].start + u'-' + Dropouts[I].end;
    }
    if (Dropouts.size() > ListedDropouts)
        Text += TForm1::tr(" and ") + QString::number(Dropouts.size() - ListedDropouts) +
                TForm1::tr(" more");
    return Text + (One ? TForm1::tr(". It is kept as it is, since closing it would put that "
                                    "track out of step with the others.")
                       : TForm1::tr(". They are kept as they are, since closing them would put "
                                    "those tracks out of step with the others."));
}

// The other mode: the jumps that the frame-level check adds to the gaps.
QString UncoveredJumpsParagraph(int Count) {
    if (Count == 0) return {};
    return TForm1::tr("<br><br>Checked frame by frame, the file also has ") +
           (Count == 1 ? TForm1::tr("a jump") : QString::number(Count) + TForm1::tr(" jumps")) +
           TForm1::tr(
               " that this report does not show. Click on <link precise>Precise</link> to turn "
               "the precise mode on and analyse the file again: it finds and closes such jumps.");
}

// The picture slots of the image list that the actions use.
enum TImage {
    // The numbers are indexes into the picture list, and the numbers left out have no picture.
    // They are used both by MakeImageList and by the image index of the actions.
    imAbout = 0,
    imSettings = 1,
    imScript = 2,
    imQuit = 3,
    imParentFolder = 4,
    imAbort = 5,
    imHelp = 7,
    imOpen = 8,
    imPaste = 11,
    imFix = 17
};
// One more than the highest slot, 17. MakeImageList writes by index, so a slot added above 17
// needs a larger count here.
constexpr int ImageCount = 18;

// A picture of our own for a desktop whose icon theme lacks one: a rounded
// tile in the action's colour with its sign.
QIcon DrawnIcon(const QColor& Color, const QString& Sign) {
    QPixmap Picture(24, 24);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Color.darker(140));
    Painter.setBrush(Color);
    // The tile runs from 1.5 to 22.5 in a picture of 24 pixels, so that its one-pixel outline
    // falls on whole pixels and is not cut at the edge.
    Painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(15);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(Qt::white);
    Painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, Sign);
    return QIcon(Picture);
}

// The first name that the desktop's theme knows wins, so the order of Names is the order of
// preference; the drawn tile is taken when the theme has none of them.
QIcon ThemeIcon(const QStringList& Names, const QColor& Color, const QString& Sign) {
    for (const QString& Name : Names)
        if (QIcon::hasThemeIcon(Name)) return QIcon::fromTheme(Name);
    return DrawnIcon(Color, Sign);
}

// The desktop's pictures, in the order of preference; names that common
// themes draw as something else (a star for "help-about", a blank page for
// "text-x-script") come last or not at all.
TImageList MakeImageList() {
    TImageList Images(ImageCount);
    Images[imAbout] = ThemeIcon({"dialog-information", "help-about"}, QColor(40, 110, 170), "i");
    Images[imSettings] =
        ThemeIcon({"preferences-system", "emblem-system"}, QColor(100, 100, 110), "S");
    Images[imScript] =
        ThemeIcon({"accessories-text-editor", "text-editor"}, QColor(60, 140, 140), "P");
    Images[imHelp] = ThemeIcon({"help-browser", "help-contents"}, QColor(50, 130, 60), "?");
    Images[imQuit] = ThemeIcon({"application-exit"}, QColor(160, 40, 40), "Q");
    // The file manager, where the folder opens; not one more folder beside Open's.
    Images[imParentFolder] =
        ThemeIcon({"system-file-manager", "folder"}, QColor(200, 150, 40), "F");
    Images[imAbort] = ThemeIcon({"process-stop"}, QColor(200, 30, 30), "X");
    Images[imOpen] = ThemeIcon({"document-open", "folder-open"}, QColor(60, 110, 190), "O");
    Images[imPaste] = ThemeIcon({"edit-paste"}, QColor(90, 140, 60), "V");
    Images[imFix] = ThemeIcon({"system-run"}, QColor(110, 60, 150), "R");
    return Images;
}

// Every action of the list shows the picture of its slot, whichever of the
// two, the slot or the list's pictures, was set first.
void ShowImages(TCustomVxActionList* List) {
    for (QAction* Action : List->Actions()) {
        auto* Own = qobject_cast<TCustomAbstractAction*>(Action);
        // A negative index means no picture of ours, as for the EMail action with its -1; such an
        // action keeps the icon it has.
        if (!Own || Own->ImageIndex() < 0) continue;
        // value() gives an empty icon for an index past the end of the list, where operator[]
        // would read outside it.
        Own->setIcon(List->Images.value(Own->ImageIndex()));
    }
}

// The family's extensions in lower and upper case: the desktop's own dialog,
// where there is one, may match them with their case.
QString MatroskaFilesFilter() {
    QStringList Patterns;
    for (const char* Ext : MatroskaExtensions) Patterns << u'*' + QLatin1String(Ext);
    for (const char* Ext : MatroskaExtensions) Patterns << u'*' + QString(Ext).toUpper();
    return TForm1::tr("Matroska Files (") + Patterns.join(u' ') + u')';
}

// True for a link to a file as well; a folder, a missing path and an empty one give false.
bool IsExistingFile(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isFile(); }

// Plain text (lines apart) under an error state's text; nothing for none.
QString ReasonParagraph(const QString& Reason) {
    if (Reason.isEmpty()) return {};
    // The text is turned into markup before its line feeds become breaks. The other way round, the
    // break tags would go through PlainTextMarkup as if they were part of the message.
    return QStringLiteral("<br><br><color Maroon>") +
           PlainTextMarkup(Reason).replace(u'\n', QStringLiteral("<br>")) +
           QStringLiteral("</color>");
}

QToolButton* ToolButton(QWidget* Parent, const QString& Name) {
    auto* Button = new QToolButton(Parent);
    Button->setObjectName(Name);
    Button->setAutoRaise(true);
    Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Button->setIconSize(QSize(24, 24));
    Button->setFixedSize(32, 32);
    return Button;
}

}  // namespace

// ---------------------------------------------------------------------------

void TActionButtonLink::Bind(QAction* Action) {
    // The old connections go first: otherwise a button bound twice would trigger both the earlier
    // action and the new one at a single click. A null Action is allowed and leaves the button
    // empty and disabled.
    Unbind();
    FAction = Action;
    if (Action) {
        // The button follows its action from here on: a changed caption, hint or enabled state
        // shows on it without a new call to Bind.
        FChanged = QObject::connect(Action, &QAction::changed, FButton, [this]() { Update(); });
        FClicked = QObject::connect(FButton, &QPushButton::clicked, Action, &QAction::trigger);
    }
    Update();
}

void TActionButtonLink::Unbind() {
    QObject::disconnect(FChanged);
    QObject::disconnect(FClicked);
}

void TActionButtonLink::Update() {
    // The button never shows a picture.
    FButton->setIcon(QIcon());
    if (!FAction) {
        FButton->setText(QString());
        FButton->setToolTip(QString());
        FButton->setEnabled(false);
        return;
    }
    FButton->setText(FAction->text());
    const QFontMetrics Metrics(FButton->font());
    FButton->setMinimumWidth(
        std::max(FMinimumWidth, Metrics.horizontalAdvance(FAction->text()) + 2 * Metrics.height()));
    FButton->setToolTip(FAction->toolTip());
    FButton->setEnabled(FAction->isEnabled());
}

TStaticText::TStaticText(const QString& Caption, QWidget* Parent) : QLabel(Parent) {
    // A file name may hold signs such as "<", which the label could otherwise take for rich text.
    setTextFormat(Qt::PlainText);
    // A long name never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetCaption(Caption);
}

void TStaticText::SetCaption(const QString& Caption) {
    // The full caption is kept apart, since the label's own text may be a shortened copy that can
    // no longer be used as a path.
    FCaption = Caption;
    ShowCaption();
}

void TStaticText::resizeEvent(QResizeEvent* Event) {
    QLabel::resizeEvent(Event);
    ShowCaption();
}

void TStaticText::changeEvent(QEvent* Event) {
    QLabel::changeEvent(Event);
    // Another font gives the same caption another width, so what fits has to be worked out again.
    if (Event->type() == QEvent::FontChange) ShowCaption();
}

void TStaticText::ShowCaption() {
    const QString Shown =
        fontMetrics().elidedText(FCaption, Qt::ElideMiddle, contentsRect().width());
    setText(Shown);
    setToolTip(Shown == FCaption ? QString() : FCaption);
}

// ---------------------------------------------------------------------------
// Creation and teardown

TForm1::TForm1(QWidget* Parent, TVxScript* ScriptEngine) : QMainWindow(Parent) {
    setObjectName(QStringLiteral("Form1"));
    // Before any control is made: the focus is seen wherever the keys go.
    UseFocusStyle();
    CreateComponents();
    CreateActions();
    BindToolBar();
    FormCreate(ScriptEngine);
}

// The workflow is freed here, before the window's other members and its child widgets are
// destroyed.
TForm1::~TForm1() { FWork.reset(); }

void TForm1::CreateComponents() {
    setFont(ArialFont(13));
    resize(Design(725), Design(466));
    setAcceptDrops(true);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(40);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    setContextMenuPolicy(Qt::NoContextMenu);

    tbOpen = ToolButton(ToolBar1, QStringLiteral("tbOpen"));
    ToolBar1->addWidget(tbOpen);
    sep = new QWidget(ToolBar1);
    sep->setObjectName(QStringLiteral("sep"));
    auto* SepLayout = new QHBoxLayout(sep);
    SepLayout->setContentsMargins(0, 0, 0, 0);
    SepLayout->setSpacing(8);
    tbPaste = ToolButton(sep, QStringLiteral("tbPaste"));
    tbParentFolder = ToolButton(sep, QStringLiteral("tbParentFolder"));
    SepLayout->addWidget(tbPaste);
    SepLayout->addWidget(tbParentFolder);
    SepLayout->addStretch();
    // The panel takes the room left, so that the buttons after it stand at the
    // right edge.
    sep->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(sep);
    tbHelp = ToolButton(ToolBar1, QStringLiteral("tbHelp"));
    tbScript = ToolButton(ToolBar1, QStringLiteral("tbScript"));
    tbAbout = ToolButton(ToolBar1, QStringLiteral("tbAbout"));
    tbOptions = ToolButton(ToolBar1, QStringLiteral("tbOptions"));
    tbQuit = ToolButton(ToolBar1, QStringLiteral("tbQuit"));
    for (QToolButton* Button : {tbHelp, tbScript, tbAbout, tbOptions, tbQuit})
        ToolBar1->addWidget(Button)->setVisible(false);

    auto* Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    // The pages lie over it; the About page does not shrink.
    Client->setMinimumSize(TAboutFrame::DesignSize());
    auto* Column = new QVBoxLayout(Client);
    Column->setContentsMargins(Design(16), 0, Design(16), Design(8));
    Column->setSpacing(Design(8));

    Bevel1 = new QFrame(Client);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Column->addWidget(Bevel1);

    StaticText1 = new TStaticText(TForm1::tr("Open a .mkv file for analysis"), Client);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(ArialFont(20, true));
    QPalette Purple = StaticText1->palette();
    Purple.setColor(QPalette::WindowText,
                    RoleColour(TColourRole::FileName, Purple, Purple.color(QPalette::Window)));
    StaticText1->setPalette(Purple);
    Column->addWidget(StaticText1);

    gauge = new TTextGauge(Client);
    gauge->setObjectName(QStringLiteral("gauge"));
    gauge->SetLoading(true);
    gauge->SetCaption(QStringLiteral("%d"));
    gauge->SetTextKind(tkPercentDone);
    gauge->SetAlertValue(120);
    gauge->SetCustomText(false);
    gauge->SetLoading(false);
    gauge->setFixedSize(Design(561), Design(20));
    gauge->setVisible(false);
    // Hidden, the gauge keeps its room, so that the report does not jump.
    QSizePolicy GaugeRoom = gauge->sizePolicy();
    GaugeRoom.setRetainSizeWhenHidden(true);
    gauge->setSizePolicy(GaugeRoom);
    // The report's picture takes the gauge's band, which it widens a little
    // while it is shown.
    Timeline = new TTimelineStrip(Client);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    Timeline->setVisible(false);
    auto* Band = new QGridLayout;
    Band->setContentsMargins(0, 0, 0, 0);
    Band->addWidget(gauge, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    Band->addWidget(Timeline, 0, 0);
    Column->addLayout(Band);

    labMode = new QLabel(Client);
    labMode->setObjectName(QStringLiteral("labMode"));
    labMode->setTextFormat(Qt::PlainText);
    QFont ModeFont = ArialFont(13, true);
    labMode->setFont(ModeFont);
    labMode->setVisible(false);
    // Hidden, it keeps its room: the report below never moves, nor is laid
    // out again, as states come and go.
    QSizePolicy ModeRoom = labMode->sizePolicy();
    ModeRoom.setRetainSizeWhenHidden(true);
    labMode->setSizePolicy(ModeRoom);
    Column->addWidget(labMode);

    leComment = new TLinkEdit(Client);
    leComment->setObjectName(QStringLiteral("leComment"));
    leComment->setFrameShape(QFrame::NoFrame);
    leComment->setReadOnly(true);
    leComment->setFont(ArialFont(17));
    QPalette Face = leComment->palette();
    // The body's black is the palette's text, which reads on its face.
    Face.setColor(QPalette::Base, palette().color(QPalette::Button));
    leComment->setPalette(Face);
    leComment->SetUrlColor(QColor(0, 0, 128));
    leComment->SetMailColor(QColor(0, 0, 128));
    leComment->SetLinkColor(QColor(0, 0, 128));
    leComment->SetUseInternalCursor(false);
    // File names hold no blanks to break at.
    leComment->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    leComment->setMinimumSize(Design(400), Design(160));
    leComment->OnCustomLinkClick = [this](const QString& Link) { leCommentCustomLinkClick(Link); };
    leComment->OnCustomLinkHint = [this](const QString& Link, QString& Hint) {
        leCommentCustomLinkHint(Link, Hint);
    };
    Column->addWidget(leComment, 1);

    auto* ButtonRow = new QHBoxLayout;
    ButtonRow->addStretch();
    const auto StateButton = [Client, ButtonRow](const QString& Name) {
        auto* Button = new QPushButton(Client);
        Button->setObjectName(Name);
        Button->setFont(ArialFont(20, true));
        // As wide as the longest caption needs ("Open another file").
        Button->setFixedHeight(Design(50));
        Button->setMinimumWidth(Design(150));
        Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Button->setFocusPolicy(Qt::TabFocus);
        ButtonRow->addWidget(Button);
        return Button;
    };
    SecondBtn = StateButton(QStringLiteral("SecondBtn"));
    SecondBtn->setVisible(false);
    MainBtn = StateButton(QStringLiteral("MainBtn"));
    Column->addLayout(ButtonRow);
    FMainBtnLink = std::make_unique<TActionButtonLink>(MainBtn);
    FSecondBtnLink = std::make_unique<TActionButtonLink>(SecondBtn);
    setCentralWidget(Client);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusText = new QLabel(TForm1::tr("Visit Orvane's website"), StatusBar1);
    StatusText->setAlignment(Qt::AlignCenter);
    StatusText->setCursor(Qt::PointingHandCursor);
    StatusText->setMinimumWidth(Design(600));
    StatusBar1->addPermanentWidget(StatusText, 1);
    StatusText->installEventFilter(this);
    setStatusBar(StatusBar1);
}

// Builds the Settings page at the first call and returns the same one later. Until then
// FOptionsFrame is null and the apply handlers skip the page. The controls are bound first and
// then filled by MirrorSettings, since settings may have changed before the page existed.
TOptionsFrame* TForm1::OptionsFrame() {
    if (FOptionsFrame) return FOptionsFrame;
    FOptionsFrame = new TOptionsFrame(this);
    FOptionsFrame->hide();
    BindOptionsFrame();
    MirrorSettings();
    // The application manager takes it as its Settings page.
    am->SetOptionsFrame(FOptionsFrame);
    return FOptionsFrame;
}

QFileDialog* TForm1::OpenDialog() {
    // Built when first used: a file dialog is slow to make, and the window
    // should appear at once.
    if (FOpenDialog) return FOpenDialog;
    auto* od = new QFileDialog(this, TForm1::tr("Load a MKV file"), DefaultVideoFolder());
    od->setObjectName(QStringLiteral("od"));
    od->setFileMode(QFileDialog::ExistingFile);
    od->setAcceptMode(QFileDialog::AcceptOpen);
    od->setDefaultSuffix(QStringLiteral("mkv"));
    od->setNameFilters({MatroskaFilesFilter(), TForm1::tr("all Files (*.*)")});
    od->selectNameFilter(MatroskaFilesFilter());
    od->setSizeGripEnabled(true);
    FOpenDialog = od;
    return od;
}

void TForm1::CreateActions() {
    ilmain = MakeImageList();
    al = new TVxActionList(this);
    al->setObjectName(QStringLiteral("al"));
    al->Images = ilmain;

    const auto Setup = [this](TCustomAbstractAction* Action, const QString& Name,
                              const QString& Caption, const QString& ScriptName,
                              const QString& Switch, const QString& Hint) {
        Action->SetName(Name);
        Action->InternalId = Name;
        Action->Category = Category;
        Action->SetCaption(Caption);
        Action->ScriptName = ScriptName;
        Action->Switch = Switch;
        Action->SetHint(Hint);
        al->AddAction(Action);
    };

    waOpenFile = new TWidestringAction(this);
    Setup(waOpenFile, "waOpenFile", TForm1::tr("Open..."), "OpenFile", "o",
          TForm1::tr("Open a .mkv file for analysis\nand possibly to fix it."));
    waOpenFile->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_O));
    waOpenFile->SetImageIndex(imOpen);
    waOpenFile->OnPrepare = [this](QString& Name) { return waOpenFilePrepare(Name); };
    waOpenFile->OnApply = [this](const QString& Name) { waOpenFileApply(Name); };

    naPasteFile = new TNopeAction(this);
    Setup(naPasteFile, "naPasteFile", TForm1::tr("PasteFile"), "PasteFile", "v",
          TForm1::tr("Paste a .mkv file from the clipboard"));
    naPasteFile->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_V));
    naPasteFile->SetImageIndex(imPaste);
    naPasteFile->OnApply = [this]() { naPasteFileApply(); };

    naAbort = new TNopeAction(this);
    Setup(naAbort, "naAbort", TForm1::tr("Esc"), "Abort", "esc",
          TForm1::tr("Abort analysing or fixing."));
    naAbort->SetShortCut(QKeySequence(Qt::Key_Escape));
    naAbort->SetImageIndex(imAbort);
    naAbort->OnApply = [this]() { naAbortApply(); };

    waOpenParentFolder = new TWidestringAction(this);
    Setup(waOpenParentFolder, "waOpenParentFolder", TForm1::tr("OpenParentFolder"),
          "OpenParentFolder", "p", TForm1::tr("Open the parent folder of the .mkv file"));
    waOpenParentFolder->SetShortCut(QKeySequence(Qt::Key_F8));
    waOpenParentFolder->SetImageIndex(imParentFolder);
    waOpenParentFolder->Variables = QStringLiteral("aWidestring");
    waOpenParentFolder->OnPrepare = [this](QString& Name) {
        return waOpenParentFolderPrepare(Name);
    };
    waOpenParentFolder->OnApply = [this](const QString& Name) { waOpenParentFolderApply(Name); };

    waFichiermkvmerge = new TWidestringAction(this);
    Setup(waFichiermkvmerge, "waFichiermkvmerge", TForm1::tr("Fichiermkvmerge"), "Fichiermkvmerge",
          "k",
          TForm1::tr(
              "Gives the full name and path of the mkvmerge file \nused to fix the gaps of .mkv "
              "videos. "));
    waFichiermkvmerge->ApplyWhenLoad = true;
    waFichiermkvmerge->Variables = QStringLiteral("aWidestring");
    waFichiermkvmerge->OnDefault = [this](QString& D) { return waFichiermkvmergeDefault(D); };
    waFichiermkvmerge->OnApply = [this](const QString& Path) { waFichiermkvmergeApply(Path); };

    waSaveFolder = new TWidestringAction(this);
    Setup(waSaveFolder, "waSaveFolder", TForm1::tr("SaveFolder"), "SaveFolder", "sv",
          TForm1::tr(
              "indicate the folder where to save the  _fixed.mkv files, \nat least if it has not "
              "been requested that they shall be saved in the same folder as the original file."));
    waSaveFolder->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    waSaveFolder->ApplyWhenLoad = true;
    waSaveFolder->Variables = QStringLiteral("aWidestring");
    waSaveFolder->Comments = QStringList{TForm1::tr("See also SameFolder")};
    waSaveFolder->OnDefault = [this](QString& D) { return waSaveFolderDefault(D); };
    waSaveFolder->OnApply = [this](const QString& Folder) { waSaveFolderApply(Folder); };

    baSameFolder = new TBooleanAction(this);
    Setup(baSameFolder, "baSameFolder", TForm1::tr("Same Folder"), "SameFolder", "sf",
          TForm1::tr(
              "If True, the files created will be saved in the same folder as the original .mkv "
              "file"));
    baSameFolder->ApplyWhenLoad = true;
    baSameFolder->Variables = QStringLiteral("aBoolean");
    baSameFolder->DefaultValue = true;
    baSameFolder->Value = true;
    baSameFolder->SetCheckedState(true);
    baSameFolder->OnApply = [this](const bool& Value) { baSameFolderApply(Value); };

    naFix = new TNopeAction(this);
    Setup(naFix, "naFix", TForm1::tr("Fix"), "Fix", "x",
          TForm1::tr("Fix the .mkv file that has been analyzed, using settings from SaveFolder and "
                     "SameFolder"));
    naFix->SetShortCut(QKeySequence(Qt::Key_F2));
    naFix->SetImageIndex(imFix);
    naFix->IncludePrefs = false;
    naFix->OnApply = [this]() { naFixApply(); };

    waTempFolder = new TWidestringAction(this);
    Setup(waTempFolder, "waTempFolder", TForm1::tr("TempFolder"), "TempFolder", "tf",
          TForm1::tr(
              "Temporary folder where to save the timecode files used by mkvmerge to remain sync. "
              "These files will be deleted after proceeding, if no error occured."));
    waTempFolder->ApplyWhenLoad = true;
    waTempFolder->Variables = QStringLiteral("aWidestring");
    waTempFolder->Comments = QStringList{
        TForm1::tr("Once the application has been closed, you may delete these files of "
                   "type *_track?.txt")};
    waTempFolder->OnDefault = [this](QString& D) { return waTempFolderDefault(D); };
    waTempFolder->OnApply = [this](const QString& Folder) { waTempFolderApply(Folder); };

    iaTolerance = new TIntegerAction(this);
    Setup(iaTolerance, "iaTolerance", TForm1::tr("Tolerance"), "Tolerance", "tol",
          TForm1::tr("Value of timestamp gaps accepted without fixing"));
    iaTolerance->ApplyWhenLoad = true;
    iaTolerance->Variables = QStringLiteral("aInteger");
    iaTolerance->DefaultValue = 500;
    iaTolerance->Value = 500;
    iaTolerance->Comments = QStringList{TForm1::tr(
        "By default it's 500. Do not set a value less than 100 else a lot of little artifacts "
        "will be considered as gaps, inducing too much useless or even harmful corrections.")};
    // 0 or less marks every Cluster as a gap, and the repair cuts the video
    // away.
    iaTolerance->Minimum = 1;
    iaTolerance->OnApply = [this](const std::int32_t& Value) { iaToleranceApply(Value); };
    iaTolerance->OnPrepare = [this](std::int32_t& Value) { return iaTolerancePrepare(Value); };
    iaTolerance->OnRefused = [this](const QString& Message) { iaToleranceRefused(Message); };

    baEnchainer = new TBooleanAction(this);
    // A script name without a blank, so that scripts can call it; the
    // setting keeps its key.
    Setup(
        baEnchainer, "baEnchainer", QStringLiteral("Move on"), "MoveOn", "e",
        TForm1::tr("If True then fixing the .mkv file starts automatically after analysis without "
                   "further notice"));
    baEnchainer->PrefsKey = QStringLiteral("Move on");
    baEnchainer->ApplyWhenLoad = true;
    baEnchainer->Variables = QStringLiteral("aBoolean");
    baEnchainer->SetAutoCheck(true);
    baEnchainer->OnApply = [this](const bool& Value) { baEnchainerApply(Value); };

    baPrecise = new TBooleanAction(this);
    Setup(
        baPrecise, "baPrecise", TForm1::tr("Precise"), "Precise", "precise",
        TForm1::tr("If True (the default), gaps are found frame by frame in every track and closed "
                   "without cutting anything; if False, Clusters are compared and gaps cut out by "
                   "mkvmerge"));
    baPrecise->ApplyWhenLoad = true;
    baPrecise->Variables = QStringLiteral("aBoolean");
    // On unless the user turned it off: the Cluster comparison misses jumps
    // inside a Cluster, and its cut loses the frames around each gap.
    baPrecise->DefaultValue = true;
    baPrecise->Comments = QStringList{
        TForm1::tr("It is on by default: comparing Clusters misses every jump inside a "
                   "Cluster, and the cut loses the frames around each gap. The closing is "
                   "written by the program itself in a copy of the file; mkvmerge is needed "
                   "only when Precise is off."),
        TForm1::tr(
            "A drop-out is a stretch where a track has no frames while the others go on (a lost "
            "signal); it is reported but kept as it is, since closing it would shift that track "
            "against the others.")};
    baPrecise->OnApply = [this](const bool& Value) { baPreciseApply(Value); };

    // A script cannot start another: no script name.
    waRunScript = new TWidestringAction(this);
    Setup(waRunScript, "waRunScript", TForm1::tr("Run script"), "", "run",
          TForm1::tr("Load a Pascal script, compile it and run it"));
    waRunScript->IncludePrefs = false;
    waRunScript->Variables = QStringLiteral("aWidestring");
    waRunScript->OnApply = [this](const QString& Name) { waRunScriptApply(Name); };

    // What the result states offer next, each a command of its own.
    const auto NextStep = [this, &Setup](const QString& Name, const QString& Caption,
                                         const QString& Switch, const QKeySequence& Key,
                                         const QString& Hint, const std::function<void()>& Apply) {
        auto* Action = new TNopeAction(this);
        Setup(Action, Name, Caption, Name.mid(2), Switch, Hint);
        Action->SetShortCut(Key);
        Action->IncludePrefs = false;
        Action->OnApply = Apply;
        Action->setEnabled(false);
        return Action;
    };
    naAnalyseAgain = NextStep("naAnalyseAgain", TForm1::tr("Analyse again"), "again", Qt::Key_F5,
                              TForm1::tr("Analyse the file opened last once more"),
                              [this]() { naAnalyseAgainApply(); });
    naOpenAnother = NextStep("naOpenAnother", TForm1::tr("Open another file"), "another",
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                             TForm1::tr("Choose another .mkv file for analysis"),
                             [this]() { naOpenAnotherApply(); });
    naOpenAnother->setEnabled(true);
    naShowInFolder = NextStep("naShowInFolder", TForm1::tr("Show in folder"), "showfixed",
                              Qt::Key_F6, TForm1::tr("Show the file just made in its folder"),
                              [this]() { naShowInFolderApply(); });
    naOpenNewFile = NextStep("naOpenNewFile", TForm1::tr("Open"), "playfixed", Qt::Key_F7,
                             TForm1::tr("Open the file just made with the desktop's player"),
                             [this]() { naOpenNewFileApply(); });

    ShowImages(al);
}

void TForm1::BindToolBar() {
    tbOpen->setDefaultAction(waOpenFile);
    tbPaste->setDefaultAction(naPasteFile);
    tbParentFolder->setDefaultAction(waOpenParentFolder);
}

// Gives a button of the tool bar its action and shows its place. A null Action hides the place, so
// that a command the manager does not have leaves no dead button.
void TForm1::BindToolButton(QToolButton* Button, QAction* Action) {
    Button->setDefaultAction(Action);
    // The tool bar shows a button through the action that holds its place.
    for (QAction* Place : ToolBar1->actions())
        if (ToolBar1->widgetForAction(Place) == Button) Place->setVisible(Action != nullptr);
}

void TForm1::FormCreate(TVxScript* ScriptEngine) {
    if (ScriptEngine) {
        // Rectangles (the saved window bounds) are declared before any list
        // chains its actions in front, so that every declaration can use them;
        // the page's engine has them of its own.
        TVxScript::TCompileEvent Previous = ScriptEngine->CompileHandler;
        ScriptEngine->CompileHandler = [Previous](TVxScript& Sender) {
            if (Previous) Previous(Sender);
            Sender.Engine().RegisterType(QStringLiteral("TRect"),
                                         QStringLiteral("record Left, Top, Right, Bottom: "
                                                        "Integer; end;"));
        };
    }
    gp = new TOrvanePreferences(this);
    gp->setObjectName(QStringLiteral("gp"));
    gp->OnLoadPrefs = [this](TOrvanePreferences* Prefs) { gpLoadPrefs(Prefs); };
    gp->OnSavePrefs = [this](TOrvanePreferences* Prefs) { gpSavePrefs(Prefs); };
    gp->OnChangeMode = [this](TSavePreferences Mode) { gpChangeMode(Mode); };

    am = new TVxAppliMan(this);
    am->Images = ilmain;
    am->Loaded();
    if (ScriptEngine) am->SetPascalScript(ScriptEngine);
    // The page's engine unless one is given (tests); the abort command
    // reaches it either way.
    FScriptEngine = ScriptEngine ? ScriptEngine : am->ScriptEngine();
    if (FScriptEngine) {
        // While a script runs, the main button stops it.
        connect(FScriptEngine, &TVxScript::ExecutionStarted, this,
                [this]() { BindMainButton(true); });
        connect(FScriptEngine, &TVxScript::ExecutionEnded, this, [this]() {
            BindMainButton(false);
            // Stopped by a signal: the program ends without the script's work done.
            if (FQuitting && FScriptEngine->Aborted) FScriptFailed = true;
        });
    }
    // Nobody answers a run given /quit: no message box, no question.
    for (TVxScript* Engine : {FScriptEngine.data(), am->ScriptEngine()})
        if (Engine) Engine->Unattended = [this]() { return Unattended(); };
    if (am->ScriptPage) am->ScriptPage->Unattended = [this]() { return Unattended(); };
    // The page's Stop ends also the analysis or repair the script waits for.
    if (am->ScriptPage) am->ScriptPage->OnStop = [this]() { naAbortApply(); };
    ConfigureManager();
    // A page shown over the report takes the keys that went to what it covers.
    for (QWidget* Panel :
         {static_cast<QWidget*>(am->PagesPanel), static_cast<QWidget*>(am->CustomPanel)})
        if (Panel) Panel->installEventFilter(this);
    // The page is built as the Settings action shows it.
    if (am->caOptions) am->caOptions->OnTrueApply = [this]() { OptionsFrame(); };
    am->SetTitreUses({QStringLiteral("mkvmerge")});
    am->SetUrlUses({MkvmergeDownloadUrl});
    am->SetOptionsCloseVisible(true);

    gp->titre = QStringLiteral("Varnock");
    gp->version = FullTitle + QStringLiteral(" by  Orvane");
    setWindowTitle(FullTitle);

    AnalysisObserver.OnAnalyseProgress = [this](float Percent) { AnalysisProgress(Percent); };
    // The repair's own copy runs beside the event loop, and tells its progress
    // from there: the gauge is moved on this thread.
    FRepairRun.Observer.OnProgress = [this](int Percent) {
        QMetaObject::invokeMethod(this, [this, Percent]() { MkvmergeProgress(Percent); });
    };
    FRepairRun.Observer.RunAside = [this](const std::function<void()>& Work) {
        RunBesideEventLoop(this, Work);
    };
    FRepairRun.Observer.Recycle = RecycleFile;
    setAcceptDrops(true);
    ShowWelcome();

    // Every action of the window can be called from the Script page's
    // scripts (or from the engine given, in tests).
    al->SetPascalScript(ScriptEngine ? ScriptEngine : am->ScriptEngine());
    al->SetSwitch(am->SwitchParser);
    am->SwitchParser->DefaultAction = waOpenFile;
    am->SwitchParser->OnActivate = [this](QObject* Sender) { applicationActivate(Sender); };
    // A file copied while the window is active can be pasted at once.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this]() { UpdatePaste(); });
}

void TForm1::ConfigureManager() {
    struct TBuiltIn {
        TCustomAbstractAction* Action;
        const char* ScriptName;
        const char* Switch;
        int Image;
        const char* Hint;
    };
    const TBuiltIn BuiltIns[] = {
        {am->caScript, "Script", "s", imScript,
         QT_TRANSLATE_NOOP("TForm1", "Display or Hide the script page")},
        {am->caHelp, "Help", "h", imHelp,
         QT_TRANSLATE_NOOP("TForm1", "Display or Hide the Help Page")},
        {am->caAbout, "About", "b", imAbout,
         QT_TRANSLATE_NOOP("TForm1",
                           "Display or Hide the page \"About...\" that contains "
                           "information about this application")},
        {am->caOptions, "Settings", "r", imSettings,
         QT_TRANSLATE_NOOP("TForm1", "Display or Hide the page of Settings")},
        {am->naQuit, "Quit", "q", imQuit, QT_TRANSLATE_NOOP("TForm1", "Quit the application")},
        {am->naEMail, "EMail", "em", -1, QT_TRANSLATE_NOOP("TForm1", "Prepare an email to Orvane")},
        {am->naHomePage, "HomePage", "hp", -1,
         QT_TRANSLATE_NOOP("TForm1", "Display the homepage of this application")},
        {am->raFormSave, "FormSave", "", -1, ""},
    };
    for (const TBuiltIn& B : BuiltIns) {
        if (!B.Action) continue;
        B.Action->ScriptName = QString::fromLatin1(B.ScriptName);
        B.Action->Switch = QString::fromLatin1(B.Switch);
        B.Action->SetImageIndex(B.Image);
        B.Action->SetHint(TForm1::tr(B.Hint));
        if (auto* Check = qobject_cast<TCheckAction*>(B.Action)) {
            Check->TrueHint = Check->FalseHint = Check->Hint();
            Check->TrueImageIndex = Check->FalseImageIndex = B.Image;
            Check->SetDefaultValue(false);
        }
    }
    if (am->caOptions)
        am->caOptions->Comments = {
            TForm1::tr("Settings may also be called Options or "
                       "Preferences.")};
    if (am->naHomePage) {
        am->naHomePage->SetCaption(TForm1::tr("Web"));
        am->naHomePage->Comments = {TForm1::tr("Uses your default web browser.")};
    }
    if (am->naEMail) am->naEMail->IncludePrefs = true;
    if (am->naHomePage) am->naHomePage->IncludePrefs = true;

    const auto Mode = [this](const QString& Name, const QKeySequence& Key, const QString& Hint,
                             const QString& Comment) {
        auto* Action = new TNopeAction(this);
        Action->SetName(Name);
        Action->InternalId = Name;
        Action->Category = Category;
        Action->SetCaption(Name.mid(2));
        Action->ScriptName = Name.mid(2);
        Action->SetShortCut(Key);
        Action->SetHint(Hint);
        Action->Comments = QStringList{Comment};
        Action->IncludePrefs = false;
        Action->ApplyWhenLoad = false;
        am->AddAction(Action);
        return Action;
    };
    naPrefsIni = Mode(QStringLiteral("naPrefsIni"), QKeySequence(Qt::ALT | Qt::Key_I),
                      TForm1::tr("Save the Preferences in an ini file when quit"),
                      TForm1::tr("Makes the application portable"));
    naPrefsIni->Switch = QStringLiteral("pi");
    naPrefsIni->OnApply = [this]() { naPrefsIniApply(); };
    naPrefsNone = Mode(QStringLiteral("naPrefsNone"), QKeySequence(Qt::ALT | Qt::Key_N),
                       TForm1::tr("Does not save the Preferences when quit"),
                       TForm1::tr("No confirmation will be requested"));
    naPrefsNone->Switch = QStringLiteral("pn");
    naPrefsNone->OnApply = [this]() { naPrefsNoneApply(); };
    naPrefsReg = Mode(QStringLiteral("naPrefsReg"), QKeySequence(Qt::ALT | Qt::Key_R),
                      TForm1::tr("Save the Preferences in the user configuration when quit"),
                      TForm1::tr("It's the normal mode"));
    naPrefsReg->Switch = QStringLiteral("pr");
    naPrefsReg->OnApply = [this]() { naPrefsRegApply(); };
    // The parser learns the switches as they are now.
    am->SetSwitch(nullptr);
    am->SetSwitch(am->SwitchParser);
    ShowImages(am);

    BindToolButton(tbHelp, am->caHelp);
    BindToolButton(tbScript, am->caScript);
    BindToolButton(tbAbout, am->caAbout);
    BindToolButton(tbOptions, am->caOptions);
    BindToolButton(tbQuit, am->naQuit);
    if (am->naHomePage) StatusText->setToolTip(am->naHomePage->Hint());
}

void TForm1::BindOptionsFrame() {
    TOptionsFrame* F = FOptionsFrame;
    F->feMkvMerge->OnAfterDialog = [this](QObject* Sender, const QString& Name) {
        OptionsFramefeMkvMergeAfterDialog(Sender, Name);
    };
    F->deSaveFolder->OnAfterDialog = [this](QObject* Sender, const QString& Folder) {
        OptionsFramedeSaveFolderAfterDialog(Sender, Folder);
    };
    F->deTempFolder->OnAfterDialog = [this](QObject* Sender, const QString& Folder) {
        OptionsFramedeTempFolderAfterDialog(Sender, Folder);
    };
    // A path typed into a field is taken as one chosen in its dialog.
    for (TWideDialogEdit* Field : {static_cast<TWideDialogEdit*>(F->feMkvMerge),
                                   static_cast<TWideDialogEdit*>(F->deSaveFolder),
                                   static_cast<TWideDialogEdit*>(F->deTempFolder)})
        Field->OnEdited = Field->OnAfterDialog;
    // Clicks only: a state set by an apply handler raises nothing, so the
    // binding does not loop.
    connect(F->cbSameFolder, &QCheckBox::clicked, this,
            [this, F]() { OptionsFramecbSameFolderClick(F->cbSameFolder); });
    connect(F->cbEnchainer, &QCheckBox::clicked, this,
            [this, F]() { OptionsFramecbEnchainerClick(F->cbEnchainer); });
    connect(F->cbPrecise, &QCheckBox::clicked, this,
            [this, F]() { OptionsFramecbPreciseClick(F->cbPrecise); });
    F->OnToleranceExit = [this, F]() { OptionsFrameEdToleranceExit(F->EdTolerance); };
    F->OnPrefsClick = [this, F](int) { OptionsFramergPrefsClick(F->rgPrefsItems); };
}

void TForm1::MirrorSettings() {
    // Each handler shows its setting on the page, as at every change.
    waFichiermkvmergeApply(waFichiermkvmerge->Value);
    waSaveFolderApply(waSaveFolder->Value);
    waTempFolderApply(waTempFolder->Value);
    baSameFolderApply(baSameFolder->Value);
    baEnchainerApply(baEnchainer->Value);
    baPreciseApply(baPrecise->Value);
    iaToleranceApply(iaTolerance->Value);
    gpChangeMode(gp->Mode());
}

void TForm1::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    // A show event comes again after the window was hidden, and the help lists below must not be
    // added a second time.
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TForm1::FormShow() {
    // The help window lists the manager's actions and the window's, once it
    // is built.
    am->AddHelpList(TForm1::tr("main"), am);
    am->AddHelpList(TForm1::tr("actions"), al);
    am->AddHelpEntries(TForm1::tr("language"), TVxScript::HelpEntries());
}

void TForm1::waRunScriptApply(const QString& FileName) {
    TScriptFrame* Page = am->ScriptPage;
    TVxScript* Engine = am->ScriptEngine();
    if (Page) Page->Memo->clear();
    // In the page's memo and on standard error, as soon as known: the
    // compilation's messages come before what the run's commands say.
    const auto Report = [Page](const QStringList& Lines) {
        for (const QString& Line : Lines) {
            if (Page) Page->Memo->appendPlainText(Line);
            std::fprintf(stderr, "%s\n", qPrintable(Line));
        }
        std::fflush(stderr);
    };
    bool Succeeded = false;
    const QFileInfo Script(FileName);
    if (!Page || !Engine) {
        Report({TForm1::tr("### No script engine")});
    } else if (!Script.isFile() || !Script.isReadable()) {
        // No message box: the command line may run unattended.
        Report({TForm1::tr("### Cannot open file \"%1\"").arg(FileName)});
    } else if (Engine->Running()) {
        Report({TForm1::tr("### A script is already running")});
    } else if (!Page->MayDropScript()) {
        Report(
            {TForm1::tr("### The script in the editor was kept: it has changes that are "
                        "not saved")});
    } else if (Page->LoadFromFile(FileName)) {
        Engine->Script = Page->Lines();
        Succeeded = Engine->CompileScript();
        Report(Engine->Messages());
        if (Succeeded) {
            const int FailedBefore = FFailedCommands;
            // A script stopped, by the user or a signal, did not do its work.
            Succeeded = Engine->ExecuteScript() && !Engine->Aborted;
            QStringList Run = Engine->Messages();
            SayFailedCommands(Run, FFailedCommands - FailedBefore);
            Report(Run);
        }
    }
    if (!Succeeded) FScriptFailed = true;
}

void TForm1::SayFailedCommands(QStringList& Messages, int Failed) {
    // The script ran to its end, but not everything it asked for was done; a
    // run that failed or was stopped has said so already.
    const qsizetype Success =
        Messages.indexOf(QCoreApplication::translate("TVxScript", "*** Succesfully Executed ***"));
    if (Failed <= 0 || Success < 0) return;
    Messages[Success] = TForm1::tr("### Executed, but %1 %2 failed")
                            .arg(Failed)
                            .arg(Failed == 1 ? TForm1::tr("command") : TForm1::tr("commands"));
}

void TForm1::FailCommand(const QString& Why) {
    FCommandFailed = true;
    ++FFailedCommands;
    // The window shows it; nobody looks at the window of an unattended run.
    if (!Unattended() || Why.isEmpty()) return;
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(Why));
    std::fflush(stderr);
}

namespace {

// A Tab stop the user can see: shown, enabled, and what lies at its centre.
bool SeenTabStop(const QWidget* Window, QWidget* Widget) {
    if (!Widget || Widget->window() != Window || !(Widget->focusPolicy() & Qt::TabFocus) ||
        !Widget->isVisible() || !Widget->isEnabled())
        return false;
    QWidget* AtCentre = Window->childAt(Widget->mapTo(Window, Widget->rect().center()));
    return AtCentre == Widget || Widget->isAncestorOf(AtCentre);
}

}  // namespace

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == StatusText && Event->type() == QEvent::MouseButtonRelease && am &&
        am->naHomePage) {
        am->naHomePage->trigger();
        return true;
    }
    if (Event->type() == QEvent::Show && am &&
        (Watched == am->PagesPanel || Watched == am->CustomPanel))
        QMetaObject::invokeMethod(
            this,
            [this, Panel = QPointer<QWidget>(static_cast<QWidget*>(Watched))]() {
                FocusIntoPage(Panel);
            },
            Qt::QueuedConnection);
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::FocusIntoPage(QWidget* Panel) {
    // The keys went to what the page now covers: they go to the page instead.
    QWidget* Focus = QApplication::focusWidget();
    if (!Panel || !Panel->isVisible() || !Focus || !centralWidget()->isAncestorOf(Focus)) return;
    for (QWidget* Candidate = Panel->nextInFocusChain(); Candidate && Candidate != Panel;
         Candidate = Candidate->nextInFocusChain()) {
        if (!Panel->isAncestorOf(Candidate)) continue;
        if (Candidate->focusProxy() || !SeenTabStop(this, Candidate)) continue;
        Candidate->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TForm1::gpLoadPrefs(TOrvanePreferences* Prefs) {
    // The manager's actions and the window's share this one section, so no two of them may use the
    // same key.
    Prefs->OpenSection(objectName());
    am->LoadFromPrefs(Prefs);
    al->LoadFromPrefs(Prefs);
    Prefs->CloseSection();
}

void TForm1::gpSavePrefs(TOrvanePreferences* Prefs) {
    Prefs->OpenSection(objectName());
    al->SaveToPrefs(Prefs);
    am->SaveToPrefs(Prefs);
    Prefs->CloseSection();
}

bool TForm1::focusNextPrevChild(bool Next) {
    QWidget* From = QApplication::focusWidget();
    if (!From || From->window() != this) return QMainWindow::focusNextPrevChild(Next);
    QWidget* Candidate = From;
    // Once round the chain at most.
    for (int Step = 0; Step < 1000; ++Step) {
        Candidate = Next ? Candidate->nextInFocusChain() : Candidate->previousInFocusChain();
        if (!Candidate || Candidate == From) break;
        // A control that hands its focus on is reached through its proxy.
        if (Candidate->focusProxy()) continue;
        if (!SeenTabStop(this, Candidate)) continue;
        Candidate->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(Next);
}

bool TForm1::event(QEvent* Event) {
    // The status bar always shows its own text; hints appear as tool tips.
    if (Event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(Event);
}

void TForm1::QuitWithoutQuestion() {
    // Set before the window closes, because closeEvent asks Unattended, and DiscardAbortedRepair
    // then also deletes the timestamp files that another repair could have used.
    FQuitting = true;
    gp->AskWhereToKeep = false;
    close();
    // Also over a modal dialog or beside other windows that would keep the
    // event loop going.
    QCoreApplication::quit();
}

// True when nobody is there to answer a question: the quit came through QuitWithoutQuestion, or
// the command line asked for it.
bool TForm1::Unattended() const {
    return FQuitting || (am && am->SwitchParser && am->SwitchParser->QuitRequested);
}

int TForm1::ExitStatus() const {
    if (FScriptFailed) return 1;
    if (!Unattended()) return 0;
    const bool NotCarriedOut =
        am && am->SwitchParser &&
        !(am->SwitchParser->Skipped.isEmpty() && am->SwitchParser->Refused.isEmpty());
    return FCommandFailed || NotCarriedOut || gp->SaveFailed() ? 2 : 0;
}

void TForm1::SaySkippedSwitches() const {
    if (!am || !am->SwitchParser) return;
    for (const QString& Switch : am->SwitchParser->Skipped) {
        const QString Why = Switch == naFix->Switch && !FMkvmergeFound
                                ? TForm1::tr("no mkvmerge program is set (/k=PATH names it).")
                                : TForm1::tr("its command is not available now.");
        std::fprintf(stderr, "%s: /%s was not carried out: %s\n",
                     qPrintable(QApplication::applicationName()), qPrintable(Switch),
                     qPrintable(Why));
    }
    std::fflush(stderr);
}

void TForm1::closeEvent(QCloseEvent* Event) {
    // A run given /quit never waits for the question about the preferences:
    // they are kept only where a place was chosen before or by a switch.
    if (Unattended()) {
        gp->AskWhereToKeep = false;
        SaySkippedSwitches();
    }
    naAbortApply();
    // Nothing new starts once the window goes.
    FPendingFile.clear();
    Event->accept();
}

// ---------------------------------------------------------------------------
// Settings

bool TForm1::waFichiermkvmergeDefault(QString& Default) {
    Default = DefaultMkvmergePath();
    return true;
}

bool TForm1::waSaveFolderDefault(QString& Default) {
    Default = DefaultVideoFolder();
    return true;
}

bool TForm1::waTempFolderDefault(QString& Default) {
    Default = SystemTempFolder();
    // The folder is to end in a slash: "/tmp" becomes "/tmp/", and a path that has one already is
    // left as it is.
    if (!Default.endsWith(u'/')) Default += u'/';
    return true;
}

void TForm1::waFichiermkvmergeApply(const QString& Path) {
    FMkvmergeFound = IsMkvmergeProgram(Path);
    UpdateFixEnabled();
    RefreshReport();
    if (!FOptionsFrame) return;
    // The path stays readable, so that the user sees what is wrong with it.
    FOptionsFrame->ShowMkvmergeFound(FMkvmergeFound);
    FOptionsFrame->feMkvMerge->SetFileName(Path);
}

// The setting itself lives in the action's value; here it is just shown. Without a page nothing is
// lost, because MirrorSettings calls this handler again with the current value once the page is
// built.
void TForm1::waSaveFolderApply(const QString& Folder) {
    if (FOptionsFrame) FOptionsFrame->deSaveFolder->SetFolder(Folder);
}

void TForm1::waTempFolderApply(const QString& Folder) {
    if (FOptionsFrame) FOptionsFrame->deTempFolder->SetFolder(Folder);
}

void TForm1::baSameFolderApply(bool Value) {
    if (FOptionsFrame) FOptionsFrame->ShowSameFolder(Value);
}

void TForm1::baEnchainerApply(bool Value) {
    if (FOptionsFrame) FOptionsFrame->cbEnchainer->setChecked(Value);
}

void TForm1::baPreciseApply(bool Value) {
    if (FOptionsFrame) FOptionsFrame->cbPrecise->setChecked(Value);
    UpdateFixEnabled();
}

bool TForm1::RepairNeedsMkvmerge() const {
    // Before an analysis, as the mode says: a closing is written in place
    // unless the file turns out not to allow it.
    if (FWork && FWork->Analysed()) return FWork->RepairNeedsMkvmerge();
    return !baPrecise->Value;
}

void TForm1::UpdateFixEnabled() { naFix->setEnabled(FMkvmergeFound || !RepairNeedsMkvmerge()); }

void TForm1::iaToleranceApply(std::int32_t Value) {
    if (FOptionsFrame) FOptionsFrame->EdTolerance->setText(QString::number(Value));
}

bool TForm1::iaTolerancePrepare(std::int32_t& Value) {
    // A low value is raised and not refused: 3 and -5 both become 10, and the result is true in
    // every case.
    if (Value < 10) Value = 10;
    return true;
}

void TForm1::iaToleranceRefused(const QString& Message) {
    QString Said = Message;
    if (am && am->SwitchParser && am->SwitchParser->Executing())
        Said += TForm1::tr(" The switches after it were not carried out.");
    // Also on standard error: an unattended run has nobody at the window.
    std::fprintf(stderr, "Varnock: %s\n", qPrintable(Said));
    std::fflush(stderr);
    ShowNote(Said);
}

void TForm1::naPrefsRegApply() { gp->SetMode(spRegistre); }

void TForm1::naPrefsIniApply() { gp->SetMode(spPortable); }

void TForm1::naPrefsNoneApply() {
    gp->SetMode(spNone);
    gp->SetPrefsNoneChosen(true);
}

void TForm1::OptionsFramefeMkvMergeAfterDialog(QObject*, const QString& FileName) {
    waFichiermkvmerge->SetValue(FileName);
}

void TForm1::OptionsFramedeSaveFolderAfterDialog(QObject*, const QString& Folder) {
    waSaveFolder->SetValue(Folder);
}

void TForm1::OptionsFramedeTempFolderAfterDialog(QObject*, const QString& Folder) {
    waTempFolder->SetValue(Folder);
}

// The state is read from the page and not from the sender. FOptionsFrame is set whenever this
// runs, since the page's own control calls it.
void TForm1::OptionsFramecbSameFolderClick(QObject*) {
    baSameFolder->SetValue(FOptionsFrame->cbSameFolder->isChecked());
}

void TForm1::OptionsFramecbEnchainerClick(QObject*) {
    baEnchainer->SetValue(FOptionsFrame->cbEnchainer->isChecked());
}

void TForm1::OptionsFramecbPreciseClick(QObject*) {
    baPrecise->SetValue(FOptionsFrame->cbPrecise->isChecked());
}

void TForm1::OptionsFrameEdToleranceExit(QObject*) {
    // Leading blanks are allowed; a text that is not a whole number gives
    // the default, as the note under the field says.
    QString Text = FOptionsFrame->EdTolerance->text();
    while (!Text.isEmpty() && Text.front().isSpace()) Text.remove(0, 1);
    static const QRegularExpression WholeNumber(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!WholeNumber.match(Text).hasMatch()) {
        FOptionsFrame->ShowToleranceRefused(QString());
        iaTolerance->SetValue(500);
        return;
    }
    // Digits beyond 64 bits are out of range as well.
    bool Fits = false;
    const qlonglong Number = Text.toLongLong(&Fits, 10);
    if (!Fits || !iaTolerance->InRange(Number)) {
        FOptionsFrame->ShowToleranceRefused(
            TForm1::tr("%1 is not from %2 to %3: the tolerance stays %4.")
                .arg(Text)
                .arg(iaTolerance->Minimum)
                .arg(iaTolerance->Maximum)
                .arg(iaTolerance->Value));
        iaToleranceApply(iaTolerance->Value);
        return;
    }
    FOptionsFrame->ShowToleranceRefused(QString());
    iaTolerance->SetValue(std::int32_t(Number));
}

void TForm1::OptionsFramergPrefsClick(QObject*) {
    // Kept so that a change to spNone can be told from a click on the choice that was already in
    // force.
    const TSavePreferences Before = gp->Mode();
    // The choice goes through the actions and not straight to the store, so that the page, the
    // shortcuts and the switches take the same path. An item outside 0 to 2 changes nothing.
    switch (FOptionsFrame->PrefsItem()) {
        case 0:
            naPrefsReg->trigger();
            break;
        case 1:
            naPrefsIni->trigger();
            break;
        case 2:
            naPrefsNone->trigger();
            break;
        default:
            break;
    }
    if (gp->Mode() == spNone && Before != spNone) gp->SetPrefsNoneChosen(true);
}

void TForm1::gpChangeMode(TSavePreferences Mode) {
    if (FOptionsFrame) FOptionsFrame->gpChangeMode(Mode);
}

// ---------------------------------------------------------------------------
// Display states

void TForm1::BindMainButton(bool ScriptRunning) {
    // A running script takes precedence over the state shown: the button then stops it.
    // FStateAction may have become null, which Bind turns into an empty, disabled button.
    FMainBtnLink->Bind(ScriptRunning ? naAbort : FStateAction.data());
}

// Chooses by the engine's present condition, so that a state shown in the middle of a script keeps
// the button on Esc.
void TForm1::BindMainButton() { BindMainButton(FScriptEngine && FScriptEngine->Running()); }

void TForm1::ShowState(const QString& Text, QAction* ButtonAction, bool GaugeShown,
                       QAction* SecondAction) {
    ShowState(QStringList{Text}, ButtonAction, GaugeShown, SecondAction);
}

void TForm1::ShowState(const QStringList& Parts, QAction* ButtonAction, bool GaugeShown,
                       QAction* SecondAction) {
    FStateParts = Parts;
    FReportShown = false;
    Timeline->setVisible(false);
    labMode->setVisible(false);
    leComment->SetRichTextInParts(Parts);
    FStateAction = ButtonAction;
    BindMainButton();
    FSecondBtnLink->Bind(SecondAction);
    SecondBtn->setVisible(SecondAction != nullptr);
    // An abort hides the button until the run it stopped has returned.
    MainBtn->show();
    if (GaugeShown) {
        gauge->SetProgress(0);
        gauge->setVisible(true);
    } else {
        gauge->setVisible(false);
    }
}

void TForm1::ShowNote(const QString& Message) {
    // The report's timeline, heading and buttons stay with it.
    const bool TimelineShown = Timeline->isVisible();
    const bool ModeShown = labMode->isVisible();
    const bool ReportShown = FReportShown;
    ShowState(FStateParts + QStringList{QStringLiteral("<br><br><color Maroon>") +
                                        PlainTextMarkup(Message) + QStringLiteral("</color>")},
              FStateAction, false, FSecondBtnLink->Action());
    Timeline->setVisible(TimelineShown);
    labMode->setVisible(ModeShown);
    FReportShown = ReportShown;
}

namespace {

// The heading of a report: which of the two analyses made it.
QString ModeHeading(bool Precise, bool Running) {
    if (Precise)
        return Running ? TForm1::tr("Analysing frame by frame (precise mode)")
                       : TForm1::tr("Analysed frame by frame (precise mode)");
    return Running ? TForm1::tr("Analysing by Cluster (precise mode off)")
                   : TForm1::tr("Analysed by Cluster (precise mode off)");
}

}  // namespace

void TForm1::ShowWelcome() {
    ShowState(
        TForm1::tr("<Size 10>Open a <i>.mkv</i>  file for analysis and possibly fix the timestamp "
                   "gaps that could hang its playback.<br><br>You may use the button <link "
                   "open>Open</link> to select a file, or drag and drop one from a folder, or "
                   "else <link paste>paste</link> it  (with CTRL+V) or lthe Paste Button if the "
                   "file has been copied to the clipboard.<br><br>The analysis will start "
                   "immediately, and may last until a few minutes.") +
            // Closed, so that the next state starts at the report's own size.
            QStringLiteral("</Size>"),
        waOpenFile, false);
}

void TForm1::ShowAnalysing() {
    ShowState(TForm1::tr("<br><br>Please wait during analysis of the file<br><b>") +
                  PlainTextMarkup(FWork->Report().file) +
                  TForm1::tr("</b><br><br><br><br>You may abort it by typing the key  <link "
                             "esc>Esc</link> on the keyboard or by clicking on the button "
                             "<link esc>Esc</link> below."),
              naAbort, true);
    labMode->setText(ModeHeading(FWork->Options().Precise, true));
    labMode->setVisible(true);
}

void TForm1::MissingMkvmergeText(QString& Text) const {
    Text = TForm1::tr("<br><br>The file <i>") + MkvmergeProgramName() +
           TForm1::tr(
               "</i> was not found by <i>Varnock</i>.<br>It is not possible to "
               "launch repair of the video <i>") +
           PlainTextMarkup(QFileInfo(FWork->Report().file).fileName()) +
           TForm1::tr(
               "</i>.<br>Check if it is présent and indicate its localization in the "
               "Settings (F10)");
    // Only a closing that cannot be written in place needs mkvmerge: say why.
    if (FWork && FWork->Options().Precise && FWork->Analysed() && FWork->RepairNeedsMkvmerge())
        Text += TForm1::tr(
                    ".<br>It is needed because the jumps of this file cannot be closed "
                    "in place: ") +
                PlainTextMarkup(FWork->RefusalReason());
}

void TForm1::ShowReport() {
    gauge->setVisible(false);
    UpdateFixEnabled();
    QString Missing;
    if (!FMkvmergeFound && RepairNeedsMkvmerge()) MissingMkvmergeText(Missing);
    // In precise mode the jumps are the gaps.
    const int32_t G = FixableGapCount();
    const FileReport& Report = FWork->Report();
    QString Text = CountText(Report.clusters) + TForm1::tr(" clusters have been analysed.<br>");
    if (Report.recordings > 1)
        Text += TForm1::tr(
                    "<color Maroon>This file holds %1 recordings; only the first is "
                    "analysed.</color><br>")
                    .arg(Report.recordings);
    if (G == 0)
        Text += TForm1::tr("<br><color Green><B>*** There is no gap ***</B></color>.");
    else if (G == 1)
        Text += TForm1::tr("<br><color red><B>=> There is a gap</B></color>:");
    else
        Text += TForm1::tr("<br><color red><B>=> There are  ") + QString::number(G) +
                TForm1::tr(" gaps ###</B></color>:");
    Text += QStringLiteral("<size 8>");
    QStringList Parts;
    for (size_t I = 0; I < Report.gaps.size(); ++I) {
        if (I > 0 && I % GapsPerPart == 0) Parts << std::exchange(Text, QString());
        const GapReport& Gap = Report.gaps[I];
        Text += I % 3 == 0 ? QStringLiteral("<br>") : QStringLiteral("    ");
        Text += TGap(Gap.start, Gap.end, Gap.marked).Description();
    }
    Text += QStringLiteral("<br></size>");
    const QStringList Findings = RecordingFindings(Report);
    for (const QString& Finding : Findings)
        Text += QStringLiteral("<br><color red><B>") + PlainTextMarkup(Finding) +
                QStringLiteral("</B></color>");
    if (G == 0 && Report.cutOff)
        Text += TForm1::tr(
            "<br><br>Click on <link fix>Fix</link> to keep every whole frame in a new file.");
    else if (G == 0 && !Findings.isEmpty())
        Text += TForm1::tr(
            "<br><br>Click on <link fix>Fix</link> to write it anew with an index and a "
            "duration.");
    else if (G == 0)
        Text +=
            TForm1::tr("<br><br>Varnock has not found any incorrect timestamp gap to be fixed.");
    else if (!Missing.isEmpty())
        Text += Missing;
    else if (G == 1)
        Text += TForm1::tr("<br><br>Click on <link fix>Fix</link> to fix it.");
    else
        Text += TForm1::tr("<br><br>Click on <link fix>Repair</link> to fix it.");
    Text += Report.precise ? DropoutParagraph(Report.dropouts)
                           : UncoveredJumpsParagraph(Report.jumpsOutsideGaps);
    Parts << Text;
    ShowState(Parts, FWork->NeedsRepair() ? static_cast<QAction*>(naFix) : am->naQuit, false);
    Timeline->SetModel(TimelineModel(Report));
    Timeline->setVisible(true);
    labMode->setText(ModeHeading(Report.precise, false));
    labMode->setVisible(true);
    FReportShown = true;
}

void TForm1::RefreshReport() {
    // At the next turn of the event loop, once for every change made in this
    // one: a long report is drawn again in a turn of its own.
    if (FRefreshAsked) return;
    FRefreshAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            FRefreshAsked = false;
            // Only the analysed state speaks of mkvmerge; a run under way
            // shows its own.
            if (FReportShown && !FRunning && FWork && FWork->Analysed()) ShowReport();
        },
        Qt::QueuedConnection);
}

void TForm1::ShowAnalysisError() {
    ShowState(TForm1::tr("<br><br>An <color Maroon>error</color> occured while analysing the "
                         "file <b>") +
                  PlainTextMarkup(FWork->Report().file) +
                  TForm1::tr("</b><br>Maybe this file does not comply with the "
                             "specifications of .mkv videos, or contains errors that Varnock "
                             "cannot fix.") +
                  ReasonParagraph(AnalysisFailureText(FWork->Report())),
              naOpenAnother, false);
}

void TForm1::ShowAnalysisAborted() {
    ShowState(TForm1::tr("Analysis has been aborted by the user.."), naAnalyseAgain, false);
    MainBtn->show();
}

void TForm1::ShowOpenError(const QString& FileName, int OpenError) {
    ShowState(TForm1::tr("<br><br>An <color Maroon>error</color> occured while opening the "
                         "file <b>") +
                  PlainTextMarkup(FileName) +
                  TForm1::tr("</b><br>Verify if actually it exits, or if it is not locked by "
                             "another application ") +
                  ReasonParagraph(OpenFailureReason(FileName, OpenError)),
              naOpenAnother, false);
}

void TForm1::ShowCreating() {
    ShowState(TForm1::tr("<br><br>Please wait during creation of the file<br><b>") +
                  PlainTextMarkup(FDestination) +
                  TForm1::tr("</b>.<br><br><br><br>You may abort it by typing the key <link "
                             "esc>Esc</link> on the keyboard or by clicking on the button "
                             "<link esc>Esc</link> below."),
              naAbort, true);
}

namespace {

// What the analysis of the repaired file found, as the console reports it.
QString VerificationLine(const FileReport& Report) {
    if (Report.verified && Report.method == FileReport::Method::Streamed)
        return TForm1::tr(
            "<br><br>The new file was checked: it has no gap left, an index and a duration.");
    if (Report.verified) return TForm1::tr("<br><br>The new file was checked: it has no gap left.");
    if (Report.indexLeft)
        return TForm1::tr(
            "<br><br><color Maroon>The new file was checked: it still has no index or no "
            "duration.</color>");
    if (!Report.left.empty())
        return TForm1::tr(
                   "<br><br><color Maroon>The new file was checked: it still has %1 "
                   "%2.</color>")
            .arg(Report.left.size())
            .arg(Report.left.size() == 1 ? TForm1::tr("gap") : TForm1::tr("gaps"));
    if (Report.verification && Report.verification->failure == FileReport::Failure::Aborted)
        return TForm1::tr("<br><br>The check of the new file was stopped.");
    return TForm1::tr(
        "<br><br><color Maroon>The new file could not be checked: it could not "
        "be analysed.</color>");
}

// What the new file kept of the frames, and how it was written.
QString KeptFramesLine(const FileReport& Report) {
    if (Report.kept.empty()) return {};
    QString Text;
    if (Report.gaps.empty() && !Report.framesDiffer)
        Text = TForm1::tr("<br>Every frame was kept.");
    else if (Report.precise && !Report.framesDiffer)
        Text = TForm1::tr("<br>Every frame was kept: the jumps were closed, nothing was cut.");
    else if (!Report.precise) {
        QStringList Parts;
        for (const KeptFrames& Kept : Report.kept)
            Parts << TForm1::tr("%1 of %2 %3 frames")
                         .arg(CountText(Kept.kept), CountText(Kept.frames),
                              QCoreApplication::translate("TrackType",
                                                          TrackTypeName(Kept.trackType)));
        Text =
            TForm1::tr("<br>The cut kept ") + Parts.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (!Report.inPlaceRefusal.isEmpty())
        Text += TForm1::tr(
                    "<br>It was written by mkvmerge, as the closing could not be "
                    "written in place: ") +
                PlainTextMarkup(Report.inPlaceRefusal) + QLatin1Char('.');
    return Text;
}

}  // namespace

void TForm1::ShowCreated() {
    // Enabled before the button takes them: a button disabled under the
    // keyboard's focus would send it elsewhere.
    UpdateFileActions();
    ShowState(TForm1::tr("<br><br>The file <link dest>") + PlainTextMarkup(FDestination) +
                  TForm1::tr("</link> has been created.<br><br>You may click on the link to "
                             "reach it.") +
                  VerificationLine(FWork->Report()) + KeptFramesLine(FWork->Report()),
              naShowInFolder, false, naOpenNewFile);
}

void TForm1::ShowFixError() {
    ShowState(TForm1::tr("<br><br>An unexpected <color Maroon>error</color> occured while "
                         "creating the file <b>") +
                  PlainTextMarkup(FDestination) +
                  TForm1::tr("</b>.<br><br>Check if you have a correct and recent version of "
                             "mkvmerge.") +
                  ReasonParagraph(FWork->Report().mkvmergeErrors.join(u'\n')) +
                  ReasonParagraph(RepairFailureReason(FWork->Report().repairFailure)) +
                  // What mkvmerge wrote went with the failure.
                  ReasonParagraph(TForm1::tr("No file was written.")),
              naOpenAnother, false);
}

void TForm1::ShowSaveFolderError(const QString& Folder) {
    FileReport& Report = FWork->Report();
    Report.repairAsked = true;
    Report.failure = FileReport::Failure::Repair;
    Report.repairFailure = TRepairFailure::OutputFolder;
    ShowState(TForm1::tr("<br><br>The file cannot be fixed: the folder where to save it ") +
                  (Folder.isEmpty() ? TForm1::tr("is not set.")
                                    : QStringLiteral("<b>") + PlainTextMarkup(Folder) +
                                          TForm1::tr("</b> does not exist.")) +
                  TForm1::tr("<br><br>No file was written."),
              naOpenAnother, false);
}

void TForm1::ShowFixAborted() {
    // The analysis still holds: the repair can be asked again at once.
    ShowState(TForm1::tr("Fixing has been aborted by the user."), naFix, false, naAnalyseAgain);
    MainBtn->show();
}

// ---------------------------------------------------------------------------
// The workflow

bool TForm1::waOpenFilePrepare(QString& FileName) {
    // Where the last file came from, also the last run's (its value is kept).
    QFileDialog* od = OpenDialog();
    const QFileInfo Last(waOpenFile->Value);
    if (!waOpenFile->Value.isEmpty() && Last.absoluteDir().exists())
        od->setDirectory(Last.absolutePath());
    const bool Confirmed = od->exec() == QDialog::Accepted;
    TidyAfterFileDialog(od);
    FileName = od->selectedFiles().value(0);
    return Confirmed && IsMatroskaName(FileName);
}

void TForm1::waOpenFileApply(const QString& FileName) {
    // The analyser of a run is never freed under it: the file waits.
    if (FRunning) {
        FPendingFile = FileName;
        return;
    }
    StaticText1->SetCaption(FileName);
    FDestination.clear();
    FWork.reset();
    UpdateFileActions();
    TAnalysisOptions Options;
    Options.TempFolder = waTempFolder->Value;
    Options.GapTolerance = iaTolerance->Value;
    // Taken now, so that the report and its Fix agree whatever the setting
    // becomes meanwhile.
    Options.Precise = baPrecise->Value;
    auto Work = std::make_unique<TFileWorkflow>(FileName, Options);
    if (!Work->Open()) {
        FailCommand(FileFailureText(Work->Report()));
        ShowOpenError(FileName, Work->Report().openError);
        return;
    }
    FWork = std::move(Work);
    RunAnalysis();
}

void TForm1::RunAnalysis() {
    FRunning = true;
    FAbortAnalysis = false;
    // The analysis and the frame check run beside the event loop: the window
    // answers and Esc is taken at once, also while the file is read slowly.
    // Their progress comes back to this thread, for the gauge.
    TLatestValueRelay Progress(this, [this](float Percent) {
        if (AnalysisObserver.OnAnalyseProgress) AnalysisObserver.OnAnalyseProgress(Percent);
    });
    TAnalysisObserver Observer;
    Observer.OnAnalyseProgress = [&Progress](float Percent) { Progress.Post(Percent); };
    Observer.AbortAsked = [this]() { return FAbortAnalysis.load(); };
    ShowAnalysing();
    bool Analysed = false;
    RunBesideEventLoop(this, [&]() { Analysed = FWork->Analyse(Observer); });
    FRunning = false;
    // An abort that came while the last progress was shown counts too: the
    // analysis it stopped too late is dropped, so that nothing of it is fixed.
    const bool Aborted = FAbortAnalysis || FWork->Report().failure == FileReport::Failure::Aborted;
    if (Aborted)
        FailCommand(TForm1::tr("The analysis of %1 was stopped.").arg(FWork->Report().file));
    else if (!Analysed)
        FailCommand(FileFailureText(FWork->Report()));
    if (Aborted && Analysed) {
        FWork.reset();
        Analysed = false;
    }
    if (Aborted)
        ShowAnalysisAborted();
    else if (Analysed)
        ShowReport();
    else
        ShowAnalysisError();
    // A file given meanwhile replaces this one before any automatic repair.
    if (!FPendingFile.isEmpty()) {
        OpenPendingFile();
        return;
    }
    if (baEnchainer->Value && !Aborted && Analysed && FWork->NeedsRepair()) naFix->trigger();
}

void TForm1::naFixApply() {
    // One run at a time, and only a file analysed to its end has gaps to cut;
    // a file without any has nothing to repair (a script may fix every file
    // it opens).
    if (FRunning || !FWork || !FWork->NeedsRepair()) return;
    const QString& FileName = FWork->Report().file;
    if (baSameFolder->Value) {
        FDestination = FixedFileName(FileName);
    } else {
        QString Folder = waSaveFolder->Value;
        // An empty folder would be the root folder: the user chose nothing.
        if (Folder.isEmpty() || !QFileInfo(Folder).isDir()) {
            ShowSaveFolderError(Folder);
            FailCommand(FileFailureText(FWork->Report()));
            return;
        }
        if (!Folder.endsWith(u'/')) Folder += u'/';
        FDestination = Folder + QFileInfo(FileName).fileName();
    }
    FDestination =
        UniqueFileName(NameForContainer(FDestination, FWork->Analyser()->DocType == WebmDocType));
    RunFix();
}

// Zero without a workflow, so that a count above zero also tells the caller that FWork may be
// used.
int TForm1::FixableGapCount() const { return FWork ? FWork->FixableGapCount() : 0; }

void TForm1::AnalysePrecisely() {
    if (FRunning || !FWork) return;
    // A copy: opening frees the workflow that holds the name.
    const QString FileName = FWork->Report().file;
    // The setting has to change before the file is opened again, since waOpenFileApply copies it
    // into the options of the new analysis.
    baPrecise->SetValue(true);
    waOpenFile->SetValue(FileName);
}

void TForm1::RunFix() {
    FRunning = true;
    ShowCreating();
    const bool Repaired = FWork->Repair(FDestination, waFichiermkvmerge->Value, FRepairRun);
    if (Repaired) {
        // Another run may have taken the name meanwhile.
        FDestination = FWork->Report().output;
        // Checked as the console checks it: the repaired file has no gap left.
        // The gauge keeps the repair's end; Esc still stops the check.
        // It runs beside the event loop, as the analysis does.
        FAbortAnalysis = false;
        TAnalysisObserver Check = AnalysisObserver;
        Check.OnAnalyseProgress = nullptr;
        Check.AbortAsked = [this]() { return FAbortAnalysis.load(); };
        RunBesideEventLoop(this, [&]() { FWork->Verify(Check); });
    }
    FRunning = false;
    // A repaired file that still has a gap, or that could not be checked,
    // fails as it does in the console.
    if (!FWork->Report().ok()) FailCommand(FileFailureText(FWork->Report()));
    if (FWork->Report().repairFailure == TRepairFailure::Aborted) {
        DiscardAbortedRepair();
        ShowFixAborted();
    } else if (Repaired) {
        ShowCreated();
    } else {
        ShowFixError();
    }
    OpenPendingFile();
}

void TForm1::DiscardAbortedRepair() {
    // What mkvmerge had written when it was stopped looks like a result.
    const QString Unfinished = FWork->Report().unfinishedOutput;
    // The name is cleared just when the file is really gone; if it could not be deleted, the
    // report goes on naming it.
    if (!Unfinished.isEmpty() && QFile::remove(Unfinished))
        FWork->Report().unfinishedOutput.clear();
    // A quit from outside leaves nothing behind; otherwise the timestamp
    // files stay for another repair of the same analysis.
    if (!FQuitting) return;
    for (const QString& File : FWork->Report().timestampFiles) QFile::remove(File);
    // The analysis' own folder goes too once empty; rmdir leaves anything else.
    if (const TAnalyseFichierMKV* Analyser = FWork->Analyser();
        Analyser && !Analyser->TimecodeFolder.isEmpty())
        QDir().rmdir(Analyser->TimecodeFolder);
}

void TForm1::OpenPendingFile() {
    if (FPendingFile.isEmpty()) return;
    // Copied and cleared before the file is opened. That call returns after a whole analysis, in
    // which another file may be queued; clearing afterwards would lose it.
    const QString FileName = FPendingFile;
    FPendingFile.clear();
    waOpenFileApply(FileName);
}

// The gauge takes whole numbers: 12.5 shows as 12 and 13.5 as 14.
void TForm1::AnalysisProgress(float Percent) {
    // Halves to even, the default rounding mode.
    gauge->SetProgress(static_cast<int>(std::nearbyint(Percent)));
}

void TForm1::MkvmergeProgress(int Percent) {
    gauge->setVisible(true);
    gauge->SetProgress(Percent);
}

// Stops whatever is under way. Esc, the Script page's Stop and the closing of the window all come
// here without knowing whether an analysis, a script or mkvmerge is at work, so all three are
// told.
void TForm1::naAbortApply() {
    // With nothing running there is nothing to wait for: the button stays.
    if (FRunning) MainBtn->hide();
    // Just a request: the analysis looks at the flag through AbortAsked, and RunAnalysis or RunFix
    // shows the outcome when the work has returned.
    FAbortAnalysis = true;
    if (FScriptEngine) FScriptEngine->AbortScript();
    FRepairRun.Abort();
}

// The first Matroska file is opened and the rest ignored: of notes.txt, a.mkv and b.mkv, a.mkv is
// taken. Without one, nothing happens.
void TForm1::DropFiles(const QStringList& Names) {
    for (const QString& Name : Names) {
        if (!IsMatroskaName(Name)) continue;
        waOpenFile->SetValue(Name);
        return;
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
    // Only what can be opened is welcome, so that the pointer tells.
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile() && IsMatroskaName(Url.toLocalFile())) {
            // Qt sends the drop to a widget that accepted the drag, so what is not accepted here
            // does not reach dropEvent.
            Event->acceptProposedAction();
            return;
        }
}

void TForm1::dropEvent(QDropEvent* Event) {
    // The names are copied out now, since the event's data is not available any more when the
    // queued call runs.
    QStringList Names;
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile()) Names << Url.toLocalFile();
    Event->acceptProposedAction();
    // The drop ends before the analysis runs, so that the file manager that
    // dragged is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, Names]() { DropFiles(Names); }, Qt::QueuedConnection);
}

void TForm1::naPasteFileApply() {
    QString Name;
    // The clipboard is read again and not remembered from applicationActivate, because its content
    // may have changed since; with no fitting file the command does nothing.
    if (ClipboardFileWithExt(IsMatroskaName, Name)) waOpenFile->SetValue(Name);
}

void TForm1::applicationActivate(QObject*) {
    UpdatePaste();
    UpdateFileActions();
}

void TForm1::UpdatePaste() {
    QString Name;
    const bool Pasteable = ClipboardFileWithExt(IsMatroskaName, Name);
    naPasteFile->setEnabled(Pasteable);
    naPasteFile->SetHint(Pasteable ? TForm1::tr("Paste the file  ") + Name +
                                         TForm1::tr(" from the clipboard")
                                   : TForm1::tr("There is no .mkv file in the clipboard"));
}

void TForm1::UpdateFileActions() {
    const bool Opened = IsExistingFile(StaticText1->Caption());
    waOpenParentFolder->setEnabled(Opened);
    waOpenParentFolder->SetHint(Opened ? TForm1::tr("Open the parent folder of the .mkv file")
                                       : TForm1::tr("No .mkv file has been opened."));
    naAnalyseAgain->setEnabled(Opened);
    const bool Made = IsExistingFile(FDestination);
    naShowInFolder->setEnabled(Made);
    naOpenNewFile->setEnabled(Made);
}

void TForm1::SayNotShown(const QString& Path) {
    ShowNote(TForm1::tr("The desktop could not show %1: no file manager or program answered.")
                 .arg(Path));
}

void TForm1::naAnalyseAgainApply() {
    const QString FileName = StaticText1->Caption();
    if (IsExistingFile(FileName)) waOpenFileApply(FileName);
}

void TForm1::naOpenAnotherApply() { waOpenFile->trigger(); }

void TForm1::naShowInFolderApply() {
    if (!IsExistingFile(FDestination)) return;
    const QString Made = FDestination;
    ShowInExplorer(this, Made, [this, Made]() { SayNotShown(Made); });
}

void TForm1::naOpenNewFileApply() {
    if (IsExistingFile(FDestination) && !OpenWithDefaultProgram(FDestination))
        SayNotShown(FDestination);
}

bool TForm1::waOpenParentFolderPrepare(QString& FileName) {
    // The value offered is replaced by the current file, and a file deleted meanwhile refuses the
    // command.
    FileName = StaticText1->Caption();
    return IsExistingFile(FileName);
}

void TForm1::waOpenParentFolderApply(const QString& FileName) {
    ShowInExplorer(this, FileName, [this, FileName]() { SayNotShown(QFileInfo(FileName).path()); });
}

void TForm1::leCommentCustomLinkClick(const QString& Link) {
    if (Link == u"open")
        waOpenFile->trigger();
    else if (Link == u"paste")
        naPasteFile->trigger();
    else if (Link == u"esc")
        naAbort->trigger();
    else if (Link == u"fix")
        naFix->trigger();
    else if (Link == u"dest")
        naShowInFolder->trigger();
    else if (Link == u"precise")
        AnalysePrecisely();
}

void TForm1::leCommentCustomLinkHint(const QString& Link, QString& Hint) {
    if (Link == u"open") {
        Hint = TForm1::tr("You may also click here to open a file");
    } else if (Link == u"paste") {
        QString Name;
        Hint = ClipboardFileWithExt(IsMatroskaName, Name)
                   ? TForm1::tr("You may also click here to paste a file") + Name +
                         TForm1::tr(" from the clipboard.")
                   : TForm1::tr("There is no . mkv file in the clipboard");
    } else if (Link == u"esc") {
        Hint = TForm1::tr("You may also abort the analysis by clicking here.");
    } else if (Link == u"fix") {
        Hint = TForm1::tr("You may also launch the repair process by clicking here.");
    } else if (Link == u"dest") {
        Hint = TForm1::tr(
            "Click here to open the parent folder of the .mkv file that is going to be created.");
    } else if (Link == u"precise") {
        Hint = TForm1::tr("Turn the precise mode on and analyse the file again.");
    } else {
        Hint.clear();
    }
}
