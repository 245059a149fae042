// libFuzzer target for the two picture loaders: any file content, any size.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "forms/Atr.h"
#include "forms/Mrv.h"
#include "model/Palette.h"
#include "model/Picture.h"

namespace {

const std::string& scratchFile() {
    static const std::string name = [] {
        // mkstemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/murava-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        // Only the name is kept, since each input reopens the file with "wb", which also drops the
        // previous input's bytes.
        if (fd >= 0) close(fd);
        return std::string(pattern);
    }();
    return name;
}

using fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(scratchFile().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // The picture is static, so a load starts from whatever earlier inputs left in it; the copy is
    // what a failed load is compared with.
    static Picture picture;
    const Picture before = picture;
    const auto indexed = loadIndexedFile(picture, scratchFile());
    for (std::size_t i = 0; i < zx::CellCount; ++i) {
        check(picture.cells[i] < palette::SlotCount);
        // An empty result means the load succeeded, and then the attributes must agree with the
        // new cells.
        if (!indexed) check(picture.attributes()[i] == palette::attributeOf(picture.cells[i]));
    }
    if (indexed) check(picture.cells == before.cells && picture.screen == before.screen);

    const auto attributes = loadAttributeFile(picture, scratchFile());
    // A value here is a failure: exactly CellCount bytes load, any other size is refused.
    check(attributes.has_value() == (size != zx::CellCount));
    if (!attributes)
        for (std::size_t i = 0; i < zx::CellCount; ++i) check(picture.attributes()[i] == data[i]);
    for (std::size_t i = 0; i < zx::CellCount; ++i) check(picture.cells[i] < palette::SlotCount);
    return 0;
}
