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

// Whether the process runs; one that has ended but that no parent reaped
// yet (a zombie) does not.
bool IsRunning(qint64 pid);
// Waits up to ms for the process to end; false when it still runs.
bool EndsWithin(qint64 pid, int ms);

// A line of a shell script that stands in for mkvmerge: its arguments, with
// each option file ("@file", a JSON array of strings) put in its place, as
// mkvmerge reads them.
extern const QByteArray ExpandMkvmergeOptionFiles;

// Writes an executable script at path that stands in for mkvmerge: it answers
// --version as mkvmerge of that version does, writes its process id to "pid"
// and its arguments (option files expanded), one a line, to "arguments.txt"
// beside it, then runs body
// with $out set to the file after --output and $src to the last argument, the
// file repaired. False when it cannot be written.
[[nodiscard]] bool WriteFakeMkvmerge(const QString& path, const QByteArray& body,
                                     const QByteArray& version = "74.0.0");

// varnock-cli's arguments with --by-cluster after the command, unless --precise
// is given: for tests of the Cluster comparison and its cut through mkvmerge.
QStringList ByCluster(const QStringList& Arguments);
