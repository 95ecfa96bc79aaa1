#pragma once

// The actions: every command and setting of the program is one of these. The
// same object serves the tool bar, menus and shortcuts (through QAction), the
// command line, user scripts, recorded macros and the saved preferences.
// Classes hold no user interface of their own: what a command does lives in
// the handlers that the windows attach to its events.

#include <QAction>
#include <QByteArray>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <limits>

#include "uActionPrefs.h"
#include "uVxScript.h"

namespace pascal {
class TCall;
}

using TImageList = QList<QIcon>;

using TImageChangedEvent = std::function<void(const TImageList* imglist, int imageindex)>;
using TPrepareNopeEvent = std::function<bool()>;
using TPrepareWideStringEvent = std::function<bool(QString& awidestring)>;
using TPrepareIntegerEvent = std::function<bool(std::int32_t& ainteger)>;
using TPrepareBooleanEvent = std::function<bool(bool& aBoolean)>;
using TPrepareRectEvent = std::function<bool(TRect& aRect)>;
using TApplyNopeEvent = std::function<void()>;
using TApplyWideStringEvent = std::function<void(const QString& awidestring)>;
using TApplyIntegerEvent = std::function<void(const std::int32_t& ainteger)>;
using TApplyBooleanEvent = std::function<void(const bool& aBoolean)>;
using TApplyRectEvent = std::function<void(const TRect& aRect)>;

class TCustomAbstractAction : public QAction {
    Q_OBJECT
public:
    // The owner becomes the nearest window or frame above Owner (the topmost
    // object when there is none).
    explicit TCustomAbstractAction(QObject* Owner);
    ~TCustomAbstractAction() override;

    bool IncludePrefs = true;
    QString InternalId;
    QString Variables;
    QStringList Comments;
    bool ApplyWhenLoad = false;
    QString ScriptName;
    // The key of the value in the preferences when it is not the script name
    // (a key kept from before the script name could be called).
    QString PrefsKey;
    QString PreferencesKey() const { return PrefsKey.isEmpty() ? ScriptName : PrefsKey; }
    QString Switch;
    TImageChangedEvent OnImageChanged;
    QString Category;

    virtual bool RegisterScript(TVxScript* Script) = 0;
    virtual void DoExecute() = 0;
    virtual QString GetDeclaration() = 0;
    virtual QString GetSwitchSyntax() = 0;
    virtual void Reset();
    // The text of a switch as the value; false when the text was refused,
    // which leaves the value as it was.
    virtual bool ApplyText(const QString& Text) = 0;
    virtual void DoApply() = 0;
    virtual bool LoadFromPrefs(TActionPrefs* Prefs) = 0;
    virtual bool SaveToPrefs(TActionPrefs* Prefs) = 0;

    // Sets the checked state of any action and applies it, without recording.
    static void ApplyChecked(TCustomAbstractAction* Action, bool Value);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    // Shown as tool tip and status tip.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    QString Name() const { return objectName(); }
    // Keeps the name unique among the owner's components: "naOpen" becomes
    // "naOpen2" when the owner already holds an "naOpen".
    void SetName(const QString& Value);
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence& Value);
    QList<QKeySequence> SecondaryShortCuts() const;
    void SetSecondaryShortCuts(const QList<QKeySequence>& Value);
    // Whether executing the action flips its checked state first.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    // The checked state of the platform action, set without recording or
    // applying.
    bool Checked() const { return isChecked(); }
    void SetCheckedState(bool Value);

signals:
    // The list that holds the action shows the new image.
    void ImageIndexChanged(int Index);

protected:
    // Appends a line to the macro being recorded, if any.
    static void Record(const QString& Line);
    static bool Recording() { return MacroLines != nullptr; }
    // Fills Variables with the class default the first time a text needs it.
    const QString& VariablesOr(const QString& Default);
    void ResetCommon();
    // Declares a script procedure bound to Call on this action.
    bool Bind(TVxScript* Script, const QString& Declaration,
              std::function<void(pascal::TCall&)> Call);

private:
    void Triggered();

    QString FHint;
    int FImageIndex = -1;
    bool FAutoCheck = false;
};

class TAbstractAction : public TCustomAbstractAction {
    Q_OBJECT
public:
    using TCustomAbstractAction::TCustomAbstractAction;
};

class TNopeAction : public TAbstractAction {
    Q_OBJECT
public:
    using TAbstractAction::TAbstractAction;

    TPrepareNopeEvent OnPrepare;
    TApplyNopeEvent OnApply;
    TPrepareNopeEvent BeforeSave;
    TPrepareNopeEvent OnInternalPrepare;
    TApplyNopeEvent OnInternalApply;
    TPrepareNopeEvent OnInternalBeforeSave;

