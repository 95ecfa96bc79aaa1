#pragma once

// A file or folder name in a read-only field with a browse button beside it.
// The name changes through the button's dialog or through the properties,
// never by typing, and a choice made in the dialog is reported by an event.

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

private:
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

private:
    QString FFolder;
};

// The filter text of an open dialog as the name filters of Qt's dialog.
QStringList FilterToNameFilters(const QString& Filter);
