/*
 * Fills a window with tabs of list boxes on the left and, on the right, the details of the
 * selected item. AddList and AddEntries get a list box from ListBoxFor, fill it with items of one
 * of two kinds, and call lbClick, which tells the kinds apart and writes the detail fields. The
 * tabs share those fields, so a change of tab or the activation of the window goes through lbClick
 * again. New details, a new documentation text and a new window size end in FormResize, which
 * stacks the fields under the wrapped declaration.
 */
#include "uHelpForm.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>

#include "PaletteColours.h"
#include "uScriptFrame.h"
#include "uSuperAction.h"

namespace {
// Gives tr() the translation context THelpForm.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(THelpForm)
};
}  // namespace

namespace {

// A list item that stands for an action, forgotten when the action goes.
class TActionItem : public QListWidgetItem {
public:
    TActionItem(const QString& Text, TCustomAbstractAction* Action)
        : QListWidgetItem(Text), Action(Action) {}
    // Qt clears it when the action is destroyed. The item itself stays in the list, and ActionOf
    // then answers null for it.
    QPointer<TCustomAbstractAction> Action;
};

// A list item for a routine or constant of the language.
class TEntryItem : public QListWidgetItem {
public:
    explicit TEntryItem(const TScriptHelpEntry& Entry)
        : QListWidgetItem(Entry.Name), Entry(Entry) {}
    // A copy, so the list handed to AddEntries may go away. EntryOf points into it, and that
    // pointer lasts as long as the item.
    TScriptHelpEntry Entry;
};

// 15 design pixels give 15 * 72 / 120 = 9 points and 23 give 13.8, hence the setter that takes
// fractions.
QFont DesignFont(const QString& Family, int Pixels, bool Bold = false, bool Italic = false) {
    QFont Font(Family);
    // Points, which the highlighting editor needs too: the design's pixels
    // at 120 pixels per inch.
    Font.setPointSizeF(Pixels * 72.0 / 120.0);
    Font.setBold(Bold);
    Font.setItalic(Italic);
    return Font;
}

QRect DesignRect(int Left, int Top, int Width, int Height) {
    return {DesignPixels(Left), DesignPixels(Top), DesignPixels(Width), DesignPixels(Height)};
}

TLinkEdit* MakeLinkEdit(QWidget* Parent, const char* Name, const QRect& Geometry, const QFont& Font,
                        const QColor& Text, const QColor& Back) {
    auto* Edit = new TLinkEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->setGeometry(Geometry);
    Edit->setFrameShape(QFrame::NoFrame);
    Edit->setReadOnly(true);
    Edit->setFont(Font);
    QPalette Palette = Edit->palette();
    // Back is passed along because the text stands on that colour, not on the base colour the
    // palette still holds here.
    Palette.setColor(QPalette::Text, PaletteColour(Text, Palette, Back));
    Palette.setColor(QPalette::Base, Back);
    Edit->setPalette(Palette);
    const QColor Navy(0x00, 0x00, 0x80);
    Edit->SetUrlColor(Navy);
    Edit->SetMailColor(Navy);
    Edit->SetLinkColor(Navy);
    Edit->SetUseInternalCursor(false);
    return Edit;
}

// The keys are written as the platform writes them. An empty key sequence gives an empty text,
// which ItemText tests for.
QString ShortCutText(TCustomAbstractAction* Action) {
    return Action->ShortCut().toString(QKeySequence::NativeText);
}

}  // namespace

