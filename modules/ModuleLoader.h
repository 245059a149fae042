#pragma once

#include <string>

// Our own shared modules (murava-video.so, murava-spectrum.so), each the only
// code that links a heavy library, opened with dlopen when its form is first
// read or written, so that nothing else maps that library at start-up. A
// module is looked for next to the running program (the build tree), then in
// the package's library folder, given relative to the programs' folder so an
// installed tree can move. It stays loaded: its libraries are never unloaded.
namespace modules {

struct LoadedModule {
    void* entry = nullptr;  // the entry point, null when the module cannot be loaded
    std::string failure;    // why not, naming the file, when entry is null
};

// Opens `file` and looks up `entryName`, whose name carries the version of
// the module's interface: a module of another build is not mistaken for
// this one's. Each call opens it again: keep the answer.
LoadedModule loadModule(const char* file, const char* entryName);

}  // namespace modules
