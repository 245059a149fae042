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

// The converter with an indexed picture to convert: cell k index k % 72.
class ConvertTest : public ConvertFixture {
protected:
    Bytes ramp() const {
        Bytes b(768);
        for (int k = 0; k < 768; ++k) b[k] = static_cast<std::uint8_t>(k % 72);
        return b;
    }
};
