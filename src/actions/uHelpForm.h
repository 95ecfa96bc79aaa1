#pragma once

// The help window: every action of the program, one tab per action list,
// and for the selected action its name and shortcut, its hint, its script
// declaration, its switch and its comments.

#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include "uLinkEdit.h"
#include "uScriptAction.h"

class QsciScintilla;
class TCustomVxActionList;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* Parent = nullptr);

    TLinkEdit* leName;
    TLinkEdit* leHint;
    QsciScintilla* leSyntaxe;
    TLinkEdit* leCommentaire;
    TLinkEdit* leSwitch;
    QTabWidget* pc;
    // Where the installed documentation is, under the comments; hidden
    // while it has no text.
    TLinkEdit* leDocs;

    // Shows Markup in leDocs; an empty text hides it.
    void SetDocumentation(const QString& Markup);

    // Lists the actions of List that scripts can call under the tab called
    // Name, made when there is none yet.
    void AddList(const QString& Name, TCustomVxActionList* List);
    // Lists what scripts can use besides the actions under the tab Name.
    void AddEntries(const QString& Name, const QList<TScriptHelpEntry>& Entries);
    void FillList(QListWidget* ListBox, TCustomVxActionList* List);
    // The first tab whose caption is Name exactly; -1 when there is none.
    int FindPage(const QString& Name) const;
    // The first list box on the tab; none when the tab has none.
    QListWidget* ListBoxOn(int Page) const;

    void lbClick(QObject* Sender);
    void lbDblClick(QObject* Sender);
    void pcChange();
    void TntFormActivate();
    void FormResize();

    // The action that an item of a list box stands for; none once it is gone.
    static TCustomAbstractAction* ActionOf(const QListWidgetItem* Item);
    // The entry that an item stands for; none for an item of an action.
    static const TScriptHelpEntry* EntryOf(const QListWidgetItem* Item);
    // The action's script name and its shortcut in brackets, as listed.
    static QString ItemText(TCustomAbstractAction* Action);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // The tab called Name with its list box, made when there is none yet.
    QListWidget* ListBoxFor(const QString& Name);
    void ShowEntry(const TScriptHelpEntry& Entry);
    // The height that shows every line of the declaration, wrapped.
    int SyntaxHeight() const;
};
