#include "app/PainterCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "MuravaVersion.h"

namespace {

constexpr int UsageStatus = 2;

PainterCommand stopWith(int status, QString text) { return {false, {}, status, std::move(text)}; }

}  // namespace

PainterCommand parsePainterCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paints ZX Spectrum attribute art in the chunky checkerboard mode."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A file to open: an .mrv or .atr picture opens as Open opens it; a picture "
                                                                  "(PNG, JPEG, GIF, BMP, WebP, TIFF), .scr screen or .tap "
                                                                  "tape is imported, a picture through the import dialog."),
                                 QStringLiteral("[file]"));
    if (!parser.parse(arguments)) return stopWith(UsageStatus, parser.errorText() + u'\n' + parser.helpText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) return stopWith(0, parser.helpText());
    if (parser.isSet(version))
        return stopWith(0, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
    const QStringList names = parser.positionalArguments();
    if (names.size() > 1) return stopWith(UsageStatus, QStringLiteral("Give at most one file.\n") + parser.helpText());
    return {true, names.value(0), 0, {}};
}

bool mayHoldQtOptions(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--") return false;
        if (argument.size() > 2 && argument[0] == u'-' && argument[1].isLetter()) return true;
    }
    return false;
}

void namePainter() {
    QCoreApplication::setApplicationName(QStringLiteral("murava"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(MuravaVersion));
}

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    const QCoreApplication early(argc, argv);
    namePainter();
    const PainterCommand command = parsePainterCommandLine(QCoreApplication::arguments());
    if (command.start || (command.exitStatus != 0 && mayHoldQtOptions(QCoreApplication::arguments()))) return {};
    return printAnswer(command);
}

int printAnswer(const PainterCommand& command) {
    std::fputs(command.text.toLocal8Bit().constData(), command.exitStatus == 0 ? stdout : stderr);
    return command.exitStatus;
}
