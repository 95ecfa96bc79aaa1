#include "uLinkEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace {

const QColor kDefaultLinkColor(0, 0, 128);

// Cuts blanks, tabs and other control characters, everything up to U+0020, but leaves a no-break
// space, which QString::trimmed would cut too. Text of blanks alone becomes empty.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ') --end;
    return text.mid(begin, end - begin);
}

// A closing tag keeps its slash in Name, as in "/B".
struct TTag {
    QString Name;      // upper-cased
    QString Argument;  // as written
};

// Only the first blank splits, so "font Courier New" gives FONT with the argument "Courier New". A
// tag that begins with a blank gets an empty name, which matches no tag.
TTag SplitTag(const QString& tagText) {
    const qsizetype blank = tagText.indexOf(u' ');
    if (blank < 0) return {TrimBlanks(tagText).toUpper(), QString()};
    return {TrimBlanks(tagText.left(blank)).toUpper(), TrimBlanks(tagText.mid(blank + 1))};
}

// A blank must follow the two letters directly: "<BRx>" breaks nothing.
bool IsLineBreakTag(const QString& tagText) {
    const QString upper = tagText.toUpper();
    return upper == u"BR" || upper.startsWith(u"BR ");
}

TLinkKind OpeningLinkKind(const QString& name) {
    if (name == u"URL") return TLinkKind::lkUrl;
    if (name == u"MAIL") return TLinkKind::lkMail;
    if (name == u"LINK") return TLinkKind::lkCustom;
    return TLinkKind::lkNone;
}

// "/URL" gives lkUrl, while "URL" without the slash gives lkNone.
TLinkKind ClosingLinkKind(const QString& name) {
    return name.startsWith(u'/') ? OpeningLinkKind(name.mid(1)) : TLinkKind::lkNone;
}

// Reads markup the way the control displays it: every character shown goes to
// onChar, every tag goes to onTag when its ">" is read. A "<" inside a tag is
// shown and the tag goes on; a tag left open at the end is dropped. onTag
// returns false to stop the reading.
template <typename OnChar, typename OnTag>
void WalkMarkup(const QString& markup, OnChar&& onChar, OnTag&& onTag) {
    bool inTag = false;
    QString tagText;
    for (const QChar c : markup) {
        // A null character ends the text for every reader alike, so no position is counted for
        // what is not shown.
        if (c.isNull()) return;
        if (!inTag && c == u'<') {
            inTag = true;
            tagText.clear();
        } else if (!inTag || c == u'<') {
            // Reached for text outside a tag, a lone ">" included, and for a "<" within one. So
            // "<<>" shows a single "<" and then ends an empty tag.
            onChar(c);
        } else if (c == u'>') {
            inTag = false;
            if (!onTag(tagText)) return;
        } else {
            tagText += c;
        }
    }
}

// Positions in the displayed text, counted as the document counts them: a CR
// LF written in the text is one paragraph end.
class TPositionCounter {
public:
    explicit TPositionCounter(int start = 0) : FPosition(start) {}
    int Position() const { return FPosition; }
    void Character(QChar c) {
        // "\r\n" counts 1 for the CR and 0 for the LF, while "\r\n\n" counts 2, since the second
        // LF follows an LF.
        if (!(c == u'\n' && FLast == u'\r')) ++FPosition;
        FLast = c;
    }
    void LineBreak() {
        ++FPosition;
        // Remembered so that a CR before the tag and an LF after it are not taken for one pair.
        FLast = QChar::ParagraphSeparator;
    }

private:
    int FPosition;
    QChar FLast;
};

QString PlainTextOf(const QString& markup) {
    QString plain;
    WalkMarkup(
        markup, [&](QChar c) { plain += c; },
        [&](const QString& tagText) {
            // The document turns this separator into a paragraph end, one position long, which
            // matches what LineBreak counts. Other tags leave nothing in the text.
            if (IsLineBreakTag(tagText)) plain += QChar::ParagraphSeparator;
            return true;
        });
    return plain;
}

// The word must be in upper case already; an empty or unknown one gives the fallback.
Qt::Alignment AlignmentWord(const QString& upperWord, Qt::Alignment otherwise) {
    if (upperWord == u"LEFT") return Qt::AlignLeft;
    if (upperWord == u"RIGHT") return Qt::AlignRight;
    if (upperWord == u"CENTER") return Qt::AlignHCenter;
    return otherwise;
}

