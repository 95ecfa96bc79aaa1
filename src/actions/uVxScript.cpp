/*
 * Gives Pascal scripts their file functions, types and constants, and compiles and runs them on
 * the caller's thread. CompileScript hands the text to the engine, whose hook calls
 * CompileHandler; at first that is HandleCompile, which registers the program's declarations and
 * then calls OnCompile. A script's call to a file function reaches a member function through a
 * lambda; the member reads its arguments from a TCall and puts the result back there. The table in
 * FileFunctions feeds both the registration and the help. One folder walk is kept per object, so a
 * new findfirst replaces the walk before it. ExecuteScript needs a successful CompileScript first,
 * while the macro recorder is static and does not touch the engine.
 */
#include "uVxScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ScriptLanguageHelp.h"
#include "Trash.h"

namespace {
// Gives tr() the context "TVxScript". The QT_TRANSLATE_NOOP marks in FileFunctions name the same
// context; with another one HelpEntries would find no translation for those hints.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TVxScript)
};
}  // namespace

namespace {

using pascal::TCall;
using pascal::TValue;

// On Windows the colon counts too, so "C:a.txt" splits into "C:" and "a.txt".
bool IsSeparator(QChar C) {
#ifdef Q_OS_WIN
    return C == u'\\' || C == u'/' || C == u':';
#else
    return C == u'/';
#endif
}

// Index of the last separator, -1 when there is none.
qsizetype LastSeparator(const QString& FileName) {
    // The index is signed, so an empty name starts at -1 and skips the loop. For "/films/a.mkv"
    // the scan from the end stops at 6.
    for (qsizetype I = FileName.size() - 1; I >= 0; --I)
        if (IsSeparator(FileName.at(I))) return I;
    return -1;
}

// Index of the extension's dot, -1 when the name part has no dot.
qsizetype ExtensionDot(const QString& FileName) {
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    // A dot in front of the last separator belongs to a folder: in "/a.b/c" the dot is at 2 and
    // the separator at 4, so there is no extension. With neither, -1 > -1 is false and -1 comes
    // back.
    return Dot > LastSeparator(FileName) ? Dot : -1;
}

// Climbs from the object itself through its parents to the first widget and takes that widget's
// top-level window. Without a widget on the way it gives nullptr, which makes a message box
// without a parent.
QWidget* WindowOf(QObject* Object) {
    for (; Object; Object = Object->parent())
        if (auto* Widget = qobject_cast<QWidget*>(Object)) return Widget->window();
    return nullptr;
}

QString Separator() {
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}

// Declaration is text in the script's language, the right-hand side of a type declaration. Both
// strings are read as Latin-1.
struct TTypeDeclaration {
    const char* Name;
    const char* Declaration;
};

// Registered from top to bottom, so a type that builds on another stands below it, as TFONTSTYLES
// does below TFONTSTYLE. In the enumerations a name's place is its ordinal; a name put in the
// middle shifts the ones after it.
const TTypeDeclaration kTypesBeforeColours[] = {
    {"TColor", "integer"},
    {"TFONTSTYLE", "(FSBOLD, FSITALIC, FSUNDERLINE, FSSTRIKEOUT)"},
    {"TFONTSTYLES", "set of TFONTSTYLE"},
    {"TFontPitch", "(fpDefault, fpVariable, fpFixed)"},
    {"TPenStyle", "(psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)"},
    {"TPenMode",
     "(pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
     "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)"},
    {"TBrushStyle",
     "(bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
     "bsDiagCross)"},
};

// The order counts here too: TCLSID and TIID need TGUID, TBorderStyle needs TFormBorderStyle, and
// TOwnerDrawState needs TEOwnerDrawState.
const TTypeDeclaration kTypesAfterColours[] = {
    {"HResult", "LongInt"},
    {"TGUID", "record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end;"},
    {"TCLSID", "TGUID"},
    {"TIID", "TGUID"},
    {"TPoint", "record x,y: Longint; end;"},
    {"TScrollBarKind", "(sbHorizontal, sbVertical)"},
    {"TScrollBarInc", "SmallInt"},
    {"TFormBorderStyle", "(bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)"},
    {"TBorderStyle", "TFormBorderStyle"},
    {"TWindowState", "(wsNormal, wsMinimized, wsMaximized)"},
    {"TFormStyle", "(fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)"},
    {"TPosition",
     "(poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
     "poDesktopCenter, poMainFormCenter, poOwnerFormCenter)"},
    {"TPrintScale", "(poNone, poProportional, poPrintToFit)"},
    {"TCloseAction", "(caNone, caHide, caFree, caMinimize)"},
    {"TBorderIcon", "(biSystemMenu, biMinimize, biMaximize, biHelp)"},
    {"TBorderIcons", "set of TBorderIcon"},
    {"THELPCONTEXT", "Longint"},
    {"TRect", "record Left, Top, Right, Bottom: Integer; end;"},
    {"TEditCharCase", "(ecNormal, ecUpperCase, ecLowerCase)"},
    {"TScrollStyle", "(ssNone, ssHorizontal, ssVertical, ssBoth)"},
    {"TComboBoxStyle",
     "(csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)"},
    {"TCheckBoxState", "(cbUnchecked, cbChecked, cbGrayed)"},
    {"TListBoxStyle", "(lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)"},
    {"TScrollCode",
     "(scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, "
     "scEndScroll)"},
    {"TEOwnerDrawState",
     "(odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, "
     "odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)"},
    {"TTextLayout", "( tlTop, tlCenter, tlBottom )"},
    {"TOwnerDrawState", "set of TEOwnerDrawState"},
    {"TSHORTCUT", "WORD"},
    {"TSavePreferences", "(spRegistre,spPortable,spNone)"},
};

// Value is unsigned so that HelpEntries can tell the system colours by a plain comparison with
// $FF000000; scripts get it as a signed 32-bit number.
struct TColourConstant {
    const char* Name;
    std::uint32_t Value;
};

// System colours are $FF000000 plus the system colour index; fixed colours
// are $00BBGGRR.
const TColourConstant kColours[] = {
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clWhite", 0xFFFFFF},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
};

}  // namespace

