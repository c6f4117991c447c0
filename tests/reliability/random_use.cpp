/*
 * Drives a fresh program with one event after another, checks the rules after each and stops at
 * the first event that breaks one. Run takes the events from a source: TSeedEvents draws them from
 * the program's present state, TListEvents plays back a given list. The isolated runs do the same
 * in a forked child that writes each event into a pipe before acting on it, so the parent knows
 * the events even if the child crashes or hangs. ScriptLine and ParseEvent turn events into replay
 * script lines and back, and the same text travels through the pipe.
 */
#include "tests/reliability/random_use.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "chem/engine.h"
#include "tests/files/temp_folder.h"
#include "tests/reliability/event_checks.h"
#include "tests/reliability/event_generator.h"
#include "tests/reliability/random_use_harness.h"
#include "tools/replay.h"

// The leak check of LeakSanitizer, when the build has one.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// Indexed by the A of an Answer event; ParseEvent maps the words back to the same 0, 1 and 2.
const char* const kAnswers[] = {"yes", "no", "cancel"};

// In a child process: where each event is reported to the parent before it
// runs, so that a child that dies leaves its events behind.
int gStream = -1;

// write may take only part of the text, so the rest is sent in further calls. An error ends the
// attempt without a report.
void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// One event and the checks after it; false with the result filled in when
// a rule broke.
bool Step(TProgram& p, const TEvent& e, size_t index, TRunResult& result) {
  if (gStream >= 0) WriteAll(gStream, "E " + ScriptLine(e) + "\n");
  const TState before = Capture(p, TouchesFiles(CommandOf(p, e)));
  // Emptied after the capture, so that what the log holds at the checks comes from this event
  // alone.
  p.System->Log.clear();
  // An event that can't be applied now still counts in Events, but no checks are run for it. Its
  // index goes into Skipped.
  if (!p.Apply(e)) {
    result.Events = index + 1;
    result.Skipped.push_back(index);
    if (gStream >= 0) WriteAll(gStream, "S\n");
    return true;
  }
  std::vector<std::string> faults = CheckEvent(p, before, e, result);
  result.Events = index + 1;
  // The restart waits until CheckEvent has seen the program as the event left it. It happens with
  // or without faults, so the next event finds a running program.
  if (p.System->Closed()) {
    ++result.Restarts;
    p.Start();
  }
  if (faults.empty()) return true;
  result.Failed = true;
  result.FailedAt = index;
  // The text before the first colon of the first fault: "links: builder: atom 4" gives "links".
  result.Rule = faults.front().substr(0, faults.front().find(':'));
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  result.Message = all;
  return false;
}

template <class Source>
TRunResult Run(Source next) {
  // Declared before the program, so the folder outlives it.
  TTempFolder folder;
  FurnishFolder(folder.Path());
  TProgram program(folder.Path());
  TRunResult result;
  TEvent e;
  for (size_t i = 0; next(program, e); ++i)
    if (!Step(program, e, i, result)) break;
  return result;
}

// ---------------------------------------------------------------- children

std::string Escape(const std::string& s) {
  // The pipe is read line by line, so a message of several lines must travel as one; Unescape puts
  // the newlines back.
  std::string out;
  for (char c : s) out += c == '\n' ? '\x1f' : c;
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1f' ? '\n' : c;
  return out;
}

