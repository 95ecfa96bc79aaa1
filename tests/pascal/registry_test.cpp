// The host registry: every declaration the program registers is accepted,
// a call from a script reaches its C++ callable with the right values, and
// a declaration that cannot be accepted fails alone.
#include <gtest/gtest.h>

#include "PascalEngine.h"

namespace {

using pascal::TCall;
using pascal::TEngine;
using pascal::TValue;

// Accepts the call and does nothing else. It is bound even to functions with a result, since the
// scripts here do not call those; a callable whose value is used has to set it with SetResult.
bool Ok(TCall&) { return true; }

// The file functions the script engine binding registers.
const char* const kFileFunctions[] = {
    "function findfirst(dossier:widestring;masque:widestring):widestring;",
    "function findnext:widestring;",
    "procedure findclose;",
    "procedure showmessage(z:string);",
    "procedure sleep(milli:Cardinal);",
    "procedure forcedirectories(dir:widestring);",
    "function changefileext(fichier:widestring;ext:widestring):widestring;",
    "function deletefiletorecyclebin(fichier:widestring):Boolean;",
    "procedure renamefile(oldfile,newname:widestring);",
    "function extractfilename(fichier:widestring):widestring;",
    "function extractfilepath(fichier:widestring):widestring;",
    "function extractfileext(fichier:widestring):widestring;",
};

// Types before the colour constants, in registration order.
const std::pair<const char*, const char*> kTypesBefore[] = {
    {"TColor", "integer"},
    {"TFONTSTYLE", "(FSBOLD, FSITALIC, FSUNDERLINE, FSSTRIKEOUT)"},
    {"TFONTSTYLES", "set of TFONTSTYLE"},
    {"TFontPitch", "(fpDefault, fpVariable, fpFixed)"},
    {"TPenStyle", "(psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)"},
    {"TPenMode",
     "(pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
     "pmMergeNotPen, "
     "pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)"},
    {"TBrushStyle",
     "(bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
     "bsDiagCross)"},
};

// Values are unsigned, so 0xFF000000 is handed over as 4278190080; registered as an Integer, it
// reads as -16777216 in a script. Red is in the low byte: clRed is 0x0000FF, or 255, and clBlue
// 0xFF0000. Two names may share a value, as clSilver and clLtGray do.
const std::pair<const char*, uint32_t> kColours[] = {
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

// The order matters, because a type may name only those registered before it: TCLSID and TIID need
// TGUID, TBorderStyle needs TFormBorderStyle, and the two set types need their enumerations. A new
// entry belongs below the types it uses.
const std::pair<const char*, const char*> kTypesAfter[] = {
    {"TAlignment", "(taLeftJustify, taRightJustify, taCenter)"},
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
     "poDesktopCenter, "
     "poMainFormCenter, poOwnerFormCenter)"},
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
     "(odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, "
     "odNoAccel, "
     "odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)"},
    {"TTextLayout", "( tlTop, tlCenter, tlBottom )"},
    {"TOwnerDrawState", "set of TEOwnerDrawState"},
    {"TSHORTCUT", "WORD"},
    {"TSavePreferences", "(spRegistre,spPortable,spNone)"},
};

// What the program's own registrations do, in their order.
void RegisterProgram(TEngine& e, std::vector<std::string>& failures) {
    // Notes the name of a refused registration and carries on, so a single run lists all the
    // refusals instead of stopping at the first.
    auto check = [&](bool ok, const QString& what) {
        if (!ok) failures.push_back(what.toStdString());
    };
    // These can come before the type tables, as their parameters and results use built-in types
    // alone.
    for (const char* f : kFileFunctions)
        check(e.RegisterFunction(QString::fromLatin1(f), Ok), QString::fromLatin1(f));
    // Within this table TFONTSTYLES relies on TFONTSTYLE, registered one entry earlier.
    for (const auto& [n, d] : kTypesBefore)
        check(e.RegisterType(QString::fromLatin1(n), QString::fromLatin1(d)),
              QString::fromLatin1(n));
    // The colours are declared as Integer, not as TColor. A script can still assign them to a
    // TColor variable, which is an integer as well.
    for (const auto& [n, v] : kColours)
        check(e.RegisterConstant(QString::fromLatin1(n), QStringLiteral("Integer"),
                                 TValue::FromInteger(v)),
              QString::fromLatin1(n));
    for (const auto& [n, d] : kTypesAfter)
        check(e.RegisterType(QString::fromLatin1(n), QString::fromLatin1(d)),
              QString::fromLatin1(n));
    // 24 * 60 * 60 = 86400.
    check(e.RegisterConstant(QStringLiteral("SecsPerDay"), QStringLiteral("Longint"),
                             TValue::FromInteger(86400)),
          QStringLiteral("SecsPerDay"));
    // A thousand times the value above, 86400000, which still fits in a 32-bit Longint.
    check(e.RegisterConstant(QStringLiteral("MSecPerDay"), QStringLiteral("Longint"),
                             TValue::FromInteger(86400000)),
          QStringLiteral("MSecPerDay"));
}

