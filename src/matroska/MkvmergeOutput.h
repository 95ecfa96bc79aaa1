#pragma once
// Reading mkvmerge's console output as the process runner hands it over, in
// chunks that cut its lines anywhere.

#include <QByteArray>
#include <QStringList>
#include <optional>

// What one chunk told.
struct TMkvmergeNews {
    bool Error = false;           // a line began with "Error": the run fails
    std::optional<int> Progress;  // the latest "Progress: N%" completed, if any
};

// One per run: it keeps the end of the previous chunk, so that a word or a
// percentage cut between two chunks is still read.
class TMkvmergeOutputReader {
public:
    TMkvmergeNews Read(const QByteArray& Chunk);

private:
    QByteArray FLine;  // the line not yet ended by a carriage return or line feed
    // The start of that line has been judged (an error reported or ruled out).
    bool FLineStartJudged = false;
};

// Gathers the lines that begin with "Error", where mkvmerge says why it
// failed; a line cut between two chunks is read whole.
class TMkvmergeErrorLines {
public:
    void Read(const QByteArray& Chunk);
    // Those lines, the one still unended included.
    QStringList Lines() const;

private:
    void EndLine();

    QByteArray FLine;
    QStringList FLines;
};
