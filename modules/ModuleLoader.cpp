#include "modules/ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

namespace modules {

namespace {

// The folder of the running program, with its final slash.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), std::size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

// MURAVA_MODULE_DIR is the package's library folder relative to the
// programs' folder, with its final slash (from the install folders).
LoadedModule loadModule(const char* file, const char* entryName) {
    const std::string folder = programFolder();
    LoadedModule loaded;
    for (const std::string& path : {folder + file, folder + MURAVA_MODULE_DIR + file}) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // dlerror names the file; the one that exists but fails says more.
            if (loaded.failure.empty() || access(path.c_str(), F_OK) == 0) loaded.failure = dlerror();
            continue;
        }
        if (void* entry = dlsym(module, entryName)) return {entry, {}};
        loaded.failure = path + " has no " + entryName;
        dlclose(module);
    }
    return loaded;
}

}  // namespace modules
