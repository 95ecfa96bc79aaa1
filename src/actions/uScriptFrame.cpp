#include "uScriptFrame.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QResizeEvent>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "PaletteColours.h"
#include "SaveWhole.h"

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TScriptFrame)
};
}  // namespace

namespace {

// Functions, not constants: a text is translated once the translation is loaded.
QStringList ScriptFilters() {
    return {Texts::tr("Pascal scripts (*.pas)"), Texts::tr("Text Files (*.txt)"),
            // Names without a dot are files too.
            Texts::tr("All Files (*)")};
}

// The marker of the line where the compilation stopped.
constexpr int ErrorMarker = 1;

QString FirstScript() {
    return Texts::tr(
        "//Write a script between begin and end.\n"
        "//Don't forget to finish each command by  ;\n"
        "\n"
        "begin\n"
        "\n"
        "end.");
}

// Room for a few messages from the start: an error and its verdicts.
QList<int> FirstSplit() { return {DesignPixels(370), DesignPixels(112)}; }

// A size of 13 becomes 13 * 72 / 120 = 7.8 points, and 17 becomes 10.2. The fraction is kept by
// setPointSizeF; whole points would change the proportions of the design.
QFont DesignFont(const QString& Family, int Pixels) {
    QFont Font(Family);
    // Points, which the highlighting editor needs too: the design's pixels
    // at 120 pixels per inch.
    Font.setPointSizeF(Pixels * 72.0 / 120.0);
    return Font;
}

void SetUpButton(QPushButton* Button, int Left, int Top, int Width, int Height) {
    // The style's button text is the design's black, and its grey shows a
    // disabled one.
    Button->setFont(DesignFont(QStringLiteral("Arial"), 13));
    // Wider than designed where its text needs it (a translation is often
    // longer), about the same centre.
    const int Wide =
        std::max(DesignPixels(Width),
                 Button->fontMetrics().horizontalAdvance(Button->text()) + DesignPixels(12));
    const int Centre = DesignPixels(Left) + DesignPixels(Width) / 2;
    Button->setGeometry(std::max(0, Centre - Wide / 2), DesignPixels(Top), Wide,
                        DesignPixels(Height));
}

void SetUpFileDialog(QFileDialog* Dialog, const QString& Title, QFileDialog::AcceptMode Mode) {
    Dialog->setWindowTitle(Title);
    Dialog->setAcceptMode(Mode);
    // Opening accepts only a file that exists; saving must also accept a name that does not exist
    // yet.
    Dialog->setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "test" becomes "test.pas".
    Dialog->setDefaultSuffix(QStringLiteral("pas"));
}

}  // namespace

// Converts a length from the 120 pixels per inch of the design to 96, rounding to the nearest
// pixel: 25 gives 20, and 121 gives 96.8, so 97. Positions and sizes are rounded separately, so
// edges that met in the design can differ by a pixel.
int DesignPixels(int Value) { return int(std::lround(Value * 96.0 / 120.0)); }

