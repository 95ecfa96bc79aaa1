#include "uPreferences.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWidget>

#include "uSavePrefs.h"

namespace {

const QString kMaker = QStringLiteral("Orvane");
const QString kMakerKey = QStringLiteral("Software\\") + kMaker;
const QChar kSectionSeparator = u'\\';

// ---------------------------------------------------------------------------
// Rectangles

bool WriteRectMembers(TPreferencesMan& Store, const TRect& R) {
    return Store.WriteInteger(QStringLiteral("Left"), R.Left) &&
           Store.WriteInteger(QStringLiteral("Top"), R.Top) &&
           Store.WriteInteger(QStringLiteral("Right"), R.Right) &&
           Store.WriteInteger(QStringLiteral("Bottom"), R.Bottom);
}

bool ReadRectMembers(TPreferencesMan& Store, TRect& R) {
    return Store.ReadInteger(QStringLiteral("Top"), R.Top) &&
           Store.ReadInteger(QStringLiteral("Left"), R.Left) &&
           Store.ReadInteger(QStringLiteral("Right"), R.Right) &&
           Store.ReadInteger(QStringLiteral("Bottom"), R.Bottom);
}

// ---------------------------------------------------------------------------
// Ini file text

bool IsSectionBoundary(const QString& Line) {
    return Line.isEmpty() || (Line.startsWith(u'[') && Line.endsWith(u']'));
}

QString LineName(const QString& Line) {
    const qsizetype Eq = Line.indexOf(u'=');
    return Eq < 0 ? QString() : Line.left(Eq);
}

QString LineValue(const QString& Line) {
    const qsizetype Eq = Line.indexOf(u'=');
    return Eq < 0 ? QString() : Line.mid(Eq + 1);
}

QString DecodeIniText(const QByteArray& Bytes) {
    struct Mark {
        QByteArray Bytes;
        QStringConverter::Encoding Encoding;
    };
    static const Mark Marks[] = {
        {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
        {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE},
        {QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8},
    };
    for (const Mark& M : Marks) {
        if (Bytes.startsWith(M.Bytes)) {
            QStringDecoder Decoder(M.Encoding, QStringConverter::Flag::Stateless);
            return Decoder(Bytes.mid(M.Bytes.size()));
        }
    }
    QStringDecoder Decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    return Decoder(Bytes);
}

// Lines as a text list reads them: CR LF, LF or CR end a line, and a final
// line break adds no empty line.
QStringList SplitLines(const QString& Text) {
    QStringList Lines;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text.at(I);
        if (C != u'\r' && C != u'\n') continue;
        Lines << Text.mid(Start, I - Start);
        if (C == u'\r' && I + 1 < Text.size() && Text.at(I + 1) == u'\n') ++I;
        Start = I + 1;
    }
    if (Start < Text.size()) Lines << Text.mid(Start);
    return Lines;
}

// A value line holds one line: a value with a line break (or one that looks
// like an encoded value) is written in double quotes, its backslashes and line
// breaks escaped. Other values, paths with backslashes among them, stay as
// they are, so files written before read the same.
bool IsQuoted(const QString& Value) {
    return Value.size() >= 2 && Value.startsWith(u'"') && Value.endsWith(u'"');
}

QString EncodeValue(const QString& Value) {
    if (!Value.contains(u'\r') && !Value.contains(u'\n') && !IsQuoted(Value)) return Value;
    QString Text = QStringLiteral("\"");
    for (const QChar C : Value) {
        if (C == u'\\')
            Text += QStringLiteral("\\\\");
        else if (C == u'\r')
            Text += QStringLiteral("\\r");
        else if (C == u'\n')
            Text += QStringLiteral("\\n");
        else
            Text += C;
    }
    return Text + u'"';
}

QString DecodeValue(const QString& Text) {
    if (!IsQuoted(Text)) return Text;
    QString Value;
    const qsizetype End = Text.size() - 1;
    for (qsizetype I = 1; I < End; ++I) {
        const QChar C = Text.at(I);
        const QChar Next = I + 1 < End ? Text.at(I + 1) : QChar();
        if (C == u'\\' && (Next == u'\\' || Next == u'r' || Next == u'n')) {
            Value += Next == u'r' ? u'\r' : Next == u'n' ? u'\n' : u'\\';
            ++I;
        } else {
            Value += C;
        }
    }
    return Value;
}

// ---------------------------------------------------------------------------
// The user configuration. A key path "Software\<maker>\<program>\<section...>"
// maps onto QSettings: the maker is the organisation, the program the
// application, the sections a group. The maker's own key is the folder that
// holds the programs' configuration files; these few helpers are the only
// places that know about files.

struct KeyPath {
    QString Maker;
    QString Program;
    QString Group;  // sections joined by "/"
};

bool ParseKeyPath(const QString& Path, KeyPath& Out) {
    const QStringList Parts = Path.split(kSectionSeparator, Qt::SkipEmptyParts);
    if (Parts.size() < 2) return false;
    Out.Maker = Parts.at(1);
    Out.Program = Parts.size() > 2 ? Parts.at(2) : QString();
    Out.Group = Parts.mid(3).join(u'/');
    return true;
}

std::unique_ptr<QSettings> OpenSettings(const QString& Maker, const QString& Program) {
    auto Settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Maker, Program);
    // Only the user's own values: no system-wide defaults read through.
    Settings->setFallbacksEnabled(false);
    return Settings;
}

