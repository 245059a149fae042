// The command line's choices for the frames of moving pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "convert/ConvertOptions.h"
#include "imaging/HoldColors.h"

// --help's default of --hold is the margin the imaging measures with.
TEST(MotionOptionsTest, HoldDefaultIsTheMeasuredOne) {
    const auto row = std::find_if(ConvertOptionTable.begin(), ConvertOptionTable.end(),
                                  [](const ConvertOption& option) { return option.name == "hold"; });
    ASSERT_NE(row, ConvertOptionTable.end());
    EXPECT_FLOAT_EQ(std::stof(std::string(row->defaultValue)), imaging::DefaultHold);
}