THelpForm::THelpForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setWindowTitle(Texts::tr("Help for Shortcuts, Script and Macros"));
    // The window is not shown yet, so Qt holds the resize event back. Delivered here, it would run
    // FormResize before the fields it moves exist.
    resize(DesignPixels(859), DesignPixels(609));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 14));
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, Palette.color(QPalette::Button));
    setPalette(Palette);
    setAutoFillBackground(true);

    const QColor WindowText = palette().color(QPalette::Text);
    leName = MakeLinkEdit(this, "leName", DesignRect(335, 10, 493, 49),
                          DesignFont(QStringLiteral("Arial"), 23, true), Qt::blue,
                          TintedGround(palette(), TColourRole::Good, 0.2));
    leHint = MakeLinkEdit(
        this, "leHint", DesignRect(335, 59, 493, 74), DesignFont(QStringLiteral("Arial"), 15),
        palette().color(QPalette::ToolTipText), palette().color(QPalette::ToolTipBase));

    leSyntaxe = new QsciScintilla(this);
    leSyntaxe->setObjectName(QStringLiteral("leSyntaxe"));
    leSyntaxe->setGeometry(DesignRect(335, 138, 493, 39));
    SetUpPascalEditor(leSyntaxe);
    leSyntaxe->setReadOnly(true);
    leSyntaxe->setFrameShape(QFrame::NoFrame);
    leSyntaxe->setMarginWidth(0, 0);
    // Long declarations wrap and the box grows to them: no part is hidden.
    leSyntaxe->setWrapMode(QsciScintilla::WrapWord);
    leSyntaxe->setWrapIndentMode(QsciScintilla::WrapIndentIndented);
    // So that Esc reaches the window.
    leSyntaxe->setFocusPolicy(Qt::NoFocus);
    leSyntaxe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leSyntaxe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scintilla has scroll bar switches of its own besides those of the Qt scroll area, so both
    // are turned off.
    leSyntaxe->SendScintilla(QsciScintilla::SCI_SETHSCROLLBAR, 0UL);
    leSyntaxe->SendScintilla(QsciScintilla::SCI_SETVSCROLLBAR, 0UL);

    leCommentaire = MakeLinkEdit(this, "leCommentaire", DesignRect(335, 226, 493, 307),
                                 DesignFont(QStringLiteral("Arial"), 15, false, true), WindowText,
                                 palette().color(QPalette::Base));
    leSwitch = MakeLinkEdit(this, "leSwitch", DesignRect(334, 187, 493, 35),
                            DesignFont(QStringLiteral("Arial"), 17), Qt::black,
                            GreyGround(palette(), 0.25));

    leDocs = MakeLinkEdit(this, "leDocs", DesignRect(335, 477, 493, 56),
                          DesignFont(QStringLiteral("Arial"), 14), WindowText,
                          palette().color(QPalette::Button));
    leDocs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leDocs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // While it is hidden, FormResize gives its place to the comments.
    leDocs->hide();

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setGeometry(DesignRect(8, 2, 321, 543));
    // Many lists: the tabs scroll where the original wrapped them on rows.
    pc->setUsesScrollButtons(true);
    connect(pc, &QTabWidget::currentChanged, this, [this] { pcChange(); });
    auto* Close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(Close, &QShortcut::activated, this, &QWidget::close);
    // Has to come last: it moves or sizes the tabs and all the detail fields made above.
    FormResize();
}

int THelpForm::FindPage(const QString& Name) const {
    for (int Page = 0; Page < pc->count(); ++Page)
        if (pc->tabText(Page) == Name) return Page;
    return -1;
}

// QTabWidget answers null for an index out of range, so the -1 of an empty tab widget is a valid
// argument here.
QListWidget* THelpForm::ListBoxOn(int Page) const {
    QWidget* Tab = pc->widget(Page);
    return Tab ? Tab->findChild<QListWidget*>() : nullptr;
}