void SetUpPascalEditor(QsciScintilla* Editor) {
    Editor->setUtf8(true);
    const QFont Font = DesignFont(QStringLiteral("Courier New"), 17);
    const QPalette Palette = QApplication::palette();
    const QColor Paper = Palette.color(QPalette::Base);
    // The colours of a light page, as the palette's roles on its paper.
    const auto Colour = [&](QRgb Written) {
        return PaletteColour(QColor(Written), Palette, Paper);
    };
    auto* Lexer = new QsciLexerPascal(Editor);
    Lexer->setDefaultFont(Font);
    Lexer->setFont(Font, -1);
    Lexer->setDefaultPaper(Paper);
    Lexer->setPaper(Paper, -1);
    Lexer->setDefaultColor(Palette.color(QPalette::Text));
    Lexer->setColor(Palette.color(QPalette::Text), -1);
    QFont Italic = Font;
    Italic.setItalic(true);
    QFont Bold = Font;
    Bold.setBold(true);
    for (int Style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                      QsciLexerPascal::CommentLine}) {
        Lexer->setColor(Colour(qRgb(0x00, 0x80, 0x00)), Style);
        Lexer->setFont(Italic, Style);
    }
    for (int Style : {QsciLexerPascal::Number, QsciLexerPascal::HexNumber})
        Lexer->setColor(Colour(qRgb(0x00, 0x00, 0x80)), Style);
    for (int Style : {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::UnclosedString,
                      QsciLexerPascal::Character})
        Lexer->setColor(Colour(qRgb(0x80, 0x00, 0x80)), Style);
    Lexer->setColor(Colour(qRgb(0x00, 0x00, 0xFF)), QsciLexerPascal::Operator);
    Lexer->setColor(Colour(qRgb(0x80, 0x00, 0x00)), QsciLexerPascal::Keyword);
    Lexer->setFont(Bold, QsciLexerPascal::Keyword);
    for (int Style : {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis})
        Lexer->setColor(Colour(qRgb(0x00, 0x80, 0x00)), Style);
    Editor->setLexer(Lexer);
    // The parts the lexer does not colour: the line numbers, the caret, the selection.
    Editor->setMarginsBackgroundColor(Palette.color(QPalette::Button));
    Editor->setMarginsForegroundColor(Palette.color(QPalette::ButtonText));
    Editor->setCaretForegroundColor(Palette.color(QPalette::Text));
    Editor->setSelectionBackgroundColor(Palette.color(QPalette::Highlight));
    Editor->setSelectionForegroundColor(Palette.color(QPalette::HighlightedText));
    Editor->setEdgeMode(QsciScintilla::EdgeNone);
    // Tab stops at the third and then every second column.
    Editor->setTabWidth(2);
    Editor->setIndentationWidth(2);
    Editor->setMarginWidth(1, 0);
    // A horizontal scroll bar only for lines that need it.
    Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1UL);
    Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1UL);
}

// --- the recorder's target ---

void TScriptFrame::TEditorLines::Add(const QByteArray& Line) {
    // Builds the editor if the recorder writes before the frame was ever shown.
    QsciScintilla* Editor = FFrame->Editor();
    // Appended as a user types, so that undo can take it back (the editor's
    // own append forgets what undo restores).
    const QByteArray Text = Editor->length() == 0 ? Line : '\n' + Line;
    // The length goes in bytes, not characters, so text outside ASCII is passed whole. The line
    // break goes in front of each line but the first: "begin" and then "end." give "begin", a
    // break and "end.", with no empty line at the bottom.
    Editor->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(Text.size()),
                          Text.constData());
    // Editor lines count from 0, so the last one is lines() - 1. Moving there keeps the newest
    // recorded line in view.
    Editor->setCursorPosition(Editor->lines() - 1, 0);
    Editor->ensureLineVisible(Editor->lines() - 1);
}

void TScriptFrame::TEditorLines::Clear() {
    // A deletion that undo can take back, which the single undo step in BitBtn1Click relies on.
    FFrame->Editor()->SendScintilla(QsciScintilla::SCI_CLEARALL);
}

// --- TScriptFrame ---

