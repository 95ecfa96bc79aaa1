#include "CliOptions.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <limits>

#include "VxSnippets.h"

QString UsageText() {
    return QStringLiteral(
        "Usage: varnock-cli analyse [--by-cluster] [--tolerance MS] [--temp-folder DIR]\n"
        "                           [--picture DIR] [--json] FILE...\n"
        "       varnock-cli fix [--by-cluster] [--tolerance MS] [--temp-folder DIR]\n"
        "                       [--output-folder DIR] [--mkvmerge PATH] [--picture DIR]\n"
        "                       [--json] FILE...\n"
        "\n"
        "Finds timestamp jumps in Matroska files (.mkv, .webm, .mka, .mk3d), frame by\n"
        "frame in every track: a jump is a stretch where no video or audio frame lies.\n"
        "'analyse' reports them and writes one timestamp file per track; 'fix' also\n"
        "writes a new file of the same extension and container in which the jumps are\n"
        "closed, every frame kept: a copy of the file with its later times moved back\n"
        "(through mkvmerge only where that cannot be done in place). The files given\n"
        "are never changed.\n"
        "\n"
        "  --by-cluster         compare each Cluster's timestamp with the end of the video\n"
        "                       instead: it misses jumps inside a Cluster, and fix cuts\n"
        "                       the gaps out with mkvmerge, losing the frames around them\n"
        "  --precise            the frame-level check (the default)\n"
        "  --tolerance MS       shortest jump counted as a gap, in ms, 1 or more\n"
        "                       (default 500)\n"
        "  --temp-folder DIR    where the timestamp files go (default: the system's)\n"
        "  --output-folder DIR  where repaired files go (default: beside each file)\n"
        "  --mkvmerge PATH      the mkvmerge program to run\n"
        "  --picture DIR        draw each analysed file's timeline (its tracks, gaps,\n"
        "                       jumps and drop-outs) into DIR/NAME.svg\n"
        "  --json               results as one JSON array on standard output\n"
        "  --help               this text\n"
        "\n"
        "Exit status: analyse gives 0 when no file has a gap and 1 when one has;\n"
        "fix gives 0 when every file with a gap was repaired. Both give 2 when a file\n"
        "could not be analysed or repaired, a repaired file still has a gap, a picture\n"
        "could not be written, or the arguments were wrong. The jumps count as the\n"
        "gaps, or with --by-cluster the Cluster gaps.\n");
}

namespace {

// 0 would make every Cluster a gap, and the repair would cut the video away.
bool ParseTolerance(const QString& text, int& tolerance) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1) return false;
    tolerance = value;
    return true;
}

bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }

// mkvmerge runs in the temporary folder: a path with a folder in it is made
// full from the folder the command was given in; a bare name is a program
// there, else one on the PATH.
QString ProgramPath(const QString& path) {
    if (path.contains(QLatin1Char('/')) || QFileInfo(path).isFile())
        return QFileInfo(path).absoluteFilePath();
    const QString found = QStandardPaths::findExecutable(path);
    return found.isEmpty() ? path : found;
}

bool TakesValue(const QString& name, bool fix) {
    return name == QLatin1String("--tolerance") || name == QLatin1String("--temp-folder") ||
           name == QLatin1String("--picture") ||
           (fix &&
            (name == QLatin1String("--output-folder") || name == QLatin1String("--mkvmerge")));
}

}  // namespace

std::optional<CliOptions> ParseCommandLine(const QStringList& arguments, QString& error) {
    CliOptions options;
    options.tempFolder = SystemTempFolder();
    QStringList rest = arguments.mid(1);
    // After "--" everything is a file name, "--help" too.
    const QStringList optionPart = rest.mid(0, rest.indexOf(QStringLiteral("--")));
    if (optionPart.contains(QStringLiteral("--help")) ||
        optionPart.contains(QStringLiteral("-h"))) {
        options.help = true;
        return options;
    }
    if (rest.isEmpty()) {
        error = QStringLiteral("no command given.");
        return std::nullopt;
    }
    options.command = rest.takeFirst();
    if (options.command != QLatin1String("analyse") && options.command != QLatin1String("fix")) {
        error = QStringLiteral("unknown command '%1'.").arg(options.command);
        return std::nullopt;
    }
    const bool fix = options.command == QLatin1String("fix");
    bool onlyFiles = false;
    while (!rest.isEmpty()) {
        const QString argument = rest.takeFirst();
        if (onlyFiles || !argument.startsWith(QLatin1String("--"))) {
            options.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        // The options that take a value, as "--name value" or "--name=value".
        QString name = argument;
        QString value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals > 0) name = argument.left(equals);
        if (name == QLatin1String("--json") || name == QLatin1String("--precise") ||
            name == QLatin1String("--by-cluster")) {
            if (equals > 0) {
                error = QStringLiteral("%1 takes no value.").arg(name);
                return std::nullopt;
            }
            if (name == QLatin1String("--json"))
                options.json = true;
            else
                options.precise = name == QLatin1String("--precise");
            continue;
        }
        if (!TakesValue(name, fix)) {
            error = TakesValue(name, true)
                        ? QStringLiteral("%1 is an option of the fix command.").arg(name)
                        : QStringLiteral("unknown option '%1'.").arg(name);
            return std::nullopt;
        }
        if (equals > 0) {
            value = argument.mid(equals + 1);
        } else if (!rest.isEmpty() && !rest.first().startsWith(QLatin1String("--"))) {
            value = rest.takeFirst();
        } else {
            // An option in the value's place means the value was forgotten;
            // "--name=--value" gives such a value all the same.
            error = QStringLiteral("%1 needs a value.").arg(name);
            return std::nullopt;
        }
        if (name == QLatin1String("--tolerance")) {
            if (!ParseTolerance(value, options.tolerance)) {
                error = QStringLiteral(
                            "--tolerance takes a whole number of milliseconds from 1 to %1, not "
                            "'%2'.")
                            .arg(std::numeric_limits<int>::max())
                            .arg(value);
                return std::nullopt;
            }
        } else if (name == QLatin1String("--temp-folder")) {
            if (!IsFolder(value)) {
                error = QStringLiteral("the temporary folder '%1' does not exist.").arg(value);
                return std::nullopt;
            }
            options.tempFolder = QFileInfo(value).absoluteFilePath();
        } else if (name == QLatin1String("--picture")) {
            if (!IsFolder(value)) {
                error = QStringLiteral("the picture folder '%1' does not exist.").arg(value);
                return std::nullopt;
            }
            options.pictureFolder = value;
        } else if (fix && name == QLatin1String("--output-folder")) {
            if (!IsFolder(value)) {
                error = QStringLiteral("the output folder '%1' does not exist.").arg(value);
                return std::nullopt;
            }
            options.outputFolder = value;
        } else if (fix && name == QLatin1String("--mkvmerge")) {
            options.mkvmergePath = ProgramPath(value);
        }
    }
    if (options.files.isEmpty()) {
        error = QStringLiteral("no file given.");
        return std::nullopt;
    }
    return options;
}
