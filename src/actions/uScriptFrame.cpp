#include "uScriptFrame.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QStringList kFilters = {QStringLiteral("Text Files (*.txt)"),
                              // Names without a dot are files too.
                              QStringLiteral("All Files (*)")};

QFont DesignFont(const QString& Family, int Pixels) {
    QFont Font(Family);
    // Points, which the highlighting editor needs too: the design's pixels
    // at 120 pixels per inch.
    Font.setPointSizeF(Pixels * 72.0 / 120.0);
    return Font;
}

void SetUpButton(QPushButton* Button, int Left, int Top, int Width, int Height) {
    Button->setGeometry(DesignPixels(Left), DesignPixels(Top), DesignPixels(Width),
                        DesignPixels(Height));
    Button->setFont(DesignFont(QStringLiteral("Arial"), 13));
    QPalette Palette = Button->palette();
    Palette.setColor(QPalette::ButtonText, Qt::black);
    Button->setPalette(Palette);
}

void SetUpFileDialog(QFileDialog* Dialog, const QString& Title, QFileDialog::AcceptMode Mode) {
    Dialog->setWindowTitle(Title);
    Dialog->setAcceptMode(Mode);
    Dialog->setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    Dialog->setDefaultSuffix(QStringLiteral("txt"));
}

}  // namespace

int DesignPixels(int Value) { return int(std::lround(Value * 96.0 / 120.0)); }

void SetUpPascalEditor(QsciScintilla* Editor) {
    Editor->setUtf8(true);
    const QFont Font = DesignFont(QStringLiteral("Courier New"), 17);
    const QPalette Palette = QApplication::palette();
    auto* Lexer = new QsciLexerPascal(Editor);
    Lexer->setDefaultFont(Font);
    Lexer->setFont(Font, -1);
    Lexer->setDefaultPaper(Palette.color(QPalette::Base));
    Lexer->setPaper(Palette.color(QPalette::Base), -1);
    Lexer->setDefaultColor(Palette.color(QPalette::Text));
    Lexer->setColor(Palette.color(QPalette::Text), -1);
    QFont Italic = Font;
    Italic.setItalic(true);
    QFont Bold = Font;
    Bold.setBold(true);
    for (int Style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                      QsciLexerPascal::CommentLine}) {
        Lexer->setColor(QColor(0x00, 0x80, 0x00), Style);
        Lexer->setFont(Italic, Style);
    }
    for (int Style : {QsciLexerPascal::Number, QsciLexerPascal::HexNumber})
        Lexer->setColor(QColor(0x00, 0x00, 0x80), Style);
    for (int Style : {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::UnclosedString,
                      QsciLexerPascal::Character})
        Lexer->setColor(QColor(0x80, 0x00, 0x80), Style);
    Lexer->setColor(QColor(0x00, 0x00, 0xFF), QsciLexerPascal::Operator);
    Lexer->setColor(QColor(0x80, 0x00, 0x00), QsciLexerPascal::Keyword);
    Lexer->setFont(Bold, QsciLexerPascal::Keyword);
    for (int Style : {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis})
        Lexer->setColor(QColor(0x00, 0x80, 0x00), Style);
    Editor->setLexer(Lexer);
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
    QsciScintilla* Editor = FFrame->Editor;
    const QString Text = QString::fromUtf8(Line);
    if (Editor->length() == 0)
        Editor->setText(Text);
    else
        Editor->append(u'\n' + Text);
    Editor->setCursorPosition(Editor->lines() - 1, 0);
    Editor->ensureLineVisible(Editor->lines() - 1);
}

void TScriptFrame::TEditorLines::Clear() { FFrame->Editor->clear(); }

// --- TScriptFrame ---

