#pragma once

// A file or folder name in a field with a browse button beside it. The name
// changes through the button's dialog, through the properties, or by typing
// it (taken on Enter or when the field is left, so that a path can be set
// from the keyboard alone); a choice made in the dialog and a name typed are
// each reported by an event.

#include <QFileDialog>
#include <QFrame>
#include <QString>
#include <functional>

class QLineEdit;
class QToolButton;

using TWideExecOpenDialogEvent = std::function<void(QObject* Sender, const QString& FileName)>;

// The picture of the browse buttons: an open folder.
QIcon OuvrirIcon();

class TWideDialogEdit : public QFrame {
    Q_OBJECT
public:
    explicit TWideDialogEdit(QWidget* Parent = nullptr);

    QToolButton* TntSpeedButton = nullptr;
    QLineEdit* TntEdit = nullptr;

    QString DialogTitle;
    TWideExecOpenDialogEvent OnAfterDialog;
    TWideExecOpenDialogEvent OnAbortDialog;
    // A name typed into the field and taken, with the new name.
    TWideExecOpenDialogEvent OnEdited;

    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    QString ButtonHint() const;
    void SetButtonHint(const QString& Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);

    // Places the field and the button for the current size.
    void LayoutParts();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    // The button's click.
    virtual void Browse() = 0;
    // The name shown, and the one the field takes when typed.
    virtual QString Name() const = 0;
    virtual void SetName(const QString& Value) = 0;

private:
    void TakeTypedName();

    int FButtonWidth = 21;
    bool FHideSelection = true;
};

class TWideFileEdit : public TWideDialogEdit {
    Q_OBJECT
public:
    explicit TWideFileEdit(QWidget* Parent = nullptr);

    // The open dialog, built when first asked for.
    QFileDialog* OpenDialog();

    QString DefaultExt;
    // Options of the open dialog; it is always resizable.
    QFileDialog::Options DialogOptions;
    // Pairs of description and patterns separated by "|":
    // "mkvmerge|mkvmerge*|All files|*".
    QString Filter;
    // 1 is the first pair.
    int FilterIndex = 1;
    QString InitialDir;

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value);

    void BrowseFile();

protected:
    void Browse() override { BrowseFile(); }
    QString Name() const override { return FFileName; }
    void SetName(const QString& Value) override { SetFileName(Value); }

private:
    QFileDialog* FOpenDialog = nullptr;
    QString FFileName;
    // What the dialog returned last, as it gave it.
    QString FLastChosen;
};

class TWideDirectoryEdit : public TWideDialogEdit {
    Q_OBJECT
public:
    explicit TWideDirectoryEdit(QWidget* Parent = nullptr);

    bool CanCreateNew = false;
    // Where the browser starts when the field holds no existing folder;
    // empty means the browser's own start.
    QString Root;

    QString Folder() const { return FFolder; }
    void SetFolder(const QString& Value);

    void BrowseFolder();

protected:
    void Browse() override { BrowseFolder(); }
    QString Name() const override { return FFolder; }
    void SetName(const QString& Value) override { SetFolder(Value); }

private:
    QString FFolder;
};

// Qt's own file dialog leaves the list of its name's completion on screen
// when Enter accepts a name typed while the list shows, and no window active:
// once the dialog is done, the list is hidden and the window that opened the
// dialog active again, so that nothing stays over it and its tool tips and
// keys work.
void TidyAfterFileDialog(QWidget* Dialog);

// The filter text of an open dialog as the name filters of Qt's dialog.
QStringList FilterToNameFilters(const QString& Filter);
