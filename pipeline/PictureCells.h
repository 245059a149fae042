#pragma once

#include "imaging/ConvertPicture.h"
#include "imaging/Srgb8Image.h"

// A picture in memory to cells, through the rows and the cell sink a file
// takes (ImageRows.h, CellSink.h), so a paste, a preview and a frame get
// exactly the cells a file of the same pixels gets.
namespace decode {

// The cell averages of the upright picture placed by `fit`; the pad bars
// and transparent pixels show padLinear, which the adjustments leave alone.
imaging::CellAverages averageCells(const imaging::Srgb8Image& image, imaging::FitMode fit, imaging::LinearRgb padLinear,
                                   const imaging::Adjustments& adjustments = {});

// fit -> adjustments and cell averages in linear light -> match (or diffuse)
// in OKLab. An empty picture is all pad.
imaging::CellIndices convertPicture(const imaging::Srgb8Image& image, const imaging::ImportOptions& options);

}  // namespace decode
