#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "convert/Convert.h"

// murava-convert run in the test's own process, in a scratch folder, with
// what it prints caught.
class ConvertFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::ostringstream out, err;

    int convert(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return convertMain(args, out, err);
    }
};