// The declarations of the program's actions as their GetDeclaration
// builds them (a check action's two lines joined by CR LF).
const char* const kActionDeclarations[] = {
    "procedure OpenFile(const aWidestring:widestring);",
    "procedure PasteFile;",
    "procedure Abort;",
    "procedure OpenParentFolder(const aWidestring:widestring);",
    "procedure Fichiermkvmerge(const aWidestring:widestring);",
    "procedure SaveFolder(const aWidestring:widestring);",
    "procedure SameFolder(const aBoolean:Boolean);",
    "procedure Fix;",
    "procedure TempFolder(const aWidestring:widestring);",
    "procedure Tolerance(const aInteger:integer);",
    "procedure setScript(const fDoTrue:Boolean);\r\nprocedure Script;",
    "procedure setHelp(const fDoTrue:Boolean);\r\nprocedure Help;",
    "procedure setAbout(const fDoTrue:Boolean);\r\nprocedure About;",
    "procedure setSettings(const fDoTrue:Boolean);\r\nprocedure Settings;",
    "procedure Quit;",
    "procedure EMail;",
    "procedure HomePage;",
    "procedure FormSave(const aRect:TRect);",
    "procedure PrefsIni;",
    "procedure PrefsNone;",
    "procedure PrefsReg;",
};

// Runs the whole set of registrations in a single compilation, so a clash between two tables would
// show up as well as a faulty entry. The script can be empty, since the hook runs during Compile
// in any case.
TEST(Registry, AcceptsEveryRegistrationOfTheProgram) {
    std::vector<std::string> failures;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        // Comes first because FormSave, among the action declarations, takes a TRect, which this
        // call registers.
        RegisterProgram(e, failures);
        // An entry with two lines is passed in one call, and one callable then serves both
        // procedures.
        for (const char* d : kActionDeclarations)
            if (!e.RegisterFunction(QString::fromLatin1(d), Ok)) failures.push_back(d);
    });
    ASSERT_TRUE(engine.Compile(QStringLiteral("begin end.")));
    // The streamed part is evaluated only when the expectation fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    // Refusals show up as hints without making Compile fail, so the message list is checked in
    // addition to the answers.
    EXPECT_TRUE(engine.Messages().empty())
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
}

// Goes beyond acceptance: the script declares variables of the registered types, computes with the
// constants and prints the results, which are then compared as one string.
TEST(Registry, RegisteredTypesAndConstantsWorkInScripts) {
    std::vector<std::string> failures;
    QStringList out;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        // Registers the types and constants before the script's own text is compiled, so that its
        // declarations can refer to them.
        RegisterProgram(e, failures);
        e.RegisterFunction(QStringLiteral("procedure Print(const s: string);"), [&](TCall& c) {
            out << c.Arg(0).AsString();
            return true;
        });
    });
    // Each Print covers one group: colours, large values, the nested array in a record, an
    // enumeration, a set and a sum of mixed integer types. Names are written in another case than
    // registered, such as fsItalic for FSITALIC, since Pascal ignores case.
    const char* script = R"(
var g: TGUID; p: TSavePreferences; fs: TFONTSTYLES; c: TColor; r: TRect; pt: TPoint; sc: TSHORTCUT;
begin
  Print(IntToStr(clScrollBar) + ' ' + IntToHex(clScrollBar, 8) + ' ' + IntToHex(clInfoBk, 8));
  Print(IntToStr(clWhite) + ' ' + IntToStr(clNone) + ' ' + IntToStr(MSecPerDay div SecsPerDay));
  g.D4[7] := 200; g.D1 := $FFFFFFFF;
  Print(IntToStr(g.D4[7]) + ' ' + IntToStr(g.D1) + ' ' + IntToStr(High(g.D4)));
  p := spPortable;
  Print(IntToStr(Ord(p)) + ' ' + IntToStr(Ord(High(TSavePreferences))));
  fs := [FSBOLD, fsItalic];
  if (fsBold in fs) and not (fsUnderline in fs) then Print('set ok');
  c := clRed;
  r.Right := 640; pt.x := -1; sc := 65535;
  Print(IntToStr(c + r.Right + pt.x + sc) + ' ' + IntToStr(Ord(tlBottom)) + ' ' + IntToStr(Ord(bsSizeToolWin)));
