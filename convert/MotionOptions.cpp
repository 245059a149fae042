/*
 * Turns the text of the moving-picture options into a MotionOptions, or returns a usage error in
 * its place at the first value refused. Numbers go through one strict parser, and callers add
 * narrower bounds where they need them.
 */
#include "convert/MotionOptions.h"

#include <charconv>
#include <cmath>

namespace {

// A decimal number of at least 0 ("1.5", "90").
std::optional<double> decimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The whole text must be one number: "1.5s" stops at the s and "1e3" at the e, as fixed format
    // takes no exponent. from_chars does read "inf" and "nan", so those are refused separately.
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

}  // namespace

MotionOptionsParse motionOptionsOf(const ConvertArguments& arguments) {
    MotionOptions o;
    const auto start = decimal(arguments.value("start"));
    if (!start) return {std::nullopt, "--start takes seconds, 0 or more, not '" + arguments.value("start") + "'"};
    o.cut.start = *start;
    // The option has no default, and decimal refuses empty text, so it is read only when given.
    if (arguments.isGiven("duration")) {
        const auto duration = decimal(arguments.value("duration"));
        if (!duration || *duration <= 0)
            return {std::nullopt, "--duration takes seconds, more than 0, not '" + arguments.value("duration") + "'"};
        o.cut.duration = *duration;
    }
    const auto hold = decimal(arguments.value("hold"));
    if (!hold || *hold > 1) return {std::nullopt, "--hold takes an OKLab distance 0..1, not '" + arguments.value("hold") + "'"};
    o.hold = static_cast<float>(*hold);
    o.fitMemory = arguments.isGiven("fit-memory");
    o.report = arguments.isGiven("report");
    o.diffused = arguments.value("dither") != "none";
    return {o, {}};
}

bool animationOptionGiven(const ConvertArguments& arguments) {
    for (const char* name : {"fps", "once", "start", "duration", "hold", "fit-memory", "report"})
        if (arguments.isGiven(name)) return true;
    return false;
}