TScriptFrame::TScriptFrame(QWidget* Parent) : QFrame(Parent) {
    resize(DesignPixels(745), DesignPixels(506));
    setAutoFillBackground(true);
    QPalette Palette = palette();
    // The active caption colour of the system that the page was drawn on:
    // the palette's highlight over its base.
    Palette.setColor(QPalette::Window, MixedColour(Palette.color(QPalette::Base),
                                                   Palette.color(QPalette::Highlight), 0.45));
    setPalette(Palette);
    setVisible(false);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);

    // The editor takes its place above the memo when it is built.
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(Memo);
    Splitter->setChildrenCollapsible(false);
    Splitter->setGeometry(DesignPixels(8), DesignPixels(8), DesignPixels(593), DesignPixels(490));

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setGeometry(DesignPixels(616), DesignPixels(16), DesignPixels(121), DesignPixels(350));

    LoadBtn = new QPushButton(Texts::tr("Load"), Panel);
    SetUpButton(LoadBtn, 22, 176, 80, 25);
    SaveBtn = new QPushButton(Texts::tr("Save"), Panel);
    SetUpButton(SaveBtn, 22, 208, 80, 25);
    ExecuteBtn = new QPushButton(Texts::tr("Execute"), Panel);
    SetUpButton(ExecuteBtn, 22, 240, 80, 25);
    StopBtn = new QPushButton(Texts::tr("Stop script"), Panel);
    StopBtn->setObjectName(QStringLiteral("StopBtn"));
    SetUpButton(StopBtn, 22, 272, 80, 25);
    StopBtn->setToolTip(Texts::tr("Stop the running script (Esc)"));
    StopBtn->setEnabled(false);
    RunningLabel = new QLabel(Texts::tr("A script is running: Esc or Stop script ends it."), Panel);
    RunningLabel->setObjectName(QStringLiteral("RunningLabel"));
    RunningLabel->setGeometry(DesignPixels(8), DesignPixels(302), DesignPixels(109),
                              DesignPixels(44));
    RunningLabel->setFont(DesignFont(QStringLiteral("Arial"), 13));
    RunningLabel->setWordWrap(true);
    RunningLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette Maroon = RunningLabel->palette();
    Maroon.setColor(QPalette::WindowText,
                    RoleColour(TColourRole::LongGap, Maroon, Maroon.color(QPalette::Window)));
    RunningLabel->setPalette(Maroon);
    RunningLabel->hide();
    HelpBtn = new QPushButton(Texts::tr("Help"), Panel);
    SetUpButton(HelpBtn, 22, 144, 80, 25);

    VxScript = new TVxScript(this);
    VxScript->setObjectName(QStringLiteral("VxScript"));
    connect(VxScript, &TVxScript::ExecutionStarted, StopBtn, [this]() {
        StopBtn->setEnabled(true);
        RunningLabel->show();
    });
    connect(VxScript, &TVxScript::ExecutionEnded, StopBtn, [this]() {
        StopBtn->setEnabled(false);
        RunningLabel->hide();
    });

    GroupBox1 = new QGroupBox(Texts::tr("Macros"), Panel);
    GroupBox1->setGeometry(DesignPixels(4), 0, DesignPixels(113), DesignPixels(105));
    BitBtn1 = new QPushButton(Texts::tr("Start"), GroupBox1);
    SetUpButton(BitBtn1, 22, 16, 75, 25);
    BitBtn2 = new QPushButton(Texts::tr("Stop"), GroupBox1);
    SetUpButton(BitBtn2, 22, 56, 75, 25);
    // The style's title takes the top of the box: the buttons go below it.
    auto* Macros = new QVBoxLayout(GroupBox1);
    for (QPushButton* Button : {BitBtn1, BitBtn2}) {
        Button->setFixedSize(Button->size());
        Macros->addWidget(Button, 0, Qt::AlignHCenter);
    }

    connect(LoadBtn, &QPushButton::clicked, this, &TScriptFrame::LoadBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TScriptFrame::SaveBtnClick);
    connect(ExecuteBtn, &QPushButton::clicked, this, &TScriptFrame::ExecuteBtnClick);
    connect(StopBtn, &QPushButton::clicked, this, &TScriptFrame::StopBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TScriptFrame::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TScriptFrame::BitBtn2Click);
    auto* Run = new QShortcut(QKeySequence(Qt::Key_F9), this);
    Run->setContext(Qt::WidgetWithChildrenShortcut);
    connect(Run, &QShortcut::activated, this, &TScriptFrame::ExecuteBtnClick);
    ExecuteBtn->setToolTip(Texts::tr("Compile and run the script (F9)"));
    ArrangeControls();
}

// Ends a recording only when this frame is its target; a recording into another target goes on.
TScriptFrame::~TScriptFrame() {
    // The actions must not write into an editor that is gone.
    if (MacroLines == &FEditorLines) MacroLines = nullptr;
}

