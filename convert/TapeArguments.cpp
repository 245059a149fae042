/*
 * Builds the tape options once each one given is known to suit the output form, which is
 * recognised by its writer function. The first mismatch or bad rate returns an error without
 * options.
 */
#include "convert/TapeArguments.h"

#include <charconv>

TapeOptionsParse tapeOptionsOf(const ConvertArguments& arguments, const FileForm* output) {
    // A null output matches neither form, so giving a tape option is then refused.
    const bool tzx = output && output->writeTape == writeTzxFile, wav = output && output->writeTape == writeWavFile;
    if (!tzx && (arguments.isGiven("title") || arguments.isGiven("author")))
        return {std::nullopt, "--title and --author need a .tzx OUTPUT"};
    if (!wav && arguments.isGiven("rate")) return {std::nullopt, "--rate needs a .wav OUTPUT"};
    TapeOptions options;
    options.label = {arguments.value("title"), arguments.value("author")};
    const std::string& rate = arguments.value("rate");
    // Parsed even without a .wav, so the default must pass too.
    const auto [stop, error] = std::from_chars(rate.data(), rate.data() + rate.size(), options.rate);
    if (error != std::errc{} || stop != rate.data() + rate.size() || options.rate < wavfile::MinRate || options.rate > wavfile::MaxRate)
        return {std::nullopt, "--rate takes samples a second from 8000 to 192000, not '" + rate + "'"};
    return {options, {}};
}
