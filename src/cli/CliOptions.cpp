/*
 * Turns the program's arguments into a CliOptions, or into one error sentence and no options.
 * ParseCommandLine looks at the raw arguments first, for help, version and forgotten values, and
 * then hands them to a QCommandLineParser filled from the OptionSpecs table. What the parser
 * accepts is checked step by step, and the first mistake ends the run of checks. The same table
 * serves the parser, the check of the raw arguments and the check for options of the fix command,
 * so a new option starts there; its line in UsageText is written by hand.
 */
#include "CliOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <limits>
#include <vector>

#include "VarnockVersion.h"
#include "VxSnippets.h"

namespace {
// Gives the free functions of this file a tr() whose translation context is "CliOptions".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CliOptions)
};
}  // namespace

// The whole text is one key for the translations, so a change to a single character leaves its old
// translation unmatched. The option list and the default of 500 ms are written out here: they must
// be kept in step with OptionSpecs and CliOptions::tolerance.
QString UsageText() {
    return Texts::tr(
        "Usage: varnock-cli analyse [--by-cluster] [-t MS] [--temp-folder DIR]\n"
        "                           [--keep-timestamps] [--picture DIR] [-j] [-q] FILE...\n"
        "       varnock-cli fix [--by-cluster] [-t MS] [--temp-folder DIR] [-o DIR]\n"
        "                       [--mkvmerge PATH] [--picture DIR] [-j] [-q] FILE...\n"
        "       varnock-cli --help | --version\n"
        "\n"
        "Finds timestamp jumps in Matroska files (.mkv, .webm, .mka, .mk3d), frame by\n"
        "frame in every track: a jump is a stretch where no video or audio frame lies.\n"
        "'analyse' reports them; 'fix' also writes a new file of the same extension\n"
        "and container in which the jumps are closed, every frame kept: a copy of the\n"
        "file with its later times moved back (through mkvmerge only where that cannot\n"
        "be done in place). The files given are never changed. The results go to\n"
        "standard output; errors and progress to standard error.\n"
        "\n"
        "  --by-cluster         compare each Cluster's timestamp with the end of the video\n"
        "                       instead: it misses jumps inside a Cluster, and fix cuts\n"
        "                       the gaps out with mkvmerge, losing the frames around them\n"
        "  --precise            the frame-level check (the default)\n"
        "  -t, --tolerance MS   shortest jump counted as a gap, in ms, 1 or more\n"
        "                       (default 500)\n"
        "  --temp-folder DIR    where the timestamp files (one per track) go and stay\n"
        "                       (default: a folder of the run's own in the system's\n"
        "                       temporary folder, removed at the end)\n"
        "  --keep-timestamps    keep the timestamp files in the system's temporary folder\n"
        "  -o, --output-folder DIR\n"
        "                       where repaired files go (default: beside each file)\n"
        "  --mkvmerge PATH      the mkvmerge program to run\n"
        "  --picture DIR        draw each analysed file's timeline (its tracks, gaps,\n"
        "                       jumps and drop-outs) into DIR/NAME.svg\n"
        "  -j, --json           results as one JSON array on standard output\n"
        "  -q, --quiet          no progress: only the results and the errors\n"
        "  -h, --help           this text\n"
        "  --version            the program's name and version\n"
        "\n"
        "Exit status: analyse gives 0 when no file has a gap and 1 when one has;\n"
        "fix gives 0 when every file with a gap was repaired. Both give 2 when a file\n"
        "could not be analysed or repaired, a repaired file still has a gap, a picture\n"
        "could not be written, or the arguments were wrong. The jumps count as the\n"
        "gaps, or with --by-cluster the Cluster gaps. Stopped by a signal (Ctrl+C),\n"
        "the program ends by that signal once its unfinished files are removed.\n");
}

QString VersionLine() {
    return QStringLiteral("varnock-cli %1\n").arg(QLatin1String(VarnockBuild::Version));
}

namespace {

// 0 would make every Cluster a gap, and the repair would cut the video away.
bool ParseTolerance(const QString& text, int& tolerance) {
    // toInt also fails on a number too large for an int and on text such as "500ms" or "1.5", so
    // ok covers those. The tolerance is written on success alone; otherwise the caller's value
    // stays.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1) return false;
    tolerance = value;
    return true;
}

// A link to a folder counts as one. Whether it can be written to is not asked.
bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }

// mkvmerge runs in the temporary folder: a path with a folder in it is made
// full from the folder the command was given in; a bare name is a program
// there, else one on the PATH.
QString ProgramPath(const QString& path) {
    // Given in /home/a, "tools/mkvmerge" becomes "/home/a/tools/mkvmerge", whether or not such a
    // file exists.
    if (path.contains(QLatin1Char('/')) || QFileInfo(path).isFile())
        return QFileInfo(path).absoluteFilePath();
    // A name found nowhere is kept as typed rather than made empty: an empty mkvmergePath stands
    // for the default program, and the user's choice would be dropped without a word.
    const QString found = QStandardPaths::findExecutable(path);
    return found.isEmpty() ? path : found;
}

