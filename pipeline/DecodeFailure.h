#pragma once

// Why a picture file gave no pixels. The file layer turns each into the
// message the user sees.
enum DecodeFailure {
    DecodeCannotRead,  // missing, a folder, or unreadable
    DecodeNotPicture,  // none of the picture forms we read
    DecodeDamaged,     // one of them, but cut short or corrupt
    DecodeTooLarge,    // more pixels or memory than we decode
    DecodeNoReader,    // its form's reader, one of our modules, cannot be loaded
};
