#pragma once

// Where the program keeps its settings from one run to the next: the user
// configuration ("normal mode"), an ini file beside the program ("portable
// mode") or nowhere, behind one interface, and the component that picks the
// place, loads at the owner's first show and saves at its close.

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "SavePreferences.h"
#include "uActionPrefs.h"

class QWidget;
class TSavePrefsForm;

class TPreferencesMan {
public:
    virtual ~TPreferencesMan() = default;

    virtual bool ReadValueNames(QStringList& List) = 0;
    virtual bool ReadSectionNames(QStringList& List) = 0;
    virtual bool OpenSection(const QString& Name, bool CanCreate) = 0;
    virtual bool CloseSection() = 0;
    virtual bool WriteString(const QString& Name, const QString& Value) = 0;
    virtual bool ReadString(const QString& Name, QString& Value) = 0;
    virtual bool DeleteValue(const QString& Name) = 0;
    virtual bool WriteBool(const QString& Name, bool Value) = 0;
    virtual bool ReadBool(const QString& Name, bool& Value) = 0;
    virtual bool WriteInteger(const QString& Name, std::int32_t Value) = 0;
    virtual bool ReadInteger(const QString& Name, std::int32_t& Value) = 0;
    virtual bool WriteFloat(const QString& Name, double Value) = 0;
    virtual bool ReadFloat(const QString& Name, double& Value) = 0;

    bool WriteRect(const QString& Name, const TRect& R);
    bool ReadRect(const QString& Name, TRect& R);

    // Writes between BeginUpdate and EndUpdate reach the file together, at
    // EndUpdate, which answers whether they did: a save writes the file once,
    // not once per value.
    virtual void BeginUpdate() {}
    virtual bool EndUpdate() { return true; }
    // The file exists but could not be read or understood. It is not written
    // over, so that the settings in it are not lost, until AllowOverwrite.
    virtual bool Unreadable() const { return false; }
    virtual void AllowOverwrite() {}
    // The file that keeps the values; empty for a store that keeps nothing.
    virtual QString FileName() const { return {}; }

    const QString& SectionPath() const { return FSectionPath; }

protected:
    // The parent of the current section: its path up to the last "\".
    QString ParentSectionPath() const;
    // Makes the section of that full path current again.
    void ReturnToSection(const QString& Path);

    QString FSectionPath;
};

// Portable mode: the whole ini file held as lines in memory, written back
// (UTF-16 LE with byte-order mark, CR LF) when the store is freed.
class TIniPreferencesMan : public TPreferencesMan {
public:
    TIniPreferencesMan(const QString& FileName, bool CanCreate);
    ~TIniPreferencesMan() override;

    bool ReadValueNames(QStringList& List) override;
    bool ReadSectionNames(QStringList& List) override;
    bool OpenSection(const QString& Name, bool CanCreate) override;
    bool CloseSection() override;
    bool WriteString(const QString& Name, const QString& Value) override;
    bool ReadString(const QString& Name, QString& Value) override;
    bool DeleteValue(const QString& Name) override;
    bool WriteBool(const QString& Name, bool Value) override;
    bool ReadBool(const QString& Name, bool& Value) override;
    bool WriteInteger(const QString& Name, std::int32_t Value) override;
    bool ReadInteger(const QString& Name, std::int32_t& Value) override;
    bool WriteFloat(const QString& Name, double Value) override;
    bool ReadFloat(const QString& Name, double& Value) override;

    bool EndUpdate() override { return Save(); }
    bool Unreadable() const override { return FUnreadable; }
    void AllowOverwrite() override;
    QString FileName() const override { return IniFileName; }

    // Writes the lines through a temporary file renamed over the old one, so
    // that a failed write leaves the previous file whole. A file that exists
    // but could not be read or decoded is never written over: its settings
    // would be lost.
    bool Save();

    const QStringList& Lines() const { return IniLines; }

private:
    int FindSection(const QString& Path, bool Append);
    // Index where the current section's scan stops: its end.
    int SectionEnd() const;
    // Index of the current section's line named Name, or -1.
    int FindValue(const QString& Name) const;

    QStringList IniLines;
    std::int32_t SectionIndex = -1;
    QString IniFileName;
    bool FUnreadable = false;
    // Not written by this store yet, or changed since its last save.
    bool FChanged = true;
};

