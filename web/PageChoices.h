#pragma once

#include "imaging/ConvertPicture.h"

// The import choices the page remembers for the run (WebGlue.cpp), which its
// animation tapes convert their frames with too.
const imaging::ImportOptions& pageImportOptions();
