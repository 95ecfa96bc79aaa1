#include "uPreferences.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "SaveWhole.h"
#include "uSavePrefs.h"

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TOrvanePreferences)
};
}  // namespace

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

// The file's text by its byte-order mark; false when its bytes are not text
// of that encoding (a damaged or foreign file).
bool DecodeIniText(const QByteArray& Bytes, QString& Text) {
    struct Mark {
        QByteArray Bytes;
        QStringConverter::Encoding Encoding;
    };
    static const Mark Marks[] = {
        {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
        {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE},
        {QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8},
    };
    QStringConverter::Encoding Encoding = QStringConverter::System;
    qsizetype Skip = 0;
    for (const Mark& M : Marks) {
        if (Bytes.startsWith(M.Bytes)) {
            Encoding = M.Encoding;
            Skip = M.Bytes.size();
            break;
        }
    }
    QStringDecoder Decoder(Encoding, QStringConverter::Flag::Stateless);
    Text = Decoder(QByteArrayView(Bytes).sliced(Skip));
    return !Decoder.hasError() && Text.isValidUtf16() && !Text.contains(QChar(u'\0'));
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

// A file that can be written, or created in the first folder of its path
// that exists; either way through a new file in its folder, renamed over it.
bool FileWritable(const QString& FileName) {
#ifdef Q_OS_WIN
    // The registry is no file; its writes say for themselves.
    Q_UNUSED(FileName);
    return true;
#else
    const QFileInfo File(FileName);
    if (File.exists() && (!File.isFile() || !File.isWritable())) return false;
    QString Folder = File.absolutePath();
    while (!QFileInfo::exists(Folder)) {
        const QString Parent = QFileInfo(Folder).path();
        if (Parent == Folder) return false;
        Folder = Parent;
    }
    const QFileInfo Existing(Folder);
    return Existing.isDir() && Existing.isWritable();
#endif
}

// Whether a line is one that the configuration's own reader takes: empty, a
// comment, a section header or a value. It drops any other line when it
// writes the file back.
bool IsConfLine(QByteArrayView Line) {
    Line = Line.trimmed();
    return Line.isEmpty() || Line.startsWith(';') || (Line.startsWith('[') && Line.endsWith(']')) ||
           Line.contains('=');
}

// The user configuration file can be read whole, is UTF-8 text, and holds
// only lines that its reader takes; otherwise writing it back would lose
// what it could not read. Read by blocks, so that a big file costs no more
// memory than the settings themselves.
bool ConfFileReadable(const QString& FileName) {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // The registry and property lists are not text files.
    Q_UNUSED(FileName);
    return true;
#else
    QFile File(FileName);
    if (!QFileInfo(FileName).isFile() || !File.open(QIODevice::ReadOnly)) return false;
    QStringDecoder Decoder(QStringConverter::Utf8);
    QByteArray Pending;
    for (;;) {
        const QByteArray Block = File.read(1 << 20);
        if (File.error() != QFileDevice::NoError) return false;
        if (Block.isEmpty()) break;
        // Decoded only to learn whether it is UTF-8; the decoder keeps a
        // sequence cut by the block's end for the next one.
        const QString Decoded = Decoder(Block);
        if (Decoder.hasError() || Block.contains('\0')) return false;
        Pending += Block;
        qsizetype Start = 0;
        for (qsizetype Break = Pending.indexOf('\n'); Break >= 0;
             Break = Pending.indexOf('\n', Start)) {
            if (!IsConfLine(QByteArrayView(Pending).sliced(Start, Break - Start))) return false;
            Start = Break + 1;
        }
        Pending.remove(0, Start);
    }
    return IsConfLine(Pending) && !Decoder.hasError();
#endif
}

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

// The stored spelling of the value Name in the current group. The name as
// given is looked up at once; only a name stored in another case costs a
// scan of the group, which at the root is the whole file.
QString StoredKey(const QSettings& Settings, const QString& Name) {
    return Settings.contains(Name) ? Name : StoredName(Settings.childKeys(), Name);
}

// Whether the group Name, spelt as given, holds anything below the current one.
bool GroupExists(QSettings& Settings, const QString& Name) {
    Settings.beginGroup(Name);
    const bool Exists = !Settings.childKeys().isEmpty() || !Settings.childGroups().isEmpty();
    Settings.endGroup();
    return Exists;
}

// The group of a section path ("A\B") as stored, each part matched without
// case; false when some part does not exist. Leaves Settings at its root.
bool ResolveGroup(QSettings& Settings, const QString& SectionPath, QString& Group) {
    while (!Settings.group().isEmpty()) Settings.endGroup();
    bool Exists = true;
    QStringList Resolved;
    for (const QString& Part : SectionPath.split(kSectionSeparator, Qt::SkipEmptyParts)) {
        QString Stored = Part;
        if (Exists && !GroupExists(Settings, Part)) {
            Stored = StoredName(Settings.childGroups(), Part);
            Exists = Stored != Part;
        }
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
        QString Text;
        FUnreadable =
            !File.isOpen() || File.error() != QFileDevice::NoError || !DecodeIniText(Bytes, Text);
        if (!FUnreadable) IniLines = SplitLines(Text);
    }
    if (IniLines.isEmpty()) IniLines = QStringList{QStringLiteral("[]")};
    OpenSection(QString(), CanCreate);
}

TIniPreferencesMan::~TIniPreferencesMan() {
    // Written every time, unless a save at exit has just written it: a big
    // file is not written twice.
    if (FChanged) Save();
}

void TIniPreferencesMan::AllowOverwrite() {
    FUnreadable = false;
    FChanged = true;
}

bool TIniPreferencesMan::Save() {
    if (FUnreadable) return false;
    QByteArray Bytes("\xFF\xFE");
    QStringEncoder Encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    for (const QString& Line : IniLines) Bytes += Encoder(Line + QStringLiteral("\r\n"));

    if (!SaveWhole(IniFileName, Bytes)) return false;
    FChanged = false;
    return true;
}

int TIniPreferencesMan::FindSection(const QString& Path, bool Append) {
    const QString Header = u'[' + Path + u']';
    for (int I = 0; I < IniLines.size(); ++I)
        if (IniLines.at(I).compare(Header, Qt::CaseInsensitive) == 0) return I;
    if (!Append) return -1;
    IniLines << QString() << Header;
    FChanged = true;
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
    FChanged = true;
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
    FChanged = true;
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
    FUnreadable = Key && QFileInfo::exists(Key->fileName()) && !ConfFileReadable(Key->fileName());
    OpenSection(QString(), CanCreate);
}

TRegPreferencesMan::~TRegPreferencesMan() {
    CloseSection();
    if (Key && !FUnreadable) Key->sync();
}

QString TRegPreferencesMan::FileName() const { return Key ? Key->fileName() : QString(); }

bool TRegPreferencesMan::Sync() {
    Key->sync();
    // A file the user allowed to be written over had lines the reader could
    // not take: that read error stays in the status, and the file written
    // since is what tells whether the write worked.
    return Key->status() == QSettings::NoError ||
           (Key->status() == QSettings::FormatError && ConfFileReadable(Key->fileName()));
}

bool TRegPreferencesMan::SyncUnlessUpdating() { return FUpdating || Sync(); }

bool TRegPreferencesMan::CanWrite() {
    // A value the file cannot take is not set at all: the configuration's
    // reader would keep it, and write it at a later sync of the same file,
    // whatever that file holds then.
    if (!Key || FUnreadable || !FileWritable(Key->fileName())) {
        FRefused = true;
        return false;
    }
    return true;
}

bool TRegPreferencesMan::EndUpdate() {
    FUpdating = false;
    const bool Refused = std::exchange(FRefused, false);
    if (!Key || FUnreadable) return false;
    // The whole file is written here, once, through a temporary file: a
    // failure leaves the previous one as it was.
    return Sync() && !Refused;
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
    const QString Stored = StoredKey(*Key, Name);
    return Key->contains(Stored) ? Key->value(Stored) : QVariant();
}

bool TRegPreferencesMan::WriteValue(const QString& Name, const QVariant& Value) {
    if (!CanWrite()) return false;
    Key->setValue(StoredKey(*Key, Name), Value);
    // Registry writes take effect at once; so do ours, but within an update
    // the file is written once at its end.
    return SyncUnlessUpdating();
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
    const QString Stored = StoredKey(*Key, Name);
    if (!Key->contains(Stored) || !CanWrite()) return false;
    Key->remove(Stored);
    return SyncUnlessUpdating();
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
    return Settings->value(StoredKey(*Settings, Name)).toString();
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

bool RegPrefsUnreadable(const QString& Titre) {
    const QString FileName = OpenSettings(kMaker, Titre)->fileName();
    return QFileInfo::exists(FileName) && !ConfFileReadable(FileName);
}

// ---------------------------------------------------------------------------
// TOrvanePreferences

TOrvanePreferences::TOrvanePreferences(QWidget* Owner, const QString& ProgramFile)
    : QObject(Owner),
      FOwner(Owner),
      FProgramFile(ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramFile),
      FAppFolder(QFileInfo(FProgramFile).absolutePath() + u'/'),
      FStore(std::make_unique<TNonePreferencesMan>()) {
    if (Owner) Owner->installEventFilter(this);
}

TOrvanePreferences::~TOrvanePreferences() {
    delete FSaveDialog.data();
    FStore.reset();  // an ini store writes its file now
}

QString PortableRefusal(const QString& AppFolder) {
    const QString Folder = QDir::cleanPath(QFileInfo(AppFolder).absoluteFilePath());
    const QString Shown = QDir::toNativeSeparators(Folder);
    const QString Keep = Texts::tr(
        " Portable mode keeps the preferences in an ini file beside the program, so it cannot be "
        "used here: the preferences stay where they are.");
#if !defined(Q_OS_WIN)
    if (Folder == QLatin1String("/usr") || Folder.startsWith(QLatin1String("/usr/")))
        return Texts::tr(
                   "The program's folder %1 is a system folder, whose files belong "
                   "to the installed packages.")
                   .arg(Shown) +
               Keep;
    // access() also knows a file system mounted read-only, which rights do not show.
    if (access(QFile::encodeName(Folder).constData(), W_OK | X_OK) != 0)
#else
    if (!QFileInfo(Folder).isWritable())
#endif
        return Texts::tr("The program's folder %1 cannot be written.").arg(Shown) + Keep;
    return {};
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
    const QString SavedBy = RegReadString(RegRootPath(), QStringLiteral("ExeName"));
    if (!SavedBy.isEmpty() && SameNameNoCase(SavedBy, FProgramFile)) return spRegistre;
    // A configuration that cannot be read may well be this program's: its
    // store tells so and keeps it from being written over.
    if (RegPrefsUnreadable(titre)) return spRegistre;
    return spNone;
}

void TOrvanePreferences::SetMode(TSavePreferences NewMode) {
    if (NewMode == FMode) return;
    if (NewMode == spPortable) {
        const QString Refusal = PortableRefusal(FAppFolder);
        if (!Refusal.isEmpty()) {
            FPortableRefused = true;
            Tell(Refusal, false);
            // The choice shown (a radio button) goes back to the mode kept.
            if (OnChangeMode) OnChangeMode(FMode);
            return;
        }
    }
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
    if (FStore->Unreadable()) TellUnreadable();
    if (OnLoadPrefs) OnLoadPrefs(this);
    // The owner's own show handling follows when the filter lets the event go.
}

void TOrvanePreferences::Tell(const QString& Message, bool Modal) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(titre), qPrintable(Message));
    std::fflush(stderr);
    if (OnPrefsError) {
        OnPrefsError(Message);
        return;
    }
    // A quit that nobody is there to answer has said it on standard error.
    if (!AskWhereToKeep || !FOwner) return;
    if (Modal) {
        QMessageBox::warning(FOwner, titre, Message);
        return;
    }
    auto* Box = new QMessageBox(QMessageBox::Warning, titre, Message, QMessageBox::Ok, FOwner);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    // Told at the owner's show: opened once the owner is in place, so that
    // the box comes over it.
    QTimer::singleShot(0, Box, [Box]() { Box->open(); });
}

void TOrvanePreferences::TellUnreadable() {
    Tell(Texts::tr("The preferences file %1 cannot be read or is damaged. %2 starts with its "
                   "default settings and will not write over that file unless you choose "
                   "to save the preferences there when you quit.")
             .arg(QDir::toNativeSeparators(FStore->FileName()), titre),
         false);
}

void TOrvanePreferences::TellSaveFailed() {
    const QString File = QDir::toNativeSeparators(FStore->FileName());
    QString Message = FStore->Unreadable()
                          ? Texts::tr(
                                "The preferences were not saved: the file %1 could not be read at "
                                "start, and it is kept as it is.")
                                .arg(File)
                          : Texts::tr(
                                "The preferences could not be saved: the file %1 cannot be "
                                "written. Whatever it held before is left as it was.")
                                .arg(File);
    if (AskWhereToKeep)
        Message += Texts::tr(
                       " Choose where to keep them, or close the question to go back "
                       "to %1.")
                       .arg(titre);
    Tell(Message, true);
}

bool TOrvanePreferences::Save() {
    if (FMode == spNone) return true;
    FStore->BeginUpdate();
    WriteVersionInfo(version);
    if (OnSavePrefs) OnSavePrefs(this);
    return FStore->EndUpdate();
}

bool TOrvanePreferences::AskWhereToKeepThem() {
    TSavePrefsForm* Question = SaveDialog();
    Question->setWindowTitle(Texts::tr("Saving the preferences of %1").arg(titre));
    for (;;) {
        Question->Chosen = false;
        Question->exec();
        if (!Question->Chosen) return false;
        const QString Refusal =
            Question->Choice == spPortable ? PortableRefusal(FAppFolder) : QString();
        if (Refusal.isEmpty()) break;
        // Said, and asked again: the other places still work.
        Tell(Refusal, true);
    }
    FMode = Question->Choice;
    ReplaceStore();
    // Chosen knowing what the place holds: a file that could not be read
    // may now be written over.
    FStore->AllowOverwrite();
    return true;
}

bool TOrvanePreferences::OwnerCloseQuery(QEvent* Event) {
    // The owner's own close handling first; QObject::event is public and
    // dispatches to the owner's closeEvent without passing the filter again.
    static_cast<QObject*>(FOwner.data())->event(Event);
    // An owner that keeps its window open gets neither question nor save.
    if (!Event->isAccepted()) return true;

    bool Ask = FMode == spNone && !FPrefsNoneChosen;
    for (;;) {
        if (Ask && AskWhereToKeep) {
            if (!AskWhereToKeepThem()) {
                Event->ignore();
                return true;
            }
            FOtherPlacesToGo = true;
        }
        if (Save()) break;
        TellSaveFailed();
        // Unattended, standard error has it and the quit goes on.
        if (!AskWhereToKeep) {
            FSaveFailed = true;
            break;
        }
        // The question again, so that another place can be chosen.
        Ask = true;
    }
    // The other places go only once the place chosen at the question holds
    // the preferences.
    if (FOtherPlacesToGo && !FSaveFailed) DeleteOtherPlaces();
    FOwner->removeEventFilter(this);
    return true;
}