// Normal mode: the user configuration through QSettings in its native format;
// the root path "Software\<maker>\<program>" names the organisation and the
// application, and sections are groups.
class TRegPreferencesMan : public TPreferencesMan {
public:
    TRegPreferencesMan(const QString& RootPath, bool CanCreate);
    ~TRegPreferencesMan() override;

    bool ReadValueNames(QStringList& List) override;
    bool ReadSectionNames(QStringList& List) override;
    bool OpenSection(const QString& Name, bool CanCreate) override;
    bool CloseSection() override;
    bool WriteString(const QString& Name, const QString& Value) override;
    bool ReadString(const QString& Name, QString& Value) override;
    bool DeleteValue(const QString& Name) override;
    bool WriteBool(const QString& Name, bool Value) override;
    bool ReadBool(const QString& Name, bool& Value) override;
    bool WriteInteger(const QString& Name, std::int32_t Value) override;
    bool ReadInteger(const QString& Name, std::int32_t& Value) override;
    bool WriteFloat(const QString& Name, double Value) override;
    bool ReadFloat(const QString& Name, double& Value) override;

    void BeginUpdate() override { FUpdating = true; }
    bool EndUpdate() override;
    bool Unreadable() const override { return FUnreadable; }
    void AllowOverwrite() override { FUnreadable = false; }
    QString FileName() const override;

private:
    bool WriteValue(const QString& Name, const QVariant& Value);
    // Writes the file; whether it holds the values now.
    bool Sync();
    // Whether a value may be set now; notes the refusal for EndUpdate.
    bool CanWrite();
    // Outside an update every write reaches the file at once.
    bool SyncUnlessUpdating();
    // The stored value of Name in the current section, found without regard
    // to case; invalid when there is none.
    QVariant ReadValue(const QString& Name) const;

    QString RootPath;
    std::unique_ptr<QSettings> Key;
    bool FUnreadable = false;
    bool FUpdating = false;
    bool FRefused = false;
};

// Keeps nothing: writes succeed, reads fail and leave their argument alone.
class TNonePreferencesMan : public TPreferencesMan {
public:
    bool ReadValueNames(QStringList&) override { return false; }
    bool ReadSectionNames(QStringList&) override { return false; }
    bool OpenSection(const QString&, bool) override { return true; }
    bool CloseSection() override { return true; }
    bool WriteString(const QString&, const QString&) override { return true; }
    bool ReadString(const QString&, QString&) override { return false; }
    bool DeleteValue(const QString&) override { return false; }
    bool WriteBool(const QString&, bool) override { return true; }
    bool ReadBool(const QString&, bool&) override { return false; }
    bool WriteInteger(const QString&, std::int32_t) override { return true; }
    bool ReadInteger(const QString&, std::int32_t&) override { return false; }
    bool WriteFloat(const QString&, double) override { return true; }
    bool ReadFloat(const QString&, double&) override { return false; }
};

// Unit functions. Key paths are written "Software\<maker>[\<program>[\section...]]"
// below the current user.
bool DeleteIniPrefs(const QString& Titre, const QString& ProgramFolder = QString());
bool DeleteRegPrefs(const QString& Titre);
bool DeleteRegKeyTree(const QString& ParentPath, const QString& Name);
bool RegKeyHasSubKeys(const QString& Path);
QString RegReadString(const QString& Path, const QString& Name);
bool SameNameNoCase(const QString& A, const QString& B);
std::int32_t StrToIntSafe(const QString& Text);
double StrToFloatSafe(const QString& Text);
bool DeleteFileForced(const QString& FileName);
// The user configuration file of the program Titre exists and cannot be read
// or understood.
bool RegPrefsUnreadable(const QString& Titre);
// Why portable mode cannot keep the preferences beside a program in AppFolder:
// a system folder (under /usr, where the package manager owns every file) or
// one that cannot be written. Empty when it can.
QString PortableRefusal(const QString& AppFolder);

