/*
 * Lets one action be worked by a click, a script, a text or the stored preferences. A click
 * reaches DoExecute, which asks the prepare handlers first; scripts call the closures that
 * RegisterScript binds; texts come in through ApplyText. For plain and check actions these ways
 * meet in DoApply, which runs the public handlers before the internal ones, while the actions that
 * hold a value pass it to SetValue. Check actions keep their value in Qt's own checked state, so
 * that state has to be set before anything is recorded or applied.
 */
#include "uScriptAction.h"

#include <QCoreApplication>
#include <QFrame>
#include <QWidget>

namespace {
// Gives tr() the translation context TScriptAction.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TScriptAction)
};
}  // namespace

namespace {

// The nearest window or frame at or above Owner; the topmost object when
// there is none.
QObject* FormOrFrame(QObject* Owner) {
    // Walks up the parents and stops at the first match, so a frame inside a window wins over the
    // window. A null Owner gives null.
    QObject* Topmost = Owner;
    for (QObject* Object = Owner; Object; Object = Object->parent()) {
        auto* Widget = qobject_cast<QWidget*>(Object);
        if (Widget && (Widget->isWindow() || qobject_cast<QFrame*>(Widget))) return Widget;
        Topmost = Object;
    }
    return Topmost;
}

// Blanks and control characters off both ends.
QString TrimControl(const QString& Text) {
    // Cuts characters up to U+0020, so control characters go as well as blanks. A text of nothing
    // else ends with First equal to Last and comes out empty.
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && Text.at(First) <= u' ') ++First;
    while (Last > First && Text.at(Last - 1) <= u' ') --Last;
    return Text.mid(First, Last - First);
}

const QString Indent = QStringLiteral("    ");

QString BooleanText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// A script's argument as the action's value type.
void FromScript(const pascal::TValue& Argument, QString& Value) { Value = Argument.AsString(); }
void FromScript(const pascal::TValue& Argument, std::int32_t& Value) {
    // Keeps the low 32 bits. TIntegerAction has its own RegisterScript, which checks the range
    // before cutting.
    Value = std::int32_t(Argument.AsInteger());
}
void FromScript(const pascal::TValue& Argument, bool& Value) { Value = Argument.AsBoolean(); }
void FromScript(const pascal::TValue& Argument, TRect& Value) {
    // Value keeps what it held when there are fewer than four items.
    if (Argument.Count() < 4) return;
    Value = {std::int32_t(Argument.Item(0).AsInteger()), std::int32_t(Argument.Item(1).AsInteger()),
             std::int32_t(Argument.Item(2).AsInteger()),
             std::int32_t(Argument.Item(3).AsInteger())};
}

}  // namespace

// --- TCustomAbstractAction ---

TCustomAbstractAction::TCustomAbstractAction(QObject* Owner) : QAction(FormOrFrame(Owner)) {
    // The parent, which destroys the action, is the window or frame found above Owner and not
    // Owner itself. SetName looks for clashing names under that same parent.
    connect(this, &QAction::triggered, this, &TCustomAbstractAction::Triggered);
}

TCustomAbstractAction::~TCustomAbstractAction() = default;

// On a click on an unchecked TCheckAction without AutoCheck, Qt has already checked it. Putting
// that back lets DoExecute flip it once, after the prepare handlers agreed, so a refusal leaves
// the state as it was.
void TCustomAbstractAction::Triggered() {
    // Qt flips a checkable action before it reports the trigger; without
    // AutoCheck the state changes only through the action's own steps.
    if (isCheckable() && !FAutoCheck) setChecked(!isChecked());
    DoExecute();
}

void TCustomAbstractAction::Reset() { ResetCommon(); }

// Kept apart from Reset so that the overriding versions can share it and then clear their own
// handlers.
void TCustomAbstractAction::ResetCommon() {
    Category.clear();
    ScriptName.clear();
    setShortcuts(QList<QKeySequence>());
}

// Sets the state and runs the handlers without asking the prepare handlers and without recording a
// macro line.
void TCustomAbstractAction::ApplyChecked(TCustomAbstractAction* Action, bool Value) {
    Action->SetCheckedState(Value);
    Action->DoApply();
}