// A second call with the same name returns the list box made by the first, so several action lists
// can share one tab.
QListWidget* THelpForm::ListBoxFor(const QString& Name) {
    const int Page = FindPage(Name);
    if (Page >= 0) return ListBoxOn(Page);
    auto* Tab = new QWidget;
    Tab->setObjectName(Name);
    auto* ListBox = new QListWidget(Tab);
    // Rows follow the item texts, not the order of adding: row 0 is the first in sorting order.
    ListBox->setSortingEnabled(true);
    auto* Fill = new QHBoxLayout(Tab);
    Fill->setContentsMargins(0, 0, 0, 0);
    Fill->addWidget(ListBox);
    // Added without a current-tab change reaching pcChange half made.
    const QSignalBlocker Quiet(pc);
    // The first tab added becomes the current one at once, while its list box is still empty. The
    // callers show the details themselves after filling it.
    pc->addTab(Tab, Name);
    // Counted after the tab was added, so the first list box is lb1.
    ListBox->setObjectName(QStringLiteral("lb%1").arg(pc->count()));
    connect(ListBox, &QListWidget::itemSelectionChanged, this,
            [this, ListBox] { lbClick(ListBox); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this,
            [this, ListBox] { lbDblClick(ListBox); });
    return ListBox;
}

void THelpForm::AddList(const QString& Name, TCustomVxActionList* List) {
    if (QListWidget* ListBox = ListBoxFor(Name)) FillList(ListBox, List);
}

void THelpForm::AddEntries(const QString& Name, const QList<TScriptHelpEntry>& Entries) {
    QListWidget* ListBox = ListBoxFor(Name);
    if (!ListBox) return;
    for (const TScriptHelpEntry& Entry : Entries) ListBox->addItem(new TEntryItem(Entry));
    if (ListBox->count() == 0) return;
    ListBox->setCurrentRow(0);
    // Called directly as well, because no selection signal comes when row 0 was already the
    // selected one.
    lbClick(ListBox);
}

// With the script name Fix and the shortcut Ctrl+F this gives "Fix (Ctrl+F)", without a shortcut
// "Fix". The text is made when the list is filled; a shortcut changed later shows in leName, which
// lbClick writes afresh, but not in the list.
QString THelpForm::ItemText(TCustomAbstractAction* Action) {
    const QString Keys = ShortCutText(Action);
    return Keys.isEmpty() ? Action->ScriptName
                          : Action->ScriptName + QStringLiteral(" (") + Keys + u')';
}

// The cast fails for a null item and for an entry of the language, so both give null, like an
// action that is gone.
TCustomAbstractAction* THelpForm::ActionOf(const QListWidgetItem* Item) {
    const auto* Own = dynamic_cast<const TActionItem*>(Item);
    return Own ? Own->Action.data() : nullptr;
}

const TScriptHelpEntry* THelpForm::EntryOf(const QListWidgetItem* Item) {
    const auto* Own = dynamic_cast<const TEntryItem*>(Item);
    return Own ? &Own->Entry : nullptr;
}

// Adds to what the list box already holds and clears nothing, so filling it twice from one list
// shows the actions twice.
void THelpForm::FillList(QListWidget* ListBox, TCustomVxActionList* List) {
    if (!ListBox || !List) return;
    for (QAction* Action : List->Actions()) {
        auto* Own = qobject_cast<TCustomAbstractAction*>(Action);
        // An action without a script name cannot be called from a script.
        if (Own && !Own->ScriptName.isEmpty())
            ListBox->addItem(new TActionItem(ItemText(Own), Own));
    }
    if (ListBox->count() == 0) return;
    ListBox->setCurrentRow(0);
    lbClick(ListBox);
}

// Leaves the details as they are when nothing is selected or when the item's action no longer
// exists.
void THelpForm::lbClick(QObject* Sender) {
    auto* ListBox = qobject_cast<QListWidget*>(Sender);
    if (!ListBox) return;
    QListWidgetItem* Item = ListBox->currentItem();
    // The current item can be unselected, so being current is not enough.
    if (!Item || !Item->isSelected()) return;
    if (const TScriptHelpEntry* Entry = EntryOf(Item)) {
        ShowEntry(*Entry);
        return;
    }
    TCustomAbstractAction* Action = ActionOf(Item);
    if (!Action) return;
    leName->SetRichText(Action->ScriptName + QStringLiteral("    <size 12><color Black>") +
                        ShortCutText(Action) + QStringLiteral("</color></size>"));
    leHint->SetRichText(Action->Hint());
    leSyntaxe->setText(Action->GetDeclaration());
    const QString Switch =
        Action->Switch.isEmpty() ? Texts::tr(" N/A ") : Action->GetSwitchSyntax();
    leSwitch->SetRichText(Texts::tr("<i>Switch:    </i><B><color Navy><size 10>") + Switch +
                          QStringLiteral("</size></color></B>"));
    leCommentaire->SetRichText(Action->Comments.join(QStringLiteral("\r\n")));
    // The new declaration may wrap to another number of lines, which moves the fields below it.
    FormResize();
}

// The texts of an entry are plain, so they go through PlainTextMarkup before they are put among
// tags. The declaration goes to the editor, which takes no markup.
void THelpForm::ShowEntry(const TScriptHelpEntry& Entry) {
    leName->SetRichText(PlainTextMarkup(Entry.Name));
    leHint->SetRichText(PlainTextMarkup(Entry.Hint));
    leSyntaxe->setText(Entry.Declaration);
    leSwitch->SetRichText(
        Texts::tr("<i>Switch:    </i><B><color Navy><size 10> N/A </size></color></B>"));
    // The closing semicolon is added here, so Example holds its statement without one.
    leCommentaire->SetRichText(Texts::tr("For instance:<br><font Courier New>") +
                               PlainTextMarkup(Entry.Example) + QStringLiteral(";</font>"));
    FormResize();
}

void THelpForm::lbDblClick(QObject* Sender) {
    auto* ListBox = qobject_cast<QListWidget*>(Sender);
    if (!ListBox) return;
    QListWidgetItem* Item = ListBox->currentItem();
    if (!Item || !Item->isSelected()) return;
    // As a user would: a disabled action does nothing.
    if (TCustomAbstractAction* Action = ActionOf(Item)) Action->trigger();
}

void THelpForm::pcChange() {
    if (QListWidget* ListBox = ListBoxOn(pc->currentIndex())) lbClick(ListBox);
}

// Shortcuts, hints and captions may have changed while another window was active, so the details
// are written again.
void THelpForm::TntFormActivate() { pcChange(); }

void THelpForm::SetDocumentation(const QString& Markup) {
    leDocs->SetRichText(Markup);
    // Hidden explicitly: the window may not be shown yet.
    leDocs->setHidden(Markup.isEmpty());
    FormResize();
}

// Sums the display lines of all document lines: two lines, one of them wrapped in two, count as 3,
// and at 16 pixels a line need 48 plus the scaled 4. The result does not go below the scaled 39,
// the box's height in the design.
int THelpForm::SyntaxHeight() const {
    long Lines = 0;
    const long Count = leSyntaxe->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
    for (long Line = 0; Line < Count; ++Line)
        Lines += leSyntaxe->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, Line);
    const long LineHeight = leSyntaxe->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL);
    return std::max(DesignPixels(39), int(Lines * LineHeight) + DesignPixels(4));
}

