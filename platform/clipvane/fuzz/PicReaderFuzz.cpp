// Fuzz target of the picture reader: any bytes are read as a ".pic" file; reading may
// refuse them, never crash, hang or read out of bounds, and a picture it takes has the
// size its header claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PicFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Clipvane::PicImage image;
    if (Clipvane::DecodePic(data, size, image)) {
        if (image.pixels.size() != std::size_t(image.width) * image.height || image.width == 0)
            std::abort();
        std::vector<unsigned char> again;
        if (!Clipvane::EncodePic(image, again))
            std::abort();
    }
    return 0;
}
