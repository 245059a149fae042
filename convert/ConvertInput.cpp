#include "convert/ConvertInput.h"

#include "files/FileIo.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"
#include "forms/ImportFile.h"

// Every import option of the table; choices were checked by the parser.
ImportOptionsParse importOptionsOf(const ConvertArguments& arguments) {
    imaging::ImportOptions o;
    for (const ConvertOption& option : ConvertOptionTable) {
        const imaging::ImportOptionRow* row = importRowOf(option);
        if (!row) continue;
        const std::string& text = arguments.value(option.name);
        const std::optional<double> value = imaging::parseImportValue(*row, text);
        if (!value) return {std::nullopt, "--" + std::string(row->name) + " takes " + imaging::importValueRange(*row) + ", not '" + text + "'"};
        imaging::setImportValue(o, row->field, *value);
    }
    return {o, {}};
}

InputLoad loadConvertInput(Picture& picture, const std::string& input, const std::string& from,
                           const imaging::ImportOptions& options, unsigned uses) {
    const FileForm* form = from.empty() ? formOfExtension(lowerExtension(input), uses) : inputFormNamed(from, uses);
    if (!form) return UnknownInputForm{};
    // A missing file is said to be missing, whatever its form's own reader would call it.
    if (auto unreadable = unreadableFile(input)) return *std::move(unreadable);
    const std::optional<FileMessage> failure =
        form->load ? form->load(picture, input) : importFile(picture, input, form->importAs, options);
    if (failure) return *failure;
    return std::monostate{};
}