QsciScintilla* TScriptFrame::Editor() {
    if (FEditor) return FEditor;
    FEditor = new QsciScintilla(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    SetUpPascalEditor(FEditor);
    FEditor->setMarginType(0, QsciScintilla::NumberMargin);
    FEditor->setMarginWidth(0, QStringLiteral("0000"));
    FEditor->setText(FirstScript());
    FEditor->markerDefine(QsciScintilla::Background, ErrorMarker);
    FEditor->setMarkerBackgroundColor(TintedGround(palette(), TColourRole::Finding, 0.2),
                                      ErrorMarker);
    FEditor->setModified(false);
    connect(FEditor, &QsciScintilla::modificationChanged, this, [this](bool Modified) {
        if (Modified) WatchWindowClose();
    });
    Splitter->insertWidget(0, FEditor);
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    Splitter->setSizes(FirstSplit());
    return FEditor;
}

void TScriptFrame::showEvent(QShowEvent* Event) {
    // Built before the base class handles the event, so the frame never appears without its
    // editor.
    Editor();
    QFrame::showEvent(Event);
}

void TScriptFrame::ShowFrame() {
    show();
    raise();
}

void TScriptFrame::HideFrame() { hide(); }

// At the design size the frame is 596 by 405 pixels and the panel 97 by 280: the splitter gets 493
// by 393 at (6, 6) and the panel starts at x = 499. The splitter is placed first because the
// panel's position depends on the memo's height.
void TScriptFrame::ArrangeControls() {
    const int H = height();
    const int W = width();
    const int Margin = DesignPixels(8);
    Splitter->setGeometry(Margin, Margin, W - Panel->width() - Margin, H - 2 * Margin);
    // Above the memo, but never above the page's top.
    Panel->move(W - Panel->width(), std::max(0, H - Panel->height() - Memo->height()));
}

void TScriptFrame::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    FrameResize();
}

void TScriptFrame::FrameResize() { ArrangeControls(); }

QStringList TScriptFrame::Lines() const {
    QString Text = FEditor ? FEditor->text() : FirstScript();
    Text.remove(u'\r');
    return Text.split(u'\n');
}

void TScriptFrame::SetLines(const QStringList& Lines) {
    Editor()->setText(Lines.join(u'\n'));
    // Text set by the program counts as unchanged, so only later edits make MayReplaceScript ask.
    Editor()->setModified(false);
}

// Only stores paths. They are made absolute, so a later change of the current directory does not
// affect them.
void TScriptFrame::SetScriptFile(const QString& FileName) {
    const QFileInfo File(FileName);
    VxScript->FileName = File.absoluteFilePath();
    FFolder = File.absolutePath();
}

bool TScriptFrame::LoadFromFile(const QString& FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QApplication::applicationName(),
                              Texts::tr("Cannot open file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(FileName), File.errorString()));
        return false;
    }
    const QByteArray Bytes = File.readAll();
    QStringDecoder Utf8(QStringDecoder::Utf8);
    QString Text = Utf8.decode(Bytes);
    // Scripts written on a system whose code page is not UTF-8.
    if (Utf8.hasError()) Text = QString::fromLatin1(Bytes);
    Text.remove(u'\r');
    // The last line's end makes no line of its own.
    if (Text.endsWith(u'\n')) Text.chop(1);
    Editor()->setText(Text);
    Editor()->setModified(false);
    ClearError();
    SetScriptFile(FileName);
    return true;
}

