#pragma once
// How mkvmerge is given its arguments: in an option file of its JSON form
// ("@file": a JSON array of strings, UTF-8), in a UTF-8 locale. A single
// argument may hold no more than the system's limit, which the split list of
// a few thousand gaps passes, and mkvmerge reads its arguments and the names
// in the file in the locale's character set: the C locale of cron, containers
// and "env -i" cuts a name at its first byte beyond ASCII.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The option file's text: Arguments as a JSON array of strings.
QByteArray MkvmergeOptionsText(const QStringList& Arguments);

// This program's environment with a UTF-8 locale, the encoding of our names.
QProcessEnvironment MkvmergeEnvironment();

// One run's option file, removed with this object.
class TMkvmergeOptionsFile {
public:
    TMkvmergeOptionsFile() = default;
    ~TMkvmergeOptionsFile();
    TMkvmergeOptionsFile(const TMkvmergeOptionsFile&) = delete;
    TMkvmergeOptionsFile& operator=(const TMkvmergeOptionsFile&) = delete;

    // Writes Arguments into a new file, made exclusively and through no link,
    // in Folder while that is still a folder of ours that only we may enter
    // (the analysis' own), else in a private folder made for it in Parent.
    // False when it cannot be written whole.
    bool Write(const QString& Folder, const QString& Parent, const QStringList& Arguments);
    // mkvmerge's argument that names the file.
    QString Argument() const { return QLatin1Char('@') + FFile; }

private:
    QString FFile;
    QString FMadeFolder;
};