// The preferences component of a window: picks the place at the owner's show,
// loads, asks at the owner's close where to keep the preferences when no place
// was chosen, and saves.
class TOrvanePreferences : public QObject, public TActionPrefs {
    Q_OBJECT
public:
    using TSavePrefsEvent = std::function<void(TOrvanePreferences* gp)>;
    using TLoadPrefsEvent = std::function<void(TOrvanePreferences* gp)>;
    using TChangeModeEvent = std::function<void(TSavePreferences aMode)>;
    using TPrefsErrorEvent = std::function<void(const QString& Message)>;

    // ProgramFile is the program's full file name; empty means the running
    // program (tests pass one in a temporary folder).
    explicit TOrvanePreferences(QWidget* Owner, const QString& ProgramFile = QString());
    ~TOrvanePreferences() override;

    TSavePrefsEvent OnSavePrefs;
    TLoadPrefsEvent OnLoadPrefs;
    TChangeModeEvent OnChangeMode;
    // Tells the user that the preferences could not be loaded or saved;
    // without a handler a warning box over the owner does. Standard error
    // gets the message in every case.
    TPrefsErrorEvent OnPrefsError;
    // The program's bare name: it names the ini file and the configuration key.
    QString titre;
    // The full name with version and author, written at every save.
    QString version;
    // Closing asks where to keep the preferences when no place was chosen,
    // or again when the save failed; off for a quit that nobody is there to
    // answer (a signal, /quit): such a quit saves only where a place was
    // chosen, and a failure goes to standard error.
    bool AskWhereToKeep = true;

    // The user explicitly chose to keep nothing during this run: no question
    // at exit.
    bool PrefsNoneChosen() const { return FPrefsNoneChosen; }
    void SetPrefsNoneChosen(bool Chosen) { FPrefsNoneChosen = Chosen; }

    TSavePreferences Mode() const { return FMode; }
    void SetMode(TSavePreferences NewMode);
    const QString& AppFolder() const { return FAppFolder; }
    const QString& ProgramFile() const { return FProgramFile; }
    TPreferencesMan* Store() const { return FStore.get(); }
    // The question asked at exit, built when first asked for.
    TSavePrefsForm* SaveDialog();

    bool OpenSection(const QString& Name);
    void CloseSection();
    bool ReadBool(const QString& Name, bool Default) override;
    std::int32_t ReadInteger(const QString& Name, std::int32_t Default) override;
    QString ReadString(const QString& Name, const QString& Default) override;
    TRect ReadRect(const QString& Name, const TRect& Default) override;
    bool WriteBool(const QString& Name, bool Value) override;
    bool WriteInteger(const QString& Name, std::int32_t Value) override;
    bool WriteString(const QString& Name, const QString& Value) override;
    bool WriteRect(const QString& Name, const TRect& Value) override;

    TSavePreferences DetectMode() const;
    bool WriteVersionInfo(const QString& Version);
    // Writes the version values and lets the owner write its own, all in one
    // write of the file; false when they did not reach it (its previous
    // content stays). Nothing to write in spNone.
    bool Save();
    // An unattended quit could not save the preferences, or portable mode
    // was asked for where it cannot be (and either was said on standard error).
    bool SaveFailed() const { return FSaveFailed || FPortableRefused; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ApplyMode();
    // The first half of a change of mode: the store of the mode replaces the
    // current one and the change is announced. Deletes nothing.
    void ReplaceStore();
    void DeleteOtherPlaces();
    QString IniFileName() const;
    QString RegRootPath() const;
    void OwnerShow();
    void TellUnreadable();
    void TellSaveFailed();
    // Standard error always; the handler or a warning box when someone is
    // there to read it (Modal: the box is answered before going on).
    void Tell(const QString& Message, bool Modal);
    // Asks where to keep the preferences and puts the chosen store in place;
    // false when the question was closed without a choice.
    bool AskWhereToKeepThem();
    // Answers whether the owner may close.
    bool OwnerCloseQuery(QEvent* Event);

    QPointer<QWidget> FOwner;
    QString FProgramFile;
    QString FAppFolder;
    std::unique_ptr<TPreferencesMan> FStore;
    TSavePreferences FMode = spNone;
    QPointer<TSavePrefsForm> FSaveDialog;
    bool FPrefsNoneChosen = false;
    bool FSaveFailed = false;
    bool FPortableRefused = false;
    // A place was chosen at the question: the others go after its save.
    bool FOtherPlacesToGo = false;
};
