#pragma once

// The script page: an editor with Pascal highlighting in which the user
// writes, loads, saves and runs scripts and records macros, the memo that
// reports the compilation and the run, and the page's engine.

#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

#include "uVxScript.h"

class QsciScintilla;
class QSplitter;

// Design sizes are for 120 pixels per inch; Qt's logical pixels are 96 per
// inch.
int DesignPixels(int Value);

// The Pascal highlighting, fonts and colours of the program's script editors.
void SetUpPascalEditor(QsciScintilla* Editor);

class TScriptFrame : public QFrame {
    Q_OBJECT
public:
    explicit TScriptFrame(QWidget* Parent = nullptr);
    ~TScriptFrame() override;

    // The editor, built when first shown or asked for: a highlighting
    // editor is slow to make, and the window should appear at once.
    QsciScintilla* Editor();
    QPlainTextEdit* Memo;
    // Editor above the memo; the user drags the line between them to read
    // more messages.
    QSplitter* Splitter;
    QWidget* Panel;
    QPushButton* LoadBtn;
    QPushButton* SaveBtn;
    QPushButton* ExecuteBtn;
    // Stops the running script; enabled while one runs.
    QPushButton* StopBtn;
    // Under it while a script runs: what runs and how it stops.
    QLabel* RunningLabel;
    // No command of its own; the owner may bind one.
    QPushButton* HelpBtn;
    // The script's open and save dialogs, built when first asked for.
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();
    TVxScript* VxScript;
    // What Stop does; unset, it stops the page's engine. A window sets its
    // abort command, which also ends the analysis or repair the script waits for.
    std::function<void()> OnStop;
    // True while nobody is there to answer (a run given /quit): an edited
    // script then goes without a question.
    std::function<bool()> Unattended;
    QGroupBox* GroupBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void ShowFrame();
    void HideFrame();
    void ArrangeControls();

    // The editor's text, one entry per line.
    QStringList Lines() const;
    // Replaces the text; it counts as unedited.
    void SetLines(const QStringList& Lines);
    // The file as 8-bit text (UTF-8, or Latin-1 when it is not valid UTF-8);
    // false, with a message box, when it cannot be read. The file becomes
    // the script's, for its includes and the next Save.
    bool LoadFromFile(const QString& FileName);
    // Lines ended by CR LF; the old file stays whole when writing fails.
    bool SaveToFile(const QString& FileName);
    // The line (from 1) marked as the compilation's error; 0 for none.
    int ErrorLine() const { return FErrorLine; }
    // The user changed the script since it was set, loaded or saved.
    bool Edited() const;
    // Before the script in the editor is dropped (Quit, the window's close,
    // another script loaded): an edited one is saved or discarded as the user
    // answers. False when the user cancelled, or the save did not happen.
    bool MayDropScript();

    void LoadBtnClick();
    void SaveBtnClick();
    void ExecuteBtnClick();
    void StopBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void FrameResize();

protected:
    // The window's close asks before an edited script goes.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    // The editor as the recorder's target.
    class TEditorLines : public TMacroLines {
    public:
        explicit TEditorLines(TScriptFrame* Frame) : FFrame(Frame) {}
        void Add(const QByteArray& Line) override;
        void Clear() override;

    private:
        TScriptFrame* FFrame;
    };

    void AppendMessages();
    // The first error of the last compilation in the editor's own text:
    // marked, with the cursor on it.
    void MarkError();
    void ClearError();
    // The file of the script and its folder, where both dialogs open.
    void SetScriptFile(const QString& FileName);
    // Unedited, or the user agrees to lose the edits.
    bool MayReplaceScript();
    // The save dialog, then the file; false when cancelled or not written.
    bool SaveAs();
    // From the first edit on, the window's close passes here first.
    void WatchWindowClose();

    TEditorLines FEditorLines{this};
    QsciScintilla* FEditor = nullptr;
    QFileDialog* FOpenDialog = nullptr;
    QFileDialog* FSaveDialog = nullptr;
    int FErrorLine = 0;
    QString FFolder;
};