// Works on the text only and touches no file. Ext brings its own dot: "film.mkv" with ".txt" gives
// "film.txt", with "txt" it gives "filmtxt", and an empty Ext just cuts the extension off.
QString ScriptChangeFileExt(const QString& FileName, const QString& Ext) {
    const qsizetype Dot = ExtensionDot(FileName);
    return (Dot < 0 ? FileName : FileName.left(Dot)) + Ext;
}

// Without a separator -1 + 1 is 0 and the whole name comes back; a name that ends in a separator
// gives an empty string.
QString ScriptExtractFileName(const QString& FileName) {
    return FileName.mid(LastSeparator(FileName) + 1);
}

// Keeps the last separator, so this part followed by ScriptExtractFileName's is the full name
// again: "/films/a.mkv" gives "/films/" and "a.mkv".
QString ScriptExtractFilePath(const QString& FileName) {
    return FileName.left(LastSeparator(FileName) + 1);
}

// A name that starts with its only dot is all extension: ".profile" has its dot at 0 and comes
// back whole.
QString ScriptExtractFileExt(const QString& FileName) {
    const qsizetype Dot = ExtensionDot(FileName);
    return Dot < 0 ? QString() : FileName.mid(Dot);
}

TVxScript::TVxScript(QObject* Owner) : QObject(Owner) {
    CompileHandler = [this](TVxScript& Sender) { HandleCompile(Sender); };
    // The hook looks CompileHandler up at each compilation instead of keeping a copy, so a handler
    // chained in after construction takes effect. With an empty CompileHandler nothing is
    // declared.
    FEngine.SetCompileHook([this](pascal::TEngine&) {
        if (CompileHandler) CompileHandler(*this);
    });
    // A script runs on the window's thread: the window goes on answering, and
    // its abort command can reach the script.
    FEngine.SetIdleHandler([] { QCoreApplication::processEvents(); });
}

TVxScript::~TVxScript() = default;

// The program's own declarations are made first, so OnCompile's can build on them.
void TVxScript::HandleCompile(TVxScript& Sender) {
    RegisterFunctions();
    if (OnCompile) OnCompile(Sender);
}

