/*
 * Implements an editable path field with a browse button, in one form for files and one for
 * folders. The base class owns the widgets, their layout and the handling of typed names; it
 * reaches the stored name through the virtual Name and SetName, and the dialog through Browse. A
 * typed name goes through TakeTypedName to SetName and then OnEdited, while a dialog choice is
 * stored directly and reported by OnAfterDialog, or by OnAbortDialog when nothing was chosen. The
 * setters themselves report nothing, so code can set a name without setting off an event.
 */
#include "uWideDialogEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "uWideFileCtrl.h"

QIcon OuvrirIcon() {
    if (QIcon::hasThemeIcon(QStringLiteral("document-open-folder")))
        return QIcon::fromTheme(QStringLiteral("document-open-folder"));
    if (QIcon::hasThemeIcon(QStringLiteral("folder-open")))
        return QIcon::fromTheme(QStringLiteral("folder-open"));
    // Our own open folder where the desktop's theme has none.
    QPixmap Picture(22, 22);
    // A new pixmap starts with undefined contents, so it is cleared before anything is drawn.
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QColor(150, 105, 20));
    Painter.setBrush(QColor(230, 180, 60));
    QPainterPath Back;
    // The half coordinates centre the one-pixel outline on whole pixels, which keeps straight
    // edges sharp under antialiasing.
    Back.moveTo(2.5, 5.5);
    Back.lineTo(8.5, 5.5);
    Back.lineTo(10.5, 7.5);
    Back.lineTo(17.5, 7.5);
    Back.lineTo(17.5, 18.5);
    Back.lineTo(2.5, 18.5);
    Back.closeSubpath();
    Painter.drawPath(Back);
    Painter.setBrush(QColor(250, 210, 100));
    QPainterPath Front;
    Front.moveTo(2.5, 18.5);
    Front.lineTo(6.5, 10.5);
    Front.lineTo(20.5, 10.5);
    Front.lineTo(17.5, 18.5);
    Front.closeSubpath();
    Painter.drawPath(Front);
    return QIcon(Picture);
}

// Name, SetName and Browse are pure virtual here, so the constructor may only connect them through
// lambdas that run later, and must not call them itself.
TWideDialogEdit::TWideDialogEdit(QWidget* Parent) : QFrame(Parent) {
    resize(width(), 21);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    // Made first, so that Tab reaches the name before its button; the
    // field's label leads to the name.
    TntEdit = new QLineEdit(this);
    TntEdit->setObjectName(QStringLiteral("TntEdit"));
    TntEdit->setFrame(false);
    TntEdit->setFont(font());
    TntEdit->setPalette(palette());
    connect(TntEdit, &QLineEdit::editingFinished, this, [this]() { TakeTypedName(); });
    setFocusProxy(TntEdit);

    TntSpeedButton = new QToolButton(this);
    TntSpeedButton->setObjectName(QStringLiteral("TntSpeedButton"));
    TntSpeedButton->setAutoRaise(false);
    TntSpeedButton->setIcon(OuvrirIcon());
    TntSpeedButton->setIconSize(QSize(16, 16));
    // Tab reaches the button, but a mouse click on it does not take the focus out of the name.
    TntSpeedButton->setFocusPolicy(Qt::TabFocus);
    connect(TntSpeedButton, &QToolButton::clicked, this, [this]() { Browse(); });

    LayoutParts();
}

void TWideDialogEdit::TakeTypedName() {
    const QString Typed = TntEdit->text();
    // editingFinished can come twice for one name, on Enter and again when the field is left.
    // SetName has stored the name by then, so the second signal ends here and OnEdited is called
    // once.
    if (Typed == Name()) return;
    SetName(Typed);
    if (OnEdited) OnEdited(this, Typed);
}

void TWideDialogEdit::SetButtonWidth(int Value) {
    FButtonWidth = Value;
    LayoutParts();
}

QString TWideDialogEdit::ButtonHint() const { return TntSpeedButton->toolTip(); }

void TWideDialogEdit::SetButtonHint(const QString& Value) { TntSpeedButton->setToolTip(Value); }

void TWideDialogEdit::SetHideSelection(bool Value) {
    FHideSelection = Value;
    // A read-only field keeps its selection; only how it shows without the
    // focus differs.
    QPalette Colours = TntEdit->palette();
    const QColor Highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor HighlightedText = palette().color(QPalette::Active, QPalette::HighlightedText);
    // Without the focus, a hidden selection is painted in the panel's own base and text colours
    // and so looks like plain text; otherwise it keeps the active highlight.
    Colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     Value ? palette().color(QPalette::Base) : Highlight);
    Colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     Value ? palette().color(QPalette::Text) : HighlightedText);
    TntEdit->setPalette(Colours);
}

void TWideDialogEdit::LayoutParts() {
    if (!TntEdit || !TntSpeedButton) return;
    const int W = width();
    const int H = height();
    // With a width of 200, a height of 21 and a button width of 21, the field takes x 0 to 175 and
    // is 19 high; the button starts at 175, is 17 high and leaves 4 pixels free on the right.
    TntEdit->setGeometry(0, 1, W - FButtonWidth - 4, H - 2);
    TntSpeedButton->setGeometry(W - FButtonWidth - 4, 1, FButtonWidth, H - 4);
}

void TWideDialogEdit::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    LayoutParts();
}

