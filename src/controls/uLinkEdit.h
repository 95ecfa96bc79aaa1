#pragma once

// TLinkEdit: the read-only rich text surface of every formatted message,
// filled from a small tag markup. It reports hovered and clicked links to its
// owner and never opens one itself.

#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <functional>

#include "PaletteColours.h"

using TLinkHintEvent = std::function<void(const QString& link, QString& linkhint)>;
using TLinkClickEvent = std::function<void(const QString& link)>;

enum class TLinkKind { lkNone, lkUrl, lkMail, lkCustom };

struct TFoundLink {
    QString Target;  // URL or mail target, or the custom link's name; empty when none
    TLinkKind Kind = TLinkKind::lkNone;
};

// A link with the place of its text in the displayed text: [From, To).
struct TPlacedLink {
    TFoundLink Link;
    int From = 0;
    int To = 0;
};

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// The attributes the markup changes; they outlive each assignment of RichText.
struct TTextAttributes {
    QColor Color;
    QString FontName;
    TFontStyles Style;
    int Size = 0;  // points
};

class TLinkEdit : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString RichText READ RichText WRITE SetRichText)
    Q_PROPERTY(QColor UrlColor READ UrlColor WRITE SetUrlColor)
    Q_PROPERTY(QColor MailColor READ MailColor WRITE SetMailColor)
    Q_PROPERTY(QColor LinkColor READ LinkColor WRITE SetLinkColor)
    Q_PROPERTY(bool UseInternalCursor READ UseInternalCursor WRITE SetUseInternalCursor)

public:
    explicit TLinkEdit(QWidget* parent = nullptr);

    TLinkHintEvent OnUrlHint;
    TLinkHintEvent OnMailHint;
    TLinkHintEvent OnCustomLinkHint;
    TLinkClickEvent OnUrlClick;
    TLinkClickEvent OnMailClick;
    TLinkClickEvent OnCustomLinkClick;

    QString RichText() const { return FRichText; }
    void SetRichText(const QString& markup);
    // The text of the parts joined, shown part by part: the first at once,
    // each other in a later turn of the event loop, so that a long text
    // never holds the event loop for long. Each part is markup on its own:
    // no tag nor CR LF cut in two. A text set meanwhile drops the parts still
    // to come.
    void SetRichTextInParts(const QStringList& parts);
    // Parts are still to be shown.
    bool Filling() const { return !FPendingParts.isEmpty(); }

    QColor UrlColor() const { return FUrlColor; }
    void SetUrlColor(const QColor& color) { FUrlColor = color; }
    QColor MailColor() const { return FMailColor; }
    void SetMailColor(const QColor& color) { FMailColor = color; }
    QColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(const QColor& color) { FLinkColor = color; }
    bool UseInternalCursor() const { return FUseInternalCursor; }
    void SetUseInternalCursor(bool value) { FUseInternalCursor = value; }

    // The alignment that a plain line-break tag gives the line it ends.
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment) { FAlignment = alignment; }

    const TTextAttributes& DefAttributes() const { return FDefAttributes; }

    // The link whose text holds the character at `position` of the displayed text.
    TFoundLink FindLink(int position) const;
    // Every link of the text shown, in its order.
    QList<TPlacedLink> Links() const;
    // The link that Tab moved to and Enter follows; -1 for none.
    int CurrentLink() const { return FCurrentLink; }

    // The character of the displayed text under a point of the viewport.
    int CharFromPos(const QPoint& viewportPos) const;

    // The named colours of the markup; an invalid colour for an unknown name.
    QColor NamedColor(const QString& upperName) const;

protected:
    // A font or colour set after creation becomes the texts' own.
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab and Shift+Tab go from link to link before they leave the control.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What an opening link tag saved; links do not nest.
    struct TLinkSlot {
        QColor Color = Qt::black;
        TFontStyles Style;
    };

    // Name, size and styles of the text without tags, from the font.
    void TakeFontAttributes();
    // Shows markup in place of the text, or after it.
    void ShowMarkup(const QString& markup);
    void AppendMarkup(const QString& markup);
    // Every paragraph from position `from` on takes the control's alignment.
    void AlignParagraphs(int from);
    // Formats the text that markup shows, which begins at position `from`.
    void ApplyFormatting(const QString& markup, int from);
    void FormatRun(int from, int to);
    void ApplyTag(const QString& tagText, int position, TLinkSlot& slot);
    void OpenLink(const QColor& color, TLinkSlot& slot);
    void CloseLink(const TLinkSlot& slot);
    void AlignParagraphEndingAt(int position, const QString& word);
    int FontPointSize() const;
    const TLinkHintEvent& HintEventFor(TLinkKind kind) const;
    const TLinkClickEvent& ClickEventFor(TLinkKind kind) const;
    void ShowHandCursor();
    void RestoreCursor();
    void ShowLinkHint(const QString& hint, const QPoint& globalPos);
    void StopShowingHints();
    // Walks the links of the text shown until onLink returns false.
    template <class OnLink>
    void ForEachLink(OnLink&& onLink) const;
    // Makes link `index` the current one (-1: none), marked while the
    // control has the focus and scrolled into view.
    void SetCurrentLink(int index);
    void MarkCurrentLink();

    QString FRichText;
    QStringList FPendingParts;
    QBasicTimer FPartsTimer;
    QColor FUrlColor;
    QColor FMailColor;
    QColor FLinkColor;
    bool FUseInternalCursor = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TTextAttributes FDefAttributes;
    bool FHandShown = false;
    QCursor FCursorBeforeHand;
    int FCurrentLink = -1;
};

// The markup that shows text as it stands: file names and other outside text
// put into a message. Every "<" becomes "<<>": a "<" inside a tag is shown,
// and the empty tag it opens does nothing.
QString PlainTextMarkup(const QString& text);