// One row per file function. Call points to the private member that does the work, and Hint holds
// the untranslated English text.
struct TVxScript::TFileFunction {
    const char* Declaration;
    bool (TVxScript::*Call)(pascal::TCall&);
    const char* Hint;
    const char* Example;
};

const QList<TVxScript::TFileFunction>& TVxScript::FileFunctions() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. QT_TRANSLATE_NOOP only marks a hint for the translators; the translation is looked up
    // when HelpEntries runs.
    static const QList<TFileFunction> Functions = {
        {"function findfirst(dossier:widestring;masque:widestring):widestring;",
         &TVxScript::FindFirst,
         QT_TRANSLATE_NOOP(
             "TVxScript",
             "The first entry of the folder that matches the mask (wildcards * and ?), files and "
             "folders, with the folder in front; empty when none matches."),
         "S := findfirst('/tmp', '*.mkv')"},
        {"function findnext:widestring;", &TVxScript::FindNext,
         QT_TRANSLATE_NOOP(
             "TVxScript",
             "The next entry of the walk that findfirst started; empty after the last."),
         "S := findnext"},
        {"procedure findclose;", &TVxScript::FindClose,
         QT_TRANSLATE_NOOP("TVxScript", "Ends the walk of findfirst."), "findclose"},
        {"procedure showmessage(z:string);", &TVxScript::ShowMessage,
         QT_TRANSLATE_NOOP(
             "TVxScript",
             "Shows the text in a message box and waits for OK; in a run given /quit, writes it to "
             "standard error and goes on."),
         "showmessage('Done')"},
        {"procedure sleep(milli:Cardinal);", &TVxScript::Sleep,
         QT_TRANSLATE_NOOP("TVxScript", "Waits so many milliseconds."), "sleep(500)"},
        {"procedure forcedirectories(dir:widestring);", &TVxScript::ForceDirectories,
         QT_TRANSLATE_NOOP("TVxScript", "Creates the folder and every missing folder above it."),
         "forcedirectories('/tmp/a/b')"},
        {"function changefileext(fichier:widestring;ext:widestring):widestring;",
         &TVxScript::ChangeFileExt,
         QT_TRANSLATE_NOOP(
             "TVxScript", "The file name with its extension replaced (or added when it has none)."),
         "S := changefileext('film.mkv', '.txt')"},
        {"function deletefiletorecyclebin(fichier:widestring):Boolean;",
         &TVxScript::DeleteFileToRecycleBin,
         QT_TRANSLATE_NOOP(
             "TVxScript",
             "Moves the file to the trash; False when it cannot go there (it then stays where it "
             "is)."),
         "B := deletefiletorecyclebin('/tmp/old.mkv')"},
        {"procedure renamefile(oldfile,newname:widestring);", &TVxScript::RenameFile,
         QT_TRANSLATE_NOOP("TVxScript", "Renames or moves a file to the full name given."),
         "renamefile('/tmp/a.mkv', '/tmp/b.mkv')"},
        {"function extractfilename(fichier:widestring):widestring;", &TVxScript::ExtractFileName,
         QT_TRANSLATE_NOOP("TVxScript", "The name without its folder."),
         "S := extractfilename('/films/a.mkv')"},
        {"function extractfilepath(fichier:widestring):widestring;", &TVxScript::ExtractFilePath,
         QT_TRANSLATE_NOOP("TVxScript", "The folder of the name, with its last separator."),
         "S := extractfilepath('/films/a.mkv')"},
        {"function extractfileext(fichier:widestring):widestring;", &TVxScript::ExtractFileExt,
         QT_TRANSLATE_NOOP("TVxScript",
                           "The extension with its dot; empty when the name has none."),
         "S := extractfileext('/films/a.mkv')"},
    };
    return Functions;
}