TScriptFrame::TScriptFrame(QWidget* Parent) : QFrame(Parent) {
    resize(DesignPixels(745), DesignPixels(506));
    setAutoFillBackground(true);
    QPalette Palette = palette();
    // The active caption colour of the system that the page was drawn on.
    Palette.setColor(QPalette::Window, QColor(0x99, 0xB4, 0xD1));
    setPalette(Palette);
    setVisible(false);

    Editor = new QsciScintilla(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setGeometry(DesignPixels(8), DesignPixels(8), DesignPixels(593), DesignPixels(425));
    SetUpPascalEditor(Editor);
    Editor->setMarginType(0, QsciScintilla::NumberMargin);
    Editor->setMarginWidth(0, QStringLiteral("0000"));
    Editor->setText(
        QStringLiteral("//Write a script between begin and end.\n"
                       "//Don't forget to finish each command by  ;\n"
                       "\n"
                       "begin\n"
                       "\n"
                       "end."));

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(DesignPixels(8), DesignPixels(445), DesignPixels(601), DesignPixels(49));
    Memo->setReadOnly(true);

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setGeometry(DesignPixels(616), DesignPixels(16), DesignPixels(121), DesignPixels(289));

    LoadBtn = new QPushButton(QStringLiteral("Load"), Panel);
    SetUpButton(LoadBtn, 22, 176, 80, 25);
    SaveBtn = new QPushButton(QStringLiteral("Save"), Panel);
    SetUpButton(SaveBtn, 22, 208, 80, 25);
    ExecuteBtn = new QPushButton(QStringLiteral("Execute"), Panel);
    SetUpButton(ExecuteBtn, 22, 240, 80, 25);
    HelpBtn = new QPushButton(QStringLiteral("Help"), Panel);
    SetUpButton(HelpBtn, 22, 144, 80, 25);

    od = new QFileDialog(this);
    SetUpFileDialog(od, QStringLiteral("Open a script"), QFileDialog::AcceptOpen);
    sd = new QFileDialog(this);
    SetUpFileDialog(sd, QStringLiteral("Save the script"), QFileDialog::AcceptSave);

    VxScript = new TVxScript(this);
    VxScript->setObjectName(QStringLiteral("VxScript"));

    GroupBox1 = new QGroupBox(QStringLiteral("Macros"), Panel);
    GroupBox1->setGeometry(DesignPixels(4), 0, DesignPixels(113), DesignPixels(105));
    BitBtn1 = new QPushButton(QStringLiteral("Start"), GroupBox1);
    SetUpButton(BitBtn1, 22, 16, 75, 25);
    BitBtn2 = new QPushButton(QStringLiteral("Stop"), GroupBox1);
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
    connect(BitBtn1, &QPushButton::clicked, this, &TScriptFrame::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TScriptFrame::BitBtn2Click);
    ArrangeControls();
}

TScriptFrame::~TScriptFrame() {
    // The actions must not write into an editor that is gone.
    if (MacroLines == &FEditorLines) MacroLines = nullptr;
}

void TScriptFrame::ShowFrame() {
    show();
    raise();
}

void TScriptFrame::HideFrame() { hide(); }

void TScriptFrame::ArrangeControls() {
    const int H = height();
    const int W = width();
    const int Margin = DesignPixels(8);
    const int EditorWidth = W - Panel->width() - Margin;
    Editor->setGeometry(Margin, Margin, EditorWidth, H - Memo->height() - DesignPixels(24));
    Memo->setGeometry(Margin, H - Memo->height() - Margin, EditorWidth, Memo->height());
    Panel->move(W - Panel->width(), H - Panel->height() - Memo->height());
}

void TScriptFrame::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    FrameResize();
}

void TScriptFrame::FrameResize() { ArrangeControls(); }

QStringList TScriptFrame::Lines() const {
    QString Text = Editor->text();
    Text.remove(u'\r');
    return Text.split(u'\n');
}

void TScriptFrame::SetLines(const QStringList& Lines) { Editor->setText(Lines.join(u'\n')); }

bool TScriptFrame::LoadFromFile(const QString& FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QApplication::applicationName(),
                              QStringLiteral("Cannot open file \"%1\". %2")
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
    Editor->setText(Text);
    return true;
}

bool TScriptFrame::SaveToFile(const QString& FileName) {
    QSaveFile File(FileName);
    QByteArray Bytes;
    for (const QString& Line : Lines()) Bytes += Line.toUtf8() + "\r\n";
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.commit()) {
        QMessageBox::critical(this, QApplication::applicationName(),
                              QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(FileName), File.errorString()));
        return false;
    }
    return true;
}

void TScriptFrame::LoadBtnClick() {
    od->setNameFilters(kFilters);
    if (od->exec() != QDialog::Accepted || od->selectedFiles().isEmpty()) return;
    LoadFromFile(od->selectedFiles().constFirst());
}

void TScriptFrame::SaveBtnClick() {
    sd->setNameFilters(kFilters);
    if (sd->exec() != QDialog::Accepted || sd->selectedFiles().isEmpty()) return;
    SaveToFile(sd->selectedFiles().constFirst());
}

void TScriptFrame::AppendMessages() {
    for (const QString& Message : VxScript->Messages()) Memo->appendPlainText(Message);
}

void TScriptFrame::ExecuteBtnClick() {
    // Pressed again from an action that processes events while the script
    // runs: the engine runs one script at a time.
    if (VxScript->Running()) {
        Memo->appendPlainText(
            QStringLiteral("### A script is already running: wait for its end or abort it"));
        return;
    }
    Memo->clear();
    VxScript->Script = Lines();
    VxScript->CompileScript();
    AppendMessages();
    VxScript->ExecuteScript();
    AppendMessages();
}

void TScriptFrame::BitBtn1Click() { TVxScript::StartMacro(&FEditorLines); }

void TScriptFrame::BitBtn2Click() { TVxScript::StopMacro(); }
