#pragma once
// A read-only file behind one read buffer. Byte reads come from memory; a seek
// inside the buffered window only moves the cursor, one outside it makes the
// next read refill from the new position. A refill that follows the previous
// window reads the whole buffer; one after a jump reads a small window, since
// an element header is all that is wanted there, not the data that is skipped.
// Seeking past the end is allowed; the next read there fails.

#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

class BufferedFile {
public:
    explicit BufferedFile(qint64 bufferSize = 64 * 1024, qint64 jumpReadSize = 4 * 1024);

    // Opens a regular file; anything else is refused at once.
    bool open(const QString& fileName);
    // Why the last open by name failed: the system's error number (EINVAL for
    // a file that is no regular file).
    int openError() const { return FOpenError; }
    // Reads through a handle already open on the file, which stays open.
    bool open(int handle);
    bool isOpen() const { return FFile.isOpen(); }
    qint64 size() const { return FSize; }
    int handle() const { return FFile.handle(); }
    qint64 pos() const { return FPos; }
    void seek(qint64 position) { FPos = position; }

    bool readByte(uint8_t& byte) {
        const qint64 offset = FPos - FBufferStart;
        if (offset >= 0 && offset < FBufferLength) {
            byte = FBuffer[static_cast<size_t>(offset)];
            ++FPos;
            return true;
        }
        return refillAndReadByte(byte);
    }
    // The share, 0 to 1, of the places probed, spread from start to the end,
    // that the system holds in memory (a place it cannot tell of counts as held).
    double cachedShare(qint64 start, int probes);
    // Reads up to count bytes; answers how many were read.
    qint64 read(uint8_t* destination, qint64 count);

private:
    bool refill();
    bool refillAndReadByte(uint8_t& byte);

    QFile FFile;
    qint64 FSize = 0;
    std::vector<uint8_t> FBuffer;
    qint64 FJumpReadSize;
    qint64 FBufferStart = 0;
    qint64 FBufferLength = 0;
    qint64 FPos = 0;
    int FOpenError = 0;
};
