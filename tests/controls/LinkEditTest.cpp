/*
 * Checks a text control that turns a small tag markup into formatted text and keeps track of the
 * links in it. Most tests set markup and read the result back from the control's QTextDocument,
 * where a position counts shown characters and the tags take none. The mouse and keyboard tests
 * need a shown control and send events to it, since hovering, clicking and focus depend on the
 * window being up. The last groups time a long report, compare a text filled in part by part from
 * the event loop with the same text set at once, and measure the contrast of colours against the
 * page.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "uLinkEdit.h"

namespace {

// A cursor stands between characters and charFormat() describes the one before it, so the
// character at position is read from position + 1: position 0 puts the cursor after the first
// letter. The position must lie inside the text, because Qt refuses to move a cursor beyond the
// end.
QTextCharFormat FormatAt(const TLinkEdit& edit, int position) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// This is the colour set in the document, after any change made to keep it readable, not the
// colour named in the tag. A format with no foreground of its own reads as black, the colour of a
// default brush.
QColor ColorAt(const TLinkEdit& edit, int position) {
    return FormatAt(edit, position).foreground().color();
}

// Only the exact weight counts; a lighter or heavier one than QFont::Bold is not bold here.
bool BoldAt(const TLinkEdit& edit, int position) {
    return FormatAt(edit, position).fontWeight() == QFont::Bold;
}

// Lines are the document's blocks, counted from 0. The mask drops the vertical bits so that the
// result can be compared with a plain Qt::AlignLeft or Qt::AlignRight. Check blockCount() first
// where the number of lines is in doubt, since a missing block has no alignment of its own to
// report.
Qt::Alignment AlignmentOfLine(const TLinkEdit& edit, int line) {
    return edit.document()->findBlockByNumber(line).blockFormat().alignment() &
           Qt::AlignHorizontal_Mask;
}

// What text without a colour tag should have. It is read from the control at the time of the call,
// so it follows a palette set earlier in the test.
QColor FontColor(const TLinkEdit& edit) { return edit.palette().color(QPalette::Text); }

// Cases of a table are named, in test lists and failures alike.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& Info) {
    // GoogleTest takes only letters, digits and underscores in these names and wants them unique
    // within a suite, so each Name in the tables has to keep to that.
    return Info.param.Name;
}

// Markup is UTF-8 as handed to the control; Shown is the plain text expected from it, with a line
// break as \n.
struct PlainTextCase {
    const char* Name;
    const char* Markup;
    const char* Shown;
};

// GoogleTest finds this by argument type; without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const PlainTextCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LinkEditPlainText : public testing::TestWithParam<PlainTextCase> {};

// Hiding a tag must not lose it: the shown text drops the tags while RichText() gives back the
// markup exactly as it was set.
TEST_P(LinkEditPlainText, ShowsTheMarkupWithoutItsTags) {
    TLinkEdit edit;
    edit.SetRichText(QString::fromUtf8(GetParam().Markup));
    EXPECT_EQ(edit.toPlainText().toStdString(), GetParam().Shown);
    EXPECT_EQ(edit.RichText(), QString::fromUtf8(GetParam().Markup));
}

// BR breaks the line only when its name ends right after the two letters, so "<br center>" breaks
// and "<brx>" is hidden like any unknown tag. A blank before the name also makes it an unknown
// tag. "<<>" as a whole stands for one "<", and a "<" that is never closed swallows the text up to
// the end.
INSTANTIATE_TEST_SUITE_P(
    Markup, LinkEditPlainText,
    testing::Values(PlainTextCase{"BoldThenPlain", "<B>bold</B> plain", "bold plain"},
                    PlainTextCase{"BrBreaksTheLine", "one<br>two", "one\ntwo"},
                    PlainTextCase{"BrWithArgumentsBreaksTheLine", "one<Br center>two", "one\ntwo"},
                    PlainTextCase{"BrFollowedByLettersIsATag", "one<brx>two",
                                  "onetwo"},  // BR followed by letters
                    PlainTextCase{"BlankBeforeBrIsATag", "one< br>two", "onetwo"},
                    PlainTextCase{"DoubleOpeningShowsALessThan", "a<<>b", "a<b"},
                    PlainTextCase{"LoneGreaterThanIsText", "a>b", "a>b"},
                    PlainTextCase{"LoneLessThanHidesTheRest", "shown<hidden till the end",
                                  "shown"},  // a lone "<"
                    PlainTextCase{"UnknownAndEmptyTagsAreHidden", "a<unknown tag>b<>c", "abc"},
                    PlainTextCase{"LinkShowsItsText", "<link fix>Repair</link> now", "Repair now"}),
    CaseName<PlainTextCase>);

// In "bold plain" the letters 0 to 3 are bold, 4 is the blank after the end tag and 9 the last
// letter, so both edges of the run are checked.
TEST(LinkEditFormatting, BoldRunThenPlainTextWithOrWithoutBlankInTag) {
    for (const char* markup : {"<B>bold</B> plain", "<B >bold</B > plain", "<b>bold</b> plain"}) {
        SCOPED_TRACE(markup);
        TLinkEdit edit;
        edit.SetRichText(markup);
        EXPECT_TRUE(BoldAt(edit, 0));
        EXPECT_TRUE(BoldAt(edit, 3));
        EXPECT_FALSE(BoldAt(edit, 4));
        EXPECT_FALSE(BoldAt(edit, 9));
    }
}

// The tags overlap instead of nesting: "</i>" comes while the underline opened inside it is still
// on. Each end tag takes away its own style alone, so c keeps the underline, d has underline and
// strikeout, e only the strikeout and f nothing.
TEST(LinkEditFormatting, StylesAddAndRemoveIndependently) {
    TLinkEdit edit;
    edit.SetRichText("<i>a<u>b</i>c<s>d</u>e</s>f");
    const QTextCharFormat a = FormatAt(edit, 0), b = FormatAt(edit, 1), c = FormatAt(edit, 2),
                          d = FormatAt(edit, 3), e = FormatAt(edit, 4), f = FormatAt(edit, 5);
    EXPECT_TRUE(a.fontItalic() && !a.fontUnderline());
    EXPECT_TRUE(b.fontItalic() && b.fontUnderline());
    EXPECT_TRUE(!c.fontItalic() && c.fontUnderline() && !c.fontStrikeOut());
    EXPECT_TRUE(d.fontUnderline() && d.fontStrikeOut());
    EXPECT_TRUE(!e.fontUnderline() && e.fontStrikeOut());
    EXPECT_TRUE(!f.fontStrikeOut() && !f.fontItalic() && !f.fontUnderline());
}

// Attributes left open belong to the control and not to one text, so the second text starts in
// green with no tag of its own. Position 10 is the last letter of "still green". A test that
// reuses a control has to allow for this.
TEST(LinkEditFormatting, OpenColourPassesToTheNextAssignment) {
    TLinkEdit edit;
    edit.SetRichText("<color green>go");
    EXPECT_EQ(ColorAt(edit, 0), QColor(0, 128, 0));
    edit.SetRichText("still green");
    EXPECT_EQ(ColorAt(edit, 0), QColor(0, 128, 0));
    EXPECT_EQ(ColorAt(edit, 10), QColor(0, 128, 0));
}

// Colours do not stack. The single end tag after maroon and teal leads straight to the control's
// text colour, not back to maroon.
TEST(LinkEditFormatting, ColourEndTagGivesTheFontColour) {
    TLinkEdit edit;
    edit.SetRichText("<color maroon>r<color Teal>t</color>after");
    EXPECT_EQ(ColorAt(edit, 0), QColor(128, 0, 0));
    EXPECT_EQ(ColorAt(edit, 1), QColor(0, 128, 128));
    EXPECT_EQ(ColorAt(edit, 2), FontColor(edit));
}

// A colour tag that cannot be read is hidden and changes nothing, so the maroon opened before it
// still holds for the b. That b is at position 1 because the tag between takes up no position.
TEST(LinkEditFormatting, NumbersAndUnknownNamesAreNotColours) {
    for (const char* tag :
         {"<color 255>", "<color $0000FF>", "<color #ff0000>", "<color>", "<color rouge>"}) {
        SCOPED_TRACE(tag);
        TLinkEdit edit;
        edit.SetRichText(QStringLiteral("<color maroon>a%1b").arg(QLatin1String(tag)));
        EXPECT_EQ(ColorAt(edit, 1), QColor(128, 0, 0));
    }
}

TEST(LinkEditFormatting, EveryNamedColour) {
    TLinkEdit edit;
    const std::pair<const char*, QColor> table[] = {
        {"RED", {255, 0, 0}},
        {"LIME", {0, 255, 0}},
        {"GREEN", {0, 128, 0}},
        {"MAROON", {128, 0, 0}},
        {"YELLOW", {255, 255, 0}},
        {"NAVY", {0, 0, 128}},
        {"BLUE", {0, 0, 255}},
        {"LTGRAY", {192, 192, 192}},
        {"BLACK", {0, 0, 0}},
        {"MEDGRAY", {160, 160, 164}},
        {"WHITE", {255, 255, 255}},
        {"SILVER", {192, 192, 192}},
        {"AQUA", {0, 255, 255}},
        {"TEAL", {0, 128, 128}},
        {"DKGRAY", {128, 128, 128}},
        {"MONEYGREEN", {192, 220, 192}},
        {"OLIVE", {128, 128, 0}},
        {"CREAM", {255, 251, 240}},
        {"PURPLE", {128, 0, 128}},
        {"SKYBLUE", {166, 202, 240}},
        {"FUCHSIA", {255, 0, 255}},
        {"GRAY", {128, 128, 128}},
        {"BTNFACE", edit.palette().color(QPalette::Button)},
        {"APPWORKSPACE", edit.palette().color(QPalette::Dark)},
    };
    // Each name is the colour of a light page; it shows as the palette's
    // colour of that role, readable on the control's ground.
    const QColor ground = edit.palette().color(QPalette::Base);
    // The name goes to NamedColor() in capitals and into the tag in small letters, so both
    // spellings must be known. The control is reused: no colour tag is closed, and each new one
    // replaces the colour left open by the one before.
    for (const auto& [name, color] : table) {
        SCOPED_TRACE(name);
        EXPECT_EQ(edit.NamedColor(QLatin1String(name)), color);
        edit.SetRichText(QStringLiteral("<color %1>x").arg(QString::fromLatin1(name).toLower()));
        // NamedColor() gives the colour as named, while the text gets it fitted to the ground. On
        // a white ground WHITE as named would have a contrast of 1:1, so only the fitted colour
        // can pass the next check.
        EXPECT_EQ(ColorAt(edit, 0), PaletteColour(color, edit.palette(), ground));
        EXPECT_GE(ContrastRatio(ColorAt(edit, 0), ground), MinimumContrast);
    }
}

TEST(LinkEditFormatting, SizeRunThenTheControlsFontSize) {
    TLinkEdit edit;
    const int fontSize = qRound(QFontInfo(edit.font()).pointSizeF());
    // Were the control's own size 8 as well, the end of the sized run could not be told from its
    // inside. The run "small" covers positions 0 to 4 and "normal" starts at 5.
    ASSERT_NE(fontSize, 8);
    edit.SetRichText("<size 8>small</size>normal");
    EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), 8);
    EXPECT_EQ(FormatAt(edit, 4).fontPointSize(), 8);
    EXPECT_EQ(FormatAt(edit, 5).fontPointSize(), fontSize);
    // A size that is not a number leaves 0 in the attributes, not the size of the text before.
    edit.SetRichText("<size big>x");
    EXPECT_EQ(edit.DefAttributes().Size, 0);
}

// The name may contain blanks: everything after the tag word is the family, stored in capitals.
// After the end tag, from position 4 on, the family is the control's own again, in its own
// spelling.
TEST(LinkEditFormatting, FontNameIsUpperCasedAndEndTagRestoresTheControlsFont) {
    TLinkEdit edit;
    edit.SetRichText("<Font Courier New>code</font>text");
    EXPECT_EQ(FormatAt(edit, 0).fontFamilies().toStringList(), QStringList{"COURIER NEW"});
    EXPECT_EQ(FormatAt(edit, 4).fontFamilies().toStringList(), QStringList{edit.font().family()});
}

TEST(LinkEditFormatting, FontSetAfterCreationIsTheTextsFont) {
    TLinkEdit edit;
    edit.SetRichText("before");
    QFont font("Courier New");
    // A font sized in pixels has no point size of its own, so the expected value is taken from
    // QFontInfo, which works it out for the screen: at 96 dots per inch 40 pixels are 30 points.
    font.setPixelSize(40);
    edit.setFont(font);
    const int points = qRound(QFontInfo(edit.font()).pointSizeF());
    // If the new size equalled that of the default font, the checks below would pass even with
    // setFont() ignored.
    ASSERT_NE(points, qRound(QFontInfo(QFont()).pointSizeF()));
    // The text shown is drawn again in the new font, and so is the next one.
    EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), points);
    // "plain" is 0 to 4, "small" 5 to 9 and "again" starts at 10, so the text before and after a
    // sized run must both have the new font's size.
    edit.SetRichText("plain<size 8>small</size>again");
    EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), points);
    EXPECT_EQ(FormatAt(edit, 0).fontFamilies().toStringList(), QStringList{edit.font().family()});
    EXPECT_EQ(FormatAt(edit, 5).fontPointSize(), 8);
    EXPECT_EQ(FormatAt(edit, 10).fontPointSize(), points);
}

// Bold here comes from the control's font, with no tag in the text. Family, size, weight and
// colour are therefore all taken from the control when the markup is set, and the italic tag adds
// to them at position 4.
TEST(LinkEditFormatting, FontAndColourGivenAfterConstructionAreTheTextsDefaults) {
    TLinkEdit edit;
    QFont font("Arial");
    font.setPointSize(17);
    font.setBold(true);
    edit.setFont(font);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Text, Qt::blue);
    edit.setPalette(palette);
    edit.SetRichText("name<i>x");
    EXPECT_EQ(FormatAt(edit, 0).fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), 17);
    EXPECT_TRUE(BoldAt(edit, 0));
    EXPECT_FALSE(FormatAt(edit, 0).fontItalic());
    EXPECT_TRUE(FormatAt(edit, 4).fontItalic());
    EXPECT_EQ(ColorAt(edit, 0), QColor(Qt::blue));
}

// The argument of a break belongs to the line in front of it: "first<br center>second" centres
// "first" and says nothing about "second". The break at the very end opens a fifth, empty line,
// hence the count of 5.
TEST(LinkEditFormatting, LineBreakAlignsTheLineItEnds) {
    TLinkEdit edit;
    edit.SetRichText("first<br center>second<br right>third<br>fourth<br left>");
    ASSERT_EQ(edit.document()->blockCount(), 5);
    EXPECT_EQ(AlignmentOfLine(edit, 0), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentOfLine(edit, 1), Qt::AlignRight);
    EXPECT_EQ(AlignmentOfLine(edit, 2), Qt::AlignLeft);
    EXPECT_EQ(AlignmentOfLine(edit, 3), Qt::AlignLeft);
    EXPECT_EQ(AlignmentOfLine(edit, 4), Qt::AlignLeft);

    // With the control aligned right, a break without an argument and one with an unknown word
    // both fall back to that setting, while "center" still overrides it for its own line.
    edit.SetAlignment(Qt::AlignRight);
    edit.SetRichText("a<br center>b<br>c<br sideways>d");
    EXPECT_EQ(AlignmentOfLine(edit, 0), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentOfLine(edit, 1), Qt::AlignRight);
    EXPECT_EQ(AlignmentOfLine(edit, 2), Qt::AlignRight);

    // "brcenter" is an unknown tag and not a break, so the text stays in one block with the
    // control's alignment.
    edit.SetRichText("a<brcenter>b");
    EXPECT_EQ(edit.document()->blockCount(), 1);
    EXPECT_EQ(AlignmentOfLine(edit, 0), Qt::AlignRight);
}

// The shown text is "aubmcld": links stand at 1, 3 and 5, ordinary text at 0, 2, 4 and 6. A link
// changes only colour and underline, so the bold opened before runs through it, and its end tag
// gives back maroon without the underline. Three different colours show that each kind uses its
// own setting.
TEST(LinkEditFormatting, LinksTakeTheirColourUnderlinedAndGiveBackTheAttributes) {
    TLinkEdit edit;
    edit.SetUrlColor(Qt::blue);
    edit.SetMailColor(Qt::darkGreen);
    edit.SetLinkColor(Qt::darkMagenta);
    edit.SetRichText("<color maroon><b>a<url x>u</url>b<mail m>m</mail>c<link n>l</link>d");
    for (int position : {0, 2, 4, 6}) {
        EXPECT_EQ(ColorAt(edit, position), QColor(128, 0, 0));
        EXPECT_FALSE(FormatAt(edit, position).fontUnderline());
        EXPECT_TRUE(BoldAt(edit, position));
    }
    EXPECT_EQ(ColorAt(edit, 1), QColor(Qt::blue));
    EXPECT_EQ(ColorAt(edit, 3), QColor(Qt::darkGreen));
    EXPECT_EQ(ColorAt(edit, 5), QColor(Qt::darkMagenta));
    for (int position : {1, 3, 5}) {
        EXPECT_TRUE(FormatAt(edit, position).fontUnderline());
        EXPECT_TRUE(BoldAt(edit, position));
    }
}

TEST(LinkEditFormatting, DefaultLinkColoursAreNavy) {
    TLinkEdit edit;
    EXPECT_EQ(edit.UrlColor(), QColor(0, 0, 128));
    EXPECT_EQ(edit.MailColor(), QColor(0, 0, 128));
    EXPECT_EQ(edit.LinkColor(), QColor(0, 0, 128));
}

// With no link open there are no earlier attributes to return to: the end tag drops red, bold and
// underline together, and b is plain black.
TEST(LinkEditFormatting, LinkEndWithoutLinkGivesBlackWithoutStyles) {
    TLinkEdit edit;
    edit.SetRichText("<color red><b><u>a</url>b");
    EXPECT_EQ(ColorAt(edit, 1), QColor(Qt::black));
    EXPECT_FALSE(BoldAt(edit, 1));
    EXPECT_FALSE(FormatAt(edit, 1).fontUnderline());
}

// The text shows as "ABCD". After the inner link ends, C has the colour of the outer link, and D
// keeps it although both links are closed by then: the plain look from before the outer link does
// not come back.
TEST(LinkEditFormatting, NestedLinksLeaveTheOuterLinksColourUnderlined) {
    TLinkEdit edit;
    edit.SetUrlColor(Qt::blue);
    edit.SetLinkColor(Qt::darkMagenta);
    edit.SetRichText("<link outer>A<url inner>B</url>C</link>D");
    for (int position : {2, 3}) {
        EXPECT_EQ(ColorAt(edit, position), QColor(Qt::darkMagenta));
        EXPECT_TRUE(FormatAt(edit, position).fontUnderline());
    }
}

// Position counts characters of the shown text, not of the markup. A case without a link expects
// an empty Target together with lkNone.
struct FindLinkCase {
    const char* Name;
    const char* Markup;
    int Position;
    const char* Target;
    TLinkKind Kind;
};

void PrintTo(const FindLinkCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LinkEditFindLink : public testing::TestWithParam<FindLinkCase> {};

TEST_P(LinkEditFindLink, FindsTheLinkAtAPosition) {
    TLinkEdit edit;
    edit.SetRichText(QString::fromUtf8(GetParam().Markup));
    const TFoundLink link = edit.FindLink(GetParam().Position);
    EXPECT_EQ(link.Target.toStdString(), GetParam().Target);
    EXPECT_EQ(link.Kind, GetParam().Kind);
}

constexpr auto kNone = TLinkKind::lkNone;
constexpr auto kUrl = TLinkKind::lkUrl;
constexpr auto kMail = TLinkKind::lkMail;
constexpr auto kCustom = TLinkKind::lkCustom;

// A link counts only with a non-blank argument and an end tag of its own kind, and a link nested
// in it takes that away on both sides of the inner one. The target keeps its case and loses
// trailing blanks, as in "<LINK MyName >". Positions follow the shown text: in "a\r\nb" the line
// end is one character, so the x after it is at 3; in "a<<>b" the three signs show as one, so x is
// at 3 again.
INSTANTIATE_TEST_SUITE_P(
    Positions, LinkEditFindLink,
    testing::Values(
        FindLinkCase{"BeforeTheLink", "see <link Fix>here</link> now", 3, "", kNone},
        FindLinkCase{"LinksFirstLetter", "see <link Fix>here</link> now", 4, "Fix", kCustom},
        FindLinkCase{"LinksLastLetter", "see <link Fix>here</link> now", 7, "Fix", kCustom},
        FindLinkCase{"AfterTheLink", "see <link Fix>here</link> now", 8, "", kNone},
        FindLinkCase{"UpperCaseTagWithBlank", "<LINK MyName >x</Link>", 0, "MyName", kCustom},
        FindLinkCase{"UrlLink", "<url http://a.b/C>u</url><mail Me@x.org>m</mail>", 0,
                     "http://a.b/C", kUrl},
        FindLinkCase{"MailLinkAfterAUrl", "<url http://a.b/C>u</url><mail Me@x.org>m</mail>", 1,
                     "Me@x.org", kMail},
        FindLinkCase{"AfterBoldAndBr", "<b>one</b><br center><link go>x</link>", 4, "go", kCustom},
        FindLinkCase{"AfterCrLf", "a\r\nb<link go>x</link>", 3, "go", kCustom},
        FindLinkCase{"AfterADoubleOpening", "a<<>b<link go>x</link>", 3, "go", kCustom},
        FindLinkCase{"ClosedByAnotherKind", "<url x>ab</link>", 0, "",
                     kNone},  // closing of another kind
        FindLinkCase{"LinkWithoutArgument", "<link>ab</link>", 0, "", kNone},  // no argument
        FindLinkCase{"LinkWithBlankArgument", "<link  >ab</link>", 0, "", kNone},
        FindLinkCase{"OuterTextOfNestedIsNoLink", "<link a>A<url b>B</url>C</link>D", 0, "", kNone},
        FindLinkCase{"InnerUrlOfNested", "<link a>A<url b>B</url>C</link>D", 1, "b", kUrl},
        FindLinkCase{"OuterTextAfterTheInnerIsNoLink", "<link a>A<url b>B</url>C</link>D", 2, "",
                     kNone},
        FindLinkCase{"NeverClosed", "<link open>never closed", 2, "", kNone}),
    CaseName<FindLinkCase>);

// The start is looked up in the shown text instead of being counted by hand, so the test holds
// FindLink() and toPlainText() to the same idea of a position, across breaks, line ends and
// doubled signs. The check that it is above 0 also catches a missing word, for which indexOf()
// gives -1.
TEST(LinkEditFindLink, PositionsMatchTheDisplayedText) {
    TLinkEdit edit;
    edit.SetRichText("l1<br>\r\nx<<>y\n<b>b</b><link go>target</link>z");
    const QString shown = edit.toPlainText();
    const qsizetype start = shown.indexOf("target");
    ASSERT_GT(start, 0);
    EXPECT_TRUE(edit.FindLink(start - 1).Target.isEmpty());
    for (qsizetype position = start; position < start + 6; ++position)
        EXPECT_EQ(edit.FindLink(position).Target, "go") << position;
    EXPECT_TRUE(edit.FindLink(start + 6).Target.isEmpty());
}

// Outside text, such as a file name, is shown as it is written, even inside a
// link, and opens no link or style of its own.
TEST(LinkEditPlainTextMarkup, ShowsTheTextAsItIs) {
    for (const char* text : {"film.mkv", "a<b>c.mkv", "<link fix>Repair</link>", "<<>", "x<",
                             "<br>", "<b>bold", "> & <", ""}) {
        TLinkEdit edit;
        const QString name = QString::fromUtf8(text);
        // The name is placed inside a link so that any markup left active in it would show: the
        // "</link>" in one of the names would otherwise end the outer link too early.
        edit.SetRichText("[<link dest>" + PlainTextMarkup(name) + "</link>]");
        EXPECT_EQ(edit.toPlainText(), "[" + name + "]") << text;
        EXPECT_TRUE(edit.FindLink(0).Target.isEmpty()) << text;
        // The opening bracket is at 0, the name runs from 1 to its length and the closing bracket
        // follows: "film.mkv" covers 1 to 8 and the bracket is at 9. For the empty name the loop
        // does not run and the closing bracket is at 1.
        for (int position = 1; position <= name.size(); ++position) {
            EXPECT_EQ(edit.FindLink(position).Target, "dest") << text << " at " << position;
            EXPECT_FALSE(BoldAt(edit, position)) << text << " at " << position;
        }
        EXPECT_TRUE(edit.FindLink(name.size() + 1).Target.isEmpty()) << text;
    }
}

// The mouse tests drive a shown control with real mouse events.
class LinkEditMouse : public testing::Test {
protected:
    // Runs before each test on a new control. The window has to be exposed before positions in it
    // are meaningful and mouse moves arrive. The pointer then starts in the bottom left corner,
    // away from the text at the top, so that the first move onto a word is a real change.
    void SetUp() override {
        FEdit.resize(400, 200);
        FEdit.setReadOnly(true);
        FEdit.SetRichText("plain <url http://example.org/>web</url> and <link MyFix>Repair</link>");
        FEdit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FEdit));
        // A move to where the last test left the mouse would not be delivered.
        MoveTo(QPoint(2, FEdit.viewport()->height() - 2));
    }

    // Gives the middle of the word's second letter, halfway between the cursor places on both
    // sides of it, so the point is clear of the edges of a link. The word must occur in the text,
    // and its first occurrence is taken; a missing word would quietly lead to the first character.
    QPoint PointOf(const QString& word) const {
        const int position = FEdit.toPlainText().indexOf(word) + 1;
        QTextCursor before(FEdit.document()), after(FEdit.document());
        before.setPosition(position);
        after.setPosition(position + 1);
        const QRect left = FEdit.cursorRect(before), right = FEdit.cursorRect(after);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }

    // The text area of a scrolling widget is its viewport, which receives the mouse and carries
    // the cursor shape; cursorRect() gives its points in the same coordinates.
    void MoveTo(const QPoint& point) { QTest::mouseMove(FEdit.viewport(), point); }

    Qt::CursorShape Cursor() const { return FEdit.viewport()->cursor().shape(); }

    TLinkEdit FEdit;
};

TEST_F(LinkEditMouse, HoverWithHintHandlerShowsHandAndHint) {
    QStringList asked;
    // The hint arrives empty and is filled in by the handler. Recording it with the name shows
    // this, and the single entry "MyFix|" shows that one move asks once.
    FEdit.OnCustomLinkHint = [&](const QString& link, QString& hint) {
        asked << link + "|" + hint;
        hint = "Repairs the file";
    };
    // The usual shape is remembered and not named, because the point is only that leaving the link
    // brings the same one back.
    const Qt::CursorShape before = Cursor();
    MoveTo(PointOf("Repair"));
    EXPECT_EQ(asked, QStringList{"MyFix|"});
    EXPECT_EQ(FEdit.toolTip(), "Repairs the file");
    EXPECT_EQ(Cursor(), Qt::PointingHandCursor);

    MoveTo(PointOf("plain"));
    EXPECT_TRUE(FEdit.toolTip().isEmpty());
    EXPECT_EQ(Cursor(), before);
}

// Only the handler for custom links is set, and it must not be asked about a URL. With no hint for
// its kind the link shows neither tooltip nor hand, but a click on it does not depend on the hint.
TEST_F(LinkEditMouse, HoverWithoutHintHandlerKeepsCursorButClickStillCounts) {
    FEdit.OnCustomLinkHint = [](const QString&, QString& hint) { hint = "for the other kind"; };
    QStringList clicked;
    FEdit.OnUrlClick = [&](const QString& link) { clicked << link; };
    const Qt::CursorShape before = Cursor();
    MoveTo(PointOf("web"));
    EXPECT_TRUE(FEdit.toolTip().isEmpty());
    EXPECT_EQ(Cursor(), before);
    QTest::mouseClick(FEdit.viewport(), Qt::LeftButton, {}, PointOf("web"));
    EXPECT_EQ(clicked, QStringList{"http://example.org/"});
}

// In this mode the hand needs no hint handler, and text outside the links gets the arrow instead
// of the shape that was there before.
TEST_F(LinkEditMouse, InternalCursorShowsHandOverAnyLinkAndArrowElsewhere) {
    FEdit.SetUseInternalCursor(true);
    MoveTo(PointOf("web"));
    EXPECT_EQ(Cursor(), Qt::PointingHandCursor);
    EXPECT_TRUE(FEdit.toolTip().isEmpty());
    MoveTo(PointOf("and"));
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
}

// Two clicks on the link, one with each button, give two entries; the click on plain text adds
// none. The empty list of URLs shows that each kind reaches its own handler only.
TEST_F(LinkEditMouse, AnyButtonReleasedOverALinkIsAClick) {
    QStringList custom, urls;
    FEdit.OnCustomLinkClick = [&](const QString& link) { custom << link; };
    FEdit.OnUrlClick = [&](const QString& link) { urls << link; };
    QTest::mouseClick(FEdit.viewport(), Qt::RightButton, {}, PointOf("Repair"));
    QTest::mouseClick(FEdit.viewport(), Qt::LeftButton, {}, PointOf("Repair"));
    QTest::mouseClick(FEdit.viewport(), Qt::LeftButton, {}, PointOf("plain"));
    EXPECT_EQ(custom, (QStringList{"MyFix", "MyFix"}));
    EXPECT_TRUE(urls.isEmpty());
}

TEST_F(LinkEditMouse, ReassigningTheTextKeepsFocusAndSize) {
    FEdit.setFocus();
    QTest::qWait(1);
    ASSERT_TRUE(FEdit.hasFocus());
    FEdit.SetRichText("<b>new</b> text");
    EXPECT_TRUE(FEdit.hasFocus());
    EXPECT_TRUE(FEdit.isVisible());
    // If replacing the text ever switches repainting off for the duration, it must switch it on
    // again, or the control would stay frozen.
    EXPECT_TRUE(FEdit.updatesEnabled());
}

// Tab reaches the control, then each of its links in turn, then leaves it;
// Shift+Tab comes back through them; Enter follows the link marked.
TEST(LinkEditKeyboard, TabGoesFromLinkToLinkAndEnterFollowsOne) {
    // Qt's Tab order follows the order in which the children are created, so Before, Edit and
    // After must be created in this sequence for the steps below to hold.
    QWidget Window;
    auto* Before = new QLineEdit(&Window);
    auto* Edit = new TLinkEdit(&Window);
    auto* After = new QLineEdit(&Window);
    auto* Column = new QVBoxLayout(&Window);
    for (QWidget* Part :
         {static_cast<QWidget*>(Before), static_cast<QWidget*>(Edit), static_cast<QWidget*>(After)})
        Column->addWidget(Part);
    Edit->setReadOnly(true);
    Edit->SetRichText(
        "Click on <link open>Open</link>, <url http://example.org/>web</url> or "
        "<link fix>Fix</link>.");
    QStringList Followed;
    Edit->OnCustomLinkClick = [&](const QString& Link) { Followed << Link; };
    Edit->OnUrlClick = [&](const QString& Link) { Followed << Link; };
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Before->setFocus();

    // The marked link is shown as an extra selection, which is separate from the user's own
    // selection. An empty list means that no link is marked.
    const auto MarkedText = [Edit]() {
        const QList<QTextEdit::ExtraSelection> Marks = Edit->extraSelections();
        return Marks.isEmpty() ? QString() : Marks.first().cursor.selectedText();
    };
    // Each row is a key and the state expected after it; -1 means no link marked. The two
    // directions differ: Tab first enters the control with no link marked and then takes 0, 1 and
    // 2, while Shift+Tab from After lands directly on link 2, and from link 0 it leaves for Before
    // without a stop in between.
    const struct {
        Qt::Key Key;
        QWidget* Focus;
        int Link;
        QString Marked;
    } Steps[] = {
        {Qt::Key_Tab, Edit, -1, ""},       {Qt::Key_Tab, Edit, 0, "Open"},
        {Qt::Key_Tab, Edit, 1, "web"},     {Qt::Key_Tab, Edit, 2, "Fix"},
        {Qt::Key_Tab, After, -1, ""},      {Qt::Key_Backtab, Edit, 2, "Fix"},
        {Qt::Key_Backtab, Edit, 1, "web"}, {Qt::Key_Backtab, Edit, 0, "Open"},
        {Qt::Key_Backtab, Before, -1, ""},
    };
    int Step = 0;
    for (const auto& S : Steps) {
        // Keys go to whichever widget has the focus, as from a real keyboard, so a step that lands
        // wrongly also upsets the ones after it. The step number in the message helps to find the
        // first.
        QTest::keyClick(QApplication::focusWidget(), S.Key);
        EXPECT_EQ(QApplication::focusWidget(), S.Focus) << "step " << Step;
        if (S.Focus == Edit) {
            EXPECT_EQ(Edit->CurrentLink(), S.Link) << "step " << Step;
            EXPECT_EQ(MarkedText(), S.Marked) << "step " << Step;
        }
        ++Step;
    }
    // No link marked once the focus is elsewhere.
    EXPECT_EQ(MarkedText(), "");

    // Coming back to the control starts with no link marked, so Return does nothing at first. Two
    // Tabs then reach link 1, the URL, and one more reaches link 2. Return and the keypad's Enter
    // are separate keys in Qt, and both must follow the link.
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_TRUE(Followed.isEmpty()) << "no link marked yet";
    QTest::keyClick(Edit, Qt::Key_Tab);
    QTest::keyClick(Edit, Qt::Key_Tab);
    QTest::keyClick(Edit, Qt::Key_Return);
    QTest::keyClick(Edit, Qt::Key_Tab);
    QTest::keyClick(Edit, Qt::Key_Enter);
    EXPECT_EQ(Followed, QStringList({"http://example.org/", "fix"}));
}

// The arrow and Page keys scroll a long text; Tab to a link below brings it
// into view.
TEST(LinkEditKeyboard, KeysScrollALongText) {
    TLinkEdit Edit;
    Edit.setReadOnly(true);
    Edit.resize(300, 120);
    QString Text;
    for (int Line = 0; Line < 60; ++Line) Text += QStringLiteral("line %1<br>").arg(Line);
    Edit.SetRichText(Text + "<link fix>Fix</link>");
    Edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Edit));
    Edit.setFocus();
    QScrollBar* Bar = Edit.verticalScrollBar();
    // The text must be longer than the view, or none of the scrolling checks below would mean
    // anything.
    ASSERT_GT(Bar->maximum(), 0);
    Bar->setValue(0);
    // Page Down goes on from where Down left the bar, and each key must move it further; Page Up
    // is then measured from that lower place.
    for (const Qt::Key Key : {Qt::Key_Down, Qt::Key_PageDown}) {
        const int Before = Bar->value();
        QTest::keyClick(&Edit, Key);
        EXPECT_GT(Bar->value(), Before) << Key;
    }
    const int Lower = Bar->value();
    QTest::keyClick(&Edit, Qt::Key_PageUp);
    EXPECT_LT(Bar->value(), Lower);
    // Back at the top, the link on the last line is out of view, so the Tab that marks it has to
    // scroll as well.
    Bar->setValue(0);
    QTest::keyClick(&Edit, Qt::Key_Tab);
    EXPECT_EQ(Edit.CurrentLink(), 0);
    // The cursor's rectangle is in viewport coordinates, so this holds only if the text cursor has
    // gone to the link and the view has followed it.
    EXPECT_TRUE(Edit.viewport()->rect().contains(Edit.cursorRect().center()));
    EXPECT_GT(Bar->value(), 0);
}

}  // namespace

namespace {

// A report as the window writes it: a line of three gaps after another,
// every gap in its own size, with links before and after.
QString ReportOfGaps(int Count) {
    QString Text =
        QStringLiteral("<color red><B>=> There are %1 gaps</B></color>:<size 8>").arg(Count);
    for (int I = 0; I < Count; ++I) {
        Text += I % 3 == 0 ? QStringLiteral("<br>") : QStringLiteral("    ");
        Text += QStringLiteral("<b>%1</b> at 00:%2:%3.000 (<i>+12.5 s</i>)")
                    .arg(I + 1)
                    .arg(I / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(I % 60, 2, 10, QLatin1Char('0'));
    }
    return Text + QStringLiteral("<br></size><br>Click on <link fix>Repair</link> to fix it.");
}

// The time covers reading the markup, laying out the document and handling the events this brings
// about. Asking for the size makes the layout happen here; Qt could otherwise leave part of it for
// later, outside the measurement.
qint64 ShowingTakesMs(TLinkEdit& Edit, const QString& Markup) {
    QElapsedTimer Clock;
    Clock.start();
    Edit.SetRichText(Markup);
    // Laid out, as the window shows it.
    Edit.document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    return Clock.elapsed();
}

}  // namespace

// Ten times the gaps take about ten times as long, not a hundred, and
// every gap is there.
TEST(LinkEditLongText, TenTimesTheGapsTakeLessThanTwentyTimesAsLong) {
    TLinkEdit Edit;
    Edit.resize(560, 300);
    Edit.show();
    ShowingTakesMs(Edit, ReportOfGaps(50));  // fonts and caches warmed up
    // The floor of 5 ms keeps a very quick run from setting an impossible limit: the large report
    // always has at least 100 ms.
    const qint64 Small = std::max<qint64>(ShowingTakesMs(Edit, ReportOfGaps(200)), 5);
    const qint64 Large = ShowingTakesMs(Edit, ReportOfGaps(2000));
    // Work that grows in step with the text takes about 10 times as long, work that grows with its
    // square about 100 times. A limit of 20 leaves room for a busy machine and still tells the two
    // apart.
    EXPECT_LT(Large, 20 * Small) << "200 gaps: " << Small << " ms, 2000 gaps: " << Large << " ms";
    const QString Shown = Edit.toPlainText();
    EXPECT_TRUE(Shown.contains(QStringLiteral("2000 at 00:33:19.000")));
    EXPECT_EQ(Shown.count(QStringLiteral(" at 00:")), 2000);
    // The search includes " at" because the heading also contains the number 2000. The last gap
    // being bold shows that the formatting reaches the end.
    EXPECT_TRUE(BoldAt(Edit, int(Shown.indexOf(QStringLiteral("2000 at")))));
}

namespace {

// What a document shows: every paragraph with its alignment and the format
// of an empty line, every character with its format.
struct TShownDocument {
    std::vector<std::pair<Qt::Alignment, QTextCharFormat>> Paragraphs;
    std::vector<std::pair<QChar, QTextCharFormat>> Characters;
    // The comparison is generated from the members, so a field added to the struct is compared
    // too.
    bool operator==(const TShownDocument&) const = default;
};

TShownDocument Shown(const QTextDocument& Document) {
    TShownDocument Result;
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
        Result.Paragraphs.emplace_back(Block.blockFormat().alignment(), Block.charFormat());
        // Qt keeps a paragraph as fragments of equal format, and the same text may be cut up
        // differently depending on how it was inserted. Spreading them into single characters
        // makes "ab" in one fragment equal to "a" and "b" in two. An empty line adds a paragraph
        // and no characters.
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            for (const QChar C : It.fragment().text())
                Result.Characters.emplace_back(C, It.fragment().charFormat());
    }
    return Result;
}

// The remaining parts are added from the event loop, so it has to run. After five seconds this
// gives up, and the caller must check Filling() to tell a finished text from a stuck one.
void ShowTheRestOf(TLinkEdit& Edit) {
    QElapsedTimer Clock;
    Clock.start();
    while (Edit.Filling() && Clock.elapsed() < 5000) QCoreApplication::processEvents();
}

// The parts joined together are the whole markup. No case cuts a tag or a \r\n in two between
// parts.
struct PartsCase {
    const char* Name;
    std::vector<const char*> Parts;
};

void PrintTo(const PartsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LinkEditParts : public testing::TestWithParam<PartsCase> {};

// Shown part by part, a text reads as shown at once: the same characters,
// formats, paragraphs and links.
TEST_P(LinkEditParts, ReadAsTheWholeTextShownAtOnce) {
    QStringList Parts;
    for (const char* Part : GetParam().Parts) Parts << QString::fromUtf8(Part);
    TLinkEdit Whole;
    // Both controls get an alignment other than the default, so a part that forgot the setting
    // would differ from the whole.
    Whole.SetAlignment(Qt::AlignHCenter);
    Whole.SetRichText(Parts.join(QString()));
    TLinkEdit InParts;
    InParts.SetAlignment(Qt::AlignHCenter);
    InParts.SetRichTextInParts(Parts);
    // Checked before the rest is filled in: the full markup is known from the start, even while
    // only some of it is shown.
    EXPECT_EQ(InParts.RichText(), Whole.RichText());
    ShowTheRestOf(InParts);
    ASSERT_FALSE(InParts.Filling());
    EXPECT_EQ(InParts.toPlainText(), Whole.toPlainText());
    EXPECT_TRUE(Shown(*InParts.document()) == Shown(*Whole.document()));
    // characterCount() includes the final paragraph mark, so the position just behind the last
    // letter is compared as well.
    for (int Position = 0; Position < Whole.document()->characterCount(); ++Position) {
        const TFoundLink Expected = Whole.FindLink(Position);
        const TFoundLink Found = InParts.FindLink(Position);
        EXPECT_EQ(Found.Target, Expected.Target) << Position;
        EXPECT_EQ(Found.Kind, Expected.Kind) << Position;
    }
}

// The cases aim at the seams: a size, colour or style opened in one part and closed in a later
// one, a part that ends in a break so that the next begins on an empty line, line ends of all
// three kinds, and empty parts at the start, in the middle and at the end.
INSTANTIATE_TEST_SUITE_P(
    Markup, LinkEditParts,
    testing::Values(
        PartsCase{"Report",
                  {"1 clusters.<br><color red><B>=> There are  4 gaps ###</B></color>:<size 8>",
                   "<br><color Maroon>00:00:01.000-00:00:09.000</color>    "
                   "00:00:10.000-00:00:10.600    00:00:20.000-00:00:30.000",
                   "<br><color Maroon>00:00:40.000-00:00:50.000</color>",
                   "<br></size><br><br>Click on <link fix>Repair</link> to fix it."}},
        PartsCase{"AlignedLines", {"left<br left>", "right line<br right>", "plain<br>end"}},
        PartsCase{"LineEndsInTheText", {"a\nb", "c\r\nd<b>e", "f</b>\ng\rh"}},
        PartsCase{"BreaksAtTheEndsOfParts", {"one<br>", "<br>", "<size 14>two<br>"}},
        PartsCase{"EmptyParts", {"", "a", "", "<i>b</i>", ""}},
        PartsCase{"LinksInEachPart",
                  {"see <link one>one</link> ", "and <url https://example.org>two</url>",
                   " or <mail me@example.org>three</mail>"}},
        PartsCase{"AttributesGoOnAcrossParts",
                  {"<color Navy><u>under", "lined</u> navy", "</color> <font Courier New>mono"}}),
    CaseName<PartsCase>);

TEST(LinkEditPartsLeft, ATextSetMeanwhileDropsThePartsStillToCome) {
    TLinkEdit Edit;
    Edit.SetRichTextInParts({"first", " second", " third"});
    // The first part is shown within the call itself and the others wait for the event loop.
    // Nothing may run events between these lines, or more than "first" could be on show.
    EXPECT_TRUE(Edit.Filling());
    EXPECT_EQ(Edit.toPlainText(), "first");
    Edit.SetRichText("<b>other</b>");
    EXPECT_FALSE(Edit.Filling());
    // Gives any step still waiting the chance to run; it must not add " second" to the new text.
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(Edit.toPlainText(), "other");
    EXPECT_EQ(Edit.RichText(), "<b>other</b>");
}

}  // namespace

// The report's colours, written for a light page, read on a dark one too,
// and stay apart there: the maroon of a long gap is not the red of a finding.
TEST(LinkEditColours, EveryColourReadsOnADarkPalette) {
    // Only the page, the text and the link colours are changed, and before any markup is set.
    // Black as written would have about 1.3:1 on this ground and maroon about 1.5:1, so the
    // colours have to be lightened to pass.
    TLinkEdit edit;
    QPalette dark = edit.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    edit.setPalette(dark);
    for (const char* name : {"Maroon", "red", "Green", "Purple", "Navy", "Blue", "Black", "Teal"}) {
        SCOPED_TRACE(name);
        edit.SetRichText(QStringLiteral("<color %1>x</color>").arg(QLatin1String(name)));
        EXPECT_GE(ContrastRatio(ColorAt(edit, 0), dark.color(QPalette::Base)), MinimumContrast);
    }
    edit.SetRichText(QStringLiteral("<color Maroon>m</color><color red>r</color>"));
    // Lightening both until they are just readable could make them look alike, so a distance
    // between the two is required as well. A grey has the hue -1 in Qt, so the hue of 0 shows that
    // the maroon is still a red.
    EXPECT_GE(ContrastRatio(ColorAt(edit, 0), ColorAt(edit, 1)), 1.3);
    EXPECT_EQ(ColorAt(edit, 0).hslHue(), 0);
    // A link takes the palette's link colour; the body its text.
    edit.SetRichText(QStringLiteral("<link fix>Fix</link> body"));
    // "Fix" covers 0 to 2 and the blank is at 3, so 4 is the first letter of "body". No link
    // colour was set on the control, so the palette decides.
    EXPECT_EQ(ColorAt(edit, 0), QColor(110, 170, 255));
    EXPECT_EQ(ColorAt(edit, 4), QColor(230, 230, 230));
}

// On a light page a colour that reads stays as written; one that does not
// (the red of a finding on white, 4.0:1) is darkened, its hue kept.
TEST(LinkEditColours, OnALightPageOnlyTheUnreadableChange) {
    // Maroon on white has about 10.9:1 and must come back unchanged, to the last digit.
    EXPECT_EQ(ReadableOn(QColor(128, 0, 0), Qt::white), QColor(128, 0, 0));
    const QColor red = ReadableOn(QColor(255, 0, 0), Qt::white);
    EXPECT_GE(ContrastRatio(red, Qt::white), MinimumContrast);
    // The upper bound keeps the change small: the red is darkened just far enough to read, not all
    // the way towards black.
    EXPECT_LT(ContrastRatio(red, Qt::white), MinimumContrast + 0.2);
    EXPECT_EQ(red.hslHue(), 0);
    // On a dark ground the same function goes the other way and lightens, and there too the hue
    // stays.
    EXPECT_EQ(ReadableOn(QColor(128, 0, 0), QColor(30, 30, 30)).hslHue(), 0);
}
