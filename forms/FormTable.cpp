/*
 * Answers look-ups and builds texts by walking the FileForms table from its first row, so row
 * order decides both which form is found and how lists read. The look-ups give pointers into that
 * constant table, or nullptr. The Import list is the one result kept between calls: it is built on
 * the first call and handed out as a span from then on.
 */
#include "forms/FormTable.h"

#include <vector>

namespace {

// Every Save dialog slot is taken by exactly one form.
constexpr bool saveSlotsFilled() {
    // SaveFilter writes its rows at index saveSlot, in an array as long as the number of saved
    // forms. A duplicate, negative or too large slot leaves some slot in the range without its one
    // taker, so this check stops the build.
    for (int slot = 0; slot < static_cast<int>(formsWith(FormSaves)); ++slot) {
        int takers = 0;
        for (const FileForm& form : FileForms) takers += (form.uses & FormSaves) && form.saveSlot == slot;
        if (takers != 1) return false;
    }
    return true;
}
static_assert(saveSlotsFilled(), "each saved form needs its own Save dialog slot");

// Compares whole words, case included: "jp" does not match "jpg jpeg".
bool hasExtension(const FileForm& form, std::string_view extension) {
    std::string_view rest = form.extensions;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == extension) return true;
        // The last word has no space after it. Without the npos case, npos + 1 would wrap to 0 and
        // the loop would never end.
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    return false;
}

std::string joined(const std::vector<std::string_view>& words, std::string_view between) {
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty()) text += between;
        text += word;
    }
    return text;
}

std::string picturePatterns() {
    std::string patterns;
    for (const FileForm& form : FileForms) {
        if (!isPictureForm(form)) continue;
        std::string_view rest = form.extensions;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            if (!patterns.empty()) patterns += ' ';
            patterns.append("*.").append(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
    }
    return patterns;
}

}  // namespace

std::span<const ImportRow> importFilter() {
    // Static because filterOf returns views into this string, which the kept rows go on using.
    static const std::string pictures = std::string(PictureGroupText) + "(" + picturePatterns() + ")";
    static const std::vector<ImportRow> rows = [] {
        std::vector<ImportRow> list{{filterOf(pictures), ImportPicture}};
        for (const FileForm& form : FileForms)
            if ((form.uses & FormImports) && !isPictureForm(form)) list.push_back({filterOf(form.openText), form.importAs});
        return list;
    }();
    return rows;
}

const FileForm* formOfExtension(std::string_view extension, unsigned uses) {
    for (const FileForm& form : FileForms)
        if ((form.uses & uses) && hasExtension(form, extension)) return &form;
    return nullptr;
}

const FileForm* inputFormNamed(std::string_view name, unsigned uses) {
    for (const FileForm& form : FileForms) {
        if (!(form.uses & (FormInput | FormVideo)) || !(form.uses & uses)) continue;
        // A picture form answers to the group's name alone: "image" gives the png row, while "png"
        // finds nothing here.
        if (isPictureForm(form) ? name == PictureGroupName : name == form.name) return &form;
    }
    return nullptr;
}

const FileForm* outputFormNamed(std::string_view name) {
    for (const FileForm& form : FileForms)
        if ((form.uses & FormOutput) && name == form.name) return &form;
    return nullptr;
}

std::string tapeFormsText() {
    std::vector<std::string> words;
    for (const FileForm& form : FileForms)
        if (form.uses & FormAnimation) words.push_back("." + std::string(firstExtension(form)));
    std::string text;
    // The first word is tested before the last, so a single word gets no " or " before it.
    for (std::size_t k = 0; k < words.size(); ++k) text += (k == 0 ? "" : k + 1 == words.size() ? " or " : ", ") + words[k];
    return text;
}

std::string pictureExtensions() {
    std::vector<std::string_view> words;
    for (const FileForm& form : FileForms)
        if (isPictureForm(form)) words.push_back(form.extensions);
    return joined(words, " ");
}

std::string inputFormChoices() {
    std::vector<std::string_view> words;
    for (const FileForm& form : FileForms)
        if (form.uses & FormOpens) words.push_back(form.name);
    words.push_back(PictureGroupName);
    for (const FileForm& form : FileForms)
        if ((form.uses & FormImports) && !isPictureForm(form)) words.push_back(form.name);
    for (const FileForm& form : FileForms)
        if (form.uses & FormVideo) words.push_back(form.name);
    return joined(words, "|");
}

std::string outputFormChoices() {
    std::vector<std::string_view> words;
    // These words are first extensions, while outputFormNamed compares names, so a saved form
    // needs the two alike to be found by the word listed here.
    for (const SaveRow& row : SaveFilter) words.push_back(row.extension);
    for (const FileForm& form : FileForms)
        if (form.uses & FormConverterOnly) words.push_back(form.name);
    return joined(words, "|");
}