void TVxScript::RegisterFunctions() {
    pascal::TEngine& E = FEngine;
    // Each lambda carries this object and one row's member pointer, and hands the member's bool
    // back to the engine. A new function needs only a member and a row in the table.
    for (const TFileFunction& Function : FileFunctions())
        E.RegisterFunction(QString::fromLatin1(Function.Declaration),
                           [this, Call = Function.Call](TCall& C) { return (this->*Call)(C); });

    // The auto parameter takes each table as an array with its length, which the range loop needs;
    // the two tables differ in size.
    const auto Types = [&E](const auto& List) {
        for (const TTypeDeclaration& Type : List)
            E.RegisterType(QString::fromLatin1(Type.Name), QString::fromLatin1(Type.Declaration));
    };
    Types(kTypesBeforeColours);
    // The cast keeps the 32 bits and makes the system colours negative: clWindow, 0xFF000005,
    // becomes -16777211. The fixed colours stay positive.
    for (const TColourConstant& Colour : kColours)
        E.RegisterConstant(QString::fromLatin1(Colour.Name), QStringLiteral("Integer"),
                           TValue::FromInteger(std::int32_t(Colour.Value)));
    E.RegisterType(QStringLiteral("TAlignment"),
                   QStringLiteral("(taLeftJustify, taRightJustify, taCenter)"));
    // 24 * 60 * 60. HelpEntries writes this number and the next one out again as text, so a change
    // belongs in both places.
    E.RegisterConstant(QStringLiteral("SecsPerDay"), QStringLiteral("Longint"),
                       TValue::FromInteger(86400));
    // 86400 * 1000, which still fits a 32-bit Longint.
    E.RegisterConstant(QStringLiteral("MSecPerDay"), QStringLiteral("Longint"),
                       TValue::FromInteger(86400000));
    Types(kTypesAfterColours);
}

bool TVxScript::CompileScript() {
    Aborted = false;
    FMessages.clear();
    // Events are processed while a script runs, so a compilation can be asked for in the middle of
    // a run. It is refused here before the engine is touched, and Compiled keeps its value.
    if (FEngine.IsRunning()) {
        // The running script keeps its compiled program.
        FMessages << FEngine.MessageTexts();
        FMessages << Texts::tr("### Compilation Failed");
        return false;
    }
    // Joined with line feeds, entry N of Script, counted from 0, is line N + 1 of the compiled
    // text. The outcome stays in Compiled, so after a failed compilation ExecuteScript refuses to
    // run.
    Compiled = FEngine.Compile(Script.join(u'\n'), FileName);
    FMessages << FEngine.MessageTexts();
    FMessages << (Compiled ? Texts::tr("*** Compilation succeeded ***")
                           : Texts::tr("### Compilation Failed"));
    return Compiled;
}

// Returns only when the script has ended. It empties Messages first, so a caller that wants the
// compilation's report reads it before this call.
bool TVxScript::ExecuteScript() {
    FMessages.clear();
    if (!Compiled) {
        FMessages << Texts::tr("### Compilation not Ready");
        return false;
    }
    // Both signals are sent for a failed run as well, and neither when the script is not compiled.
    // ExecutionEnded goes out before the closing line is added, so a directly connected slot does
    // not yet find it in Messages.
    emit ExecutionStarted();
    const bool Ok = FEngine.Run();
    emit ExecutionEnded();
    // An aborted run that ends without an error gets no success line, since AbortScript has
    // already noted the abort.
    if (Ok) {
        if (!Aborted) FMessages << Texts::tr("*** Succesfully Executed ***");
    } else {
        FMessages << Texts::tr("### Error while executing: ") + FEngine.RunError();
    }
    return Ok;
}

// Usually reached from an event handled while the script is running, and returns into that run. No
// exception leaves it; if the engine throws, Aborted stays unset and no message is added.
void TVxScript::AbortScript() {
    try {
        FEngine.Abort();
        Aborted = true;
        FMessages << Texts::tr("*** Execution Aborted by user ***");
    } catch (...) {
    }
}

bool TVxScript::FindFirst(pascal::TCall& Call) {
    FFindFolder = Call.Arg(0).AsString();
    // FindNext puts folder and entry together without a separator of its own, so the folder must
    // end in one.
    if (!FFindFolder.endsWith(Separator())) FFindFolder += Separator();
    QString Mask = Call.Arg(1).AsString();
    // "*.*" means every entry, also those without a dot.
    if (Mask == u"*.*") Mask = QStringLiteral("*");
    // The whole listing is read now, folders first and then by name. Files that the script
    // creates, renames or deletes during the walk therefore do not change what findnext returns.
    FFindEntries =
        QDir(FFindFolder)
            .entryList({Mask},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name | QDir::DirsFirst);
    FFindNext = 0;
    // The first entry is simply the next one from position 0, and an empty listing gives the empty
    // string in the same way.
    return FindNext(Call);
}

