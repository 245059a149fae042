#include "forms/DecodePicture.h"

#include <sys/stat.h>

#include <memory>
#include <new>

#include "forms/Bmp.h"
#include "forms/Gif.h"
#include "forms/Jpeg.h"
#include "forms/PictureForm.h"
#include "forms/Png.h"
#include "forms/Tiff.h"
#include "forms/Webp.h"
#include "model/ZxScreen.h"

namespace decode {

namespace {

constexpr int MinimumPixelsPerCell = 8;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

using Decoder = std::optional<DecodeFailure> (*)(std::FILE*, const DecodeRequest&, RowSink&);

Decoder decoderOf(PictureForm form) {
    switch (form) {
    case PicturePng: return decodePng;
    case PictureJpeg: return decodeJpeg;
    case PictureGif: return decodeGif;
    case PictureBmp: return decodeBmp;
    case PictureWebp: return decodeWebp;
    case PictureTiff: break;
    }
    return decodeTiff;
}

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
        return decoderOf(*found.form)(file.get(), request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
