#pragma once

#include <QString>

// A routine or constant that scripts can use besides the actions, as the
// Help window lists it: its declaration, what it does, and a statement that
// uses it (it compiles with S: string, I: Integer, B: Boolean and
// Styles: TFONTSTYLES declared).
struct TScriptHelpEntry {
    QString Name;
    QString Declaration;
    QString Hint;
    QString Example;
    // Its parameters take more than one type, which no declaration of the
    // language can say: the declaration shows the usual use.
    bool Generic = false;
};