end.
)";
    ASSERT_TRUE(engine.Compile(QString::fromUtf8(script)))
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(engine.Run()) << engine.RunError().toStdString();
    // The pieces are joined with '|', one for each Print. 4278190080 less 2 to the power of 32 is
    // -16777216, while D1 as a LongWord keeps 4294967295. clNone is 536870911, and 86400000 div
    // 86400 is 1000. The last sum is 255 + 640 - 1 + 65535 = 66429. Enumerations count from 0, so
    // spPortable is 1, tlBottom 2 and bsSizeToolWin 5.
    EXPECT_EQ(out.join(QLatin1Char('|')).toStdString(),
              "-16777216 FF000000 FF000018|16777215 536870911 1000|200 4294967295 7|1 2|set "
              "ok|66429 2 5");
}

// A stand-in for an action: the engine knows nothing of enabled.
struct TFakeAction {
    // No callable looks at this, and the test expects it to be false still after Fix has run.
    bool enabled = false;
    QString text;
    // Wide enough for what AsInteger returns, whatever integer type the script declared.
    int64_t number = 0;
    bool flag = false;
    // Counts calls, which tells a callable that ran once from one that ran twice or not at all.
    int applied = 0;
    // Grows with each call that passes a record; the callable appends and does not clear it first.
    QList<int64_t> rect;
};

// Compile stores the callables and Run invokes them, so what they capture by reference must live
// until the run is over. That is why the actions and the list of calls are locals of the test and
// not of the hook.
TEST(Registry, CallsReachTheCallableWithTheirValues) {
    TFakeAction open, tolerance, same, form, fix, check;
    QStringList calls;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        // FormSave below names this type, and a declaration that mentions an unknown type is
        // refused.
        e.RegisterType(QStringLiteral("TRect"),
                       QStringLiteral("record Left, Top, Right, Bottom: Integer; end;"));
        e.RegisterFunction(QStringLiteral("procedure OpenFile(const aWidestring:widestring);"),
                           [&](TCall& c) {
                               open.text = c.Arg(0).AsString();
                               ++open.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure Tolerance(const aInteger:integer);"),
                           [&](TCall& c) {
                               tolerance.number = c.Arg(0).AsInteger();
                               ++tolerance.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure SameFolder(const aBoolean:Boolean);"),
                           [&](TCall& c) {
                               same.flag = c.Arg(0).AsBoolean();
                               ++same.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure FormSave(const aRect:TRect);"), [&](TCall& c) {
            // Reads the record field by field through Item, whose index follows the declaration: 0
            // is Left with 10, 1 is Top with -20, 2 is Right with 30 and 3 is Bottom with 40.
            for (int i = 0; i < c.Arg(0).Count(); ++i) form.rect << c.Arg(0).Item(i).AsInteger();
            ++form.applied;
            return true;
        });
        e.RegisterFunction(QStringLiteral("procedure Fix;"), [&](TCall&) {
            ++fix.applied;  // runs although the action is disabled
            return true;
        });
        // One callable for both procedures of a check action.
        e.RegisterFunction(
            QStringLiteral("procedure setScript(const fDoTrue:Boolean);\r\nprocedure Script;"),
            [&](TCall& c) {
                // With one callable for two procedures, the name tells which was called. It has
                // the declared spelling even when the script writes SCRIPT, so an exact comparison
                // works. Arg(0) is read only for setScript, as Script has no parameters.
                if (c.Name() == QLatin1String("setScript"))
                    check.flag = c.Arg(0).AsBoolean();
                else
                    check.flag = !check.flag;
                calls << c.Name();
                return true;
            });
    });
    const QString script = QStringLiteral(
        "var r: TRect;\n"
        "begin\n"
        "  OpenFile('/home/ünïcode/vidéo 日本.mkv');\n"
        "  Tolerance(750);\n"
        "  SameFolder(True);\n"
        "  r.Left := 10; r.Top := -20; r.Right := 30; r.Bottom := 40;\n"
        "  FormSave(r);\n"
        "  fix;\n"
        "  setScript(True); Script; SCRIPT;\n"
        "end.");
    // The compiler's messages are added to the output if this fails; without a compiled script the
    // run below would mean nothing.
    ASSERT_TRUE(engine.Compile(script))
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(engine.Run()) << engine.RunError().toStdString();
    // The path must come back unchanged, including its accented and Japanese characters.
    EXPECT_EQ(open.text, QStringLiteral("/home/ünïcode/vidéo 日本.mkv"));
    EXPECT_EQ(tolerance.number, 750);
    EXPECT_TRUE(same.flag);
    EXPECT_EQ(form.rect, (QList<int64_t>{10, -20, 30, 40}));
    EXPECT_FALSE(fix.enabled);
    EXPECT_EQ(fix.applied, 1);
    // Three calls act on the flag in turn: set to true, switched to false, switched to true.
    EXPECT_TRUE(check.flag);
    // The last call was written SCRIPT, yet it is listed under its declared name.
    EXPECT_EQ(calls, (QStringList{"setScript", "Script", "Script"}));
}

