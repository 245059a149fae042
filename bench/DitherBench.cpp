// The searched dither against none and diffusion, picture by picture:
//   murava_dither_bench [--no-times] PICTURE...
// prints, in screen and in display terms, the blurred error (searchedError
// at strength 1: the mean OKLab distance of the blurred mixes from the
// blurred cell averages) of no dither, diffusion and the search, the
// search's ratio to diffusion, and the times: the choice of cells alone
// (what a change in the import dialog costs beside the averages of its
// small copy) and the whole import of the file, decoding included, with
// diffusion and with the search (best of five). Goals: a mean ratio at
// most 0.55 in both terms, none above 0.9; the whole import with the search
// at most 3 times that with diffusion on a 1024 x 768 PNG, 1.5 times on a
// 12-megapixel JPEG; the choice at most 30 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/DecodePicture.h"
#include "forms/ImportFile.h"
#include "imaging/SearchedDither.h"
#include "pipeline/CellSink.h"

using namespace imaging;

namespace {

using Clock = std::chrono::steady_clock;

template <typename Job>
double bestMs(Job job) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        job();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

struct Ratios {
    std::vector<double> of[2];
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: murava_dither_bench PICTURE...\n");
        return 2;
    }
    int first = 1;
    const bool times = std::string(argv[1]) != "--no-times";
    if (!times) ++first;
    Ratios ratios;
    std::printf("%-22s %-7s %8s %8s %8s %7s %9s %9s %9s %6s\n", "picture", "terms", "none", "diffuse", "search",
                "ratio", "choice ms", "diffuse ms", "search ms", "ratio");
    for (int a = first; a < argc; ++a) {
        const std::string name = argv[a];
        const std::string shortName = name.substr(name.find_last_of('/') + 1);
        for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
            ImportOptions options;
            options.match = terms;
            decode::CellSink sink(options.fit);
            if (decode::decodePictureFile(name, decode::importRequest(), sink)) {
                std::fprintf(stderr, "%s: cannot be decoded\n", name.c_str());
                return 1;
            }
            const CellAverages cells = sink.averages(padLinearOf(options));
            const MixColors& mixes = mixColors(terms);
            double error[3] = {};
            double choiceMs = 0;
            for (DitherMode dither : {DitherNone, DitherDiffuse, DitherSearch}) {
                options.dither = dither;
                error[dither] = searchedError(cells, mixes, matchAverages(cells, options), 1);
                if (times && dither == DitherSearch) choiceMs = bestMs([&] { (void)matchAverages(cells, options); });
            }
            double wholeMs[2] = {};
            for (DitherMode dither : {DitherDiffuse, DitherSearch}) {
                if (!times) break;
                options.dither = dither;
                wholeMs[dither - DitherDiffuse] = bestMs([&] { (void)importedCells(name, options); });
            }
            const double ratio = error[DitherSearch] / error[DitherDiffuse];
            ratios.of[terms].push_back(ratio);
            std::printf("%-22.22s %-7s %8.4f %8.4f %8.4f %7.3f", shortName.c_str(), terms == MatchScreen ? "screen" : "display",
                        error[DitherNone], error[DitherDiffuse], error[DitherSearch], ratio);
            if (times) std::printf(" %9.2f %9.2f %9.2f %6.2f", choiceMs, wholeMs[0], wholeMs[1], wholeMs[1] / wholeMs[0]);
            std::printf("\n");
        }
    }
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const std::vector<double>& r = ratios.of[terms];
        double sum = 0;
        for (double x : r) sum += x;
        std::printf("%s terms: search / diffuse mean %.3f (goal <= 0.55), worst %.3f (goal <= 0.9)\n",
                    terms == MatchScreen ? "screen" : "display", sum / double(r.size()),
                    *std::max_element(r.begin(), r.end()));
    }
    return 0;
}
