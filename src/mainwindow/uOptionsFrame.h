#pragma once

// The Settings page: the settings of the main window on four tabs. The
// window binds each control to the action of its setting, both ways; the
// page itself only shows the preferences' mode and the mkvmerge warning.
// Placed on a smaller panel than its design size, it shrinks to the panel,
// and a tab whose controls do not fit scrolls, so every tab stays reachable.

#include <QFrame>
#include <QString>
#include <functional>

#include "SavePreferences.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TWideDirectoryEdit;
class TWideFileEdit;

class TOptionsFrame : public QFrame {
    Q_OBJECT
public:
    explicit TOptionsFrame(QWidget* Parent = nullptr);

    QTabWidget* pc = nullptr;
    QWidget* TntTabSheet1 = nullptr;
    QWidget* TntTabSheet2 = nullptr;
    QWidget* TntTabSheet3 = nullptr;
    QWidget* TntTabSheet4 = nullptr;

    // Preferences
    QGroupBox* rgPrefs = nullptr;
    QButtonGroup* rgPrefsItems = nullptr;
    QLabel* Memo_Preferences = nullptr;
    // MKVmerge
    QLabel* TntStaticText1 = nullptr;
    TWideFileEdit* feMkvMerge = nullptr;
    // Beside the field while the path there names no mkvmerge.
    QLabel* labNotFound = nullptr;
    QLabel* memoNoFile = nullptr;
    QLabel* TntMemo1 = nullptr;
    QCheckBox* cbEnchainer = nullptr;
    // Save
    QLabel* TntMemo2 = nullptr;
    QCheckBox* cbSameFolder = nullptr;
    QLabel* TntStaticText2 = nullptr;
    TWideDirectoryEdit* deSaveFolder = nullptr;
    // Advanced
    QLabel* TntStaticText3 = nullptr;
    TWideDirectoryEdit* deTempFolder = nullptr;
    QLabel* labTolerance = nullptr;
    QLineEdit* EdTolerance = nullptr;
    // The field's rule under it, and why a number typed there was not taken.
    QLabel* labToleranceNote = nullptr;
    QCheckBox* cbPrecise = nullptr;
    // What each state of Precise does, under it.
    QLabel* labPreciseNote = nullptr;

    // The item the user clicked in rgPrefs (0, 1 or 2); not raised when an
    // item is selected in code.
    std::function<void(int Item)> OnPrefsClick;
    // The tolerance field lost the focus.
    std::function<void()> OnToleranceExit;

    // Selects the item of the mode; other values are ignored.
    void gpChangeMode(TSavePreferences Mode);
    int PrefsItem() const;
    void TntTabSheet2Show();
    // The warning and the mark beside the field, shown while not found.
    void ShowMkvmergeFound(bool Found);
    // The box ticked, and the save folder greyed while it does not count.
    void ShowSameFolder(bool Same);
    // The rule alone, or after the reason a typed number was refused.
    void ShowToleranceRefused(const QString& Refusal);

    // The size the page takes where there is room for it.
    static QSize DesignSize();

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Takes the panel's size where the panel is smaller than the design.
    void FitInto(const QWidget* Panel);
};