// The first answer decides whether Help is tried at all, so second turns true only when both were
// accepted.
TEST(Registry, CheckActionRegistersItsTwoProceduresOneByOne) {
    bool second = false;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        if (e.RegisterFunction(QStringLiteral("procedure setHelp(const aBoolean:Boolean);"), Ok))
            second = e.RegisterFunction(QStringLiteral("procedure Help;"), Ok);
    });
    // Uses both procedures, which makes compilation fail if either is unknown. The script is not
    // run.
    ASSERT_TRUE(engine.Compile(QStringLiteral("begin setHelp(False); Help; end.")));
    EXPECT_TRUE(second);
}

// A name with a blank must not spoil the registrations after it. The flags start as true and
// false, the reverse of what is expected, so a hook that was not called is noticed.
TEST(Registry, ADeclarationWithABlankFailsAloneWithAHint) {
    bool moveOn = true;
    bool after = false;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        moveOn =
            e.RegisterFunction(QStringLiteral("procedure Move on(const aBoolean:Boolean);"), Ok);
        after = e.RegisterFunction(QStringLiteral("procedure Fix;"), Ok);
    });
    // Succeeds in spite of the refusal, because that is reported as a hint, not as an error.
    ASSERT_TRUE(engine.Compile(QStringLiteral("begin Fix; end.")));
    EXPECT_FALSE(moveOn);
    EXPECT_TRUE(after);
    // Stops the test if the list is empty, before its first entry is read.
    ASSERT_EQ(engine.Messages().size(), 1u);
    EXPECT_EQ(engine.Messages()[0].kind, pascal::TMessage::Kind::Hint);
    // The column counts from 1 within the declaration: "procedure " ends at 10 and "Move " at 15,
    // so the unexpected word starts at 16.
    EXPECT_EQ(engine.MessageTexts()[0].toStdString(),
              "[Hint]: Declaration 'procedure Move on(const aBoolean:Boolean);' not accepted: "
              "';' expected but 'on' found at column 16");
}

// Alternates refused and accepted registrations and gathers the answers in order. The script
// afterwards uses only what was accepted.
TEST(Registry, FailedRegistrationsLeaveNothingBehind) {
    TEngine engine;
    std::vector<bool> answers;
    engine.SetCompileHook([&](TEngine& e) {
        // The name is a reserved word of Pascal, so it cannot name a procedure.
        answers.push_back(
            e.RegisterFunction(QStringLiteral("procedure set(const aBoolean:Boolean);"), Ok));
        // The second aa makes the enumeration invalid. TGood then declares aa and bb itself, which
        // works only if nothing of TBad remains.
        answers.push_back(e.RegisterType(QStringLiteral("TBad"), QStringLiteral("(aa, bb, aa)")));
        answers.push_back(e.RegisterType(QStringLiteral("TGood"), QStringLiteral("(aa, bb)")));
        answers.push_back(e.RegisterFunction(QStringLiteral("procedure Twice;"), Ok));
        // Differs from the entry before only in case, which makes it a duplicate; the earlier
        // procedure is kept.
        answers.push_back(e.RegisterFunction(QStringLiteral("procedure twice;"), Ok));
        // A type name has to be a single identifier.
        answers.push_back(e.RegisterType(QStringLiteral("Bad Name"), QStringLiteral("Integer")));
        // The value would be fine, but its type is not known.
        answers.push_back(e.RegisterConstant(QStringLiteral("Small"), QStringLiteral("TNoSuchType"),
                                             TValue::FromInteger(3)));
        answers.push_back(
            e.RegisterFunction(QStringLiteral("procedure Unknown(a: TNoSuchType);"), Ok));
    });
    // Finds bb as a member of TGood and calls Twice, so the refusals around them did no damage.
    ASSERT_TRUE(engine.Compile(QStringLiteral("var g: TGood; begin g := bb; Twice; end.")))
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true, false, false, false, false}));
    // Six of the eight answers are false, and each refusal adds one message.
    EXPECT_EQ(engine.Messages().size(), 6u);
}