// Runs body in a child; the child streams "E line" before each event and
// "R ..." with its result at the end.
TIsolatedResult Isolated(const std::function<TRunResult()>& body, int32_t timeoutSeconds) {
  TIsolatedResult out;
  int fds[2];
  if (::pipe(fds) != 0) {
    out.Died = true;
    out.Death = "no pipe";
    return out;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // Set in the child's memory only. The parent's copy stays -1, so runs in the parent's own
    // process report nothing.
    gStream = fds[1];
    const TRunResult r = body();
    std::ostringstream o;
    // The reader takes these fields in the same order, split at spaces. An empty rule is sent as
    // "-", since a missing word would shift the message into its place; the message may hold
    // spaces and so comes last.
    o << "R " << r.Events << ' ' << r.Failed << ' ' << r.FailedAt << ' ' << r.Restarts << ' '
      << r.Saves << ' ' << r.FailedSaves << ' ' << r.Completions << ' ' << r.Models << ' '
      << (r.Rule.empty() ? "-" : r.Rule) << ' ' << Escape(r.Message) << '\n';
    WriteAll(fds[1], o.str());
    // The result is already sent, so a leak changes only the exit code. _exit then ends the child
    // without running the exit handlers it inherited from the parent.
    int code = 0;
    // LeakSanitizer's tracer (clang 14) crashes on the static TLS of the
    // RDKit libraries the chemistry module brings in; a child that opened it
    // is checked by everything but the leak scan.
    if (__lsan_do_recoverable_leak_check && !ChemEngineLoaded() &&
        __lsan_do_recoverable_leak_check())
      code = 23;
    ::_exit(code);
  }
  ::close(fds[1]);
  std::string buffer;
  bool gotResult = false, hung = false;
  char chunk[65536];
  for (;;) {
    pollfd pfd{fds[0], POLLIN, 0};
    // The timeout limits silence, not the whole run: each read starts it afresh. With 10 seconds a
    // run may take minutes, as long as something arrives every 10 seconds.
    const int ready = ::poll(&pfd, 1, timeoutSeconds * 1000);
    if (ready == 0) {
      hung = true;
      ::kill(child, SIGKILL);
      break;
    }
    // A failed poll, for instance one interrupted by a signal, is tried again.
    if (ready < 0) continue;
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    // The read ends when the child has closed its side, which shows only because the parent closed
    // its own copy of the write end above.
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t start = 0, end;
    // A read may end in the middle of a line. After "E lup 3 4\nE lu" the first event is taken and
    // "E lu" stays in the buffer for the next read.
    while ((end = buffer.find('\n', start)) != std::string::npos) {
      const std::string line = buffer.substr(start, end - start);
      start = end + 1;
      if (line.rfind("E ", 0) == 0) {
        TEvent e;
        if (ParseEvent(line.substr(2), e)) out.Events.push_back(e);
      } else if (line == "S") {
        // "S" follows the "E" line of its event, so the skipped one is the last received. The "R"
        // line doesn't carry this list.
        if (!out.Events.empty()) out.Run.Skipped.push_back(out.Events.size() - 1);
      } else if (line.rfind("R ", 0) == 0) {
        std::istringstream in(line.substr(2));
        TRunResult& r = out.Run;
        in >> r.Events >> r.Failed >> r.FailedAt >> r.Restarts >> r.Saves >> r.FailedSaves >>
            r.Completions >> r.Models >> r.Rule;
        std::string rest;
        std::getline(in, rest);
        // What getline returns starts with the space that separates rule and message, and that one
        // character is dropped.
        r.Message = Unescape(rest.empty() ? rest : rest.substr(1));
        if (r.Rule == "-") r.Rule.clear();
        gotResult = true;
      }
    }
    buffer.erase(0, start);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Tested before the signal, because a hung child was killed from here and would otherwise be
  // reported as a death by SIGKILL.
  if (hung) {
    out.Died = true;
    out.Death = "no progress for " + std::to_string(timeoutSeconds) + " seconds (a hang)";
  } else if (WIFSIGNALED(status)) {
    out.Died = true;
    out.Death = std::string("killed by signal ") + strsignal(WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    out.Died = true;
    out.Death = "exit status " + std::to_string(WEXITSTATUS(status)) +
                (WEXITSTATUS(status) == 23 ? " (a leak report)" : " (a sanitizer report)");
  } else if (!gotResult) {
    out.Died = true;
    out.Death = "no result";
  }
  // A child that died may have sent no result, so the count comes from the events received,
  // including the one under way.
  if (out.Died) out.Run.Events = out.Events.size();
  return out;
}

}  // namespace

// ---------------------------------------------------------------- script lines

std::string ScriptLine(const TEvent& e) {
  auto n = [](int32_t v) { return std::to_string(v); };
  switch (e.Kind) {
    case TEventKind::Command:
      return "command " + n(e.A);
    case TEventKind::Key:
      return "key " + e.Text;
    case TEventKind::LDown:
      return "ldown " + n(e.A) + " " + n(e.B);
    case TEventKind::LUp:
      return "lup " + n(e.A) + " " + n(e.B);
    case TEventKind::Drag:
      return "drag " + n(e.A) + " " + n(e.B) + " " + n(e.C) + " " + n(e.D);
    case TEventKind::RDown:
      return "rdown " + n(e.A) + " " + n(e.B);
    case TEventKind::Answer:
      // The clamp keeps the index within the table: 7 is written as "cancel".
      return std::string("answer ") + kAnswers[std::clamp(e.A, 0, 2)];
    case TEventKind::Dialog:
      // An empty path means a cancelled dialog, and ParseEvent turns "cancel" back into an empty
      // text.
      return "dialog " + (e.Text.empty() ? "cancel" : THeadlessSystem::Quote(e.Text));
    case TEventKind::Client:
      return "client " + n(e.A) + " " + n(e.B);
    case TEventKind::Tick:
      return "tick " + n(e.A);
    case TEventKind::Paint:
      return "png paint.png";
    case TEventKind::Hover:
      return e.A ? "hover " + n(e.A) : "hover none";
    case TEventKind::Popup:
      return "popup " + THeadlessSystem::Quote(e.Text);
    case TEventKind::Close:
      return "close";
  }
  return "";
}

bool ParseEvent(const std::string& line, TEvent& e) {
  // The replay's own parser decides what a line is; here its words become
  // an event.
  std::istringstream in(line);
  std::vector<TScriptLine> lines;
  std::string error;
  // Text that doesn't parse to exactly one script line is refused, and e is left as it was.
  if (!ParseScript(in, lines, error) || lines.size() != 1) return false;
  const std::vector<std::string>& w = lines.front().Words;
  static const std::map<std::string, TEventKind> kWords = {
      {"command", TEventKind::Command}, {"key", TEventKind::Key},
      {"ldown", TEventKind::LDown},     {"lup", TEventKind::LUp},
      {"drag", TEventKind::Drag},       {"rdown", TEventKind::RDown},
      {"answer", TEventKind::Answer},   {"dialog", TEventKind::Dialog},
      {"client", TEventKind::Client},   {"tick", TEventKind::Tick},
      {"png", TEventKind::Paint},       {"hover", TEventKind::Hover},
      {"popup", TEventKind::Popup},     {"close", TEventKind::Close},
  };
  auto it = kWords.find(w[0]);
  if (it == kWords.end()) return false;  // screen, dump, clipboard: no user's doing
  // Clears what an earlier event left in e, so "hover none" and numbers not given come out as 0.
  e = TEvent{};
  e.Kind = it->second;
  int32_t* numbers[] = {&e.A, &e.B, &e.C, &e.D};
  switch (e.Kind) {
    case TEventKind::Key:
    case TEventKind::Popup:
      e.Text = w[1];
      break;
    case TEventKind::Dialog:
      e.Text = w[1] == "cancel" ? "" : w[1];
      break;
    case TEventKind::Answer:
      e.A = w[1] == "yes" ? 0 : w[1] == "no" ? 1 : 2;
      break;
    case TEventKind::Command:
      ScriptCommandId(w[1], e.A);
      break;
    case TEventKind::Hover:
      if (w[1] != "none") ScriptCommandId(w[1], e.A);
      break;
    case TEventKind::Paint:
    case TEventKind::Close:
      break;
    default:
      // Word 0 is the command, so word k fills number k - 1: "drag 10 20 30 40" gives A = 10, B =
      // 20, C = 30 and D = 40.
      for (size_t k = 1; k < w.size(); ++k) ScriptNumber(w[k], *numbers[k - 1]);
  }
  return true;
}

// ---------------------------------------------------------------- runs

namespace {

// The events of a seed, made one by one from the program as it stands.
class TSeedEvents {
 public:
  TSeedEvents(uint32_t seed, size_t count, std::vector<TEvent>* made)
      : Seed(seed), Count(count), Made(made) {}
  bool operator()(TProgram& p, TEvent& e) {
    // Count limits the events handed out, not the calls of Next, so the run may end with some
    // still pending.
    if (Given == Count) return false;
    // One generator for the run: it sees the program across restarts.
    if (!Generator) Generator = std::make_unique<TGenerator>(Seed, p);
    // Next may queue answers and dialog outcomes ahead of the event that asks for them. Drawing
    // again only when the queue is empty keeps such a group together.
    if (Pending.empty()) Generator->Next(Pending);
    e = Pending.front();
    Pending.pop_front();
    // Recorded before the event runs, so after a failure the last entry is the event that caused
    // it.
    if (Made) Made->push_back(e);
    ++Given;
    return true;
  }

 private:
  uint32_t Seed;
  size_t Count, Given = 0;
  std::vector<TEvent>* Made;
  std::unique_ptr<TGenerator> Generator;
  std::deque<TEvent> Pending;
};

// A given list of events.
class TListEvents {
 public:
  explicit TListEvents(const std::vector<TEvent>& events) : Events(events) {}
  bool operator()(TProgram&, TEvent& e) {
    if (Next == Events.size()) return false;
    e = Events[Next++];
    return true;
  }

 private:
  // Only a reference, so the caller's list must stay unchanged until the run is over.
  const std::vector<TEvent>& Events;
  size_t Next = 0;
};

}  // namespace

TRunResult RunSeed(uint32_t seed, size_t count, std::vector<TEvent>& events) {
  events.clear();
  return Run(TSeedEvents(seed, count, &events));
}

TRunResult RunEvents(const std::vector<TEvent>& events) { return Run(TListEvents(events)); }

TIsolatedResult RunSeedIsolated(uint32_t seed, size_t count, int32_t timeoutSeconds) {
  // No list is passed, because the child would fill its own copy of it; the parent collects the
  // events from the pipe.
  return Isolated([&] { return Run(TSeedEvents(seed, count, nullptr)); }, timeoutSeconds);
}

TIsolatedResult RunEventsIsolated(const std::vector<TEvent>& events, int32_t timeoutSeconds) {
  return Isolated([&] { return Run(TListEvents(events)); }, timeoutSeconds);
}

// A death comes first, as it may have left no result to read. All deaths give the same word
// whatever their cause, and an empty string means the run passed.
std::string Signature(const TIsolatedResult& r) {
  if (r.Died) return "died";
  if (r.Run.Failed) return r.Run.Rule;
  return "";
}