QTextCharFormat CharFormatOf(const TTextAttributes& attributes, const QPalette& palette,
                             const QColor& background) {
    QTextCharFormat format;
    // The markup names colours of a light page: they stand for the palette's roles.
    format.setForeground(PaletteColour(attributes.Color, palette, background));
    format.setFontFamilies(QStringList{attributes.FontName});
    format.setFontWeight(attributes.Style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(attributes.Style.Italic);
    format.setFontUnderline(attributes.Style.Underline);
    format.setFontStrikeOut(attributes.Style.StrikeOut);
    // A size of 0 (an unreadable size tag) leaves the document's own size.
    if (attributes.Size > 0) format.setFontPointSize(attributes.Size);
    return format;
}

// Pairs a tag name with the flag it switches, through a pointer to member, so one loop handles the
// four styles and a new one needs only a table entry.
struct TStyleTag {
    const char16_t* Name;
    bool TFontStyles::*Flag;
};

const std::array<TStyleTag, 4> kStyleTags{{{u"B", &TFontStyles::Bold},
                                           {u"I", &TFontStyles::Italic},
                                           {u"U", &TFontStyles::Underline},
                                           {u"S", &TFontStyles::StrikeOut}}};

// Answers whether the tag was one of the four style tags or their closings.
bool ApplyStyleTag(const QString& name, TFontStyles& style) {
    for (const TStyleTag& tag : kStyleTags) {
        if (name == tag.Name) {
            style.*tag.Flag = true;
            return true;
        }
        if (name.startsWith(u'/') && name.mid(1) == tag.Name) {
            // Flags do not count their openings: after two B tags, a single closing one ends bold.
            style.*tag.Flag = false;
            return true;
        }
    }
    return false;
}

}  // namespace

TLinkEdit::TLinkEdit(QWidget* parent)
    : QTextEdit(parent),
      FUrlColor(kDefaultLinkColor),
      FMailColor(kDefaultLinkColor),
      FLinkColor(kDefaultLinkColor) {
    FDefAttributes.Color = palette().color(QPalette::Text);
    TakeFontAttributes();
    document()->setUndoRedoEnabled(false);
    viewport()->setMouseTracking(true);
    // Reached by Tab, so that a long text scrolls by the keys and its links
    // are followed by Enter.
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
}

// Overwrites what tags have set for name, size and style, but not the colour, which changeEvent
// takes from the palette on its own.
void TLinkEdit::TakeFontAttributes() {
    const QFont& current = font();
    FDefAttributes.FontName = current.family();
    FDefAttributes.Size = FontPointSize();
    FDefAttributes.Style = {current.bold(), current.italic(), current.underline(),
                            current.strikeOut()};
}

void TLinkEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // A font or colour given after construction is the text's: the text shown
    // is drawn again with it, and so is every later one.
    if (event->type() == QEvent::FontChange)
        TakeFontAttributes();
    else if (event->type() == QEvent::PaletteChange)
        FDefAttributes.Color = palette().color(QPalette::Text);
    else
        return;
    // FRichText already holds the joined parts, so this shows the whole text at once and drops the
    // parts still waiting.
    if (!FRichText.isEmpty()) SetRichText(FRichText);
}

// Asks QFontInfo, because a QFont sized in pixels answers -1 for its point size.
int TLinkEdit::FontPointSize() const { return qRound(QFontInfo(font()).pointSizeF()); }

// Expects the name in upper case. An unknown name gives an invalid colour, which ApplyTag takes as
// a sign to keep the current one.
QColor TLinkEdit::NamedColor(const QString& upperName) const {
    struct TNamedColor {
        const char16_t* Name;
        QRgb Rgb;
    };
    static const std::array<TNamedColor, 22> kColors{{
        {u"RED", qRgb(255, 0, 0)},        {u"LIME", qRgb(0, 255, 0)},
        {u"GREEN", qRgb(0, 128, 0)},      {u"MAROON", qRgb(128, 0, 0)},
        {u"YELLOW", qRgb(255, 255, 0)},   {u"NAVY", qRgb(0, 0, 128)},
        {u"BLUE", qRgb(0, 0, 255)},       {u"LTGRAY", qRgb(192, 192, 192)},
        {u"BLACK", qRgb(0, 0, 0)},        {u"MEDGRAY", qRgb(160, 160, 164)},
        {u"WHITE", qRgb(255, 255, 255)},  {u"SILVER", qRgb(192, 192, 192)},
        {u"AQUA", qRgb(0, 255, 255)},     {u"TEAL", qRgb(0, 128, 128)},
        {u"DKGRAY", qRgb(128, 128, 128)}, {u"MONEYGREEN", qRgb(192, 220, 192)},
        {u"OLIVE", qRgb(128, 128, 0)},    {u"CREAM", qRgb(255, 251, 240)},
        {u"PURPLE", qRgb(128, 0, 128)},   {u"SKYBLUE", qRgb(166, 202, 240)},
        {u"FUCHSIA", qRgb(255, 0, 255)},  {u"GRAY", qRgb(128, 128, 128)},
    }};
    for (const TNamedColor& named : kColors)
        if (upperName == named.Name) return QColor(named.Rgb);
    // The two system colours follow the palette; the workspace colour is the
    // one Qt's own MDI area paints with.
    if (upperName == u"BTNFACE") return palette().color(QPalette::Button);
    if (upperName == u"APPWORKSPACE") return palette().color(QPalette::Dark);
    return QColor();
}