    bool RegisterScript(TVxScript* Script) override;
    void DoExecute() override;
    QString GetDeclaration() override;
    QString GetSwitchSyntax() override;
    void Reset() override;
    bool ApplyText(const QString& Text) override;
    void DoApply() override;
    bool LoadFromPrefs(TActionPrefs* Prefs) override;
    bool SaveToPrefs(TActionPrefs* Prefs) override;

    QString MacroLine() const;
};

// What differs between the four actions that hold a value: its Pascal type,
// the default parameter name, how it is written in a macro line and how it
// is kept in the preferences.
template <class T>
struct TActionValue;

template <>
struct TActionValue<QString> {
    static QString PascalType() { return QStringLiteral("widestring"); }
    static QString DefaultVariables() { return QStringLiteral("aWidestring"); }
    // A quote inside is doubled, so that the line compiles.
    static QString MacroArgument(const QString& V) {
        QString Quoted = V;
        Quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + Quoted + u'\'';
    }
    static QString Read(TActionPrefs* P, const QString& Key, const QString& D) {
        return P->ReadString(Key, D);
    }
    static bool Write(TActionPrefs* P, const QString& Key, const QString& V) {
        return P->WriteString(Key, V);
    }
};

template <>
struct TActionValue<std::int32_t> {
    static QString PascalType() { return QStringLiteral("integer"); }
    static QString DefaultVariables() { return QStringLiteral("aInteger"); }
    static QString MacroArgument(std::int32_t V) { return QString::number(V); }
    static std::int32_t Read(TActionPrefs* P, const QString& Key, std::int32_t D) {
        return P->ReadInteger(Key, D);
    }
    static bool Write(TActionPrefs* P, const QString& Key, std::int32_t V) {
        return P->WriteInteger(Key, V);
    }
};

template <>
struct TActionValue<bool> {
    static QString PascalType() { return QStringLiteral("Boolean"); }
    static QString DefaultVariables() { return QStringLiteral("aBoolean"); }
    static QString MacroArgument(bool V) {
        return V ? QStringLiteral("True") : QStringLiteral("False");
    }
    static bool Read(TActionPrefs* P, const QString& Key, bool D) { return P->ReadBool(Key, D); }
    static bool Write(TActionPrefs* P, const QString& Key, bool V) { return P->WriteBool(Key, V); }
};

template <>
struct TActionValue<TRect> {
    static QString PascalType() { return QStringLiteral("TRect"); }
    static QString DefaultVariables() { return QStringLiteral("aRect"); }
    static QString MacroArgument(const TRect& V) {
        return QStringLiteral("%1,%2,%3,%4").arg(V.Left).arg(V.Top).arg(V.Right).arg(V.Bottom);
    }
    static TRect Read(TActionPrefs* P, const QString& Key, const TRect& D) {
        return P->ReadRect(Key, D);
    }
    static bool Write(TActionPrefs* P, const QString& Key, const TRect& V) {
        return P->WriteRect(Key, V);
    }
};

// An action that holds a value of type T. Scripts call SetValue; the user
// interface asks the prepare handlers for the value first.
template <class T>
class TValueAction : public TAbstractAction {
public:
    using TPrepareEvent = std::function<bool(T&)>;
    using TApplyEvent = std::function<void(const T&)>;
    using Traits = TActionValue<T>;

    using TAbstractAction::TAbstractAction;

    T Value{};
    T DefaultValue{};
    TPrepareEvent OnPrepare;
    TPrepareEvent OnDefault;
    TPrepareEvent BeforeSave;
    TApplyEvent OnApply;
    TPrepareEvent OnInternalPrepare;
    TPrepareEvent OnInternalDefault;
    TPrepareEvent OnInternalBeforeSave;
    TApplyEvent OnInternalApply;

    void SetValue(const T& NewValue) {
        Value = NewValue;
        if (Recording()) Record(MacroLine());
        DoApply();
    }

    bool RegisterScript(TVxScript* Script) override;

    void DoExecute() override {
        if (!OnPrepare && !OnInternalPrepare) return;
        T Local{};
        if (OnPrepare && !OnPrepare(Local)) return;
        if (OnInternalPrepare && !OnInternalPrepare(Local)) return;
        SetValue(Local);
    }

    QString GetDeclaration() override {
        return QStringLiteral("procedure ") + ScriptName + QStringLiteral("(const ") +
               VariablesOr(Traits::DefaultVariables()) + u':' + Traits::PascalType() +
               QStringLiteral(");");
    }

    QString GetSwitchSyntax() override {
        return u'/' + Switch + u'=' + VariablesOr(Traits::DefaultVariables());
    }

    void Reset() override {
        ResetCommon();
        OnInternalPrepare = nullptr;
        OnInternalDefault = nullptr;
        OnInternalBeforeSave = nullptr;
        OnInternalApply = nullptr;
    }

    void DoApply() override {
        if (OnApply) OnApply(Value);
        if (OnInternalApply) OnInternalApply(Value);
    }

