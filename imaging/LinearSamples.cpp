/*
 * Decodes stored samples to linear light, adjusting the encoded value first, and tabulates the
 * result for 8-bit and 16-bit samples.
 */
#include "imaging/LinearSamples.h"

#include <cmath>

#include "imaging/ColorSpaces.h"

namespace imaging {

double linearOfEncoded(double encoded, const SampleTransfer& transfer, const Adjustments& adjustments) {
    if (adjustments != Adjustments{}) encoded = adjustedEncoded(encoded, adjustments);
    if (transfer.srgb) return linearFromSrgb(encoded);
    // Inverts encoded = linear ^ gamma: with gamma 0.5 an encoded 0.5 becomes 0.25. A gamma of
    // zero or less leaves the value as it is.
    return transfer.gamma > 0 ? std::pow(encoded, 1.0 / transfer.gamma) : encoded;
}

LinearTable8 linearTable8(const SampleTransfer& transfer, const Adjustments& adjustments) {
    // Copies the shared table instead of computing 256 powers again.
    if (transfer == SampleTransfer{} && adjustments == Adjustments{}) return linearFixedOfSrgb8();
    LinearTable8 t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] =
            static_cast<std::uint16_t>(std::lround(linearOfEncoded(v / 255.0, transfer, adjustments) * LinearScale));
    return t;
}

std::vector<float> linearTable16(const SampleTransfer& transfer, const Adjustments& adjustments) {
    std::vector<float> t(65536);
    // The division by 65535 maps the largest sample to 1.0.
    for (std::size_t v = 0; v < t.size(); ++v)
        t[v] = static_cast<float>(linearOfEncoded(static_cast<double>(v) / 65535.0, transfer, adjustments) * LinearScale);
    return t;
}

}  // namespace imaging