QString MakerFolder(const QString& Maker) {
    return QFileInfo(OpenSettings(Maker, QStringLiteral("Any"))->fileName()).absolutePath();
}

bool ProgramKeyExists(const QSettings& Settings) { return QFile::exists(Settings.fileName()); }

bool RemoveProgramKey(QSettings& Settings) {
    Settings.clear();
    Settings.sync();
    return QFile::remove(Settings.fileName());
}

// The stored spelling of a name among Names, compared without case as the
// registry does; the name itself when none matches.
QString StoredName(const QStringList& Names, const QString& Name) {
    for (const QString& Stored : Names)
        if (SameNameNoCase(Stored, Name)) return Stored;
    return Name;
}

// The group of a section path ("A\B") as stored, each part matched without
// case; false when some part does not exist. Leaves Settings at its root.
bool ResolveGroup(QSettings& Settings, const QString& SectionPath, QString& Group) {
    while (!Settings.group().isEmpty()) Settings.endGroup();
    bool Exists = true;
    QStringList Resolved;
    for (const QString& Part : SectionPath.split(kSectionSeparator, Qt::SkipEmptyParts)) {
        const QString Stored = Exists ? StoredName(Settings.childGroups(), Part) : Part;
        Exists = Exists && Settings.childGroups().contains(Stored);
        Resolved << Stored;
        Settings.beginGroup(Stored);
    }
    while (!Settings.group().isEmpty()) Settings.endGroup();
    Group = Resolved.join(u'/');
    return Exists;
}

QChar FirstSeparator(const QString& Format, QChar Fallback) {
    for (const QChar C : Format)
        if (!C.isLetter() && C != u'\'' && !C.isSpace()) return C;
    return Fallback;
}

QString SaveDateText() {
    const QLocale Locale = QLocale::system();
    const QChar DateSep = FirstSeparator(Locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar TimeSep = FirstSeparator(Locale.timeFormat(QLocale::ShortFormat), u':');
    const QString Format = QStringLiteral("dd%1MM%1yyyy hh%2mm%2ss").arg(DateSep, TimeSep);
    return QDateTime::currentDateTime().toString(Format);
}

}  // namespace

// ---------------------------------------------------------------------------
// TPreferencesMan

bool TPreferencesMan::WriteRect(const QString& Name, const TRect& R) {
    // A section that could not be opened must not be closed: that would move
    // the current section to its parent.
    const QString Caller = FSectionPath;
    if (!OpenSection(Name, true)) return false;
    const bool Written = WriteRectMembers(*this, R);
    CloseSection();
    ReturnToSection(Caller);
    return Written;
}

bool TPreferencesMan::ReadRect(const QString& Name, TRect& R) {
    const QString Caller = FSectionPath;
    if (!OpenSection(Name, false)) return false;
    const bool Read = ReadRectMembers(*this, R);
    CloseSection();
    ReturnToSection(Caller);
    return Read;
}

