/*
 * Opens a picture file by name, finds its form from the open file and runs that form's decoder
 * into the sink.
 */
#include "forms/DecodePicture.h"

#include <sys/stat.h>

#include <memory>
#include <new>

#include "forms/PictureForm.h"
#include "model/ZxScreen.h"

namespace decode {

namespace {

constexpr int MinimumPixelsPerCell = 8;

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Asks the open handle, not the name, so the answer holds for the very file decoded; pipes are
// refused, as decoders like decodeBmp seek.
bool isRegularFile(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

DecodeRequest importRequest() {
    DecodeRequest r;
    r.minimumWidth = zx::Columns * MinimumPixelsPerCell;
    r.minimumHeight = zx::Rows * MinimumPixelsPerCell;
    r.maxPixels = MostPixels;
    r.maxLibraryBytes = MostLibraryBytes;
    return r;
}

std::optional<DecodeFailure> decodePictureFile(const std::string& name, const DecodeRequest& request, RowSink& sink) {
    try {
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
        if (!file || !isRegularFile(file.get())) return DecodeCannotRead;
        const FormOfFile found = pictureFormOfFile(file.get());
        if (!found.form) return found.failure;
        if (!found.form->decode) return DecodeNotPicture;  // a form this build does not read
        // A failure can follow rows already sent, as when a later batch in decodeBmp falls short,
        // so the picture is complete only on nullopt.
        return found.form->decode(file.get(), request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
