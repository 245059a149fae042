/*
 * Hands the command line to runWithRatios, naming no yardstick itself.
 */
#include "RatioReporter.h"

int main(int argc, char** argv) { return runWithRatios(argc, argv); }
