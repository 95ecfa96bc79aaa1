// The longest time the window's event loop waits, case by case: a 5 ms timer
// on the window's thread notes every turn, and the longest gap between two
// turns, less the timer's own 5 ms, is what a user would feel as a freeze.
//
//   gui-bench BIG_FILE WORK_FOLDER
//
// BIG_FILE is analysed from memory and from the disk (its pages dropped
// first); the other files are made in WORK_FOLDER. Prints a Markdown table.
#include <Qsci/qsciscintilla.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "EbmlWriter.h"
#include "uMain.h"
#include "uPreferences.h"
#include "uScriptFrame.h"
#include "uVxAppliMan.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;

class TLoopProbe {
public:
    TLoopProbe() {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(TickMs);
        QObject::connect(&FTimer, &QTimer::timeout, [this]() {
            FLongest = std::max(FLongest, FSinceTick.restart() - TickMs);
        });
    }
    void Start() {
        FLongest = 0;
        FSinceTick.start();
        FTimer.start();
    }
    qint64 Stop() {
        FTimer.stop();
        FLongest = std::max(FLongest, FSinceTick.elapsed() - TickMs);
        return std::max<qint64>(FLongest, 0);
    }

private:
    static constexpr qint64 TickMs = 5;
    QTimer FTimer;
    QElapsedTimer FSinceTick;
    qint64 FLongest = 0;
};

