// Not a benchmark: the floor of bench/convert_startup.sh, the least a
// QtCore program pays to answer --version (the dynamic loader, QtCore and
// the C++ library mapped and started, one command line parsed).
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int k = 0; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("version")));
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("version"))) std::puts("minimal 1");
    return 0;
}