void TCustomAbstractAction::SetHint(const QString& Value) {
    FHint = Value;
    setToolTip(Value);
    setStatusTip(Value);
}

void TCustomAbstractAction::SetImageIndex(int Value) {
    // An unchanged index sends no signal.
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    emit ImageIndexChanged(Value);
}

// Makes the name unique among all objects below the parent, at any depth. Without a parent, or
// with an empty name, it is set unchecked.
void TCustomAbstractAction::SetName(const QString& Value) {
    if (Value == objectName()) return;
    QObject* Owner = parent();
    if (!Owner || Value.isEmpty()) {
        setObjectName(Value);
        return;
    }
    const auto Taken = [this, Owner](const QString& Candidate) {
        for (QObject* Component : Owner->findChildren<QObject*>(Candidate))
            if (Component != this) return true;
        return false;
    };
    QString Unique = Value;
    // A candidate also counts as taken when it exists with an underscore behind it. With Fix and
    // Fix2_ present, Fix and Fix2 are both passed over and Fix3 is chosen.
    for (int Number = 2; Taken(Unique) || Taken(Unique + u'_'); ++Number)
        Unique = Value + QString::number(Number);
    setObjectName(Unique);
}

// Qt's first key sequence is the main shortcut: that one is replaced, and the secondary ones
// behind it are kept.
void TCustomAbstractAction::SetShortCut(const QKeySequence& Value) {
    QList<QKeySequence> Keys = shortcuts();
    if (Keys.isEmpty())
        Keys.append(Value);
    else
        Keys[0] = Value;
    setShortcuts(Keys);
}

QList<QKeySequence> TCustomAbstractAction::SecondaryShortCuts() const { return shortcuts().mid(1); }

void TCustomAbstractAction::SetSecondaryShortCuts(const QList<QKeySequence>& Value) {
    setShortcuts(QList<QKeySequence>{shortcut()} + Value);
}

void TCustomAbstractAction::SetAutoCheck(bool Value) {
    FAutoCheck = Value;
    // Turning AutoCheck off leaves the action checkable, since it may still hold a state.
    if (Value) setCheckable(true);
}

void TCustomAbstractAction::SetCheckedState(bool Value) {
    // A Qt action keeps a checked state only while it is checkable.
    if (Value) setCheckable(true);
    setChecked(Value);
}

void TCustomAbstractAction::Record(const QString& Line) {
    if (MacroLines) MacroLines->Add(Line.toUtf8());
}

// The first call on an empty Variables stores Default there, so later calls return that same text
// whatever default they pass.
const QString& TCustomAbstractAction::VariablesOr(const QString& Default) {
    if (Variables.isEmpty()) Variables = Default;
    return Variables;
}

// Returns false when there is no script or when the engine refuses the declaration.
bool TCustomAbstractAction::Bind(TVxScript* Script, const QString& Declaration,
                                 std::function<void(pascal::TCall&)> Call) {
    if (!Script) return false;
    // A compiled script may outlive the action it calls.
    QPointer<TCustomAbstractAction> Self(this);
    return Script->Engine().RegisterFunction(
        Declaration, [Self, Call = std::move(Call)](pascal::TCall& Arguments) {
            // Call holds a bare pointer to the action, so this test has to come before it runs.
            // QPointer turns null once the action is destroyed, and the script then gets an error
            // message instead.
            if (!Self)
                return Arguments.Fail(
                    Texts::tr("The action of %1 no longer exists").arg(Arguments.Name()));
            Call(Arguments);
            return true;
        });
}

// --- TNopeAction ---

bool TNopeAction::RegisterScript(TVxScript* Script) {
    // Scripts apply at once: no prepare step, no recording.
    return Bind(Script, GetDeclaration(), [this](pascal::TCall&) { DoApply(); });
}

void TNopeAction::DoExecute() {
    if (Recording()) Record(MacroLine());
    // A handler that is not set counts as consent; one that answers false stops the action before
    // DoApply.
    if (OnPrepare && !OnPrepare()) return;
    if (OnInternalPrepare && !OnInternalPrepare()) return;
    DoApply();
}

