#include "uVxScript.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <cstdint>

#include "Trash.h"

namespace {

using pascal::TCall;
using pascal::TValue;

bool IsSeparator(QChar C) {
#ifdef Q_OS_WIN
    return C == u'\\' || C == u'/' || C == u':';
#else
    return C == u'/';
#endif
}

// Index of the last separator, -1 when there is none.
qsizetype LastSeparator(const QString& FileName) {
    for (qsizetype I = FileName.size() - 1; I >= 0; --I)
        if (IsSeparator(FileName.at(I))) return I;
    return -1;
}

// Index of the extension's dot, -1 when the name part has no dot.
qsizetype ExtensionDot(const QString& FileName) {
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    return Dot > LastSeparator(FileName) ? Dot : -1;
}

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

struct TTypeDeclaration {
    const char* Name;
    const char* Declaration;
};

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

QString ScriptChangeFileExt(const QString& FileName, const QString& Ext) {
    const qsizetype Dot = ExtensionDot(FileName);
    return (Dot < 0 ? FileName : FileName.left(Dot)) + Ext;
}

QString ScriptExtractFileName(const QString& FileName) {
    return FileName.mid(LastSeparator(FileName) + 1);
}

QString ScriptExtractFilePath(const QString& FileName) {
    return FileName.left(LastSeparator(FileName) + 1);
}

QString ScriptExtractFileExt(const QString& FileName) {
    const qsizetype Dot = ExtensionDot(FileName);
    return Dot < 0 ? QString() : FileName.mid(Dot);
}

TVxScript::TVxScript(QObject* Owner) : QObject(Owner) {
    CompileHandler = [this](TVxScript& Sender) { HandleCompile(Sender); };
    FEngine.SetCompileHook([this](pascal::TEngine&) {
        if (CompileHandler) CompileHandler(*this);
    });
}

TVxScript::~TVxScript() = default;

void TVxScript::HandleCompile(TVxScript& Sender) {
    RegisterFunctions();
    if (OnCompile) OnCompile(Sender);
}

void TVxScript::RegisterFunctions() {
    pascal::TEngine& E = FEngine;
    const auto Bind = [&E](const char* Declaration, pascal::THostFunction Function) {
        E.RegisterFunction(QString::fromLatin1(Declaration), std::move(Function));
    };
    const auto Text = [](TCall& Call, int Index) { return Call.Arg(Index).AsString(); };

    Bind("function findfirst(dossier:widestring;masque:widestring):widestring;",
         [this](TCall& Call) { return FindFirst(Call); });
    Bind("function findnext:widestring;", [this](TCall& Call) { return FindNext(Call); });
    Bind("procedure findclose;", [this](TCall&) {
        FindClose();
        return true;
    });
    Bind("procedure showmessage(z:string);", [this, Text](TCall& Call) {
        QMessageBox::information(WindowOf(this), QApplication::applicationName(), Text(Call, 0),
                                 QMessageBox::Ok);
        return true;
    });
    Bind("procedure sleep(milli:Cardinal);", [](TCall& Call) {
        QThread::msleep(static_cast<unsigned long>(Call.Arg(0).AsInteger()));
        return true;
    });
    Bind("procedure forcedirectories(dir:widestring);", [Text](TCall& Call) {
        const QString Dir = Text(Call, 0);
        if (Dir.isEmpty()) return Call.Fail(QStringLiteral("Unable to create directory"));
        QDir().mkpath(Dir);
        return true;
    });
    Bind("function changefileext(fichier:widestring;ext:widestring):widestring;",
         [Text](TCall& Call) {
             Call.SetResult(TValue::FromString(ScriptChangeFileExt(Text(Call, 0), Text(Call, 1))));
             return true;
         });
    Bind("function deletefiletorecyclebin(fichier:widestring):Boolean;", [Text](TCall& Call) {
        const QString FileName = Text(Call, 0);
        // A read-only file goes too, as the user asked.
        QFile::setPermissions(FileName, QFile::permissions(FileName) | QFile::WriteOwner);
        Call.SetResult(TValue::FromBoolean(RecycleFile(FileName)));
        return true;
    });
    Bind("procedure renamefile(oldfile,newname:widestring);", [Text](TCall& Call) {
        QFile::rename(Text(Call, 0), Text(Call, 1));
        return true;
    });
    Bind("function extractfilename(fichier:widestring):widestring;", [Text](TCall& Call) {
        Call.SetResult(TValue::FromString(ScriptExtractFileName(Text(Call, 0))));
        return true;
    });
    Bind("function extractfilepath(fichier:widestring):widestring;", [Text](TCall& Call) {
        Call.SetResult(TValue::FromString(ScriptExtractFilePath(Text(Call, 0))));
        return true;
    });
    Bind("function extractfileext(fichier:widestring):widestring;", [Text](TCall& Call) {
        Call.SetResult(TValue::FromString(ScriptExtractFileExt(Text(Call, 0))));
        return true;
    });

    const auto Types = [&E](const auto& List) {
        for (const TTypeDeclaration& Type : List)
            E.RegisterType(QString::fromLatin1(Type.Name), QString::fromLatin1(Type.Declaration));
    };
    Types(kTypesBeforeColours);
    for (const TColourConstant& Colour : kColours)
        E.RegisterConstant(QString::fromLatin1(Colour.Name), QStringLiteral("Integer"),
                           TValue::FromInteger(std::int32_t(Colour.Value)));
    E.RegisterType(QStringLiteral("TAlignment"),
                   QStringLiteral("(taLeftJustify, taRightJustify, taCenter)"));
    E.RegisterConstant(QStringLiteral("SecsPerDay"), QStringLiteral("Longint"),
                       TValue::FromInteger(86400));
    E.RegisterConstant(QStringLiteral("MSecPerDay"), QStringLiteral("Longint"),
                       TValue::FromInteger(86400000));
    Types(kTypesAfterColours);
}

bool TVxScript::CompileScript() {
    Aborted = false;
    FMessages.clear();
    if (FEngine.IsRunning()) {
        // The running script keeps its compiled program.
        FMessages << FEngine.MessageTexts();
        FMessages << QStringLiteral("### Compilation Failed");
        return false;
    }
    Compiled = FEngine.Compile(Script.join(u'\n'));
    FMessages << FEngine.MessageTexts();
    FMessages << (Compiled ? QStringLiteral("*** Compilation succeeded ***")
                           : QStringLiteral("### Compilation Failed"));
    return Compiled;
}

bool TVxScript::ExecuteScript() {
    FMessages.clear();
    if (!Compiled) {
        FMessages << QStringLiteral("### Compilation not Ready");
        return false;
    }
    const bool Ok = FEngine.Run();
    if (Ok) {
        if (!Aborted) FMessages << QStringLiteral("*** Succesfully Executed ***");
    } else {
        FMessages << QStringLiteral("### Error while executing: ") + FEngine.RunError();
    }
    return Ok;
}

void TVxScript::AbortScript() {
    try {
        FEngine.Abort();
        Aborted = true;
        FMessages << QStringLiteral("*** Execution Aborted by user ***");
    } catch (...) {
    }
}

bool TVxScript::FindFirst(pascal::TCall& Call) {
    FFindFolder = Call.Arg(0).AsString();
    if (!FFindFolder.endsWith(Separator())) FFindFolder += Separator();
    QString Mask = Call.Arg(1).AsString();
    // "*.*" means every entry, also those without a dot.
    if (Mask == u"*.*") Mask = QStringLiteral("*");
    FFindEntries =
        QDir(FFindFolder)
            .entryList({Mask},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name | QDir::DirsFirst);
    FFindNext = 0;
    return FindNext(Call);
}

bool TVxScript::FindNext(pascal::TCall& Call) {
    QString Entry;
    if (FFindNext < FFindEntries.size()) Entry = FFindFolder + FFindEntries.at(FFindNext++);
    Call.SetResult(TValue::FromString(Entry));
    return true;
}

void TVxScript::FindClose() {
    FFindEntries.clear();
    FFindNext = 0;
}

QString TVxScript::MacroHeader() {
    const QDateTime Now = QDateTime::currentDateTime();
    const QLocale Locale = QLocale::system();
    // The long time of the system without its time zone.
    QString TimeFormat = Locale.timeFormat(QLocale::LongFormat);
    TimeFormat.remove(u't');
    TimeFormat = TimeFormat.trimmed();
    return QStringLiteral("//Macro recorder on ") +
           Locale.toString(Now.date(), QLocale::ShortFormat) + QStringLiteral(" at ") +
           Locale.toString(Now.time(), TimeFormat);
}

void TVxScript::StartMacro(TMacroLines* Lines) {
    MacroLines = Lines;
    if (!Lines) return;
    Lines->Clear();
    Lines->Add(MacroHeader().toUtf8());
    Lines->Add(QByteArrayLiteral("begin"));
}

void TVxScript::StopMacro() {
    if (!MacroLines) return;
    MacroLines->Add(QByteArrayLiteral("end."));
    MacroLines = nullptr;
}
