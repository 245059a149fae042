/*
 * Turns the argument list into a PainterCommand and prints the answer when the program is to stop.
 * Parsing itself neither prints nor exits; it returns its verdict as data, which
 * answerWithoutWindow either prints through printAnswer or leaves to the caller by returning
 * empty. namePainter has to run before parsing, because the version text is built from the
 * application's name and version.
 */
#include "app/PainterCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "MuravaVersion.h"
#include "forms/FormTable.h"

namespace {

constexpr int UsageStatus = 2;

PainterCommand stopWith(int status, QString text) { return {false, {}, status, std::move(text)}; }

// ".a .b" for the extensions "a b".
std::string dotted(std::string_view extensions) {
    std::string text;
    while (!extensions.empty()) {
        const std::size_t space = extensions.find(' ');
        text.append(text.empty() ? "." : " .").append(extensions.substr(0, space));
        // After the last extension space is npos, and npos + 1 wraps to 0, so substr would give
        // the same text again and the loop would never end.
        extensions = space == std::string_view::npos ? std::string_view{} : extensions.substr(space + 1);
    }
    return text;
}

// What the file argument may be, from the table of forms: those Open reads
// open; the pictures go through the import dialog; the other imports come
// in at once.
QString fileArgumentHelp() {
    std::string opens, pictures, imports;
    for (const FileForm& form : FileForms) {
        // The order of the tests decides: a form that both opens and imports is listed only under
        // opens, and one matching no test is left out.
        if (form.uses & FormOpens) {
            opens.append(opens.empty() ? "" : " or ").append(dotted(form.extensions));
        } else if (isPictureForm(form)) {
            pictures.append(pictures.empty() ? "" : " ").append(dotted(form.extensions));
        } else if (form.uses & FormImports) {
            const std::string_view what = form.openText.substr(0, form.openText.find('('));
            imports.append(imports.empty() ? "" : " or ").append(what).append(" (").append(dotted(form.extensions)).append(")");
        }
    }
    return QString::fromStdString("A file to open: " + opens + " opens as Open opens it; a picture (" + pictures +
                                  ") is imported through the import dialog; a " + imports + " is imported at once.");
}

}  // namespace

PainterCommand parsePainterCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paints ZX Spectrum attribute art in the chunky checkerboard mode."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), fileArgumentHelp(), QStringLiteral("[file]"));
    // parse, unlike process, returns on an error instead of exiting. It comes first, so --help
    // beside an unknown option is still a usage error.
    if (!parser.parse(arguments)) return stopWith(UsageStatus, parser.errorText() + u'\n' + parser.helpText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) return stopWith(0, parser.helpText());
    if (parser.isSet(version))
        return stopWith(0, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
    const QStringList names = parser.positionalArguments();
    if (names.size() > 1) return stopWith(UsageStatus, QStringLiteral("Give at most one file.\n") + parser.helpText());
    // value(0) gives an empty string when no file was named, where indexing would be out of range.
    return {true, names.value(0), 0, {}};
}

bool mayHoldQtOptions(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--") return false;
        // -platform passes; -h is too short, and --help has a dash where the letter must be.
        if (argument.size() > 2 && argument[0] == u'-' && argument[1].isLetter()) return true;
    }
    return false;
}

void namePainter() {
    QCoreApplication::setApplicationName(QStringLiteral("murava"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(MuravaVersion));
}

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    // Gone when this function returns, which leaves room for the caller's QApplication, as only
    // one application object may exist at a time.
    const QCoreApplication early(argc, argv);
    namePainter();
    const PainterCommand command = parsePainterCommandLine(QCoreApplication::arguments());
    // With -platform the parser reports a usage error, but the result is empty; --bogus alone is
    // printed and gives 2.
    if (command.start || (command.exitStatus != 0 && mayHoldQtOptions(QCoreApplication::arguments()))) return {};
    return printAnswer(command);
}

int printAnswer(const PainterCommand& command) {
    std::fputs(command.text.toLocal8Bit().constData(), command.exitStatus == 0 ? stdout : stderr);
    return command.exitStatus;
}
