// A window with the link text control and a gauge of each kind, to look at
// them as a user would: `varnock-controls-demo --png window.png` writes the
// window's picture, `--screen screen.png` the whole screen (under Xvfb).

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "uLinkEdit.h"
#include "uTextGauges.h"

namespace {

// Sample text for the link control. The word in a break tag aligns the paragraph that the break
// ends, not the next one, so each "center" or "right" stands after the text it moves.
const char kReport[] =
    "<size 12><b>holiday_2023.mkv</b></size><br center>"
    "<color gray>3 tracks, 01:32:05.120, tolerance 500 ms</color><br center>"
    "<br>"
    "<color Maroon><b>2 gaps found</b></color><br>"
    "Gap 1: <b>00:12:03.480</b> to <b>00:12:09.120</b> <color red>(5.640 s)</color><br>"
    "Gap 2: <b>00:47:51.000</b> to <b>00:47:52.250</b> <color red>(1.250 s)</color><br>"
    "<i>Timestamp files written to /tmp/</i><br right>"
    "<br>"
    "<size 11><link fix>Repair</link></size> the file now, or read about "
    "<url https://mkvtoolnix.download/>mkvmerge</url>.<br>"
    "Questions: <mail support@example.org>support@example.org</mail><br>"
    "<u>underline</u> <s>strike-out</s> <font Courier New>fixed font</font> "
    "<color teal>teal</color> <color olive>olive</color> <color purple>purple</color> "
    "a literal <<> and a > sign<br center>";

// Counting down, the alert shows below the alert value: 0 keeps it away.
TTextGauge* MakeGauge(TGaugeKind kind, TTextKind textKind, int progress, QSize size) {
    // Created without a parent; the layout it is added to gives it one, and with it an owner.
    auto* gauge = new TTextGauge;
    gauge->setFixedSize(size);
    gauge->SetGaugeKind(kind);
    gauge->SetTextKind(textKind);
    const bool countsDown = textKind == tkValueRemaining || textKind == tkPercentRemaining;
    // 120 does the same when counting up: it lies above every progress passed in this window,
    // which is 90 at most.
    gauge->SetAlertValue(countsDown ? 0 : 120);
    gauge->SetProgress(progress);
    return gauge;
}

QWidget* MakeWindow() {
    auto* window = new QWidget;
    window->setWindowTitle("Varnock controls");
    auto* layout = new QVBoxLayout(window);

    auto* report = new TLinkEdit;
    report->setReadOnly(true);
    report->setFrameShape(QFrame::NoFrame);
    report->SetRichText(kReport);
    // Receives the argument of the link tag, so the link in the sample text shows "Runs the action
    // fix".
    report->OnCustomLinkHint = [](const QString& link, QString& hint) {
        hint = "Runs the action " + link;
    };
    // The tool tip of a web link is its address, which the text on screen does not reveal: there
    // it reads only "mkvmerge".
    report->OnUrlHint = [](const QString& link, QString& hint) { hint = link; };
    // One handler serves all three kinds of link. The flush makes a click appear at once even when
    // standard output goes to a file or a pipe, where it would wait in the buffer.
    const auto printClick = [](const QString& link) {
        std::printf("clicked %s\n", qPrintable(link));
        std::fflush(stdout);
    };
    report->OnUrlClick = printClick;
    report->OnMailClick = printClick;
    report->OnCustomLinkClick = printClick;
    layout->addWidget(report, 1);

    layout->addWidget(MakeGauge(gkHorizontalBar, tkPercentDone, 64, {561, 22}));
    auto* gauges = new QHBoxLayout;
    TTextGauge* alert = MakeGauge(gkHorizontalBar, tkValueDone, 90, {140, 22});
    // Lowered from 120 to below this gauge's progress of 90, so that one gauge has its alert value
    // passed.
    alert->SetAlertValue(80);
    gauges->addWidget(alert);
    gauges->addWidget(MakeGauge(gkVerticalBar, tkValueRemaining, 30, {40, 100}));
    gauges->addWidget(MakeGauge(gkPie, tkPercentDone, 37, {100, 100}));
    gauges->addWidget(MakeGauge(gkNeedle, tkPercentRemaining, 75, {120, 70}));
    TTextGauge* text = MakeGauge(gkText, tkValueDone, 0, {120, 40});
    text->SetCustomText(true);
    text->SetCaption("Analysing...");
    gauges->addWidget(text);
    gauges->addStretch();
    // The gauges in this row have no parent until now: joining a layout that belongs to the window
    // gives them one.
    layout->addLayout(gauges);

    window->resize(640, 520);
    return window;
}

bool SavePicture(const QPixmap& picture, const QString& fileName) {
    if (picture.save(fileName, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("Shows the link text control and the text gauges.");
    options.addHelpOption();
    const QCommandLineOption png("png", "Write a picture of the window and quit.", "file");
    const QCommandLineOption screen("screen", "Write a picture of the whole screen and quit.",
                                    "file");
    options.addOption(png);
    options.addOption(screen);
    // Ends the program by itself for --help or an unknown option, before any window is made.
    options.process(app);

    QWidget* window = MakeWindow();
    window->show();
    if (!options.isSet(png) && !options.isSet(screen)) return app.exec();

    // Let the window be mapped and drawn before the pictures are taken.
    QTimer::singleShot(500, [&] {
        bool saved = true;
        // SavePicture stands before "&& saved" in both lines, so a failed window picture does not
        // keep the screen picture from being tried, and one failure is enough to make the result
        // false.
        if (options.isSet(png)) saved = SavePicture(window->grab(), options.value(png)) && saved;
        if (options.isSet(screen))
            saved = SavePicture(window->screen()->grabWindow(0), options.value(screen)) && saved;
        app.exit(saved ? 0 : 1);
    });
    // The timer above fires inside this loop. Its lambda refers to locals of main, which is sound
    // because they live until the loop has returned. The timer ends the loop with 0 when the
    // pictures were saved and 1 when one was not.
    const int status = app.exec();
    delete window;
    return status;
}
