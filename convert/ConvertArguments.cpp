#include "convert/ConvertArguments.h"

#include <QCommandLineParser>
#include <QStringList>

#include "convert/MovingInput.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::size_t rowOf(std::string_view name) {
    for (std::size_t k = 0; k < ConvertOptionTable.size(); ++k)
        if (ConvertOptionTable[k].name == name) return k;
    return ConvertOptionTable.size();  // a name not in the table is a programming error
}

bool isChoice(std::string_view choices, std::string_view value) {
    while (!choices.empty()) {
        const std::size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value) return true;
        choices = bar == std::string_view::npos ? std::string_view{} : choices.substr(bar + 1);
    }
    return false;
}

std::string checkValues(QCommandLineParser& parser, ConvertArguments& result) {
    for (std::size_t k = 0; k < ConvertOptionTable.size(); ++k) {
        const ConvertOption& row = ConvertOptionTable[k];
        const QString name = qText(row.name);
        result.given[k] = parser.isSet(name);
        result.values[k] = optionDefault(row);
        if (row.valueName.empty() || !result.given[k]) continue;
        if (parser.values(name).size() > 1) return "--" + std::string(row.name) + " is given more than once";
        std::string value = utf8(parser.value(name));
        if (const std::string choices = optionChoices(row); !choices.empty()) {
            value = asciiLowerCase(value);
            if (!isChoice(choices, value))
                return "--" + std::string(row.name) + " takes " + choices + ", not '" + value + "'";
        }
        result.values[k] = value;
    }
    return {};
}

// An unknown option that looks like a file name ("-dash.png") is most often
// one: say how to give it.
std::string dashHint(const QCommandLineParser& parser, std::span<const std::string> args) {
    for (const QString& unknown : parser.unknownOptionNames())
        for (const std::string& arg : args)
            if (arg.size() > 1 && arg[0] == '-' && arg.find_first_of("./") != std::string::npos &&
                arg.find(utf8(unknown)) != std::string::npos)
                return " (to name the file " + arg + ", put -- before it)";
    return {};
}

}  // namespace

std::string optionChoices(const ConvertOption& option) {
    switch (option.choiceSource) {
    case ChoicesInputForms: return inputFormChoices();
    case ChoicesOutputForms: return outputFormChoices();
    case ChoicesImport: return importChoiceNames(*importRowOf(option));
    case ChoicesListed: break;
    }
    return std::string(option.choices);
}

std::string optionDefault(const ConvertOption& option) {
    if (const imaging::ImportOptionRow* row = importRowOf(option)) return importValueText(*row, imaging::ImportOptions{});
    return std::string(option.defaultValue);
}

std::string optionHelp(const ConvertOption& option) {
    std::string help(option.help);
    constexpr std::string_view Marker = "{pictures}";
    if (const std::size_t at = help.find(Marker); at != std::string::npos) help.replace(at, Marker.size(), pictureExtensions());
    return help;
}

const std::string& ConvertArguments::value(std::string_view name) const { return values.at(rowOf(name)); }
bool ConvertArguments::isGiven(std::string_view name) const { return given.at(rowOf(name)); }

ConvertParse parseConvertArguments(std::span<const std::string> args) {
    QCommandLineParser parser;
    for (const ConvertOption& row : ConvertOptionTable)
        parser.addOption(QCommandLineOption(qText(row.name), qText(optionHelp(row)), qText(row.valueName)));
    QStringList list{QStringLiteral("murava-convert")};
    for (const std::string& arg : args) list << QString::fromUtf8(arg.data(), static_cast<qsizetype>(arg.size()));
    if (!parser.parse(list)) return {std::nullopt, utf8(parser.errorText()) + dashHint(parser, args)};

    ConvertArguments result;
    if (std::string error = checkValues(parser, result); !error.empty()) return {std::nullopt, error};
    const QStringList names = parser.positionalArguments();
    if (names.size() < 2) return {std::nullopt, names.empty() ? "no INPUT and OUTPUT given" : "no OUTPUT given"};
    for (qsizetype k = 0; k + 1 < names.size(); ++k) result.inputs.push_back(utf8(names[k]));
    result.output = utf8(names.back());
    return {std::move(result), {}};
}

std::string convertUsage() { return "usage: murava-convert [OPTION...] INPUT... OUTPUT\n"; }

std::string convertHelpText() {
    std::string text = convertUsage() +
        "Converts a picture from one form to another with Murava painter's own loaders and writers.\n"
        "\nOptions:\n";
    for (const ConvertOption& row : ConvertOptionTable) {
        std::string left = "  --";
        left.append(row.name);
        const std::string choices = optionChoices(row);
        if (!row.valueName.empty()) left.append(" ").append(choices.empty() ? std::string(row.valueName) : choices);
        text.append(left).append(left.size() < 38 ? 38 - left.size() : 1, ' ').append(optionHelp(row));
        if (const std::string value = optionDefault(row); !value.empty()) text.append(" (default ").append(value).append(")");
        text += '\n';
    }
    text += "\n\"--\" ends the options. Option values may be written in any letter case.\n"
            "Exit status: 0 on success; 1 when a file cannot be read or written, or the frames of an animation\n"
            "do not fit on a tape; 2 for a usage error.\n";
    return text;
}
