/*
 * Serves reads from a single window of the file, which starts at FBufferStart and holds
 * FBufferLength bytes. A read outside it reaches refill, which moves the window to FPos.
 */
#include "BufferedFile.h"

#include <algorithm>
#include <cerrno>

#include "SystemReads.h"

// The jump size is capped at the buffer's size, so a refill cannot overrun FBuffer.
BufferedFile::BufferedFile(qint64 bufferSize, qint64 jumpReadSize)
    : FBuffer(static_cast<size_t>(bufferSize)), FJumpReadSize(std::min(jumpReadSize, bufferSize)) {}

bool BufferedFile::open(const QString& fileName) {
    FFile.setFileName(fileName);
    const int handle = SystemReads::OpenRegularFile(QFile::encodeName(fileName).constData());
    if (handle < 0) {
        FOpenError = errno;
        return false;
    }
    if (!FFile.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        // FFile has not taken the handle over when its open fails.
        SystemReads::Close(handle);
        return false;
    }
    FSize = FFile.size();
    return true;
}

bool BufferedFile::open(int handle) {
    if (!FFile.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered,
                    QFileDevice::DontCloseHandle))
        return false;
    FSize = FFile.size();
    return true;
}

double BufferedFile::cachedShare(qint64 start, int probes) {
    if (probes <= 0 || start < 0 || start >= FSize) return 1;
    int held = 0;
    for (int i = 0; i < probes; ++i) {
        // The first probe is at start: four probes over 1000 bytes from 0 test 0, 250, 500 and
        // 750.
        const qint64 position = start + (FSize - start) / probes * i;
        if (SystemReads::IsCached(FFile.handle(), position) != SystemReads::TCached::No) ++held;
    }
    return static_cast<double>(held) / probes;
}

bool BufferedFile::refill() {
    // Must be worked out before the window is reset below. A fresh file counts as sequential, as
    // all three values are 0.
    const bool sequential = FPos == FBufferStart + FBufferLength;
    FBufferStart = FPos;
    FBufferLength = 0;
    if (FPos >= FSize) FSize = FFile.size();  // a recording may still be growing
    if (FPos < 0 || FPos >= FSize) return false;
    const qint64 wanted = sequential ? static_cast<qint64>(FBuffer.size()) : FJumpReadSize;
    // One call where a seek and a read take two: a scan refills after every
    // large frame it skips. Position-free, so threads may share the handle.
    const qint64 got = SystemReads::ReadAt(FFile.handle(), FBuffer.data(), wanted, FPos);
    // A failed read leaves an empty window, so the next read tries again.
    FBufferLength = got > 0 ? got : 0;
    return FBufferLength > 0;
}

bool BufferedFile::refillAndReadByte(uint8_t& byte) {
    if (!refill()) return false;
    byte = FBuffer[0];
    ++FPos;
    return true;
}

qint64 BufferedFile::read(uint8_t* destination, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        if (!readByte(destination[done])) break;
        ++done;
    }
    return done;
}