void TPreferencesMan::ReturnToSection(const QString& Path) {
    // A name holding "\" opens more than one level, and one close does not
    // undo it: the values after the rectangle would go to another section.
    if (FSectionPath == Path) return;
    FSectionPath.clear();
    OpenSection(Path, true);
}

QString TPreferencesMan::ParentSectionPath() const {
    const qsizetype Last = FSectionPath.lastIndexOf(kSectionSeparator);
    return Last < 0 ? QString() : FSectionPath.left(Last);
}

// ---------------------------------------------------------------------------
// TIniPreferencesMan

TIniPreferencesMan::TIniPreferencesMan(const QString& FileName, bool CanCreate)
    : IniFileName(FileName) {
    QFile File(FileName);
    if (File.exists()) {
        QByteArray Bytes;
        if (File.open(QIODevice::ReadOnly)) Bytes = File.readAll();
        FUnreadable = !File.isOpen() || File.error() != QFileDevice::NoError;
        if (!FUnreadable) IniLines = SplitLines(DecodeIniText(Bytes));
    }
    if (IniLines.isEmpty()) IniLines = QStringList{QStringLiteral("[]")};
    OpenSection(QString(), CanCreate);
}

TIniPreferencesMan::~TIniPreferencesMan() { Save(); }

bool TIniPreferencesMan::Save() const {
    if (FUnreadable) return false;
    QByteArray Bytes("\xFF\xFE");
    QStringEncoder Encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    for (const QString& Line : IniLines) Bytes += Encoder(Line + QStringLiteral("\r\n"));

    QSaveFile File(IniFileName);
    if (!File.open(QIODevice::WriteOnly)) return false;
    // Qt commits even when the final flush failed (a full disk), which would
    // put a cut file in place of the good one: check the flush first.
    if (File.write(Bytes) != Bytes.size() || !File.flush()) {
        File.cancelWriting();
        return false;
    }
    return File.commit();
}

int TIniPreferencesMan::FindSection(const QString& Path, bool Append) {
    const QString Header = u'[' + Path + u']';
    for (int I = 0; I < IniLines.size(); ++I)
        if (IniLines.at(I).compare(Header, Qt::CaseInsensitive) == 0) return I;
    if (!Append) return -1;
    IniLines << QString() << Header;
    return int(IniLines.size()) - 1;
}

int TIniPreferencesMan::SectionEnd() const {
    int I = SectionIndex + 1;
    while (I < IniLines.size() && !IsSectionBoundary(IniLines.at(I))) ++I;
    return I;
}

int TIniPreferencesMan::FindValue(const QString& Name) const {
    const int End = SectionEnd();
    for (int I = SectionIndex + 1; I < End; ++I)
        if (SameNameNoCase(LineName(IniLines.at(I)), Name)) return I;
    return -1;
}

bool TIniPreferencesMan::OpenSection(const QString& Name, bool /*CanCreate*/) {
    // The ini store creates a missing section whatever the caller allows.
    FSectionPath = FSectionPath.isEmpty() ? Name : FSectionPath + kSectionSeparator + Name;
    SectionIndex = FindSection(FSectionPath, true);
    return SectionIndex >= 0;
}

bool TIniPreferencesMan::CloseSection() {
    const QString Parent = ParentSectionPath();
    FSectionPath.clear();
    return OpenSection(Parent, false);
}

bool TIniPreferencesMan::ReadValueNames(QStringList& List) {
    const int End = SectionEnd();
    for (int I = SectionIndex + 1; I < End; ++I) List << LineName(IniLines.at(I));
    return true;
}

bool TIniPreferencesMan::ReadSectionNames(QStringList& List) {
    const QString Prefix = u'[' + FSectionPath + kSectionSeparator;
    for (const QString& Line : IniLines)
        if (Line.startsWith(Prefix, Qt::CaseInsensitive) && Line.endsWith(u']'))
            List << Line.mid(Prefix.size(), Line.size() - Prefix.size() - 1);
    return true;
}

bool TIniPreferencesMan::WriteString(const QString& Name, const QString& Value) {
    const QString Line = Name + u'=' + EncodeValue(Value);
    const int Found = FindValue(Name);
    if (Found >= 0)
        IniLines[Found] = Line;
    else
        IniLines.insert(SectionEnd(), Line);
    return true;
}

