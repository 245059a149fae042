/*
 * Holds the table of forms against the lists, look-ups and texts that should agree with it. The
 * FormRowTest cases run once for each row of FileForms and let the flags in its uses decide
 * whether a name must be present or absent. Small helpers cut extensions, choices, help and manual
 * pages into words to compare. The plain tests at the end go from the desktop and MIME files back
 * to the table and fix the exact text of the dialogs' lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "commands/ImportCommand.h"
#include "convert/ConvertArguments.h"
#include "forms/FormTable.h"

// Every row of the table of forms reaches every place that lists forms:
// the dialogs' lists, the extension look-ups, the converter's choices and
// help, the manual pages, the desktop file and the MIME types. A new row
// that one of them misses fails here.
namespace {

// Splits at white space and keeps the order, which matters because the first extension is the one
// the dialogs use. A row must have at least one, since callers take front() unchecked.
std::vector<std::string> extensionsOf(const FileForm& form) {
    std::vector<std::string> words;
    std::istringstream in{std::string(form.extensions)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string fileText(const std::string& name) {
    std::ifstream in(std::string(MURAVA_RESOURCES) + "/" + name);
    // A missing file is reported but does not stop the test: the text comes back empty and the
    // searches in it go on.
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A manual page as it reads: font escapes and escaped hyphens taken out.
std::string plainPage(const std::string& name) {
    std::string text = fileText(name);
    // Turns \fBmurava\fR into murava and \-\-from into --from, so that hasWord sees whole words.
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// Finds the word only between characters other than letters, digits and underscores, so tif is not
// found in tiff. The word goes into the expression as it is: callers must escape dots and stars.
bool hasWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^A-Za-z0-9_])" + word + "([^A-Za-z0-9_]|$)"));
}

// Gives only the line that begins with two spaces and the option, so names carried over to a
// following line would not be found. An unknown option gives an empty line, in which no word is
// found.
std::string helpLine(const std::string& option) {
    std::istringstream help(convertHelpText());
    for (std::string line; std::getline(help, line);)
        if (line.rfind("  --" + option + " ", 0) == 0) return line;
    return {};
}

std::vector<std::string> choicesIn(const std::string& choices) {
    std::vector<std::string> words;
    std::istringstream in(choices);
    for (std::string word; std::getline(in, word, '|');) words.push_back(word);
    return words;
}

bool contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Rows are compared by name: the test holds copies of them.
std::string_view nameOf(const FileForm* form) { return form ? form->name : "none"; }

class FormRowTest : public ::testing::TestWithParam<FileForm> {};

}  // namespace

// GoogleTest finds this by the namespace of its argument, so it must stand beside FileForm and not
// in the unnamed namespace above.
void PrintTo(const FileForm& form, std::ostream* out) { *out << form.name; }

TEST_P(FormRowTest, ReachesTheDialogsAndLookUps) {
    const FileForm& form = GetParam();
    const std::string first = "*." + extensionsOf(form).front();
    if (form.uses & FormOpens) {
        // The row is recognised by its load function, so its pattern and description can be
        // compared without having been used to find it.
        const auto row = std::find_if(OpenFilter.begin(), OpenFilter.end(), [&](const OpenRow& r) { return r.load == form.load; });
        ASSERT_NE(row, OpenFilter.end());
        EXPECT_EQ(row->filter.pattern, first);
        EXPECT_EQ(row->filter.description, form.openText);
    }
    if (form.uses & FormSaves) {
        // The slot is the row's place in the save dialog; at() throws on a bad one, which fails
        // the test rather than reading outside the list.
        const SaveRow& row = SaveFilter.at(static_cast<std::size_t>(form.saveSlot));
        EXPECT_EQ(row.write, form.save);
        EXPECT_EQ(row.filter.pattern, first);
        EXPECT_EQ("*." + std::string(row.extension), first);
    } else {
        EXPECT_EQ(form.saveSlot, -1);
    }
    for (const std::string& extension : extensionsOf(form)) {
        const bool opens = form.uses & FormOpens, imports = form.uses & FormImports;
        // The look-up is also asked about forms that do not open, and must then find nothing.
        EXPECT_EQ(nameOf(formOfExtension(extension, FormOpens)), opens ? form.name : "none") << extension;
        EXPECT_EQ(importFormOfExtension(extension), imports ? std::optional(form.importAs) : std::nullopt) << extension;
        // Counting, rather than just finding, also catches an extension listed twice. The star and
        // dot are escaped for hasWord, and *.tif does not count *.tiff.
        const auto listed = std::count_if(importFilter().begin(), importFilter().end(), [&](const ImportRow& row) {
            return hasWord(std::string(row.filter.pattern), "\\*\\." + extension) && row.form == form.importAs;
        });
        EXPECT_EQ(listed, imports ? 1 : 0) << extension;
    }
}

TEST_P(FormRowTest, ReachesTheConverter) {
    const FileForm& form = GetParam();
    // The converter's input choices have one shared name for all picture forms, while each output
    // form goes by its own.
    const std::string inputName(isPictureForm(form) ? PictureGroupName : form.name);
    const bool input = form.uses & (FormInput | FormVideo), output = form.uses & FormOutput;
    EXPECT_EQ(contains(choicesIn(inputFormChoices()), inputName), input);
    EXPECT_EQ(contains(choicesIn(outputFormChoices()), form.name), output);
    const FileForm* named = inputFormNamed(inputName, form.uses);
    // Covers both directions at once: a form that is an input must be found with the same import
    // kind and video flag, and one that is not must not be. The null check comes first because the
    // rest reads through the pointer.
    EXPECT_EQ(input, named != nullptr && named->importAs == form.importAs && (named->uses & FormVideo) == (form.uses & FormVideo));
    EXPECT_EQ(nameOf(outputFormNamed(form.name)), output ? form.name : "none");
    if (input) {
        EXPECT_TRUE(hasWord(helpLine("from"), inputName)) << helpLine("from");
    }
    if (output) {
        EXPECT_TRUE(hasWord(helpLine("to"), std::string(form.name))) << helpLine("to");
    }
    // As the group name hides the single picture forms, the help has to spell out their
    // extensions.
    if (!isPictureForm(form)) return;
    for (const std::string& extension : extensionsOf(form)) EXPECT_TRUE(hasWord(helpLine("from"), extension)) << extension;
}

TEST_P(FormRowTest, ReachesTheManualPages) {
    const FileForm& form = GetParam();
    const std::string convertPage = plainPage("man/murava-convert.1"), painterPage = plainPage("man/murava.1");
    for (const std::string& extension : extensionsOf(form)) {
        EXPECT_TRUE(hasWord(convertPage, extension)) << "murava-convert.1 does not name " << extension;
        if (form.uses & (FormInput | FormSaves)) {
            EXPECT_TRUE(hasWord(painterPage, "name\\." + extension)) << "murava.1 does not name name." << extension;
        }
    }
}

// The README's table of forms: a row whose extensions column names it.
TEST_P(FormRowTest, ReachesTheReadme) {
    const std::string readme = fileText("../README.md");
    // Matches a table row whose second column is a list of lower-case words in backquotes. Each
    // match stops at the bar after that column, leaving the next line break free to begin the next
    // match.
    const std::regex row("\n\\| [^|]+ \\| `([a-z0-9 ]+)` \\|");
    std::vector<std::string> listed;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row); it != std::sregex_iterator(); ++it) {
        std::istringstream words((*it)[1].str());
        for (std::string word; words >> word;) listed.push_back(word);
    }
    for (const std::string& extension : extensionsOf(GetParam()))
        EXPECT_TRUE(contains(listed, extension)) << "the README's table of forms does not name " << extension;
}

TEST_P(FormRowTest, ReachesTheDesktop) {
    const FileForm& form = GetParam();
    if (form.mimeType.empty() || !(form.uses & FormInput)) return;
    const std::string desktop = fileText("murava.desktop");
    // The semicolon belongs to the search, so a type that only begins like a longer one is not
    // taken for it.
    EXPECT_NE(desktop.find(std::string(form.mimeType) + ";"), std::string::npos) << form.mimeType;
    const std::string mime = fileText("murava-mime.xml");
    if (mime.find("type=\"" + std::string(form.mimeType) + "\"") == std::string::npos) return;  // the desktop knows it
    for (const std::string& extension : extensionsOf(form))
        EXPECT_NE(mime.find("<glob pattern=\"*." + extension + "\"/>"), std::string::npos) << extension;
}

// The form's name becomes part of the test's name, so names in the table must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, FormRowTest, ::testing::ValuesIn(FileForms),
                         [](const auto& info) { return std::string(info.param.name); });

// And the other way round: the desktop file and the MIME types name nothing
// the table does not hold.
TEST(FormTable, DesktopAndMimeTypesNameOnlyTableForms) {
    const auto known = [](std::string_view type) {
        return std::any_of(std::begin(FileForms), std::end(FileForms),
                           [&](const FileForm& form) { return form.mimeType == type && (form.uses & FormInput); });
    };
    const std::string desktop = fileText("murava.desktop");
    std::smatch line;
    // The match points into desktop, so that text must outlive it; the fatal check comes before
    // its first group is read.
    ASSERT_TRUE(std::regex_search(desktop, line, std::regex("MimeType=([^\n]*)")));
    // Semicolons become bars so that choicesIn can split the list.
    for (const std::string& type : choicesIn(std::regex_replace(line[1].str(), std::regex(";"), "|")))
        if (!type.empty()) {
            EXPECT_TRUE(known(type)) << type;
        }
    const std::string mime = fileText("murava-mime.xml");
    const std::regex defined("mime-type type=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(mime.begin(), mime.end(), defined); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(known((*it)[1].str())) << (*it)[1].str();
}

// The dialogs' lists as the window shows them.
TEST(FormTable, DialogLists) {
    // Compares order and spelling exactly: the mrv row has a space before its bracket in the save
    // list and none in the open list.
    std::vector<std::string> open, save, import;
    for (const OpenRow& row : OpenFilter) open.emplace_back(row.filter.description);
    for (const SaveRow& row : SaveFilter) save.emplace_back(row.filter.description);
    for (const ImportRow& row : importFilter()) import.emplace_back(row.filter.description);
    EXPECT_EQ(open, (std::vector<std::string>{"mrv indexed(*.mrv)", "ZX attributes(*.atr)"}));
    EXPECT_EQ(save, (std::vector<std::string>{"mrv indexed (*.mrv)", "ZX attributes(*.atr)", "ZX 6912 screen(*.scr)",
                                              "Bitmap image(*.bmp)", "Portable Network Graphics(*.png)", "ZX tape(*.tap)",
                                              "ZX TZX tape(*.tzx)", "ZX tape as sound(*.wav)"}));
    EXPECT_EQ(import, (std::vector<std::string>{"Pictures(*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff)",
                                                "ZX 6912 screen(*.scr)", "ZX tape(*.tap)", "ZX TZX tape(*.tzx)",
                                                "ZX snapshot(*.z80)", "ZX snapshot(*.sna)", "ZX snapshot(*.szx)"}));
    EXPECT_EQ(importFilter().front().filter.pattern, "*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff");
}