QString TNopeAction::GetDeclaration() { return QStringLiteral("procedure ") + ScriptName + u';'; }

QString TNopeAction::GetSwitchSyntax() { return u'/' + Switch; }

// The public handlers, such as OnApply and OnPrepare, stay in place; the internal ones are
// dropped.
void TNopeAction::Reset() {
    ResetCommon();
    OnInternalPrepare = nullptr;
    OnInternalApply = nullptr;
    OnInternalBeforeSave = nullptr;
}

// There is no value to take, so the text is ignored and the action simply runs.
bool TNopeAction::ApplyText(const QString&) {
    DoApply();
    return true;
}

void TNopeAction::DoApply() {
    if (OnApply) OnApply();
    if (OnInternalApply) OnInternalApply();
}

// Nothing is read, as there is no value to restore. An exception from a handler turns into false
// and does not reach the caller.
bool TNopeAction::LoadFromPrefs(TActionPrefs*) {
    try {
        if (ApplyWhenLoad) DoApply();
        return true;
    } catch (...) {
        return false;
    }
}

// Runs the handlers that go before saving but writes nothing itself.
bool TNopeAction::SaveToPrefs(TActionPrefs*) {
    try {
        if (BeforeSave) BeforeSave();
        if (OnInternalBeforeSave) OnInternalBeforeSave();
        return true;
    } catch (...) {
        return false;
    }
}

QString TNopeAction::MacroLine() const { return Indent + ScriptName + u';'; }

// --- the actions that hold a value ---

template <class T>
bool TValueAction<T>::RegisterScript(TVxScript* Script) {
    return Bind(Script, GetDeclaration(), [this](pascal::TCall& Call) {
        // Starts as zero, false or an empty text, so a rectangle argument with too few items
        // arrives as all zeros.
        T Argument{};
        FromScript(Call.Arg(0), Argument);
        SetValue(Argument);
    });
}

// The template's body is in this source file, so another value type needs a line here and a
// FromScript overload above, or the program will not link.
template class TValueAction<QString>;
template class TValueAction<std::int32_t>;
template class TValueAction<bool>;
template class TValueAction<TRect>;

bool TWidestringAction::ApplyText(const QString& Text) {
    SetValue(Text);
    return true;
}

QString TIntegerAction::RangeText() const {
    return Texts::tr("a whole number from %1 to %2").arg(Minimum).arg(Maximum);
}

bool TIntegerAction::ApplyText(const QString& Text) {
    bool Ok = false;
    const int Number = Text.toUtf8().toInt(&Ok, 10);
    // Text that is no number, or one too large for an int, is read as -1 and then judged by the
    // range. With a range from 0 to 255, "abc" is refused and the old value stays.
    const std::int32_t Read = Ok ? Number : -1;
    if (!InRange(Read)) {
        Refuse(Texts::tr("\"%1\" is not a value for %2: it takes %3. %2 stays %4.")
                   .arg(Text, ScriptName, RangeText())
                   .arg(Value));
        return false;
    }
    SetValue(Read);
    return true;
}

bool TIntegerAction::RegisterScript(TVxScript* Script) {
    return Bind(Script, GetDeclaration(), [this](pascal::TCall& Call) {
        // Checked before it is cut to 32 bits, so that no large number comes
        // through as a small one.
        const std::int64_t Number = Call.Arg(0).AsInteger();
        // Cut first, 4294967301 would arrive as 5 and could pass the test.
        if (!InRange(Number)) {
            Call.Fail(Texts::tr("%1 takes %2, not %3").arg(ScriptName, RangeText()).arg(Number));
            return;
        }
        SetValue(std::int32_t(Number));
    });
}

