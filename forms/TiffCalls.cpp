// The TIFF reader of the program's side: it loads the module murava-tiff.so
// on the first TIFF and hands each picture on to the module's own reader
// (forms/Tiff.cpp), so that nothing maps libtiff and its codecs' libraries
// until a TIFF is read.
#include "forms/Tiff.h"

#include "modules/ModuleLoader.h"

namespace decode {

namespace {

// Loaded once and kept: libtiff is never unloaded.
const modules::LoadedModule& tiffModule() {
    static const modules::LoadedModule module = modules::loadModule(TiffModuleFile, TiffEntryName);
    return module;
}

}  // namespace

std::string loadTiffReader() { return tiffModule().failure; }

std::optional<DecodeFailure> decodeTiff(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    const modules::LoadedModule& module = tiffModule();
    if (!module.entry) return DecodeNoReader;
    return reinterpret_cast<Decoder>(module.entry)(file, request, sink);
}

}  // namespace decode
