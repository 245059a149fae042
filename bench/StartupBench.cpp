// Start-up of the painter's window against a minimal QMainWindow with the
// same flags, size and text menus built from the same tables: the time from
// exec to the window mapped, and to its first paint done. Each run is its
// own process, the two kinds interleaved; run it on an X server:
//   xvfb-run -a bench/murava_startup_bench [ROUNDS]
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/PainterCommandLine.h"

// POSIX leaves this declaration to the program; it hands the children the environment, with what
// main() sets in it.
extern char** environ;

namespace {

// The monotonic clock is shared by the processes of one machine, so a child can subtract a start
// time its parent took. 12 s and 345678901 ns give 12345678.
long long nowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// The bare window: what every Qt program with these menus pays.
class MinimalWindow : public QMainWindow {
public:
    MinimalWindow() {
        setWindowTitle(QStringLiteral("Murava painter 0.9a"));
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        setFixedSize(640, 480);
        setCentralWidget(new QWidget(this));
        QMenu* menus[std::size(MenuTitles)];
        for (std::size_t m = 0; m < std::size(MenuTitles); ++m) menus[m] = menuBar()->addMenu(QString::fromLatin1(MenuTitles[m]));
        // A row's menu field indexes the array filled above, and a null text stands for a
        // separator.
        for (const MenuRow& row : MenuRows) {
            if (row.text)
                menus[row.menu]->addAction(QString::fromLatin1(row.text));
            else
                menus[row.menu]->addSeparator();
        }
        for (const ToolRow& tool : ToolRows) menus[DrawMenu]->addAction(QString::fromLatin1(tool.menuText));
    }
};

// Mapped: the first expose. Painted: once Qt has handled that expose, which
// paints the window and flushes it to the server before it returns.
class FirstPaint : public QObject {
public:
    // Takes the start time from the parent's clock reading, so both results include process
    // creation and library loading.
    FirstPaint(QWindow* window, long long started) : window_(window), started_(started) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An expose event also arrives when a window stops being exposed, hence the isExposed()
        // test; done_ lets later exposes go through untouched.
        if (event->type() != QEvent::Expose || !window_->isExposed() || done_) return false;
        done_ = true;
        const long long mapped = nowMicroseconds() - started_;
        // Delivers the event by hand, which bypasses this filter, so that the clock can be read
        // after the handling. Returning true below then keeps Qt from delivering it a second time.
        watched->event(event);
        const long long painted = nowMicroseconds() - started_;
        std::printf("%lld %lld\n", mapped, painted);
        // Standard output is a pipe here and so fully buffered; the flush sends the line to the
        // waiting parent at once.
        std::fflush(stdout);
        // Leaves the event loop from a later turn, after this expose has been fully dealt with.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return true;  // handled here
    }

private:
    QWindow* window_;
    long long started_;
    bool done_ = false;
};

int runWindow(int argc, char** argv, bool painter, long long started) {
    // As the painter's main() does.
    QApplication app(argc, argv);
    if (painter) {
        configureApplication();
        namePainter();
    }
    std::unique_ptr<QMainWindow> window;
    if (painter)
        window = std::make_unique<MainWindow>();
    else
        window = std::make_unique<MinimalWindow>();
    window->winId();  // the native window, so its expose can be watched
    // windowHandle() is null until winId() has created the native window, and the filter must be
    // in place before show() or the first expose could be missed.
    FirstPaint watch(window->windowHandle(), started);
    window->show();
    if (painter) window->activateWindow();
    return QApplication::exec();
}

struct Times {
    std::vector<double> mapped, painted;
};

// Starts this program again in window mode and reads its two times from a pipe. Returns false,
// adding nothing to times, when the pipe, the spawn or the parsing of the line fails.
bool runChild(const char* self, const char* kind, Times& times) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Read as late as possible before the spawn and passed as text, to become the child's argv[2].
    const std::string started = std::to_string(nowMicroseconds());
    char* args[] = {const_cast<char*>(self), const_cast<char*>(kind), const_cast<char*>(started.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read() would wait forever on a child that died
    // without printing.
    close(pipeEnds[1]);
    char line[64] = {};
    // One read is enough for the single short line the child flushes. Leaving out the last byte of
    // the zeroed buffer keeps the text terminated for sscanf.
    const ssize_t n = failed ? -1 : read(pipeEnds[0], line, sizeof line - 1);
    close(pipeEnds[0]);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    long long mapped = 0, painted = 0;
    if (n <= 0 || std::sscanf(line, "%lld %lld", &mapped, &painted) != 2) return false;
    // Microseconds become milliseconds: 123456 is stored as 123.456.
    times.mapped.push_back(double(mapped) / 1000);
    times.painted.push_back(double(painted) / 1000);
    return true;
}

// Sorts its own copy, so the caller's order stays. The values must not be empty; 15 give the
// eighth smallest, and an even count gives the upper of the middle two, 30 for 10, 20, 30, 40.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Two arguments mark a child started by runChild: the kind and the start time. Qt is told of
    // one argument, so it does not see them.
    if (argc == 3) return runWindow(1, argv, std::string(argv[1]) == "painter", std::atoll(argv[2]));
    // Text that is not a number reads as 0 and is raised to 1, so the medians have at least one
    // value.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
        return 77;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Times painter, minimal;
    // The link is resolved in the new process before its exec, when that still runs this same
    // program, so it finds this binary wherever it was started from. Alternating the kinds spreads
    // slow drifts of the machine over both.
    for (int i = 0; i < rounds; ++i)
        if (!runChild("/proc/self/exe", "painter", painter) || !runChild("/proc/self/exe", "minimal", minimal)) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
    const double pm = median(painter.mapped), pp = median(painter.painted);
    const double mm = median(minimal.mapped), mp = median(minimal.painted);
    std::printf("median of %d interleaved runs, ms from exec   mapped   painted\n", rounds);
    std::printf("  painter                                   %8.2f  %8.2f\n", pm, pp);
    std::printf("  minimal QMainWindow, same menus           %8.2f  %8.2f\n", mm, mp);
    std::printf("  ratio                                     %7.2fx  %7.2fx\n", pm / mm, pp / mp);
    return 0;
}