// A missing or blank entry gives the default without a message; an entry that cannot be used gives
// the default and tells why.
std::int32_t TIntegerAction::StoredValue(TActionPrefs* Prefs) {
    // Read as text, so that what a store cannot read as a number is told as
    // well as a number out of range.
    const QString Stored = Prefs->ReadString(PreferencesKey(), QString()).trimmed();
    if (Stored.isEmpty()) return DefaultValue;
    bool Ok = false;
    // Read as 64 bits, so that 3000000000 is still a number here and fails by the range.
    const qlonglong Number = Stored.toLongLong(&Ok, 10);
    if (Ok && InRange(Number)) return std::int32_t(Number);
    Refuse(Texts::tr("The %1 kept in the settings, \"%2\", is not %3: %4 is used instead.")
               .arg(ScriptName, Stored, RangeText())
               .arg(DefaultValue));
    return DefaultValue;
}

void TIntegerAction::Refuse(const QString& Message) const {
    if (OnRefused) OnRefused(Message);
}

bool TBooleanAction::ApplyText(const QString& Text) {
    SetValue(TextToBoolean(Text));
    return true;
}

bool TRectAction::ApplyText(const QString& Text) {
    TRect Rect;
    // A text that is no rectangle leaves the value alone and runs nothing.
    if (!TextToRect(Text, Rect)) return false;
    SetValue(Rect);
    return true;
}

// Words are compared without regard to case. Other texts count by their number: "1" and "-2" are
// true, while "0", "yes" and an empty text are false.
bool TextToBoolean(const QString& Text) {
    const QString Word = TrimControl(Text).toLower();
    if (Word == u"true" || Word == u"vrai" || Word == u"t" || Word == u"v") return true;
    bool Ok = false;
    const int Number = Word.toInt(&Ok, 10);
    return Ok && Number != 0;
}

// A member of a rectangle: a decimal number between blanks, else 0.
static std::int32_t StrToIntSafe(const QString& Text) {
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok, 10);
    return Ok ? Value : 0;
}

// "(1, 2,3,4)" loses its brackets, leaving commas at 1, 4 and 6, and gives 1, 2, 3 and 4. Rect is
// written after all checks have passed, so it is unchanged when the answer is false.
bool TextToRect(const QString& Text, TRect& Rect) {
    const QString Trimmed = TrimControl(Text);
    if (Trimmed.size() < 2 || !Trimmed.startsWith(u'(') || !Trimmed.endsWith(u')')) return false;
    const QString Inside = Trimmed.mid(1, Trimmed.size() - 2);
    const qsizetype Comma1 = Inside.indexOf(u',');
    // A comma not found is carried on as -1, so one test of Comma3 covers all three.
    const qsizetype Comma2 = Comma1 < 0 ? -1 : Inside.indexOf(u',', Comma1 + 1);
    const qsizetype Comma3 = Comma2 < 0 ? -1 : Inside.indexOf(u',', Comma2 + 1);
    if (Comma3 < 0) return false;
    // Whatever follows the third comma is the bottom.
    Rect = {StrToIntSafe(Inside.left(Comma1)),
            StrToIntSafe(Inside.mid(Comma1 + 1, Comma2 - Comma1 - 1)),
            StrToIntSafe(Inside.mid(Comma2 + 1, Comma3 - Comma2 - 1)),
            StrToIntSafe(Inside.mid(Comma3 + 1))};
    return true;
}

// --- TCheckAction ---

TCheckAction::TCheckAction(QObject* Owner) : TCustomAbstractAction(Owner) {
    // The state lives in the platform's checked state, which Qt keeps only
    // for checkable actions.
    setCheckable(true);
}

// Also makes the default the current state and updates the caption, hint and image, but runs no
// apply handlers and records nothing.
void TCheckAction::SetDefaultValue(bool Value) {
    FDefaultValue = Value;
    SetCheckedState(Value);
    ShowState();
}

// The state comes first because both MacroLine and DoApply read it. Setting the value it already
// has still runs the handlers.
void TCheckAction::SetChecked(bool Value) {
    SetCheckedState(Value);
    // The script page's own action would record its own switching.
    if (Recording() && ScriptName != u"Script") Record(MacroLine());
    DoApply();
}

void TCheckAction::Toggle() { SetChecked(!Checked()); }