    bool LoadFromPrefs(TActionPrefs* Prefs) override {
        try {
            if (OnDefault) OnDefault(DefaultValue);
            if (OnInternalDefault) OnInternalDefault(DefaultValue);
            Value = StoredValue(Prefs);
            if (ApplyWhenLoad) DoApply();
            return true;
        } catch (...) {
            return false;
        }
    }

    bool SaveToPrefs(TActionPrefs* Prefs) override {
        try {
            if (BeforeSave) BeforeSave(Value);
            if (OnInternalBeforeSave) OnInternalBeforeSave(Value);
            return Traits::Write(Prefs, PreferencesKey(), Value);
        } catch (...) {
            return false;
        }
    }

    QString MacroLine() const {
        return QStringLiteral("    ") + ScriptName + u'(' + Traits::MacroArgument(Value) +
               QStringLiteral(");");
    }

protected:
    // The value kept in the preferences, or the default.
    virtual T StoredValue(TActionPrefs* Prefs) {
        return Traits::Read(Prefs, PreferencesKey(), DefaultValue);
    }
};

extern template class TValueAction<QString>;
extern template class TValueAction<std::int32_t>;
extern template class TValueAction<bool>;
extern template class TValueAction<TRect>;

class TWidestringAction : public TValueAction<QString> {
    Q_OBJECT
public:
    using TValueAction::TValueAction;
    // Taken as it is, blanks included.
    bool ApplyText(const QString& Text) override;
};

// A whole number within Minimum and Maximum. A value outside them is never
// taken: a switch's is refused and told through OnRefused, a script's call
// fails, and one kept in the preferences gives the default, told too.
class TIntegerAction : public TValueAction<std::int32_t> {
    Q_OBJECT
public:
    using TValueAction::TValueAction;

    std::int32_t Minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t Maximum = std::numeric_limits<std::int32_t>::max();
    // Says why a switch's value was refused or a kept value replaced.
    std::function<void(const QString& Message)> OnRefused;

    bool InRange(std::int64_t Number) const { return Number >= Minimum && Number <= Maximum; }
    // "a whole number from 1 to 2147483647"
    QString RangeText() const;

    // A decimal number; text that is not one gives -1, which is refused too
    // when it is out of range.
    bool ApplyText(const QString& Text) override;
    bool RegisterScript(TVxScript* Script) override;

protected:
    std::int32_t StoredValue(TActionPrefs* Prefs) override;

private:
    void Refuse(const QString& Message) const;
};

class TBooleanAction : public TValueAction<bool> {
    Q_OBJECT
public:
    using TValueAction::TValueAction;
    bool ApplyText(const QString& Text) override;
};

class TRectAction : public TValueAction<TRect> {
    Q_OBJECT
public:
    using TValueAction::TValueAction;
    // "(left, top, right, bottom)"; anything else is refused.
    bool ApplyText(const QString& Text) override;
};

// A two-state action: its checked state is its value, and its caption, hint
// and image follow the state.
class TCheckAction : public TCustomAbstractAction {
    Q_OBJECT
public:
    explicit TCheckAction(QObject* Owner);

    QString TrueCaption;
    QString FalseCaption;
    int TrueImageIndex = -1;
    int FalseImageIndex = -1;
    QString TrueHint;
    QString FalseHint;
    TApplyNopeEvent OnTrueApply;
    TApplyNopeEvent OnFalseApply;
    TPrepareNopeEvent OnPrepare;
    TPrepareBooleanEvent OnDefault;
    TPrepareBooleanEvent BeforeSave;
    TApplyNopeEvent OnInternalTrueApply;
    TApplyNopeEvent OnInternalFalseApply;
    TPrepareNopeEvent OnInternalPrepare;
    TPrepareBooleanEvent OnInternalDefault;
    TPrepareBooleanEvent OnInternalBeforeSave;

    bool DefaultValue() const { return FDefaultValue; }
    // Also shows the default state, without recording or applying.
    void SetDefaultValue(bool Value);

    void SetChecked(bool Value);
    void Toggle();

    bool RegisterScript(TVxScript* Script) override;
    void DoExecute() override;
    QString GetDeclaration() override;
    QString GetSwitchSyntax() override;
    void Reset() override;
    bool ApplyText(const QString& Text) override;
    void DoApply() override;
    bool LoadFromPrefs(TActionPrefs* Prefs) override;
    bool SaveToPrefs(TActionPrefs* Prefs) override;

    QString MacroLine() const;

private:
    // Caption, hint and image of the current state.
    void ShowState();

    bool FDefaultValue = false;
};

// Text read as a switch value: true for "true", "vrai", "t", "v" (case and
// surrounding blanks ignored) and for any integer but 0.
bool TextToBoolean(const QString& Text);
// Text read as "(left, top, right, bottom)"; false when it is not of that form.
bool TextToRect(const QString& Text, TRect& Rect);