// Gives the event loop a moment, so that a case starts from a quiet window.
void Settle() {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool DropFromCache(const QString& Path) {
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY);
    if (Fd < 0) return false;
    ::fdatasync(Fd);
    const bool Dropped = ::posix_fadvise(Fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(Fd);
    return Dropped;
}

void ReadWhole(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return;
    while (!File.read(1 << 20).isEmpty()) {
    }
}

// A file of about Bytes with frames of a real recording's size: 40 KB of
// picture every 40 ms in half-second Clusters, written as it is made.
bool MakeBigFile(const QString& Path, qint64 Bytes) {
    constexpr int FrameBytes = 40000;
    constexpr int FrameMs = 40;
    constexpr int FramesPerCluster = 12;
    const qint64 Clusters = Bytes / (qint64(FrameBytes) * FramesPerCluster);
    QFile Out(Path + ".part");
    if (!Out.open(QIODevice::WriteOnly)) return false;
    Out.write(Header());
    // A Segment of unknown size, as a live recorder writes it.
    Out.write(Id(id::Segment) + UnknownSize(8));
    Out.write(Info(1000000, double(Clusters) * FramesPerCluster * FrameMs));
    Out.write(mkv::Tracks({Track(1, Video, FrameMs * 1000000)}));
    for (qint64 C = 0; C < Clusters; ++C) {
        std::vector<QByteArray> Children{
            Unsigned(id::Timecode, uint64_t(C) * FramesPerCluster * FrameMs)};
        for (int F = 0; F < FramesPerCluster; ++F)
            Children.push_back(SimpleBlock(1, int16_t(F * FrameMs), KeyFrame, 0, FrameBytes));
        if (Out.write(Master(id::Cluster, Children)) < 0) return false;
    }
    return Out.flush() && Out.rename(Path);
}

// One-second Clusters two seconds apart: each start is a jump.
QString JumpsFile(const QString& Folder, int Jumps) {
    std::vector<QByteArray> Children{Info(1000000, double(Jumps + 1) * 3000),
                                     mkv::Tracks({Track(1, Video, 40000000)})};
    for (int I = 0; I <= Jumps; ++I)
        Children.push_back(VideoCluster(uint64_t(I) * 3000, 1, 40, 960));
    return WriteFile(Folder, QStringLiteral("jumps.mkv"), File(Children));
}

// Tells its version after three seconds; writes its file at once.
QString SlowVersionMkvmerge(const QString& Folder) {
    const QString Path = QDir(Folder).filePath(QStringLiteral("mkvmerge"));
    QFile Script(Path);
    if (!Script.open(QIODevice::WriteOnly)) return {};
    Script.write(
        "#!/bin/sh\n"
        "if [ \"$1\" = --version ]; then sleep 3; echo \"mkvmerge v74.0.0 ('Slow') 64-bit\"; "
        "exit 0; fi\n"
        "out=\"\"; prev=\"\"\n"
        "for a in \"$@\"; do [ \"$prev\" = --output ] && out=$a; prev=$a; done\n"
        "printf 'Progress: 100%%\\r'; : > \"$out\"; exit 0\n");
    Script.close();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

struct TCase {
    const char* Name;
    // Outside the measure: the file's pages brought in or dropped.
    std::function<bool()> Prepare;
    std::function<bool(TForm1&)> Run;  // false: the case could not run
};

bool NothingToPrepare() { return true; }

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: gui-bench BIG_FILE WORK_FOLDER\n");
        return 2;
    }
    const QString Big = QString::fromLocal8Bit(argv[1]);
    if (!QFile::exists(Big)) {
        std::fprintf(stderr, "Making the 3 GB file %s once...\n", argv[1]);
        if (!MakeBigFile(Big, qint64(3) << 30)) {
            std::fprintf(stderr, "gui-bench: cannot write %s\n", argv[1]);
            return 2;
        }
    }
    const QString Work = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(Work + "/temp");
    QDir().mkpath(Work + "/out");
    QDir().mkpath(Work + "/bin");

    TForm1 Form;
    Form.gp->SetPrefsNoneChosen(true);
    Form.am->SwitchParser->Arguments.clear();
    Form.show();
    Settle();
    Form.waTempFolder->SetValue(Work + "/temp/");
    Form.baSameFolder->SetValue(false);
    Form.waSaveFolder->SetValue(Work + "/out/");
    const QString Jumps = JumpsFile(Work, 3600);
    const QString Mkvmerge = SlowVersionMkvmerge(Work + "/bin");

    const TCase Cases[] = {
        {"analysis of the big file, from memory",
         [&]() {
             ReadWhole(Big);
             return true;
         },
         [&](TForm1& F) {
             F.baPrecise->SetValue(false);
             F.waOpenFile->SetValue(Big);
             return F.Mkv() != nullptr;
         }},
        {"analysis of the big file, from the disk", [&]() { return DropFromCache(Big); },
         [&](TForm1& F) {
             F.waOpenFile->SetValue(Big);
             return F.Mkv() != nullptr;
         }},
        {"report of 3,600 jumps, precise mode", NothingToPrepare,
         [&](TForm1& F) {
             F.baPrecise->SetValue(true);
             F.waOpenFile->SetValue(Jumps);
             return F.FrameCheck().Jumps.size() == 3600;
         }},
        {"repair whose mkvmerge tells its version after 3 s", NothingToPrepare,
         [&](TForm1& F) {
             // By Cluster, so that the repair is mkvmerge's: a closing in place
             // runs none.
             F.baPrecise->SetValue(false);
             F.waOpenFile->SetValue(Jumps);
             F.waFichiermkvmerge->SetValue(Mkvmerge);
             F.naFix->trigger();
             return !F.Destination().isEmpty();
         }},
        {"script looping for 2 s", NothingToPrepare,
         [&](TForm1& F) {
             F.am->caScript->SetChecked(true);
             F.am->ScriptPage->Editor()->setText(QStringLiteral("begin while True do ; end."));
             QTimer::singleShot(2000, &F, [&F]() { F.naAbortApply(); });
             F.am->ScriptPage->ExecuteBtn->click();
             F.am->caScript->SetChecked(false);
             return true;
         }},
        {"opening and closing each page", NothingToPrepare,
         [&](TForm1& F) {
             for (TCheckAction* Page :
                  {F.am->caScript, F.am->caAbout, F.am->caOptions, F.am->caHelp}) {
                 Page->SetChecked(true);
                 Settle();
                 Page->SetChecked(false);
                 Settle();
             }
             return true;
         }},
    };

    std::printf("| case | longest wait of the event loop | whole case |\n|---|---|---|\n");
    int Over = 0;
    for (const TCase& Case : Cases) {
        TLoopProbe Probe;
        QElapsedTimer Clock;
        if (!Case.Prepare()) {
            std::printf("| %s | not run | |\n", Case.Name);
            continue;
        }
        Settle();
        // Started from the event loop, as a user's command starts.
        bool Ran = false;
        bool Done = false;
        qint64 Longest = 0;
        QTimer::singleShot(0, &Form, [&]() {
            Probe.Start();
            Clock.start();
            Ran = Case.Run(Form);
            Settle();
            Longest = Probe.Stop();
            Done = true;
        });
        while (!Done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!Ran) {
            std::printf("| %s | not run | |\n", Case.Name);
            continue;
        }
        if (Longest > 50) ++Over;
        std::printf("| %s | %lld ms | %.2f s |\n", Case.Name, static_cast<long long>(Longest),
                    double(Clock.elapsed()) / 1000.0);
        std::fflush(stdout);
    }
    Form.hide();
    return Over == 0 ? 0 : 1;
}
