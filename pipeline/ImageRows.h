#pragma once

#include "imaging/Srgb8Image.h"
#include "pipeline/RowSink.h"

// A picture already in memory (a pasted one, a frame of a moving picture)
// handed to a sink as a decoder hands a file's rows, upright and in sRGB, so
// that it goes the same way to cells or to a preview as a file does.
namespace decode {

void handOnImage(const imaging::Srgb8Image& image, RowSink& sink);

// Only rows first .. end - 1, without sink.begin: a sink that keeps what it
// summed of the picture before (CellSink::reopen) takes them again.
void handOnRows(const imaging::Srgb8Image& image, int first, int end, RowSink& sink);

}  // namespace decode
