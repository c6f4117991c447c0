// Start-up time and memory of the real program on the Qt backend.
//
//   startup_bench           starts the program in a new process several times
//                           and prints, for each start and as the median, the
//                           time from the process start to the end of the
//                           builder's first paint, less the splash picture's
//                           wait; with the resident memory at that moment
//   startup_bench --memory  builds heptylammonium with the tool buttons and
//                           the mouse, shows it in 3-D, animates it for five
//                           seconds and prints the peak resident memory, the
//                           processor time the animation took and its frames
//   startup_bench --spin    the same with propylamine (13 atoms) for ten
//                           seconds, with the processor time per frame and
//                           the client window's size: run at two screen
//                           sizes, it shows what a larger window costs
//
// Both run the program's own TMyApp on TQtSystem, the backend of the real
// program, with whatever platform Qt is given (Xvfb or offscreen).
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_molecules.h"
#include "platform/qt/qt_system.h"
#include "resources/commands.h"
#include "shell/app.h"

namespace {

constexpr int kStarts = 7;
constexpr int kAnimationMilliseconds = 5000;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The real backend, keeping the time spent in the splash picture's wait.
class TTimedQtSystem : public TQtSystem {
 public:
  using TQtSystem::TQtSystem;
  void Sleep(int32_t milliseconds) override {
    const int64_t start = NowNs();
    TQtSystem::Sleep(milliseconds);
    Slept += NowNs() - start;
  }
  int64_t Slept = 0;
};

// Watches the whole application: runs the builder's first paint event
// itself, so the moment that paint is finished is known, and answers every
// message box as soon as it shows, as a student clicking OK would.
class TWatcher : public QObject {
 public:
  TWatcher(TQtSystem& system, TMyApp& app) : System(system), App(app) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  std::function<void()> OnFirstPaint;
  std::function<void()> OnShapePaint;
  int Boxes = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(o)) {
        ++Boxes;
        QMetaObject::invokeMethod(
            box, [box] { box->accept(); }, Qt::QueuedConnection);
      }
      return false;
    }
    if (e->type() != QEvent::Paint || !App.Frame()) return false;
    if (o == System.Widget(*App.Frame()->ShapeWin())) {
      if (OnShapePaint) OnShapePaint();
      return false;
    }
    if (FirstPaintSeen || o != System.Widget(*App.Frame()->BondWin())) return false;
    FirstPaintSeen = true;
    // QObject::event is public; the widget's own handler paints it.
    static_cast<QObject*>(o)->event(e);
    if (OnFirstPaint) OnFirstPaint();
    return true;
  }

 private:
  TQtSystem& System;
  TMyApp& App;
  bool FirstPaintSeen = false;
};

// One start of the program, in the child process. Prints the process's
// figures on one line: total, wait, start-up, of it the loading up to
// main() (ms), resident memory (kB).
int StartOnce(int argc, char** argv, int64_t forkedAt, int64_t mainAt) {
  TTimedQtSystem system(argc, argv);
  TMyApp app("Tarvik");
  TWatcher watcher(system, app);
  int64_t paintedAt = 0;
  watcher.OnFirstPaint = [&] {
    paintedAt = NowNs();
    QTimer::singleShot(0, [&] { system.Quit(0); });
  };
  app.InitInstance();
  system.Run(app);
  if (!paintedAt) {
    std::fprintf(stderr, "startup_bench: the builder was never painted\n");
    return 1;
  }
  const int64_t total = paintedAt - forkedAt;
  std::printf("%.1f %.1f %.1f %.1f %ld\n", Ms(total), Ms(system.Slept), Ms(total - system.Slept),
              Ms(mainAt - forkedAt), PeakRssKb());
  return 0;
}