void TLinkEdit::SetRichText(const QString& markup) {
    FPendingParts.clear();
    FPartsTimer.stop();
    FRichText = markup;
    ShowMarkup(markup);
    // The links of the text before are gone: Tab starts from the first again.
    FCurrentLink = -1;
    MarkCurrentLink();
}

void TLinkEdit::SetRichTextInParts(const QStringList& parts) {
    // Must come first, since it clears the waiting parts and sets FRichText to this part alone.
    // For parts a, b and c it shows a; then FRichText becomes abc, and b and c wait. An empty list
    // shows an empty text.
    SetRichText(parts.value(0));
    FRichText = parts.join(QString());
    FPendingParts = parts.mid(1);
    if (!FPendingParts.isEmpty()) FPartsTimer.start(0, this);
}

void TLinkEdit::timerEvent(QTimerEvent* event) {
    // QTextEdit runs timers of its own, which must still reach it.
    if (event->timerId() != FPartsTimer.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    // One part a turn; the links of the parts shown work meanwhile, since
    // they are read from the whole text in order.
    AppendMarkup(FPendingParts.takeFirst());
    // The timer runs only while parts are waiting, which is what lets takeFirst above go without a
    // test.
    if (FPendingParts.isEmpty()) FPartsTimer.stop();
}

void TLinkEdit::ShowMarkup(const QString& markup) {
    // Disabled updates rather than a hide, so that the control is drawn once
    // without losing the keyboard focus.
    const bool updatesWereEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    // One edit: the document is laid out once at its end, not after every
    // run formatted, which made long reports slow out of proportion.
    document()->setPlainText(PlainTextOf(markup));
    QTextCursor edit(document());
    edit.beginEditBlock();
    // The default alignment goes on first, because break tags with a word then change single
    // paragraphs; in the other order it would wipe them out.
    AlignParagraphs(0);
    ApplyFormatting(markup, 0);
    edit.endEditBlock();
    // Puts back the earlier state rather than true, so a caller that had switched updates off
    // keeps them off.
    setUpdatesEnabled(updatesWereEnabled);
}

void TLinkEdit::AppendMarkup(const QString& markup) {
    QTextCursor edit(document());
    edit.movePosition(QTextCursor::End);
    // Taken before the insertion: the new text starts here, and its positions are counted on from
    // this one.
    const int from = edit.position();
    edit.beginEditBlock();
    edit.insertText(PlainTextOf(markup));
    // This also touches the paragraph that the new text continues. It has no alignment of its own
    // to lose, since only the break that ends a paragraph gives it one.
    AlignParagraphs(from);
    ApplyFormatting(markup, from);
    edit.endEditBlock();
}

void TLinkEdit::AlignParagraphs(int from) {
    QTextCursor paragraphs(document());
    paragraphs.setPosition(from);
    paragraphs.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(FAlignment);
    // Merging changes the alignment alone and keeps the rest of each paragraph's format.
    paragraphs.mergeBlockFormat(paragraph);
}

void TLinkEdit::ApplyFormatting(const QString& markup, int from) {
    TPositionCounter counter(from);
    int runStart = from;
    // Lives for this call only, so a link has to open and close within one part. FDefAttributes is
    // a member and carries over: bold opened in one part goes on in the next.
    TLinkSlot slot;
    WalkMarkup(
        markup, [&](QChar c) { counter.Character(c); },
        [&](const QString& tagText) {
            if (IsLineBreakTag(tagText)) counter.LineBreak();
            // The run before the tag is formatted before the tag changes the attributes. For
            // "ab<b>cd</b>", positions 0 to 2 are formatted plain at the first tag and 2 to 4 bold
            // at the second.
            FormatRun(runStart, counter.Position());
            ApplyTag(tagText, counter.Position(), slot);
            runStart = counter.Position();
            return true;
        });
    // The text after the last tag. characterCount includes the document's closing paragraph end,
    // hence the 1 taken off.
    FormatRun(runStart, document()->characterCount() - 1);
}

void TLinkEdit::FormatRun(int from, int to) {
    if (from >= to) return;
    QTextCursor run(document());
    run.setPosition(from);
    run.setPosition(to, QTextCursor::KeepAnchor);
    run.setCharFormat(CharFormatOf(FDefAttributes, palette(), palette().color(QPalette::Base)));
}

// Changes the attributes for the text that follows, except for a break, which aligns the paragraph
// behind it. An unknown tag changes nothing, and its text is not shown either.
void TLinkEdit::ApplyTag(const QString& tagText, int position, TLinkSlot& slot) {
    const TTag tag = SplitTag(tagText);
    if (IsLineBreakTag(tagText)) {
        AlignParagraphEndingAt(position, tag.Argument.toUpper());
        return;
    }
    if (ApplyStyleTag(tag.Name, FDefAttributes.Style)) return;
    const QString& name = tag.Name;
    if (name == u"COLOR") {
        const QColor named = NamedColor(tag.Argument.toUpper());
        if (named.isValid()) FDefAttributes.Color = named;
    } else if (name == u"/COLOR") {
        // Goes back to the palette's text colour, not to that of an enclosing tag: colours do not
        // nest, nor do sizes or fonts.
        FDefAttributes.Color = palette().color(QPalette::Text);
    } else if (name == u"SIZE") {
        bool isNumber = false;
        const int size = tag.Argument.toInt(&isNumber);
        // 0 stands for an unreadable number, which CharFormatOf then leaves out of the format.
        FDefAttributes.Size = isNumber ? size : 0;
    } else if (name == u"/SIZE") {
        FDefAttributes.Size = FontPointSize();
    } else if (name == u"FONT") {
        // Qt compares family names without regard to case, so the upper case does no harm.
        FDefAttributes.FontName = tag.Argument.toUpper();
    } else if (name == u"/FONT") {
        FDefAttributes.FontName = font().family();
    } else if (name == u"URL") {
        OpenLink(FUrlColor, slot);
    } else if (name == u"MAIL") {
        OpenLink(FMailColor, slot);
    } else if (name == u"LINK") {
        OpenLink(FLinkColor, slot);
    } else if (ClosingLinkKind(name) != TLinkKind::lkNone) {
        CloseLink(slot);
    }
}

void TLinkEdit::OpenLink(const QColor& color, TLinkSlot& slot) {
    // Saved before the link's look replaces them. CloseLink puts both back, so a colour or style
    // tag inside the link ends with it.
    slot.Color = FDefAttributes.Color;
    slot.Style = FDefAttributes.Style;
    FDefAttributes.Color = color;
    FDefAttributes.Style.Underline = true;
}

void TLinkEdit::CloseLink(const TLinkSlot& slot) {
    FDefAttributes.Color = slot.Color;
    FDefAttributes.Style = slot.Style;
}

void TLinkEdit::AlignParagraphEndingAt(int position, const QString& word) {
    // The position lies after the break, in the next paragraph already; one less is the break
    // itself. In "ab<br center>" the position is 3, and 2 still belongs to the paragraph "ab".
    QTextCursor paragraph(document()->findBlock(position - 1));
    QTextBlockFormat format = paragraph.blockFormat();
    format.setAlignment(AlignmentWord(word, FAlignment));
    paragraph.setBlockFormat(format);
}

template <class OnLink>
void TLinkEdit::ForEachLink(OnLink&& onLink) const {
    TPositionCounter counter;
    TFoundLink open;
    int openedAt = 0;
    WalkMarkup(
        FRichText, [&](QChar c) { counter.Character(c); },
        [&](const QString& tagText) {
            if (IsLineBreakTag(tagText)) {
                counter.LineBreak();
                return true;
            }
            const TTag tag = SplitTag(tagText);
            if (const TLinkKind kind = OpeningLinkKind(tag.Name); kind != TLinkKind::lkNone) {
                open = {tag.Argument, kind};
                openedAt = counter.Position();
            } else if (const TLinkKind closing = ClosingLinkKind(tag.Name);
                       closing != TLinkKind::lkNone && closing == open.Kind &&
                       // A link tag without an argument is never a link.
                       !open.Target.isEmpty()) {
                return onLink(TPlacedLink{open, openedAt, counter.Position()});
            }
            return true;
        });
}

TFoundLink TLinkEdit::FindLink(int position) const {
    TFoundLink found;
    ForEachLink([&](const TPlacedLink& placed) {
        if (position < placed.From || position >= placed.To) return true;
        found = placed.Link;
        return false;
    });
    return found;
}

QList<TPlacedLink> TLinkEdit::Links() const {
    QList<TPlacedLink> links;
    // A text shown in parts has only the links of its parts shown yet.
    const int shown = document()->characterCount() - 1;
    ForEachLink([&](const TPlacedLink& placed) {
        if (placed.To > shown) return false;
        links << placed;
        return true;
    });
    return links;
}

void TLinkEdit::SetCurrentLink(int index) {
    FCurrentLink = index;
    const QList<TPlacedLink> links = Links();
    if (index >= 0 && index < links.size()) {
        // The link comes into view, as a focused control would.
        QTextCursor at(document());
        at.setPosition(links[index].From);
        setTextCursor(at);
        ensureCursorVisible();
    }
    MarkCurrentLink();
}

void TLinkEdit::MarkCurrentLink() {
    QList<QTextEdit::ExtraSelection> marks;
    const QList<TPlacedLink> links = FCurrentLink >= 0 ? Links() : QList<TPlacedLink>();
    if (hasFocus() && FCurrentLink < links.size() && FCurrentLink >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(links[FCurrentLink].From);
        mark.cursor.setPosition(links[FCurrentLink].To, QTextCursor::KeepAnchor);
        mark.format.setBackground(palette().color(QPalette::Highlight));
        mark.format.setForeground(palette().color(QPalette::HighlightedText));
        marks << mark;
    }
    setExtraSelections(marks);
    viewport()->update();
}

bool TLinkEdit::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        const int count = int(Links().size());
        const int target =
            FCurrentLink < 0 ? (next ? 0 : count - 1) : FCurrentLink + (next ? 1 : -1);
        // From no link, Shift+Tab leaves at once: the control itself was the stop.
        const bool enteringBackwards = FCurrentLink < 0 && !next;
        if (!enteringBackwards && target >= 0 && target < count) {
            SetCurrentLink(target);
            return true;
        }
        SetCurrentLink(-1);
    }
    return QTextEdit::focusNextPrevChild(next);
}

