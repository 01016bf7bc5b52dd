// QvDoc::RasterPainter: the window's painter. Draws a Scene into 32-bit pixels laid out as
// a top-down 32-bit DIB section holds them (0x00RRGGBB words, rows of stride bytes): the
// sky colour and the stars are written straight into the bits (stars as precomputed
// kernels by size and colour, added), lines, fills and texts antialiased with cairo on the
// same bits.
//
// Stars: radius from the magnitude (the scene's), colour from B−V through the Ballesteros
// (2012) temperature T = 4600 (1/(0.92 BV + 1.7) + 1/(0.92 BV + 0.62)) and a black-body
// sRGB table (64 temperatures, 40 % desaturated); 16 colour bins × 32 size bins of kernels.
// Plain drawing (the scene's smooth option off, graphics mode 2): no antialiasing anywhere,
// stars as discs of their full colour.
#ifndef QVENGINE_RASTERPAINTER_H
#define QVENGINE_RASTERPAINTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "Scene.h"

namespace QvDoc {

class RasterPainter {
public:
    RasterPainter();

    // Paint: places the scene's labels and draws it (DrawScene) into bits (width × height pixels,
    // strideBytes per row, at least 4 × width).
    void Paint(Scene& scene, std::uint32_t* bits, int width, int height, int strideBytes);

    // StarColour: the colour (0xRRGGBB) of a B−V index (0.001 mag; StarFile::kNoColour: white).
    static std::uint32_t StarColour(std::int16_t bv);
    // SavePng: writes 32-bit pixels as a PNG file; false on failure.
    static bool SavePng(const std::uint32_t* bits, int width, int height, int strideBytes, const std::string& path);

private:
    class Surface;  // the SkySurface this painter draws a scene's layers on
    struct Kernel {
        int half = 0;                // the kernel covers (2 half + 1)² pixels
        std::vector<float> weight;  // 0…1, by rows of 2 half + 3 with a border of zeros
    };
    void Splat(std::uint32_t* bits, int width, int height, int stride, float x, float y, float radius,
               std::uint32_t rgb, bool smooth = true) const;
    const Kernel& KernelFor(float radius) const;

    std::vector<Kernel> m_kernels;  // by size bin
    std::vector<float> m_binRadius;
};

}  // namespace QvDoc

#endif  // QVENGINE_RASTERPAINTER_H