// Starts this program anew for every measure, so each start pays the
// loading of the program and its libraries as a student's does.
int MeasureStartUp(const char* self) {
  std::vector<double> startUps;
  std::printf("%-6s %10s %10s %12s %14s %8s\n", "start", "total ms", "wait ms", "start-up ms",
              "of it to main", "RSS MB");
  for (int i = 0; i < kStarts; ++i) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const int64_t forkedAt = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      const std::string at = std::to_string(forkedAt);
      execl("/proc/self/exe", self, "--start", at.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char line[256] = {};
    FILE* in = fdopen(fds[0], "r");
    const bool got = in && std::fgets(line, sizeof line, in);
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    double total = 0, wait = 0, startUp = 0, toMain = 0;
    long rss = 0;
    if (!got ||
        std::sscanf(line, "%lf %lf %lf %lf %ld", &total, &wait, &startUp, &toMain, &rss) != 5 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "startup_bench: start %d failed\n", i + 1);
      return 1;
    }
    std::printf("%-6d %10.1f %10.1f %12.1f %14.1f %8.1f\n", i + 1, total, wait, startUp, toMain,
                static_cast<double>(rss) / 1024.0);
    startUps.push_back(startUp);
  }
  std::sort(startUps.begin(), startUps.end());
  std::printf("start-up to first paint, less the splash wait: median %.1f ms, best %.1f ms\n",
              startUps[startUps.size() / 2], startUps.front());
  return 0;
}

// Propylamine, C3H7-NH2: 13 atoms, the most that Size|Increase refuses.
void Propylamine(TGestures& g) {
  const std::vector<const TAtom*> chain = CarbonChain(g, 3, 400, 200);
  const TAtom* n = g.Bond(ELEMENT_N, chain.back());
  for (const TAtom* c : chain) g.FillWithHydrogen(c);
  g.FillWithHydrogen(n);
}

// A student's session: a molecule built with the tool buttons and the
// mouse, View|3-D Model, Animate, some seconds of spinning.
int MeasureMemory(int argc, char** argv, bool small) {
  TQtSystem system(argc, argv);
  TMyApp app("Tarvik");
  TWatcher watcher(system, app);
  int frames = 0;
  double cpuAtStart = 0;
  int64_t animatedAt = 0;
  int result = 1;
  watcher.OnShapePaint = [&] { ++frames; };
  watcher.OnFirstPaint = [&] {
    QTimer::singleShot(0, [&] {
      TFrame& frame = *app.Frame();
      TGestures hands(*frame.BondWin(), [&](int32_t c) { app.RouteCommand(c); });
      if (small)
        Propylamine(hands);
      else
        Heptylammonium(hands, true);
      app.RouteCommand(CM_VIEW3D);
      app.RouteCommand(CM_ANIMATE);
      if (!frame.ShapeMode() || !frame.ShapeWin()->Shape.Animating) {
        std::fprintf(stderr, "startup_bench: the 3-D view is not animating\n");
        system.Quit(1);
        return;
      }
      frames = 0;
      cpuAtStart = CpuSeconds();
      animatedAt = NowNs();
      QTimer::singleShot(small ? 2 * kAnimationMilliseconds : kAnimationMilliseconds, [&] {
        const double seconds = Ms(NowNs() - animatedAt) / 1000.0;
        const double cpu = CpuSeconds() - cpuAtStart;
        const TRect client = frame.ShapeWin()->GetClientRect();
        std::printf("atoms %zu, message boxes answered %d, view %d x %d\n",
                    frame.ShapeWin()->Shape.Model.size(), watcher.Boxes, client.Width(),
                    client.Height());
        std::printf("animation: %.1f s, %d frames painted (%.0f per second), processor %.1f %%\n",
                    seconds, frames, frames / seconds, 100.0 * cpu / seconds);
        std::printf("processor per frame: %.3f ms\n", frames ? 1000.0 * cpu / frames : 0.0);
        std::printf("peak resident memory: %.1f MB\n", static_cast<double>(PeakRssKb()) / 1024.0);
        result = 0;
        system.Quit(0);
      });
    });
  };
  app.InitInstance();
  system.Run(app);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t mainAt = NowNs();
  if (argc == 3 && std::strcmp(argv[1], "--start") == 0) {
    int qtArgc = 1;
    return StartOnce(qtArgc, argv, std::strtoll(argv[2], nullptr, 10), mainAt);
  }
  if (argc == 2 && (std::strcmp(argv[1], "--memory") == 0 || std::strcmp(argv[1], "--spin") == 0)) {
    int qtArgc = 1;
    return MeasureMemory(qtArgc, argv, std::strcmp(argv[1], "--spin") == 0);
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--memory | --spin]\n", argv[0]);
    return 2;
  }
  return MeasureStartUp(argv[0]);
}