void TLinkEdit::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    // Reached by Shift+Tab: the last link first, as Tab leaves it.
    if (event->reason() == Qt::BacktabFocusReason) {
        SetCurrentLink(int(Links().size()) - 1);
        return;
    }
    if (event->reason() == Qt::TabFocusReason) FCurrentLink = -1;
    MarkCurrentLink();
}

void TLinkEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    MarkCurrentLink();
}

void TLinkEdit::keyPressEvent(QKeyEvent* event) {
    const bool follow = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QList<TPlacedLink> links = follow ? Links() : QList<TPlacedLink>();
    if (follow && FCurrentLink >= 0 && FCurrentLink < links.size()) {
        const TFoundLink link = links[FCurrentLink].Link;
        event->accept();
        if (const TLinkClickEvent& clickEvent = ClickEventFor(link.Kind)) clickEvent(link.Target);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TLinkEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    // The control itself has the focus (no link marked): a frame says so.
    if (!hasFocus() || FCurrentLink >= 0) return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

int TLinkEdit::CharFromPos(const QPoint& viewportPos) const {
    // The document does not know about scrolling, so the scroll offsets turn the point into
    // document coordinates.
    const QPointF docPos = QPointF(viewportPos) +
                           QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Used mainly to find the paragraph; the exact character comes from its lines below. Without
    // lines this position has to do.
    const int cursorPos = document()->documentLayout()->hitTest(docPos, Qt::FuzzyHit);
    if (cursorPos < 0) return 0;
    const QTextBlock block = document()->findBlock(cursorPos);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return cursorPos;
    const QPointF inBlock = docPos - layout->position();
    // A point below all lines keeps the last one; otherwise the loop takes the first line whose
    // bottom lies below the point.
    QTextLine line = layout->lineAt(layout->lineCount() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        if (inBlock.y() < layout->lineAt(i).rect().bottom()) {
            line = layout->lineAt(i);
            break;
        }
    }
    // The character whose cell holds the point, not the nearest gap between two.
    return block.position() + line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
}

const TLinkHintEvent& TLinkEdit::HintEventFor(TLinkKind kind) const {
    // Static, because the function returns a reference that must outlive the call. It stays empty,
    // and callers test for that before calling it.
    static const TLinkHintEvent kNone;
    switch (kind) {
        case TLinkKind::lkUrl:
            return OnUrlHint;
        case TLinkKind::lkMail:
            return OnMailHint;
        case TLinkKind::lkCustom:
            return OnCustomLinkHint;
        case TLinkKind::lkNone:
            break;
    }
    return kNone;
}

const TLinkClickEvent& TLinkEdit::ClickEventFor(TLinkKind kind) const {
    static const TLinkClickEvent kNone;
    switch (kind) {
        case TLinkKind::lkUrl:
            return OnUrlClick;
        case TLinkKind::lkMail:
            return OnMailClick;
        case TLinkKind::lkCustom:
            return OnCustomLinkClick;
        case TLinkKind::lkNone:
            break;
    }
    return kNone;
}

void TLinkEdit::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    const TFoundLink link = FindLink(CharFromPos(event->position().toPoint()));
    if (link.Target.isEmpty()) {
        RestoreCursor();
        StopShowingHints();
        return;
    }
    // With the internal cursor each link shows the hand; without it, only a link whose kind has a
    // hint handler does, as the lines below decide.
    if (FUseInternalCursor) ShowHandCursor();
    const TLinkHintEvent& hintEvent = HintEventFor(link.Kind);
    if (!hintEvent) return;
    ShowHandCursor();
    QString hint;
    hintEvent(link.Target, hint);
    ShowLinkHint(hint, event->globalPosition().toPoint());
}

void TLinkEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    const TFoundLink link = FindLink(CharFromPos(event->position().toPoint()));
    if (link.Target.isEmpty()) return;
    // The button is not tested, so a release of the right one counts too. The handler gets a
    // target held in a local copy, which stays valid if it sets a new text.
    if (const TLinkClickEvent& clickEvent = ClickEventFor(link.Kind)) clickEvent(link.Target);
}

void TLinkEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Over a link the right button is a click, which its release reports; a
    // menu opened on the press would swallow that release.
    if (event->reason() == QContextMenuEvent::Mouse &&
        !FindLink(CharFromPos(event->pos())).Target.isEmpty()) {
        // Accepted, so that the event does not go on to the parent widget. A menu asked for from
        // the keyboard takes the normal path below.
        event->accept();
        return;
    }
    QTextEdit::contextMenuEvent(event);
}

void TLinkEdit::ShowHandCursor() {
    // Saved only on the first move over a link; on the next one the current cursor is the hand
    // itself.
    if (!FHandShown) FCursorBeforeHand = viewport()->cursor();
    FHandShown = true;
    viewport()->setCursor(Qt::PointingHandCursor);
}

void TLinkEdit::RestoreCursor() {
    // The internal cursor is an arrow wherever there is no link. Otherwise a cursor is put back
    // only if the hand replaced it, so one set by the program stays.
    if (FUseInternalCursor)
        viewport()->setCursor(Qt::ArrowCursor);
    else if (FHandShown)
        viewport()->setCursor(FCursorBeforeHand);
    FHandShown = false;
}

void TLinkEdit::ShowLinkHint(const QString& hint, const QPoint& globalPos) {
    // Compared before setToolTip, after which the two would be equal.
    const bool changed = hint != toolTip();
    setToolTip(hint);
    // A hint already on screen follows the link under the mouse at once.
    if (changed && QToolTip::isVisible()) QToolTip::showText(globalPos, hint, this);
}

void TLinkEdit::StopShowingHints() {
    // With no hint set here there is nothing to take down, and a tool tip shown by another widget
    // is left alone.
    if (toolTip().isEmpty()) return;
    setToolTip(QString());
    if (QToolTip::isVisible()) QToolTip::hideText();
}

// Makes any text show as written: "a<b" becomes "a<<>b", in which the second "<" is displayed and
// the ">" ends an empty tag. A ">" outside a tag is shown anyway and needs no change.
QString PlainTextMarkup(const QString& text) {
    QString markup = text;
    return markup.replace(u'<', QStringLiteral("<<>"));
}
