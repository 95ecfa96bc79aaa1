#pragma once
// A repaired file while it is made: a new file in a private folder of its own
// inside the destination's folder, reached only through the descriptor that
// created it, so that nobody can swap a link in under its name; given its
// final name without replacing anything, or removed with its folder. And the
// copy of a whole file into it, by the cheapest means the file system has.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

enum class TCopyMethod { None, Reflink, CopyRange, ReadWrite };

// Copies Size bytes of the file open on From into the empty file open on To:
// a reflink where the file system shares blocks, else copy_file_range, else
// reads and writes. Progress hears the bytes copied so far; Abort stops the
// copy between chunks. None when the copy failed or was stopped.
TCopyMethod CopyWholeFile(int From, int To, int64_t Size, const std::atomic<bool>& Abort,
                          const std::function<void(int64_t Copied)>& Progress = {});
// Copies Length bytes of From at FromAt to To at ToAt: copy_file_range, else
// reads and writes. Progress hears the bytes copied so far; Abort stops the
// copy between chunks. None when the copy failed or was stopped.
TCopyMethod CopyRange(int From, int64_t FromAt, int To, int64_t ToAt, int64_t Length,
                      const std::atomic<bool>& Abort,
                      const std::function<void(int64_t Copied)>& Progress = {});

// Reserves the blocks of Size bytes of the file open on Handle ahead of its
// writes, its size unchanged: a file system that allocates at write-back
// then takes the writes much faster. Only a hint: where it is not offered,
// nothing happens, and a full disk still fails the writes.
void ReserveRoom(int Handle, int64_t Size);
// Frees what was reserved past End, the file's size.
bool FreeRoomPast(int Handle, int64_t End);

// How a range of one file reaches another: CopyRange, or in a test one that
// gets it wrong.
using TRangeCopy = std::function<TCopyMethod(int From, int64_t FromAt, int To, int64_t ToAt,
                                             int64_t Length, const std::atomic<bool>& Abort,
                                             const std::function<void(int64_t Copied)>& Progress)>;

// Size bytes at Offset, however many calls that takes; false when one fails
// or moves nothing (a file shorter than that).
bool WriteWholeAt(int Handle, const char* Data, size_t Size, int64_t Offset);
bool ReadWholeAt(int Handle, char* Data, size_t Size, int64_t Offset);

class TStagedOutput {
public:
    TStagedOutput() = default;
    TStagedOutput(const TStagedOutput&) = delete;
    TStagedOutput& operator=(const TStagedOutput&) = delete;
    // What was not published goes, with its folder.
    ~TStagedOutput();

    // Makes the private folder in Folder and the new file in it, named after
    // Ext; false when Folder takes no file. Private folders left by writers
    // that are gone are removed first.
    bool Create(const QString& Folder, const QString& Ext);
    // Read and write, for the repair's own writes.
    int Handle() const { return FFile; }
    // The file as a child program that inherits Handle names it.
    QString InheritedPath() const;

    // Gives the file Destination's name (in the folder of Create), or the
    // next free "_NNN" one when that is taken, never replacing anything, with
    // Mode's permission bits; Output becomes the name it got. The private
    // folder goes. False when no name could be given.
    bool Publish(const QString& Destination, unsigned Mode, QString& Output);
    // Removes the file and its folder; nothing stays behind.
    void Discard();

private:
    void CloseHandles();

    int FFolder = -1;   // the destination's folder
    int FPrivate = -1;  // the private folder inside it
    int FFile = -1;
    QByteArray FPrivateName;  // in FFolder
    QByteArray FFileName;     // in FPrivate
    QString FFolderPath;
};

// Removes the private folders that writers which are gone left in Folder.
void RemoveStaleOutputs(int FolderHandle);
