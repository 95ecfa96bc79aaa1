#include "BufferedFile.h"

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/uio.h>
#include <unistd.h>
#endif

BufferedFile::BufferedFile(qint64 bufferSize, qint64 jumpReadSize)
    : FBuffer(static_cast<size_t>(bufferSize)), FJumpReadSize(std::min(jumpReadSize, bufferSize)) {}

bool BufferedFile::open(const QString& fileName) {
    FFile.setFileName(fileName);
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    FSize = FFile.size();
    return true;
}

double BufferedFile::cachedShare(qint64 start, int probes) {
#if defined(Q_OS_LINUX) && defined(RWF_NOWAIT)
    if (probes <= 0 || start < 0 || start >= FSize) return 1;
    int held = 0;
    for (int i = 0; i < probes; ++i) {
        uint8_t byte = 0;
        iovec vector{&byte, 1};
        const qint64 position = start + (FSize - start) / probes * i;
        // Answers at once, with EAGAIN when the byte would have to be read from the disk.
        if (::preadv2(FFile.handle(), &vector, 1, position, RWF_NOWAIT) >= 0) ++held;
    }
    return static_cast<double>(held) / probes;
#else
    (void)start;
    (void)probes;
    return 1;
#endif
}

bool BufferedFile::refill() {
    const bool sequential = FPos == FBufferStart + FBufferLength;
    FBufferStart = FPos;
    FBufferLength = 0;
    if (FPos >= FSize) FSize = FFile.size();  // a recording may still be growing
    if (FPos < 0 || FPos >= FSize) return false;
    const qint64 wanted = sequential ? static_cast<qint64>(FBuffer.size()) : FJumpReadSize;
#ifdef Q_OS_UNIX
    // One call where a seek and a read take two: a scan refills after every
    // large frame it skips.
    qint64 got;
    do got = ::pread(FFile.handle(), FBuffer.data(), static_cast<size_t>(wanted), FPos);
    while (got < 0 && errno == EINTR);
#else
    if (!FFile.seek(FPos)) return false;
    const qint64 got = FFile.read(reinterpret_cast<char*>(FBuffer.data()), wanted);
#endif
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