void TWideDialogEdit::changeEvent(QEvent* Event) {
    QFrame::changeEvent(Event);
    // The field takes the panel's font and colours.
    if (Event->type() == QEvent::FontChange && TntEdit) TntEdit->setFont(font());
    // Works out the unfocused selection colours again, since they were copied from the panel's
    // previous palette.
    if (Event->type() == QEvent::PaletteChange && TntEdit) SetHideSelection(FHideSelection);
}

void TidyAfterFileDialog(QWidget* Dialog) {
    for (QCompleter* Completer : Dialog->findChildren<QCompleter*>())
        if (QAbstractItemView* Popup = Completer->popup(); Popup && Popup->isVisible())
            Popup->hide();
    if (QWidget* Opener = Dialog->parentWidget(); Opener && Opener->window()->isVisible())
        Opener->window()->activateWindow();
}

QStringList FilterToNameFilters(const QString& Filter) {
    QStringList Result;
    const QStringList Parts = Filter.split(u'|');
    // Takes the parts two by two, and a last description without patterns is dropped.
    // "Video|*.mkv;*.mp4" gives "Video (*.mkv *.mp4)"; an empty filter splits into a single empty
    // part and gives an empty list.
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QString Patterns = Parts[I + 1];
        Patterns.replace(u';', u' ');
        Result.append(Parts[I] + QStringLiteral(" (") + Patterns + u')');
    }
    return Result;
}

// ---------------------------------------------------------------------------

TWideFileEdit::TWideFileEdit(QWidget* Parent) : TWideDialogEdit(Parent) {}

QFileDialog* TWideFileEdit::OpenDialog() {
    // Built when first used: a file dialog is slow to make, and most runs
    // never open one.
    if (FOpenDialog) return FOpenDialog;
    // Owned by this widget through Qt's parent link and reused, so BrowseFile sets the properties
    // again before each showing.
    FOpenDialog = new QFileDialog(this);
    FOpenDialog->setObjectName(QStringLiteral("TnTopenDialog"));
    FOpenDialog->setFileMode(QFileDialog::ExistingFile);
    FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    FOpenDialog->setSizeGripEnabled(true);
    return FOpenDialog;
}

void TWideFileEdit::SetFileName(const QString& Value) {
    // Stored before the text is shown, so that TakeTypedName finds both equal and does not take
    // this for typing.
    FFileName = Value;
    TntEdit->setText(Value);
    // Shows the start of a long path rather than its end.
    TntEdit->setCursorPosition(0);
}

void TWideFileEdit::BrowseFile() {
    QFileDialog* Dialog = OpenDialog();
    if (!InitialDir.isEmpty()) Dialog->setDirectory(InitialDir);
    Dialog->setWindowTitle(DialogTitle);
    Dialog->setOptions(DialogOptions);
    Dialog->setSizeGripEnabled(true);
    const QStringList Filters = FilterToNameFilters(Filter);
    Dialog->setNameFilters(Filters.isEmpty() ? QStringList{QStringLiteral("*")} : Filters);
    // FilterIndex counts from 1, so 2 selects Filters[1]; a value out of range selects nothing
    // here.
    if (FilterIndex >= 1 && FilterIndex <= Filters.size())
        Dialog->selectNameFilter(Filters[FilterIndex - 1]);
    Dialog->setDefaultSuffix(DefaultExt);
    // The dialog keeps the name chosen last in this run.
    if (!FLastChosen.isEmpty()) Dialog->selectFile(FLastChosen);
    Dialog->setWindowModality(Qt::ApplicationModal);
    const int Outcome = Dialog->exec();
    TidyAfterFileDialog(Dialog);
    if (Outcome == QDialog::Accepted && !Dialog->selectedFiles().isEmpty()) {
        // Kept as Qt returned it, to be handed back to selectFile next time; only the field gets
        // the platform's separators.
        FLastChosen = Dialog->selectedFiles().first();
        SetFileName(QDir::toNativeSeparators(FLastChosen));
        if (OnAfterDialog) OnAfterDialog(this, FFileName);
    } else if (OnAbortDialog) {
        OnAbortDialog(this, FFileName);
    }
}

// ---------------------------------------------------------------------------

TWideDirectoryEdit::TWideDirectoryEdit(QWidget* Parent) : TWideDialogEdit(Parent) {}

void TWideDirectoryEdit::SetFolder(const QString& Value) {
    FFolder = Value;
    TntEdit->setText(Value);
    TntEdit->setCursorPosition(0);
}

void TWideDirectoryEdit::BrowseFolder() {
    // A copy, because WideSelectDirectory clears its argument when the folder no longer exists,
    // even if the user then cancels.
    QString Chosen = FFolder;
    if (WideSelectDirectory(DialogTitle, Root, Chosen, CanCreateNew)) {
        // The chosen path comes back cleaned, without a final separator except for a root:
        // "/home/a" becomes "/home/a/", while "/" stays as it is. A typed folder does not pass
        // here and is stored as typed.
        if (!Chosen.endsWith(QDir::separator())) Chosen += QDir::separator();
        SetFolder(Chosen);
        if (OnAfterDialog) OnAfterDialog(this, FFolder);
    } else if (OnAbortDialog) {
        // The field keeps its folder, gone or not: it shows the setting,
        // which a cancelled browser does not change.
        OnAbortDialog(this, FFolder);
    }
}