bool TScriptFrame::SaveToFile(const QString& FileName) {
    QByteArray Bytes;
    for (const QString& Line : Lines()) Bytes += Line.toUtf8() + "\r\n";
    QString Error;
    if (!SaveWhole(FileName, Bytes, &Error)) {
        QMessageBox::critical(this, QApplication::applicationName(),
                              Texts::tr("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(FileName), Error));
        return false;
    }
    if (FEditor) FEditor->setModified(false);
    SetScriptFile(FileName);
    return true;
}

QFileDialog* TScriptFrame::OpenDialog() {
    // Built when first used: a file dialog is slow to make.
    if (!FOpenDialog) {
        FOpenDialog = new QFileDialog(this);
        SetUpFileDialog(FOpenDialog, Texts::tr("Open a script"), QFileDialog::AcceptOpen);
    }
    return FOpenDialog;
}

QFileDialog* TScriptFrame::SaveDialog() {
    if (!FSaveDialog) {
        FSaveDialog = new QFileDialog(this);
        SetUpFileDialog(FSaveDialog, Texts::tr("Save the script"), QFileDialog::AcceptSave);
    }
    return FSaveDialog;
}

void TScriptFrame::LoadBtnClick() {
    if (!MayDropScript()) return;
    QFileDialog* od = OpenDialog();
    od->setNameFilters(ScriptFilters());
    if (!FFolder.isEmpty()) od->setDirectory(FFolder);
    if (od->exec() != QDialog::Accepted || od->selectedFiles().isEmpty()) return;
    LoadFromFile(od->selectedFiles().constFirst());
}

void TScriptFrame::SaveBtnClick() { SaveAs(); }

bool TScriptFrame::SaveAs() {
    QFileDialog* sd = SaveDialog();
    sd->setNameFilters(ScriptFilters());
    if (!FFolder.isEmpty()) sd->setDirectory(FFolder);
    // The script's own file is offered first.
    if (!VxScript->FileName.isEmpty()) sd->selectFile(VxScript->FileName);
    if (sd->exec() != QDialog::Accepted || sd->selectedFiles().isEmpty()) return false;
    return SaveToFile(sd->selectedFiles().constFirst());
}

bool TScriptFrame::Edited() const { return FEditor && FEditor->isModified(); }

bool TScriptFrame::MayDropScript() {
    // Nothing to lose, or nobody to ask: a question would hold the run.
    if (!Edited() || (Unattended && Unattended())) return true;
    QMessageBox Question(QMessageBox::Question, QApplication::applicationName(),
                         Texts::tr("The script has changes that are not saved."),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    Question.setObjectName(QStringLiteral("DropScriptQuestion"));
    Question.setInformativeText(Texts::tr("Save them before the script goes?"));
    Question.setDefaultButton(QMessageBox::Save);
    Question.setEscapeButton(QMessageBox::Cancel);
    switch (Question.exec()) {
        case QMessageBox::Save:
            return SaveAs();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void TScriptFrame::WatchWindowClose() {
    // Installed again, so that it comes before the filters installed since
    // (the preferences' question must not come first).
    if (QWidget* Window = window(); Window && Window != this) Window->installEventFilter(this);
}

bool TScriptFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Close && Watched == window() && !MayDropScript()) {
        // The window stays, and the script with it.
        Event->ignore();
        return true;
    }
    return QFrame::eventFilter(Watched, Event);
}

void TScriptFrame::AppendMessages() {
    for (const QString& Message : VxScript->Messages()) Memo->appendPlainText(Message);
}

void TScriptFrame::ExecuteBtnClick() {
    // Pressed again from an action that processes events while the script
    // runs: the engine runs one script at a time.
    if (VxScript->Running()) {
        Memo->appendPlainText(
            Texts::tr("### A script is already running: wait for its end or abort it"));
        return;
    }
    Memo->clear();
    ClearError();
    VxScript->Script = Lines();
    const bool Compiled = VxScript->CompileScript();
    AppendMessages();
    if (!Compiled) MarkError();
    VxScript->ExecuteScript();
    AppendMessages();
}

void TScriptFrame::StopBtnClick() {
    // A handler in OnStop replaces the abort altogether: it has to end the script itself.
    if (OnStop)
        OnStop();
    else
        VxScript->AbortScript();
}

void TScriptFrame::ClearError() {
    if (FEditor) FEditor->markerDeleteAll(ErrorMarker);
    FErrorLine = 0;
}

void TScriptFrame::MarkError() {
    QsciScintilla* Edit = Editor();
    for (const pascal::TMessage& Message : VxScript->Engine().Messages()) {
        // An error in an included file has no line in this editor.
        if (Message.kind != pascal::TMessage::Kind::Error || !Message.file.isEmpty() ||
            Message.line <= 0 || Message.line > Edit->lines())
            continue;
        FErrorLine = Message.line;
        Edit->markerAdd(Message.line - 1, ErrorMarker);
        Edit->setCursorPosition(Message.line - 1, std::max(0, Message.column - 1));
        Edit->ensureLineVisible(Message.line - 1);
        Edit->setFocus();
        return;
    }
}

bool TScriptFrame::MayReplaceScript() {
    if (!FEditor || !FEditor->isModified()) return true;
    return QMessageBox::question(
               this, QApplication::applicationName(),
               Texts::tr("The macro recorder replaces the script in the editor, which has "
                         "changes that are not saved. Start recording anyway?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TScriptFrame::BitBtn1Click() {
    // Asked before the undo step opens, so a refusal leaves the editor untouched and no step
    // unfinished.
    if (!MayReplaceScript()) return;
    // One undo step takes the editor back to the script it replaced.
    Editor()->beginUndoAction();
    // What is written to the editor during this call falls into the one undo step; lines recorded
    // later are steps of their own. The target is a member of this frame, so the pointer must not
    // outlive it.
    TVxScript::StartMacro(&FEditorLines);
    Editor()->endUndoAction();
}

void TScriptFrame::BitBtn2Click() { TVxScript::StopMacro(); }
