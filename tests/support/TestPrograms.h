#pragma once
// Running the real programs the tests lean on: ffmpeg, mkvmerge, mkvextract and
// the project's own sample maker.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// This process's environment for a program run with home as its home: its
// settings, data and trash there, and no display needed.
QProcessEnvironment IsolatedEnvironment(const QString& home);
// Writes text into a new or emptied file; false when it cannot.
[[nodiscard]] bool WriteText(const QString& path, const QByteArray& text);
// The project's source folder (its scripts, samples and test data).
QString SourceDir();
// Runs a program to its end, its output passed through; true when it exited with 0.
bool RunProgram(const QString& program, const QStringList& arguments);
// Makes a Matroska file with a timestamp jump (samples/make-gap-sample and its options).
bool MakeGapSample(const QString& path, const QStringList& options = {});
// Makes a file that exists and that nobody, root included, can open: a socket.
bool MakeUnopenableFile(const QString& path);
