#pragma once

// The Settings page: the settings of the main window on four tabs. The
// window binds each control to the action of its setting, both ways; the
// page itself only shows the preferences' mode and the mkvmerge warning.

#include <QFrame>
#include <QString>
#include <functional>

#include "uPreferences.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
    QPlainTextEdit* Memo_Preferences = nullptr;
    // MKVmerge
    QLabel* TntStaticText1 = nullptr;
    TWideFileEdit* feMkvMerge = nullptr;
    QPlainTextEdit* memoNoFile = nullptr;
    QPlainTextEdit* TntMemo1 = nullptr;
    QCheckBox* cbEnchainer = nullptr;
    // Save
    QPlainTextEdit* TntMemo2 = nullptr;
    QCheckBox* cbSameFolder = nullptr;
    QLabel* TntStaticText2 = nullptr;
    TWideDirectoryEdit* deSaveFolder = nullptr;
    // Advanced
    QLabel* TntStaticText3 = nullptr;
    TWideDirectoryEdit* deTempFolder = nullptr;
    QLabel* labTolerance = nullptr;
    QLineEdit* EdTolerance = nullptr;
    QCheckBox* cbPrecise = nullptr;

    // The item the user clicked in rgPrefs (0, 1 or 2); not raised when an
    // item is selected in code.
    std::function<void(int Item)> OnPrefsClick;
    // The tolerance field lost the focus.
    std::function<void()> OnToleranceExit;

    // Selects the item of the mode; other values are ignored.
    void gpChangeMode(TSavePreferences Mode);
    int PrefsItem() const;
    void TntTabSheet2Show();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