void THelpForm::FormResize() {
    const int Margin = DesignPixels(8);
    const int H = height();
    const int W = width();
    pc->resize(pc->width(), H - pc->y() - Margin);
    // The declaration takes the lines it needs; the switch and the comments
    // follow below it.
    leSyntaxe->resize(W - leName->x() - Margin, leSyntaxe->height());
    // The width has to be set first, on the line above, because the wrap counts that SyntaxHeight
    // reads depend on it.
    leSyntaxe->resize(leSyntaxe->width(), SyntaxHeight());
    // bottom() of a QRect is the last row inside it, hence the + 1. Unscaled, a declaration at 138
    // with height 39 ends at 176, so the switch goes to 176 + 1 + 10 = 187, its place in the
    // design.
    leSwitch->move(leSwitch->x(), leSyntaxe->geometry().bottom() + 1 + DesignPixels(10));
    leCommentaire->move(leCommentaire->x(), leSwitch->geometry().bottom() + 1 + DesignPixels(4));
    // The documentation line takes the bottom of the comments' place.
    int Bottom = H - Margin;
    // isHidden() and not isVisible(): before the window is shown its children are not visible,
    // though they have not been hidden.
    if (!leDocs->isHidden()) {
        leDocs->move(leDocs->x(), Bottom - leDocs->height());
        Bottom = leDocs->y() - Margin;
    }
    // Unscaled, a window 609 high puts the documentation line at 601 - 56 = 545 and ends the
    // comments at 537.
    leCommentaire->resize(leCommentaire->width(), Bottom - leCommentaire->y());
    const int Width = W - leName->x() - Margin;
    for (QWidget* Part : {static_cast<QWidget*>(leName), static_cast<QWidget*>(leHint),
                          static_cast<QWidget*>(leSwitch), static_cast<QWidget*>(leSyntaxe),
                          static_cast<QWidget*>(leCommentaire), static_cast<QWidget*>(leDocs)}) {
        Part->resize(Width, Part->height());
        Part->update();
    }
}

void THelpForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FormResize();
}

void THelpForm::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // The event comes both when the window gains and when it loses activation; the details are
    // refreshed on gaining it.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) TntFormActivate();
}