bool TCheckAction::RegisterScript(TVxScript* Script) {
    try {
        // For the script name MoveOn, scripts get setMoveOn(True) to set the state and MoveOn to
        // switch it over. If the first is refused, the second is not registered.
        const bool SetAccepted =
            Bind(Script,
                 QStringLiteral("procedure set") + ScriptName +
                     QStringLiteral("(const aBoolean:Boolean);"),
                 [this](pascal::TCall& Call) { SetChecked(Call.Arg(0).AsBoolean()); });
        if (!SetAccepted) return false;
        return Bind(Script, QStringLiteral("procedure ") + ScriptName + u';',
                    [this](pascal::TCall&) { Toggle(); });
    } catch (...) {
        return false;
    }
}

// Prepare handlers are asked while the old state still stands; recording and applying follow in
// SetChecked.
void TCheckAction::DoExecute() {
    if (OnPrepare && !OnPrepare()) return;
    if (OnInternalPrepare && !OnInternalPrepare()) return;
    SetChecked(!Checked());
}

// With the script name MoveOn and no Variables set, the first line reads "procedure
// setMoveOn(const fisTrue:Boolean);" and the second "procedure MoveOn;".
QString TCheckAction::GetDeclaration() {
    return QStringLiteral("procedure set") + ScriptName + QStringLiteral("(const ") +
           VariablesOr(QStringLiteral("fisTrue")) + QStringLiteral(":Boolean);\r\nprocedure ") +
           ScriptName + u';';
}

// For the switch mo this gives "/mo +mo -mo".
QString TCheckAction::GetSwitchSyntax() {
    return u'/' + Switch + QStringLiteral(" +") + Switch + QStringLiteral(" -") + Switch;
}

// Leaves the checked state, the default value and the public handlers as they are.
void TCheckAction::Reset() {
    ResetCommon();
    OnInternalTrueApply = nullptr;
    OnInternalFalseApply = nullptr;
    OnInternalPrepare = nullptr;
    OnInternalDefault = nullptr;
    OnInternalBeforeSave = nullptr;
}

bool TCheckAction::ApplyText(const QString& Text) {
    SetChecked(TextToBoolean(Text));
    return true;
}

void TCheckAction::DoApply() {
    if (Checked()) {
        if (OnTrueApply) OnTrueApply();
        if (OnInternalTrueApply) OnInternalTrueApply();
    } else {
        if (OnFalseApply) OnFalseApply();
        if (OnInternalFalseApply) OnInternalFalseApply();
    }
    // Comes after the handlers and reads the state again, so a state that a handler changed is the
    // one shown.
    ShowState();
}

bool TCheckAction::LoadFromPrefs(TActionPrefs* Prefs) {
    try {
        // The default handlers run before the read, because the read falls back on FDefaultValue.
        if (OnDefault) OnDefault(FDefaultValue);
        if (OnInternalDefault) OnInternalDefault(FDefaultValue);
        SetCheckedState(Prefs->ReadBool(PreferencesKey(), FDefaultValue));
        ShowState();
        // Without ApplyWhenLoad the state is restored and shown, but no apply handler runs.
        if (ApplyWhenLoad) DoApply();
        return true;
    } catch (...) {
        return false;
    }
}

bool TCheckAction::SaveToPrefs(TActionPrefs* Prefs) {
    try {
        // The handlers are given a copy, so the action's own state stays as it is, and the copy is
        // what gets written.
        bool Copy = Checked();
        if (BeforeSave) BeforeSave(Copy);
        if (OnInternalBeforeSave) OnInternalBeforeSave(Copy);
        return Prefs->WriteBool(PreferencesKey(), Copy);
    } catch (...) {
        return false;
    }
}

// SetChecked calls this after the change, so the line holds the new state: "    setMoveOn(True);"
// when MoveOn was just checked.
QString TCheckAction::MacroLine() const {
    return Indent + QStringLiteral("set") + ScriptName + u'(' + BooleanText(Checked()) +
           QStringLiteral(");");
}

void TCheckAction::ShowState() {
    const bool State = Checked();
    SetCaption(State ? TrueCaption : FalseCaption);
    SetHint(State ? TrueHint : FalseHint);
    SetImageIndex(State ? TrueImageIndex : FalseImageIndex);
}