bool TIniPreferencesMan::ReadString(const QString& Name, QString& Value) {
    const int Found = FindValue(Name);
    if (Found < 0) return false;
    Value = DecodeValue(LineValue(IniLines.at(Found)));
    return true;
}

bool TIniPreferencesMan::DeleteValue(const QString& Name) {
    const int Found = FindValue(Name);
    if (Found < 0) return false;
    IniLines.removeAt(Found);
    return true;
}

bool TIniPreferencesMan::WriteBool(const QString& Name, bool Value) {
    return WriteString(Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool TIniPreferencesMan::ReadBool(const QString& Name, bool& Value) {
    QString Text;
    if (!ReadString(Name, Text)) return false;
    if (Text == QLatin1String("True")) {
        Value = true;
        return true;
    }
    if (Text == QLatin1String("False")) {
        Value = false;
        return true;
    }
    return false;
}

bool TIniPreferencesMan::WriteInteger(const QString& Name, std::int32_t Value) {
    return WriteString(Name, QString::number(Value));
}

bool TIniPreferencesMan::ReadInteger(const QString& Name, std::int32_t& Value) {
    QString Text;
    if (!ReadString(Name, Text)) return false;
    Value = StrToIntSafe(Text);
    return true;
}

bool TIniPreferencesMan::WriteFloat(const QString& Name, double Value) {
    // The same text in every locale; a file written with a decimal comma reads too.
    return WriteString(Name, QLocale::c().toString(Value, 'g', 15));
}

bool TIniPreferencesMan::ReadFloat(const QString& Name, double& Value) {
    QString Text;
    const bool Read = ReadString(Name, Text);
    Value = StrToFloatSafe(Text);
    return Read;
}

// ---------------------------------------------------------------------------
// TRegPreferencesMan

TRegPreferencesMan::TRegPreferencesMan(const QString& RootPath, bool CanCreate)
    : RootPath(RootPath) {
    KeyPath Path;
    if (ParseKeyPath(RootPath, Path)) Key = OpenSettings(Path.Maker, Path.Program);
    OpenSection(QString(), CanCreate);
}

TRegPreferencesMan::~TRegPreferencesMan() {
    CloseSection();
    if (Key) Key->sync();
}

bool TRegPreferencesMan::OpenSection(const QString& Name, bool CanCreate) {
    if (!Key) return false;
    const QString NewPath = FSectionPath.isEmpty() ? Name : FSectionPath + kSectionSeparator + Name;
    const QString Previous = Key->group();
    QString Group;
    // A group comes into being with its first value, so "creating" one only
    // means accepting a path that holds nothing yet.
    if (!ResolveGroup(*Key, NewPath, Group) && !CanCreate) {
        if (!Previous.isEmpty()) Key->beginGroup(Previous);
        return false;
    }
    if (!Group.isEmpty()) Key->beginGroup(Group);
    FSectionPath = NewPath;
    return true;
}

bool TRegPreferencesMan::CloseSection() {
    const QString Parent = ParentSectionPath();
    FSectionPath.clear();
    // The parent of an open section always exists in the registry; here an
    // empty parent group may hold no value, so it is accepted as it stands.
    return OpenSection(Parent, true);
}

QVariant TRegPreferencesMan::ReadValue(const QString& Name) const {
    if (!Key) return {};
    const QString Stored = StoredName(Key->childKeys(), Name);
    return Key->contains(Stored) ? Key->value(Stored) : QVariant();
}

bool TRegPreferencesMan::WriteValue(const QString& Name, const QVariant& Value) {
    if (!Key) return false;
    Key->setValue(StoredName(Key->childKeys(), Name), Value);
    // Registry writes take effect at once; so do ours.
    Key->sync();
    return Key->status() == QSettings::NoError;
}

bool TRegPreferencesMan::ReadValueNames(QStringList& List) {
    if (!Key) return false;
    List << Key->childKeys();
    return true;
}

bool TRegPreferencesMan::ReadSectionNames(QStringList& List) {
    if (!Key) return false;
    List << Key->childGroups();
    return true;
}

bool TRegPreferencesMan::WriteString(const QString& Name, const QString& Value) {
    return WriteValue(Name, Value);
}

bool TRegPreferencesMan::ReadString(const QString& Name, QString& Value) {
    const QVariant Stored = ReadValue(Name);
    if (!Stored.isValid()) return false;
    Value = Stored.toString();
    return true;
}

bool TRegPreferencesMan::DeleteValue(const QString& Name) {
    if (!Key) return false;
    const QString Stored = StoredName(Key->childKeys(), Name);
    if (!Key->contains(Stored)) return false;
    Key->remove(Stored);
    Key->sync();
    return Key->status() == QSettings::NoError;
}

bool TRegPreferencesMan::WriteBool(const QString& Name, bool Value) {
    return WriteValue(Name, Value ? 1 : 0);
}

bool TRegPreferencesMan::ReadBool(const QString& Name, bool& Value) {
    bool IsNumber = false;
    const int Number = ReadValue(Name).toInt(&IsNumber);
    if (!IsNumber) return false;
    // Another number is a stored value all the same; it just names no Boolean.
    if (Number == 0 || Number == 1) Value = Number == 1;
    return true;
}

bool TRegPreferencesMan::WriteInteger(const QString& Name, std::int32_t Value) {
    return WriteValue(Name, Value);
}

bool TRegPreferencesMan::ReadInteger(const QString& Name, std::int32_t& Value) {
    bool IsNumber = false;
    const int Number = ReadValue(Name).toInt(&IsNumber);
    if (IsNumber) Value = Number;
    return IsNumber;
}

bool TRegPreferencesMan::WriteFloat(const QString& Name, double Value) {
    return WriteValue(Name, Value);
}

bool TRegPreferencesMan::ReadFloat(const QString& Name, double& Value) {
    bool IsNumber = false;
    const double Number = ReadValue(Name).toDouble(&IsNumber);
    if (IsNumber) Value = Number;
    return IsNumber;
}

// ---------------------------------------------------------------------------
// Unit functions

bool DeleteIniPrefs(const QString& Titre, const QString& ProgramFolder) {
    const QString Folder =
        ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    const QString FileName = QDir(Folder).filePath(Titre + QStringLiteral(".ini"));
    return !QFile::exists(FileName) || DeleteFileForced(FileName);
}

bool DeleteRegPrefs(const QString& Titre) {
    if (!QFileInfo(MakerFolder(kMaker)).isDir()) return true;
    if (!DeleteRegKeyTree(kMakerKey, Titre)) return false;
    if (RegKeyHasSubKeys(kMakerKey)) return true;
    // Only an empty maker folder goes: other programs' files are never touched.
    return QDir().rmdir(MakerFolder(kMaker));
}

bool DeleteRegKeyTree(const QString& ParentPath, const QString& Name) {
    KeyPath Path;
    if (Name.isEmpty() || !ParseKeyPath(ParentPath + kSectionSeparator + Name, Path) ||
        Path.Program.isEmpty())
        return false;
    auto Settings = OpenSettings(Path.Maker, Path.Program);
    if (!ProgramKeyExists(*Settings)) return false;
    if (Path.Group.isEmpty()) return RemoveProgramKey(*Settings);

    QString Group;
    if (!ResolveGroup(*Settings, QString(Path.Group).replace(u'/', kSectionSeparator), Group))
        return false;
    Settings->remove(Group);
    Settings->sync();
    return Settings->status() == QSettings::NoError;
}

bool RegKeyHasSubKeys(const QString& Path) {
    KeyPath Key;
    if (!ParseKeyPath(Path, Key)) return false;
    if (Key.Program.isEmpty()) {
        const QDir::Filters Everything =
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        return !QDir(MakerFolder(Key.Maker)).entryList(Everything).isEmpty();
    }
    auto Settings = OpenSettings(Key.Maker, Key.Program);
    QString Group;
    if (!ResolveGroup(*Settings, QString(Key.Group).replace(u'/', kSectionSeparator), Group))
        return false;
    Settings->beginGroup(Group);
    return !Settings->childGroups().isEmpty();
}

QString RegReadString(const QString& Path, const QString& Name) {
    KeyPath Key;
    if (!ParseKeyPath(Path, Key) || Key.Program.isEmpty()) return QString();
    auto Settings = OpenSettings(Key.Maker, Key.Program);
    if (!ProgramKeyExists(*Settings)) return QString();
    QString Group;
    if (!ResolveGroup(*Settings, QString(Key.Group).replace(u'/', kSectionSeparator), Group))
        return QString();
    Settings->beginGroup(Group);
    return Settings->value(StoredName(Settings->childKeys(), Name)).toString();
}

bool SameNameNoCase(const QString& A, const QString& B) { return A.toLower() == B.toLower(); }

std::int32_t StrToIntSafe(const QString& Text) {
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok, 10);
    return Ok ? Value : 0;
}

double StrToFloatSafe(const QString& Text) {
    // A decimal point, or a decimal comma as a locale may have written it.
    // A comma is never a group separator here: "0,125" is an eighth.
    QLocale Plain = QLocale::c();
    Plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    const QString Trimmed = Text.trimmed();
    bool Ok = false;
    double Value = Plain.toDouble(Trimmed, &Ok);
    if (!Ok && Trimmed.count(u',') == 1 && !Trimmed.contains(u'.'))
        Value = Plain.toDouble(QString(Trimmed).replace(u',', u'.'), &Ok);
    return Ok ? Value : 0.0;
}

bool DeleteFileForced(const QString& FileName) {
    // A read-only file goes too.
    QFile::setPermissions(FileName, QFile::permissions(FileName) | QFileDevice::WriteOwner);
    return QFile::remove(FileName);
}

// ---------------------------------------------------------------------------
// TOrvanePreferences

TOrvanePreferences::TOrvanePreferences(QWidget* Owner, const QString& ProgramFile)
    : QObject(Owner),
      FOwner(Owner),
      FProgramFile(ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramFile),
      FAppFolder(QFileInfo(FProgramFile).absolutePath() + u'/'),
      FStore(std::make_unique<TNonePreferencesMan>()) {
    PrefsNoneChosen = false;
    if (Owner) Owner->installEventFilter(this);
}

TOrvanePreferences::~TOrvanePreferences() {
    delete FSaveDialog.data();
    FStore.reset();  // an ini store writes its file now
}

TSavePrefsForm* TOrvanePreferences::SaveDialog() {
    // Most runs never ask: the window appears without it.
    if (!FSaveDialog) FSaveDialog = new TSavePrefsForm(FOwner);
    return FSaveDialog.data();
}

QString TOrvanePreferences::IniFileName() const {
    return FAppFolder + titre + QStringLiteral(".ini");
}

QString TOrvanePreferences::RegRootPath() const { return kMakerKey + kSectionSeparator + titre; }

TSavePreferences TOrvanePreferences::DetectMode() const {
    if (QFile::exists(IniFileName())) return spPortable;
    const QString SavedBy = RegReadString(RegRootPath(), QStringLiteral("Exename"));
    if (!SavedBy.isEmpty() && SameNameNoCase(SavedBy, FProgramFile)) return spRegistre;
    return spNone;
}

void TOrvanePreferences::SetMode(TSavePreferences NewMode) {
    if (NewMode == FMode) return;
    FMode = NewMode;
    ApplyMode();
}

void TOrvanePreferences::ApplyMode() {
    ReplaceStore();
    DeleteOtherPlaces();
}

void TOrvanePreferences::ReplaceStore() {
    FStore.reset();  // an ini store writes its file now
    switch (FMode) {
        case spRegistre:
            FStore = std::make_unique<TRegPreferencesMan>(RegRootPath(), true);
            break;
        case spPortable:
            FStore = std::make_unique<TIniPreferencesMan>(IniFileName(), true);
            break;
        case spNone:
            FStore = std::make_unique<TNonePreferencesMan>();
            break;
    }
    if (OnChangeMode) OnChangeMode(FMode);
}

void TOrvanePreferences::DeleteOtherPlaces() {
    if (FMode != spPortable) DeleteIniPrefs(titre, FAppFolder);
    if (FMode != spRegistre) DeleteRegPrefs(titre);
}

bool TOrvanePreferences::WriteVersionInfo(const QString& Version) {
    bool Written = FStore->WriteString(QStringLiteral("Version"), Version);
    Written = FStore->WriteString(QStringLiteral("Dernière Sauvegarde"), SaveDateText()) && Written;
    Written = FStore->WriteString(QStringLiteral("ExeName"), FProgramFile) && Written;
    return Written;
}

bool TOrvanePreferences::OpenSection(const QString& Name) {
    return FMode != spNone && FStore->OpenSection(Name, true);
}

void TOrvanePreferences::CloseSection() {
    if (FMode != spNone) FStore->CloseSection();
}

bool TOrvanePreferences::ReadBool(const QString& Name, bool Default) {
    bool Value = Default;
    return FMode != spNone && FStore->ReadBool(Name, Value) ? Value : Default;
}

std::int32_t TOrvanePreferences::ReadInteger(const QString& Name, std::int32_t Default) {
    std::int32_t Value = Default;
    return FMode != spNone && FStore->ReadInteger(Name, Value) ? Value : Default;
}

QString TOrvanePreferences::ReadString(const QString& Name, const QString& Default) {
    QString Value = Default;
    return FMode != spNone && FStore->ReadString(Name, Value) ? Value : Default;
}

TRect TOrvanePreferences::ReadRect(const QString& Name, const TRect& Default) {
    TRect Value = Default;
    return FMode != spNone && FStore->ReadRect(Name, Value) ? Value : Default;
}

bool TOrvanePreferences::WriteBool(const QString& Name, bool Value) {
    return FMode != spNone && FStore->WriteBool(Name, Value);
}

bool TOrvanePreferences::WriteInteger(const QString& Name, std::int32_t Value) {
    return FMode != spNone && FStore->WriteInteger(Name, Value);
}

bool TOrvanePreferences::WriteString(const QString& Name, const QString& Value) {
    return FMode != spNone && FStore->WriteString(Name, Value);
}

bool TOrvanePreferences::WriteRect(const QString& Name, const TRect& Value) {
    return FMode != spNone && FStore->WriteRect(Name, Value);
}

bool TOrvanePreferences::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FOwner) {
        // A window restored by the window system gets a spontaneous show as
        // well; only the real show loads.
        if (Event->type() == QEvent::Show && !Event->spontaneous()) OwnerShow();
        if (Event->type() == QEvent::Close) return OwnerCloseQuery(Event);
    }
    return QObject::eventFilter(Watched, Event);
}

