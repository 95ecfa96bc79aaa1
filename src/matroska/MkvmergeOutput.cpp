#include "MkvmergeOutput.h"

#include <algorithm>

namespace {

constexpr char ErrorWord[] = "Error";
constexpr qsizetype ErrorWordLength = sizeof(ErrorWord) - 1;
constexpr char ProgressWord[] = "Progress:";
constexpr qsizetype ProgressWordLength = sizeof(ProgressWord) - 1;
// Enough for any line that reports progress; longer lines are not kept whole.
constexpr qsizetype MaxKeptLine = 1024;

// The percentage of a line reading "Progress: 45%", leading blanks allowed.
std::optional<int> LinePercentage(const QByteArray& Line) {
    const qsizetype word = Line.lastIndexOf(ProgressWord);
    if (word < 0) return std::nullopt;
    const qsizetype percent = Line.indexOf('%', word);
    if (percent < 0) return std::nullopt;
    const qsizetype numberStart = word + ProgressWordLength;
    bool ok = false;
    const int value = Line.mid(numberStart, percent - numberStart).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return std::clamp(value, 0, 100);
}

}  // namespace

TMkvmergeNews TMkvmergeOutputReader::Read(const QByteArray& Chunk) {
    // mkvmerge echoes file names in its messages, so only a line that begins
    // with the word is an error: "'Error-log.mkv': Using the demultiplexer" is none.
    TMkvmergeNews news;
    FLine += Chunk;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < FLine.size(); ++i) {
        if (FLine[i] != '\r' && FLine[i] != '\n') continue;
        const QByteArray line = FLine.mid(lineStart, i - lineStart);
        if (!FLineStartJudged && line.startsWith(ErrorWord)) news.Error = true;
        FLineStartJudged = false;
        if (auto value = LinePercentage(line)) news.Progress = value;
        lineStart = i + 1;
    }
    FLine.remove(0, lineStart);
    // An error already recognisable need not wait for its line's end.
    if (!FLineStartJudged && FLine.size() >= ErrorWordLength) {
        news.Error = news.Error || FLine.startsWith(ErrorWord);
        FLineStartJudged = true;
    }
    // Nor does a percentage already complete.
    if (auto value = LinePercentage(FLine)) news.Progress = value;
    if (FLine.size() > MaxKeptLine) FLine = FLine.right(MaxKeptLine);
    return news;
}

void TMkvmergeErrorLines::Read(const QByteArray& Chunk) {
    for (const char C : Chunk) {
        if (C == '\r' || C == '\n')
            EndLine();
        else
            FLine += C;
    }
}

void TMkvmergeErrorLines::EndLine() {
    if (FLine.startsWith(ErrorWord)) FLines << QString::fromUtf8(FLine).trimmed();
    FLine.clear();
}

QStringList TMkvmergeErrorLines::Lines() const {
    QStringList Lines = FLines;
    if (FLine.startsWith(ErrorWord)) Lines << QString::fromUtf8(FLine).trimmed();
    return Lines;
}