// Each option with the names it goes by; those with a value name take one.
struct OptionSpec {
    // Without dashes, the long name last: MisplacedOption takes the last one for its message.
    QStringList names;
    // Empty for a plain switch; the parser and ValueMistake both go by that.
    QString valueName;
    // MisplacedOption refuses these with another command.
    bool fixOnly = false;
};

// Built at the first call and kept until the program ends, so the pointers FindSpec gives out into
// it stay good.
const std::vector<OptionSpec>& OptionSpecs() {
    static const std::vector<OptionSpec> specs = {
        {{"by-cluster"}, {}},         {{"precise"}, {}},
        {{"t", "tolerance"}, "MS"},   {{"temp-folder"}, "DIR"},
        {{"keep-timestamps"}, {}},    {{"o", "output-folder"}, "DIR", true},
        {{"mkvmerge"}, "PATH", true}, {{"picture"}, "DIR"},
        {{"j", "json"}, {}},          {{"q", "quiet"}, {}},
        {{"h", "help"}, {}},          {{"version"}, {}},
    };
    return specs;
}

// "t" becomes "-t" and "json" becomes "--json": the length of the name decides.
QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The name must match whole, dashes included. Joined forms such as "-jq" or "-t500" therefore give
// null.
const OptionSpec* FindSpec(const QString& dashedName) {
    for (const OptionSpec& spec : OptionSpecs()) {
        for (const QString& name : spec.names)
            if (Dashed(name) == dashedName) return &spec;
    }
    return nullptr;
}

// What the parser would take quietly: "--tolerance --json" (the value
// forgotten, the next option taken for it) and "--json=1".
QString ValueMistake(const QStringList& optionPart) {
    for (qsizetype i = 0; i < optionPart.size(); ++i) {
        const QString& argument = optionPart[i];
        if (!argument.startsWith(QLatin1Char('-'))) continue;
        // The argument starts with a dash, so an equals sign cannot be at 0: above 0 means there
        // is one, -1 means none. "--json=1" gives 6 and the name "--json".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals > 0 ? argument.left(equals) : argument;
        const OptionSpec* spec = FindSpec(name);
        // Unknown names and joined short options are left to the parser, which has its own error
        // for a name it does not know.
        if (!spec) continue;
        // For an option with a value, the end of the list is tested before the next argument is
        // read. Just a double dash there counts as a forgotten value: "-t -5" passes here, and
        // ParseTolerance then refuses "-5" with a sentence that names it.
        if (spec->valueName.isEmpty() && equals > 0)
            return Texts::tr("%1 takes no value.").arg(name);
        // "--name=--value" gives such a value all the same.
        if (!spec->valueName.isEmpty() && equals < 0 &&
            (i + 1 == optionPart.size() || optionPart[i + 1].startsWith(QLatin1String("--"))))
            return Texts::tr("%1 needs a value.").arg(name);
    }
    return {};
}

// The descriptions stay empty because the help comes from UsageText, not from the parser. A value
// name that is not empty is what makes Qt expect a value.
void AddOptions(QCommandLineParser& parser) {
    for (const OptionSpec& spec : OptionSpecs())
        parser.addOption(QCommandLineOption(spec.names, QString(), spec.valueName));
}

// An unknown option is named in our words; other mistakes keep Qt's sentence, its first letter
// lowered to match messages such as "no command given.".
QString ParserError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) return Texts::tr("unknown option '%1'.").arg(Dashed(unknown[0]));
    QString text = parser.errorText();
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

// The long name of an option of the fix command given to another command.
QString MisplacedOption(const QCommandLineParser& parser, bool fix) {
    // The fix command may take every option. For another command, isSet finds an option by any of
    // its names, so "-o" is reported as "--output-folder".
    if (fix) return {};
    for (const OptionSpec& spec : OptionSpecs()) {
        if (spec.fixOnly && parser.isSet(spec.names.back()))
            return Texts::tr("%1 is an option of the fix command.").arg(Dashed(spec.names.back()));
    }
    return {};
}

}  // namespace