// With "a" and "b" in "/tmp/" the calls give "/tmp/a", "/tmp/b" and then an empty string however
// often it is called again. Before any findfirst the list is empty, so the result is too.
bool TVxScript::FindNext(pascal::TCall& Call) {
    QString Entry;
    if (FFindNext < FFindEntries.size()) Entry = FFindFolder + FFindEntries.at(FFindNext++);
    Call.SetResult(TValue::FromString(Entry));
    return true;
}

// The folder may stay, since FindNext reads it only while an entry is left. A new findfirst resets
// the walk by itself, with or without this call.
bool TVxScript::FindClose(pascal::TCall&) {
    FFindEntries.clear();
    FFindNext = 0;
    return true;
}

bool TVxScript::ShowMessage(pascal::TCall& Call) {
    const QString Text = Call.Arg(0).AsString();
    // A box that nobody clicks would hold the run for ever.
    if (Unattended && Unattended()) {
        // Written in the system's 8-bit encoding, the one a terminal expects.
        std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
        std::fflush(stderr);
        return true;
    }
    // The box runs its own event loop: the script waits here until the box is closed, while the
    // program goes on handling events.
    QMessageBox::information(WindowOf(this), QApplication::applicationName(), Text,
                             QMessageBox::Ok);
    return true;
}

bool TVxScript::Sleep(pascal::TCall& Call) {
    // In short slices with the window answering in between, so that an abort
    // ends a long sleep at once.
    constexpr qint64 SliceMs = 10;
    // A negative count is raised to 0, because QDeadlineTimer takes -1 as a deadline that never
    // comes.
    QDeadlineTimer Deadline(std::max<qint64>(Call.Arg(0).AsInteger(), 0));
    while (!Deadline.hasExpired() && !FEngine.AbortRequested()) {
        // The last slice is cut to what is left: sleep(25) waits about 10, 10 and 5. Time spent on
        // events counts as well, since the loop watches a deadline and not a number of slices.
        QThread::msleep(static_cast<unsigned long>(std::min(Deadline.remainingTime(), SliceMs)));
        QCoreApplication::processEvents();
    }
    return true;
}

bool TVxScript::ForceDirectories(pascal::TCall& Call) {
    const QString Dir = Call.Arg(0).AsString();
    // An empty name is the one case that fails the call.
    if (Dir.isEmpty()) return Call.Fail(Texts::tr("Unable to create directory"));
    // mkpath also accepts a folder that already exists; a relative name starts at the current
    // folder.
    QDir().mkpath(Dir);
    return true;
}

bool TVxScript::ChangeFileExt(pascal::TCall& Call) {
    Call.SetResult(
        TValue::FromString(ScriptChangeFileExt(Call.Arg(0).AsString(), Call.Arg(1).AsString())));
    return true;
}

// setPermissions replaces the whole set, so the owner's write permission is added to the
// permissions already there. This has to come before the move, and a name that does not exist goes
// straight to RecycleFile, whose answer is the script's result.
bool TVxScript::DeleteFileToRecycleBin(pascal::TCall& Call) {
    const QString Name = Call.Arg(0).AsString();
    // A read-only file goes too, as the user asked.
    if (QFile::exists(Name))
        QFile::setPermissions(Name, QFile::permissions(Name) | QFile::WriteOwner);
    // The program's own way to the trash, which never leaves the file
    // anywhere but there or where it was.
    Call.SetResult(TValue::FromBoolean(RecycleFile(Name)));
    return true;
}

// QFile::rename does not overwrite: when the new name already exists, both files stay as they are.
bool TVxScript::RenameFile(pascal::TCall& Call) {
    QFile::rename(Call.Arg(0).AsString(), Call.Arg(1).AsString());
    return true;
}