void TOrvanePreferences::OwnerShow() {
    QCoreApplication::processEvents();
    FMode = DetectMode();
    // A start only picks its store: the copies elsewhere may belong to another
    // copy of the program, so only a choice of the user deletes them.
    ReplaceStore();
    const auto* Ini = dynamic_cast<const TIniPreferencesMan*>(FStore.get());
    if (Ini && Ini->Unreadable()) TellUnreadable();
    if (OnLoadPrefs) OnLoadPrefs(this);
    // The owner's own show handling follows when the filter lets the event go.
}

void TOrvanePreferences::TellUnreadable() {
    const QString Message =
        QStringLiteral(
            "The preferences file %1 cannot be read. %2 starts with its default settings and "
            "will not write over that file; check its permissions.")
            .arg(QDir::toNativeSeparators(IniFileName()), titre);
    if (OnPrefsError) {
        OnPrefsError(Message);
        return;
    }
    auto* Box = new QMessageBox(QMessageBox::Warning, titre, Message, QMessageBox::Ok, FOwner);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->open();
}

bool TOrvanePreferences::OwnerCloseQuery(QEvent* Event) {
    // The owner's own close handling first; QObject::event is public and
    // dispatches to the owner's closeEvent without passing the filter again.
    static_cast<QObject*>(FOwner.data())->event(Event);
    // An owner that keeps its window open gets neither question nor save.
    if (!Event->isAccepted()) return true;

    if (FMode == spNone && !PrefsNoneChosen && AskWhereToKeep) {
        TSavePrefsForm* Question = SaveDialog();
        Question->setWindowTitle(QStringLiteral("Saving the preferences of %1").arg(titre));
        Question->exec();
        if (!Question->Chosen) {
            Event->ignore();
            return true;
        }
        FMode = Question->Choice;
        ApplyMode();
    }
    if (FMode != spNone) {
        WriteVersionInfo(version);
        if (OnSavePrefs) OnSavePrefs(this);
    }
    FOwner->removeEventFilter(this);
    return true;
}
