// Every colour the window shows beside its ground, on a light palette and
// on dark ones: the report's colours and links, the file name, the
// timeline's lanes, marks and texts, the Script editor's lexer, the Help
// window, About and the shell's links, each at least 4.5:1. The table of
// contrasts is printed.

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "DarkPalette.h"
#include "OpenedWindow.h"
#include "PaletteColours.h"
#include "TimelineStrip.h"
#include "uAbout.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uScriptFrame.h"

namespace {

// One measured pair. The Add functions below only collect rows and judge nothing; the test prints
// and checks them afterwards. Place and Name together are the key by which the test finds a row
// again, so renaming either here means changing the lookups there.
struct TShownColour {
    QString Place;
    QString Name;
    QColor Colour;
    QColor Ground;
};

// The style and palette a desktop gives the program; false when not installed here.
struct TPaletteCase {
    const char* Name;
    const char* Style;
    // A function rather than a ready palette: the standard palette needs a style object, which the
    // test creates only once it knows that the style is installed.
    std::function<QPalette(QStyle&)> Palette;
};

const TPaletteCase kPalettes[] = {
    {"Fusion light", "Fusion", [](QStyle& Style) { return Style.standardPalette(); }},
    {"Fusion dark", "Fusion", [](QStyle&) { return DarkPalette(); }},
    {"Adwaita-dark", "Adwaita-Dark", [](QStyle& Style) { return Style.standardPalette(); }},
};

// A cursor's charFormat is that of the character before it, hence the + 1: for the character at 0
// the cursor stands at 1. The document must hold a character at Position. A character without a
// foreground of its own would read as black, the colour of a default brush.
QColor ColourAt(const TLinkEdit& Edit, int Position) {
    QTextCursor Cursor(Edit.document());
    Cursor.setPosition(Position + 1);
    return Cursor.charFormat().foreground().color();
}

// The control's body, each named colour and its link, shown by the control itself.
void AddLinkEdit(std::vector<TShownColour>& Shown, const QString& Place, TLinkEdit* Edit,
                 const QStringList& Names) {
    // Every piece shows exactly one character, so a position in the document tells which piece it
    // is. With the names Maroon and red the text reads "blcc": body at 0, link at 1, maroon at 2,
    // red at 3. A longer sample text would shift all the positions read below.
    QString Markup = QStringLiteral("b<link x>l</link>");
    for (const QString& Name : Names) Markup += QStringLiteral("<color %1>c</color>").arg(Name);
    // The sample replaces what the control holds, so its text is kept here and put back once the
    // colours are read.
    const QString Before = Edit->RichText();
    Edit->SetRichText(Markup);
    const QColor Ground = Edit->palette().color(QPalette::Base);
    Shown.push_back({Place, QStringLiteral("body"), ColourAt(*Edit, 0), Ground});
    Shown.push_back({Place, QStringLiteral("link"), ColourAt(*Edit, 1), Ground});
    // The names are stored in lower case, whatever case the markup used: "Maroon" becomes the row
    // "maroon", which the test looks up.
    for (int I = 0; I < Names.size(); ++I)
        Shown.push_back({Place, Names[I].toLower(), ColourAt(*Edit, 2 + I), Ground});
    Edit->SetRichText(Before);
}

void AddLexer(std::vector<TShownColour>& Shown, const QString& Place, QsciScintilla* Editor) {
    const QsciLexer* Lexer = Editor->lexer();
    // A failed ASSERT leaves only this function, which must return void for it. The caller goes
    // on, and the table then lacks the rows of this editor.
    ASSERT_NE(Lexer, nullptr);
    const std::pair<const char*, int> Styles[] = {
        {"text", QsciLexerPascal::Default},
        {"comment (green)", QsciLexerPascal::Comment},
        {"number (navy)", QsciLexerPascal::Number},
        {"string (purple)", QsciLexerPascal::SingleQuotedString},
        {"symbol (blue)", QsciLexerPascal::Operator},
        {"keyword (maroon)", QsciLexerPascal::Keyword},
        {"preprocessor (green)", QsciLexerPascal::PreProcessor},
    };
    for (const auto& [Name, Style] : Styles)
        Shown.push_back(
            {Place, QString::fromLatin1(Name), Lexer->color(Style), Lexer->paper(Style)});
    // The line numbers are measured with the editor's palette, as button text on a button, and not
    // with a style of the lexer.
    Shown.push_back({Place, QStringLiteral("line numbers"),
                     Editor->palette().color(QPalette::ButtonText),
                     Editor->palette().color(QPalette::Button)});
}

// The colours are worked out from the strip's own palette, by TimelineColoursOn, not picked from
// painted pixels. All are measured on the empty lane's colour except the labels, whose ground is
// that of the window.
void AddTimeline(std::vector<TShownColour>& Shown, TTimelineStrip* Strip, QWidget* Window) {
    const TTimelineColours Colours = TimelineColoursOn(Strip->palette());
    const QColor Empty = QColor::fromRgb(Colours.Empty);
    const auto Add = [&](const QString& Name, uint32_t Colour, const QColor& Ground) {
        // fromRgb ignores the alpha bits of the number, so each colour is compared as opaque.
        Shown.push_back({QStringLiteral("timeline"), Name, QColor::fromRgb(Colour), Ground});
    };
    const std::pair<const char*, const std::vector<uint32_t>*> Kinds[] = {
        {"video", &Colours.Video}, {"audio", &Colours.Audio}, {"subtitles", &Colours.Subtitles}};
    // Shades are numbered from 1: "audio shade 1" is the first entry of Audio. A kind with more
    // shades gets more rows without a change here.
    for (const auto& [Kind, Shades] : Kinds)
        for (size_t I = 0; I < Shades->size(); ++I)
            Add(QStringLiteral("%1 shade %2").arg(QLatin1String(Kind)).arg(I + 1), (*Shades)[I],
                Empty);
    Add(QStringLiteral("gap (maroon)"), Colours.Gap, Empty);
    Add(QStringLiteral("jump (precise mode)"), Colours.ExtraJump, Empty);
    Add(QStringLiteral("drop-out"), Colours.Dropout, Empty);
    Add(QStringLiteral("labels"), Colours.Text, Window->palette().color(QPalette::Window));
}

std::vector<TShownColour> ColoursOfTheWindow(TForm1& Form) {
    std::vector<TShownColour> Shown;
    const QStringList ReportNames{"Maroon", "red", "Green", "Purple", "Navy", "Blue", "Black"};
    AddLinkEdit(Shown, QStringLiteral("report"), Form.leComment, ReportNames);
    Shown.push_back({QStringLiteral("window"), QStringLiteral("file name (purple)"),
                     Form.StaticText1->palette().color(QPalette::WindowText),
                     Form.StaticText1->palette().color(QPalette::Window)});
    AddTimeline(Shown, Form.Timeline, &Form);

    TScriptFrame* Script = Form.am->ScriptPage;
    AddLexer(Shown, QStringLiteral("script"), Script->Editor());
    // The label gives the text colour, but the ground is taken from the frame around it; the title
    // of About below is paired in the same way.
    Shown.push_back({QStringLiteral("script"), QStringLiteral("running (maroon)"),
                     Script->RunningLabel->palette().color(QPalette::WindowText),
                     Script->palette().color(QPalette::Window)});

    THelpForm* Help = Form.am->HelpForm();
    AddLinkEdit(Shown, QStringLiteral("help name"), Help->leName, {"Black"});
    AddLinkEdit(Shown, QStringLiteral("help hint"), Help->leHint, {});
    AddLinkEdit(Shown, QStringLiteral("help switch"), Help->leSwitch, {"Navy"});
    AddLinkEdit(Shown, QStringLiteral("help comments"), Help->leCommentaire, {});
    AddLinkEdit(Shown, QStringLiteral("help docs"), Help->leDocs, {});
    AddLexer(Shown, QStringLiteral("help syntax"), Help->leSyntaxe);

    TAboutFrame* About = Form.am->AboutPage();
    Shown.push_back({QStringLiteral("about"), QStringLiteral("title (maroon)"),
                     About->labTitre->palette().color(QPalette::WindowText),
                     About->palette().color(QPalette::Window)});
    AddLinkEdit(Shown, QStringLiteral("about text"), About->leInfos, {});
    AddLinkEdit(Shown, QStringLiteral("about close"), About->leClose, {});
    AddLinkEdit(Shown, QStringLiteral("settings close"), Form.am->OptionsCloseLink, {});
    return Shown;
}

class Contrast : public ::testing::TestWithParam<TPaletteCase> {
protected:
    // The style is remembered by name, not by pointer, because the application deletes its old
    // style when another is set.
    void SetUp() override {
        FStyleBefore = QApplication::style()->name();
        FPaletteBefore = QApplication::palette();
    }
    void TearDown() override {
        // The style goes back before the palette, since a change of style can replace the
        // application's palette. This also runs after a skipped or failed case, so the next one
        // starts from the same look.
        QApplication::setStyle(FStyleBefore);
        QApplication::setPalette(FPaletteBefore);
    }

private:
    QString FStyleBefore;
    QPalette FPaletteBefore;
};

TEST_P(Contrast, EveryColourReadsOnItsGround) {
    const TPaletteCase& Case = GetParam();
    // Checked before anything is changed. The comparison ignores case because style names do so
    // too.
    if (!QStyleFactory::keys().contains(QLatin1String(Case.Style), Qt::CaseInsensitive))
        GTEST_SKIP() << "the style " << Case.Style << " is not installed here";
    QStyle* Style = QStyleFactory::create(QLatin1String(Case.Style));
    ASSERT_NE(Style, nullptr);
    // The palette is taken by value while the style is still ours; setStyle then hands the style
    // over to the application, so it must not be deleted here.
    const QPalette Palette = Case.Palette(*Style);
    QApplication::setStyle(Style);
    QApplication::setPalette(Palette);

    // Opened only after style and palette are set, so that the window is built with the colours of
    // this case.
    auto Form = OpenedWindow();
    const std::vector<TShownColour> Shown = ColoursOfTheWindow(*Form);
    std::printf("\n%s: colour against its ground\n", Case.Name);
    std::printf("  %-15s %-22s %-8s %-8s %s\n", "place", "colour", "shown", "ground", "contrast");
    for (const TShownColour& Row : Shown) {
        const double Ratio = ContrastRatio(Row.Colour, Row.Ground);
        std::printf("  %-15s %-22s %-8s %-8s %5.2f:1\n", qPrintable(Row.Place),
                    qPrintable(Row.Name), qPrintable(Row.Colour.name()),
                    qPrintable(Row.Ground.name()), Ratio);
        // EXPECT rather than ASSERT: a poor contrast does not stop the loop, so the table is
        // printed whole and every failing row is named.
        EXPECT_GE(Ratio, MinimumContrast) << qPrintable(Row.Place) << ": " << qPrintable(Row.Name);
    }
    // Colours that tell things apart stay apart: the maroon of a long gap
    // is not the red of a finding, and two tracks of a kind differ.
    const auto ColourOf = [&Shown](const char* Place, const char* Name) {
        // The first row with exactly this place and name is taken, case included.
        for (const TShownColour& Row : Shown)
            if (Row.Place == QLatin1String(Place) && Row.Name == QLatin1String(Name))
                return Row.Colour;
        return QColor();
    };
    // Both colours are compared with each other here, not with their ground, so a far lower ratio
    // than for reading is enough.
    EXPECT_GE(ContrastRatio(ColourOf("report", "maroon"), ColourOf("report", "red")), 1.3);
    EXPECT_NE(ColourOf("timeline", "audio shade 1"), ColourOf("timeline", "audio shade 2"));
    EXPECT_NE(ColourOf("timeline", "video shade 2"), ColourOf("timeline", "video shade 3"));
}

INSTANTIATE_TEST_SUITE_P(Palettes, Contrast, ::testing::ValuesIn(kPalettes),
                         [](const ::testing::TestParamInfo<TPaletteCase>& Info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and each must be unique: "Adwaita-dark" becomes
                             // "Adwaitadark", "Fusion light" becomes "Fusionlight". A new palette
                             // name with another sign needs that sign removed here too.
                             QString Name = QString::fromLatin1(Info.param.Name);
                             return Name.remove(u' ').remove(u'-').toStdString();
                         });

}  // namespace