// Like the two functions below, a wrapper around the free function that works on the name's text;
// the file need not exist.
bool TVxScript::ExtractFileName(pascal::TCall& Call) {
    Call.SetResult(TValue::FromString(ScriptExtractFileName(Call.Arg(0).AsString())));
    return true;
}

bool TVxScript::ExtractFilePath(pascal::TCall& Call) {
    Call.SetResult(TValue::FromString(ScriptExtractFilePath(Call.Arg(0).AsString())));
    return true;
}

bool TVxScript::ExtractFileExt(pascal::TCall& Call) {
    Call.SetResult(TValue::FromString(ScriptExtractFileExt(Call.Arg(0).AsString())));
    return true;
}

// The language's own entries come first, then the file functions, the colours and the two time
// constants. It is static and needs no engine, so the help is there without a compilation.
QList<TScriptHelpEntry> TVxScript::HelpEntries() {
    QList<TScriptHelpEntry> Entries = LanguageHelpEntries();
    for (const TFileFunction& Function : FileFunctions()) {
        const QString Declaration = QString::fromLatin1(Function.Declaration);
        Entries.append({HelpEntryName(Declaration), Declaration, Texts::tr(Function.Hint),
                        QString::fromLatin1(Function.Example)});
    }
    for (const TColourConstant& Colour : kColours) {
        // Six is the least number of digits, not the most: clGreen shows as $008000 and clNone as
        // $1FFFFFFF. From 0x80000000 up the signed decimal is shown, the same value a script sees:
        // clWindow is -16777211.
        const QString Name = QString::fromLatin1(Colour.Name);
        // The system colours do not fit an Integer in hexadecimal.
        const QString Value =
            Colour.Value < 0x80000000u
                ? u'$' + QStringLiteral("%1").arg(Colour.Value, 6, 16, QChar(u'0')).toUpper()
                : QString::number(std::int32_t(Colour.Value));
        Entries.append({Name, QStringLiteral("const %1: Integer = %2;").arg(Name, Value),
                        Colour.Value >= 0xFF000000u
                            ? Texts::tr("A colour of the system's scheme.")
                            : Texts::tr("A colour: $00BBGGRR, blue in the high byte."),
                        QStringLiteral("I := ") + Name});
    }
    Entries.append({QStringLiteral("SecsPerDay"),
                    QStringLiteral("const SecsPerDay: Longint = 86400;"),
                    Texts::tr("The seconds in a day."), QStringLiteral("I := SecsPerDay")});
    Entries.append({QStringLiteral("MSecPerDay"),
                    QStringLiteral("const MSecPerDay: Longint = 86400000;"),
                    Texts::tr("The milliseconds in a day."), QStringLiteral("I := MSecPerDay")});
    return Entries;
}

// The leading slashes make the line a comment in the recorded script, so a translation has to keep
// them.
QString TVxScript::MacroHeader() {
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime Now = QDateTime::currentDateTime();
    const QLocale Locale = QLocale::system();
    // The long time of the system without its time zone.
    QString TimeFormat = Locale.timeFormat(QLocale::LongFormat);
    // In a Qt time format "t" stands for the time zone; trimming then removes the space it leaves,
    // so "h:mm:ss AP t" becomes "h:mm:ss AP".
    TimeFormat.remove(u't');
    TimeFormat = TimeFormat.trimmed();
    return Texts::tr("//Macro recorder on ") + Locale.toString(Now.date(), QLocale::ShortFormat) +
           QStringLiteral(" at ") + Locale.toString(Now.time(), TimeFormat);
}

// Lines stays the caller's and must live until StopMacro, since the actions write through the bare
// pointer. A null pointer switches recording off and writes nothing.
void TVxScript::StartMacro(TMacroLines* Lines) {
    MacroLines = Lines;
    if (!Lines) return;
    Lines->Clear();
    // UTF-8, because the translated text and the system's date format may hold characters beyond
    // ASCII.
    Lines->Add(MacroHeader().toUtf8());
    Lines->Add(QByteArrayLiteral("begin"));
}

// Does nothing when no macro is being recorded, so a second call adds no second "end.". The target
// is let go, not deleted.
void TVxScript::StopMacro() {
    if (!MacroLines) return;
    MacroLines->Add(QByteArrayLiteral("end."));
    MacroLines = nullptr;
}
