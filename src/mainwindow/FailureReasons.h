#pragma once
// What the report adds to its error states: why the analysis failed, in the
// user's words, and the lines in which mkvmerge said why a repair failed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "uMatroska.h"
#include "uMatroskaRepair.h"

// One sentence, plain text. Position is where the analyser stopped (the
// file's size when it was cut off); TempFolder is where the timestamp files
// were to go.
QString AnalysisFailureReason(TAnalyseFailure Failure, qint64 Position, const QString& TempFolder);

// One sentence, plain text, for a repair that failed before or after mkvmerge
// ran, when mkvmerge's own lines cannot say why; empty for the others.
QString RepairFailureReason(TRepairFailure Failure);

// Gathers, from mkvmerge's output chunks as the runner hands them over, the
// lines that begin with "Error"; a line cut between two chunks is read whole.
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
