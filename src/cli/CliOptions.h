#pragma once
// The command line of varnock-cli: a command, options and files.

#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    QString command;  // "analyse" or "fix"
    int tolerance = 500;
    QString tempFolder;
    QString outputFolder;
    QString mkvmergePath;
    QString pictureFolder;  // where each file's timeline picture goes; none when empty
    bool json = false;
    bool precise = true;  // frame-level jumps; --by-cluster: the Cluster gaps
    bool help = false;
    QStringList files;
};

QString UsageText();
// The options, or an error sentence for the usage message.
std::optional<CliOptions> ParseCommandLine(const QStringList& arguments, QString& error);
