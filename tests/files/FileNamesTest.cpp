// File names: their extensions and the parts of a default file.
#include <gtest/gtest.h>

#include <utility>

#include "files/FileNames.h"

// The extension is what follows the last dot of the last path component, in lower case:
// "/a/b.c/pic" gives "" because its only dot belongs to a folder. A leading dot counts too, so
// ".hidden" gives "hidden".
TEST(FileNames, LowerExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"pic.PNG", "png"}, {"/a/b.c/pic.Tap", "tap"}, {"/a/b.c/pic", ""}, {"pic.", ""},
        {".hidden", "hidden"}, {"pic.tar.GZ", "gz"}, {"", ""}, {"ŽX.JPG", "jpg"},
    };
    for (const auto& [name, extension] : cases) EXPECT_EQ(lowerExtension(name), extension) << name;
}

// A matching extension, in whatever case, leaves the name untouched. A different one stays and the
// wanted one is appended, and without a dot the ending doesn't count: "pictap" becomes
// "pictap.tap".
TEST(FileNames, ForceExtension) {
    const struct {
        const char* name;
        const char* ext;
        const char* forced;
    } cases[] = {
        {"pic", "tap", "pic.tap"},          {"pic.TAP", "tap", "pic.TAP"}, {"pic.Tap", "tap", "pic.Tap"},
        {"pic.scr", "mrv", "pic.scr.mrv"},  {"a", "png", "a.png"},         {".png", "png", ".png"},
        {"/x/y.bmp", "bmp", "/x/y.bmp"},    {"pictap", "tap", "pictap.tap"}, {"ŽX pic", "mrv", "ŽX pic.mrv"},
    };
    for (const auto& c : cases) EXPECT_EQ(forceExtension(c.name, c.ext), c.forced) << c.name;
}

// The separator goes to neither part. A tab or question mark empties the name but keeps the
// folder.
TEST(FileNames, DefaultFileSplitsAtTheLastSeparator) {
    const struct {
        const char* defaultFile;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/home/zx/pic", "/home/zx", "pic"}, {"/home/zx/", "/home/zx", ""}, {"pic", "", "pic"},
        {"/pic", "", ""} /* proposed whole, then dropped for its separator */, {"/home/a\tb", "/home", ""},
        {"/home/what?", "/home", ""},        {"/home/ŽX pic", "/home", "ŽX pic"},
    };
    for (const auto& c : cases) {
        const DefaultFile split = splitDefaultFile(c.defaultFile);
        EXPECT_EQ(split.folder, c.folder) << c.defaultFile;
        EXPECT_EQ(split.name, c.name) << c.defaultFile;
    }
}
