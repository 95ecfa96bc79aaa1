#pragma once

// The question at exit: where to keep the preferences. The dialog only records
// the answer; the preferences component applies it.

#include <QDialog>

#include "SavePreferences.h"

class QPushButton;
class TLinkEdit;

class TSavePrefsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSavePrefsForm(QWidget* Parent = nullptr);

    // Set by the buttons; a dialog closed by its close box leaves Chosen false.
    TSavePreferences Choice = spRegistre;
    bool Chosen = false;

    TLinkEdit* LinkEdit1 = nullptr;
    QPushButton* NormalBtn = nullptr;
    QPushButton* PortableBtn = nullptr;
    QPushButton* AucunBtn = nullptr;

private:
    void FormCreate();
    void NormalBtnClick();
    void PortableBtnClick();
    void AucunBtnClick();
    void Choose(TSavePreferences aChoice);
};
