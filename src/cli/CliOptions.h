#pragma once
// The command line of varnock-cli: a command, options and files.

#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    QString command;  // "analyse" or "fix"
    int tolerance = 500;
    QString tempFolder;
    // --temp-folder or --keep-timestamps: the timestamp files stay after the
    // run; otherwise a plain analysis takes them away at its end.
    bool keepTimestamps = false;
    QString outputFolder;
    QString mkvmergePath;
    QString pictureFolder;  // where each file's timeline picture goes; none when empty
    bool json = false;
    bool quiet = false;   // no progress: results and errors only
    bool precise = true;  // frame-level jumps; --by-cluster: the Cluster gaps
    bool help = false;
    bool version = false;
    QStringList files;
};

QString UsageText();
// "varnock-cli 2.4.4": the program and the build's version.
QString VersionLine();
// The options, or an error sentence for the one-line message.
std::optional<CliOptions> ParseCommandLine(const QStringList& arguments, QString& error);
