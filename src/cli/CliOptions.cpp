#include "CliOptions.h"

#include <QFileInfo>

#include "VxSnippets.h"

QString UsageText() {
    return QStringLiteral(
        "Usage: varnock-cli analyse [--precise] [--tolerance MS] [--temp-folder DIR] [--json]\n"
        "                           FILE...\n"
        "       varnock-cli fix [--precise] [--tolerance MS] [--temp-folder DIR]\n"
        "                       [--output-folder DIR] [--mkvmerge PATH] [--json] FILE...\n"
        "\n"
        "Finds timestamp gaps in Matroska files. 'analyse' reports them and writes one\n"
        "timestamp file per track; 'fix' also cuts the gaps out into a new file with\n"
        "mkvmerge. The files given are never changed.\n"
        "\n"
        "  --precise            look at every frame: a jump is a stretch where no video or\n"
        "                       audio frame lies; fix closes the jumps by moving the later\n"
        "                       timestamps back, cutting nothing\n"
        "  --tolerance MS       shortest jump counted as a gap, in ms (default 500)\n"
        "  --temp-folder DIR    where the timestamp files go (default: the system's)\n"
        "  --output-folder DIR  where repaired files go (default: beside each file)\n"
        "  --mkvmerge PATH      the mkvmerge program to run\n"
        "  --json               results as one JSON array on standard output\n"
        "  --help               this text\n"
        "\n"
        "Exit status: analyse gives 0 when no file has a gap and 1 when one has;\n"
        "fix gives 0 when every file with a gap was repaired. Both give 2 when a file\n"
        "could not be analysed or repaired, a repaired file still has a gap, or the\n"
        "arguments were wrong. With --precise the jumps count as the gaps.\n");
}

namespace {

bool ParseTolerance(const QString& text, int& tolerance) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0) return false;
    tolerance = value;
    return true;
}

bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }

}  // namespace

std::optional<CliOptions> ParseCommandLine(const QStringList& arguments, QString& error) {
    CliOptions options;
    options.tempFolder = SystemTempFolder();
    QStringList rest = arguments.mid(1);
    if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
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
        if (argument == QLatin1String("--json")) {
            options.json = true;
            continue;
        }
        if (argument == QLatin1String("--precise")) {
            options.precise = true;
            continue;
        }
        // The options that take a value, as "--name value" or "--name=value".
        QString name = argument;
        QString value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        } else if (!rest.isEmpty()) {
            value = rest.takeFirst();
        } else {
            error = QStringLiteral("%1 needs a value.").arg(argument);
            return std::nullopt;
        }
        if (name == QLatin1String("--tolerance")) {
            if (!ParseTolerance(value, options.tolerance)) {
                error =
                    QStringLiteral("--tolerance takes a whole number of milliseconds, 0 or more.");
                return std::nullopt;
            }
        } else if (name == QLatin1String("--temp-folder")) {
            if (!IsFolder(value)) {
                error = QStringLiteral("the temporary folder '%1' does not exist.").arg(value);
                return std::nullopt;
            }
            options.tempFolder = value;
        } else if (fix && name == QLatin1String("--output-folder")) {
            if (!IsFolder(value)) {
                error = QStringLiteral("the output folder '%1' does not exist.").arg(value);
                return std::nullopt;
            }
            options.outputFolder = value;
        } else if (fix && name == QLatin1String("--mkvmerge")) {
            options.mkvmergePath = value;
        } else {
            error = QStringLiteral("unknown option '%1'.").arg(name);
            return std::nullopt;
        }
    }
    if (options.files.isEmpty()) {
        error = QStringLiteral("no file given.");
        return std::nullopt;
    }
    return options;
}
