// Feeds arbitrary bytes to the analysis: no input may crash it, hang it or make
// it take memory out of proportion to the file. Built for libFuzzer with
// -DVARNOCK_FUZZ=ON under clang, and always as a replay program (FuzzReplay.cpp).

#include <cstdint>

#include "FuzzInput.h"
#include "uMatroska.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TFuzzFolder folder;
    const QString input = folder.Write("input.mkv", data, size);
    if (input.isEmpty()) return 0;
    TAnalyseFichierMKV analyser(input);
    // Half the inputs are read as from the disk: past the system's cache, with
    // the walk read ahead where the file's Cues say.
    analyser.Analyse({.TempFolder = folder.Path(), .GapTolerance = 500, .InMemory = size % 2 == 0});
    return 0;
}