// The hook is the place to register. With no compilation under way, functions, types and constants
// are all turned down, though the declarations themselves are well formed.
TEST(Registry, RegistrationOutsideACompilationIsRefused) {
    TEngine engine;
    EXPECT_FALSE(engine.IsCompiling());
    EXPECT_FALSE(engine.RegisterFunction(QStringLiteral("procedure Fix;"), Ok));
    EXPECT_FALSE(engine.RegisterType(QStringLiteral("TColor"), QStringLiteral("integer")));
    EXPECT_FALSE(engine.RegisterConstant(QStringLiteral("X"), QStringLiteral("Integer"),
                                         TValue::FromInteger(1)));
    bool during = false;
    // Records the state from within the hook, where it must be true; before and after Compile it
    // is false.
    engine.SetCompileHook([&](TEngine& e) { during = e.IsCompiling(); });
    EXPECT_TRUE(engine.Compile(QStringLiteral("begin end.")));
    EXPECT_TRUE(during);
    EXPECT_FALSE(engine.IsCompiling());
}

// Covers the ways a callable can answer: with a string, with a Boolean, with nothing but success,
// and with a failure that ends the run.
TEST(Registry, HostFunctionsReturnValuesAndFailures) {
    TEngine engine;
    QStringList out;
    engine.SetCompileHook([&](TEngine& e) {
        e.RegisterFunction(
            QStringLiteral("function findfirst(dossier:widestring;masque:widestring):widestring;"),
            [](TCall& c) {
                // Joins both arguments, which shows that they arrive in the order of the
                // declaration: '/tmp' first, then '*.mkv'.
                c.SetResult(TValue::FromString(c.Arg(0).AsString() + QStringLiteral("/") +
                                               c.Arg(1).AsString()));
                return true;
            });
        e.RegisterFunction(
            QStringLiteral("function deletefiletorecyclebin(fichier:widestring):Boolean;"),
            [](TCall& c) {
                // True only when the accented final letter of 'café' has reached the host
                // unharmed; the script then prints 'deleted'.
                c.SetResult(TValue::FromBoolean(c.Arg(0).AsString().endsWith(QStringLiteral("é"))));
                return true;
            });
        e.RegisterFunction(QStringLiteral("procedure forcedirectories(dir:widestring);"),
                           [](TCall& c) {
                               // Returning the outcome of Fail both hands over the message and
                               // marks the call as failed, so SetResult is not needed.
                               if (c.Arg(0).AsString().isEmpty())
                                   return c.Fail(QStringLiteral("Unable to create directory"));
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure Print(const s: string);"), [&](TCall& c) {
            out << c.Arg(0).AsString();
            return true;
        });
    });
    ASSERT_TRUE(
        engine.Compile(QStringLiteral("begin\n"
                                      "  Print(findfirst('/tmp', '*.mkv'));\n"
                                      "  if deletefiletorecyclebin('café') then Print('deleted');\n"
                                      "  forcedirectories('');\n"
                                      "  Print('not reached');\n"
                                      "end.")));
    EXPECT_FALSE(engine.Run());
    // The engine puts the place of the call in front of the host's message: the fourth line of the
    // script, after an indent of two.
    EXPECT_EQ(engine.RunError().toStdString(), "(4:3): Unable to create directory");
    // The two texts printed before the failing call remain, and the Print after it did not run.
    EXPECT_EQ(out, (QStringList{"/tmp/*.mkv", "deleted"}));
}

}  // namespace