// The first argument must be the program's own name. Without a result, error holds the sentence;
// help and version return early and leave error as it was.
std::optional<CliOptions> ParseCommandLine(const QStringList& arguments, QString& error) {
    CliOptions options;
    options.tempFolder = SystemTempFolder();
    // In the next statement indexOf gives -1 when there is no "--", and mid(0, -1) then takes the
    // whole list. For "fix -- --help" the option part is just "fix".
    const QStringList rest = arguments.mid(1);
    // After "--" everything is a file name, "--help" too.
    const QStringList optionPart = rest.mid(0, rest.indexOf(QStringLiteral("--")));
    // Asked before anything is checked, so that "--help" is answered even beside a mistake. With
    // "--version" as well, the help wins.
    if (optionPart.contains(QStringLiteral("--help")) ||
        optionPart.contains(QStringLiteral("-h"))) {
        options.help = true;
        return options;
    }
    if (optionPart.contains(QStringLiteral("--version"))) {
        options.version = true;
        return options;
    }
    if (rest.isEmpty()) {
        error = Texts::tr("no command given.");
        return std::nullopt;
    }
    // Has to see the raw arguments: once parsed, "--tolerance --json" looks the same as
    // "--tolerance=--json".
    error = ValueMistake(optionPart);
    if (!error.isEmpty()) return std::nullopt;
    QCommandLineParser parser;
    AddOptions(parser);
    // parse() hands mistakes back, where process() would print them and end the program. It skips
    // the program's name itself, so it gets the full list and not rest.
    if (!parser.parse(arguments)) {
        error = ParserError(parser);
        return std::nullopt;
    }
    // takeFirst removes the command, so what remains are the files: "fix a.mkv b.mkv" leaves the
    // two names. Options may stand before the command.
    QStringList positional = parser.positionalArguments();
    options.command = positional.isEmpty() ? QString() : positional.takeFirst();
    if (options.command != QLatin1String("analyse") && options.command != QLatin1String("fix")) {
        error = options.command.isEmpty() ? Texts::tr("no command given.")
                                          : Texts::tr("unknown command '%1'.").arg(options.command);
        return std::nullopt;
    }
    const bool fix = options.command == QLatin1String("fix");
    error = MisplacedOption(parser, fix);
    if (!error.isEmpty()) return std::nullopt;
    options.json = parser.isSet(QStringLiteral("json"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    // The last of --precise and --by-cluster counts.
    const QStringList given = parser.optionNames();
    for (const QString& name : given) {
        if (name == QLatin1String("precise") || name == QLatin1String("by-cluster"))
            options.precise = name == QLatin1String("precise");
    }
    // The long name also finds "-t". When the option is repeated, value() gives the last: "-t 100
    // -t 200" means 200.
    if (parser.isSet(QStringLiteral("tolerance")) &&
        !ParseTolerance(parser.value(QStringLiteral("tolerance")), options.tolerance)) {
        error =
            Texts::tr("--tolerance takes a whole number of milliseconds from 1 to %1, not '%2'.")
                .arg(std::numeric_limits<int>::max())
                .arg(parser.value(QStringLiteral("tolerance")));
        return std::nullopt;
    }
    // Must come before --temp-folder is handled, which sets this to true; set afterwards, it would
    // undo that.
    options.keepTimestamps = parser.isSet(QStringLiteral("keep-timestamps"));
    if (parser.isSet(QStringLiteral("temp-folder"))) {
        const QString value = parser.value(QStringLiteral("temp-folder"));
        if (!IsFolder(value)) {
            error = Texts::tr("the temporary folder '%1' does not exist.").arg(value);
            return std::nullopt;
        }
        // Made a full path, so that it means the same folder whatever the working folder is later.
        options.tempFolder = QFileInfo(value).absoluteFilePath();
        options.keepTimestamps = true;
    }
    // The folder is not created. A wrong name ends the program here, before time goes into an
    // analysis whose picture has nowhere to go.
    if (parser.isSet(QStringLiteral("picture"))) {
        options.pictureFolder = parser.value(QStringLiteral("picture"));
        if (!IsFolder(options.pictureFolder)) {
            error = Texts::tr("the picture folder '%1' does not exist.").arg(options.pictureFolder);
            return std::nullopt;
        }
    }
    // Reached with the fix command alone, since MisplacedOption has turned the option away
    // otherwise. The path stays as typed; FixDestination makes it full.
    if (parser.isSet(QStringLiteral("output-folder"))) {
        options.outputFolder = parser.value(QStringLiteral("output-folder"));
        if (!IsFolder(options.outputFolder)) {
            error = Texts::tr("the output folder '%1' does not exist.").arg(options.outputFolder);
            return std::nullopt;
        }
    }
    // A program that cannot be found is no error yet: a repair done in place can do without it.
    if (parser.isSet(QStringLiteral("mkvmerge")))
        options.mkvmergePath = ProgramPath(parser.value(QStringLiteral("mkvmerge")));
    // Whether the files exist is not asked here: a file that cannot be opened fails in its own
    // report, and the others still get theirs.
    options.files = positional;
    if (options.files.isEmpty()) {
        error = Texts::tr("no file given.");
        return std::nullopt;
    }
    return options;
}
