// The entry point of the tape module, murava-spectrum.so: the table of the
// functions that call libspectrum and libsndfile, built into it alone.
#include "forms/TapeModule.h"
#include "forms/Wav.h"

extern "C" __attribute__((visibility("default"))) const tapemodule::SpectrumFunctions* muravaSpectrum1() {
    static constexpr tapemodule::SpectrumFunctions functions{&tzxBytes, &wavfile::writeWav, &tzxBlocks, &attributesOfSnapshot};
    return &functions;
}
