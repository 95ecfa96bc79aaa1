#pragma once

// The program's script engine as a component: it holds the script text,
// declares the file functions, types and constants that every script may
// use, compiles and runs the script and reports in Messages, one line per
// message. The action lists chain themselves in front of its compile
// handler to declare their actions. The macro recorder writes what the user
// does as a script that this engine runs again.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "PascalEngine.h"
#include "ScriptHelpEntry.h"

// Where a macro being recorded goes, one script line at a time, as 8-bit
// text (the script editor's).
class TMacroLines {
public:
    virtual ~TMacroLines() = default;
    virtual void Add(const QByteArray& Line) = 0;
    virtual void Clear() = 0;
};

// A macro kept as a plain list of lines.
class TMacroLineList : public TMacroLines {
public:
    void Add(const QByteArray& Line) override { Lines.append(Line); }
    void Clear() override { Lines.clear(); }
    QList<QByteArray> Lines;
};

// Set by the recorder while a macro is recorded, none otherwise; the actions
// only append to it.
inline TMacroLines* MacroLines = nullptr;

class TVxScript : public QObject {
    Q_OBJECT
public:
    using TCompileEvent = std::function<void(TVxScript& Sender)>;

    explicit TVxScript(QObject* Owner = nullptr);
    ~TVxScript() override;

    pascal::TEngine& Engine() { return FEngine; }

    // The script to compile, one line per entry.
    QStringList Script;
    // The file the script came from, beside which its {$I} includes are
    // looked for; empty for a script from no file (the current folder then).
    QString FileName;
    bool Compiled = false;
    bool Aborted = false;
    // The report of the last compilation or execution.
    const QStringList& Messages() const { return FMessages; }
    // The owner's own declarations, made after the program's.
    TCompileEvent OnCompile;
    // True while nobody is there to answer (a run given /quit): showmessage
    // then writes its text to standard error and the script goes on.
    std::function<bool()> Unattended;

    // Runs at the start of every compilation, before the script is read; at
    // first HandleCompile. A list that replaces it keeps the handler that
    // was there and calls it first, so the engine's declarations come first.
    TCompileEvent CompileHandler;

    void HandleCompile(TVxScript& Sender);
    void RegisterFunctions();

    bool CompileScript();
    bool ExecuteScript();
    // Stops a running script at its next statement; noted in Messages also
    // when none runs.
    void AbortScript();
    bool Running() const { return FEngine.IsRunning(); }

signals:
    // Around the run of ExecuteScript, so that a window can offer its stop.
    void ExecutionStarted();
    void ExecutionEnded();

public:
    // The recorder: Start empties Lines and writes the header and "begin";
    // every action applied meanwhile appends its line; Stop writes "end.".
    static void StartMacro(TMacroLines* Lines);
    static void StopMacro();
    static bool Recording() { return MacroLines != nullptr; }
    // "//Macro recorder on " with the date and time in the system's formats.
    static QString MacroHeader();

    // What every script can use besides the actions: the language's own
    // routines, the file functions and the constants declared here.
    static QList<TScriptHelpEntry> HelpEntries();

private:
    struct TFileFunction;
    static const QList<TFileFunction>& FileFunctions();

    // The file functions of the scripts.
    bool FindFirst(pascal::TCall& Call);
    bool FindNext(pascal::TCall& Call);
    bool FindClose(pascal::TCall& Call);
    bool ShowMessage(pascal::TCall& Call);
    bool Sleep(pascal::TCall& Call);
    bool ForceDirectories(pascal::TCall& Call);
    bool ChangeFileExt(pascal::TCall& Call);
    bool DeleteFileToRecycleBin(pascal::TCall& Call);
    bool RenameFile(pascal::TCall& Call);
    bool ExtractFileName(pascal::TCall& Call);
    bool ExtractFilePath(pascal::TCall& Call);
    bool ExtractFileExt(pascal::TCall& Call);

    pascal::TEngine FEngine;
    QStringList FMessages;
    // The folder of the last findfirst, with a trailing separator, and the
    // entries of its walk still to come.
    QString FFindFolder;
    QStringList FFindEntries;
    qsizetype FFindNext = 0;
};

// File-name helpers of the scripts: the folder part ends at the last
// separator ("/" here; "\", "/" or ":" on Windows).
QString ScriptChangeFileExt(const QString& FileName, const QString& Ext);
QString ScriptExtractFileName(const QString& FileName);
QString ScriptExtractFilePath(const QString& FileName);
QString ScriptExtractFileExt(const QString& FileName);
