#include "tools/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "model/connectivity.h"
#include "platform/record/scripted_system.h"
#include "resources/tables.h"
#include "resources/translate.h"
#include "shell/app.h"

namespace {

bool ToInt(const std::string& s, int32_t& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || n < -1000000 || n > 1000000) return false;
  v = static_cast<int32_t>(n);
  return true;
}

bool CommandId(const std::string& s, int32_t& id) {
  if (ToInt(s, id)) return true;
  id = CommandByName(s);
  return id != 0;
}

// Expected word count (including the command) and whether the arguments
// are numbers, for each script command.
struct TSyntax {
  const char* Name;
  int32_t Words;
  bool Numeric;
};
const TSyntax kSyntax[] = {
    {"screen", 3, true},    {"client", 3, true},  {"command", 2, false},  {"key", 2, false},
    {"ldown", 3, true},     {"lup", 3, true},     {"rdown", 3, true},     {"drag", 5, true},
    {"answer", 2, false},   {"dialog", 2, false}, {"hover", 2, false},    {"popup", 2, false},
    {"tick", 2, true},      {"dump", 1, false},   {"png", 2, false},      {"clipboard", 2, false},
    {"close", 1, false},    {"open", 2, false},   {"dropfile", 2, false}, {"ratio", 2, true},
    {"language", 2, false}, {"wheel", 4, true},   {"dblclick", 3, true},  {"move", 3, true},
    {"wait", 2, true},
};

std::string Json(const std::string& s) { return TScriptedSystem::Quote(s); }

template <size_t N>
std::string JsonArray(const int32_t (&a)[N]) {
  std::string s = "[";
  for (size_t i = 0; i < N; ++i) s += (i ? "," : "") + std::to_string(a[i]);
  return s + "]";
}

std::string StructureJson(const TBondWindow& win) {
  const TBondStructure& w = win.Structure;
  std::ostringstream o;
  o << "{\"Modified\": " << w.Modified() << ", \"Completed\": " << w.Completed()
    << ", \"RingLock\": " << w.RingLock() << ", \"LastBonded\": " << w.LastBonded()
    << ", \"History\": " << w.HistorySize() << ", \"Redo\": " << w.RedoSize() << ", \"Atoms\": [";
  const std::vector<int32_t> formal = FormalCharges(w);
  for (size_t i = 0; i < w.Atoms().size(); ++i) {
    const TAtom& a = w.Atoms()[i];
    o << (i ? ", " : "") << "{\"X\": " << a.X << ", \"Y\": " << a.Y
      << ", \"FreeElectrons\": " << a.FreeElectrons
      << ", \"ElectronsNeeded\": " << a.ElectronsNeeded << ", \"Parent\": " << a.Parent
      << ", \"BondCount\": " << a.BondCount << ", \"Charge\": " << a.Charge
      << ", \"Children\": " << JsonArray(a.Children) << ", \"Links3D\": " << JsonArray(a.Links3D)
      << ", \"Element\": " << a.Element << ", \"Bonded\": " << a.Bonded
      << ", \"DotBlocked\": " << JsonArray(a.DotBlocked) << ", \"FormalCharge\": " << formal[i]
      << "}";
  }
  o << "], \"Bonds\": [";
  for (size_t i = 0; i < w.Bonds().size(); ++i) {
    const TBondLine& b = w.Bonds()[i];
    std::string kind = BondKindName(b.Kind);
    o << (i ? ", " : "") << "{\"X1\": " << b.X1 << ", \"X2\": " << b.X2 << ", \"Y1\": " << b.Y1
      << ", \"Y2\": " << b.Y2 << ", \"Kind\": " << Json(kind) << "}";
  }
  o << "], \"Brackets\": [";
  for (size_t i = 0; i < w.Brackets().size(); ++i) {
    const TBrackett& b = w.Brackets()[i];
    o << (i ? ", " : "") << "{\"Left\": " << b.Left << ", \"Right\": " << b.Right
      << ", \"Top\": " << b.Top << ", \"Bottom\": " << b.Bottom << ", \"Charge\": " << b.Charge
      << "}";
  }
  o << "]";
  if (auto* p = dynamic_cast<const TPracticeWindow*>(&win)) {
    o << ", \"MoleculeIndex\": " << p->Lessons.MoleculeIndex << ", \"LessonText\": [";
    for (size_t i = 0; i < p->Lessons.LessonText.size(); ++i)
      o << (i ? ", " : "") << Json(Tr(p->Lessons.LessonText[i]));  // as the window shows it
    o << "]";
  }
  o << "}";
  return o.str();
}

// The view's zoom to two decimals, written as the shortest number.
std::string ZoomText(double zoom) {
  const long hundredths = std::lround(zoom * 100);
  std::string text = std::to_string(hundredths / 100);
  if (const long rest = hundredths % 100) {
    text += "." + std::to_string(rest / 10);
    if (rest % 10) text += std::to_string(rest % 10);
  }
  return text;
}

std::string ShapeJson(const TShapeWindow& view) {
  const TShapeModel& s = view.Shape;
  std::ostringstream o;
  o << "{\"SizeFactor\": " << s.SizeFactor << ", \"Animating\": " << s.Animating
    << ", \"CentreX\": " << s.CentreX << ", \"CentreY\": " << s.CentreY
    << ", \"CentreZ\": " << s.CentreZ << ", \"MinX\": " << s.MinX << ", \"MaxX\": " << s.MaxX
    << ", \"MinY\": " << s.MinY << ", \"MaxY\": " << s.MaxY << ", \"MinZ\": " << s.MinZ
    << ", \"MaxZ\": " << s.MaxZ << ", \"RealGeometry\": " << s.RealGeometry;
  // What the view says the real geometry is, only where it shows one.
  if (s.RealGeometry) o << ", \"GeometryNote\": " << Json(view.GeometryNote());
  // The line naming the shape, while the view shows one.
  if (!view.ShapeText.empty()) o << ", \"ShapeText\": " << Json(view.ShapeText);
  o << ", \"Zoom\": " << ZoomText(view.Zoom) << ", \"Model\": [";
  for (size_t i = 0; i < s.Model.size(); ++i) {
    const TModelAtom& m = *s.Model[i];
    // Atom: the structure's atom the entry holds the place of (the list
    // is in depth order), so a check can match lone pairs and angles.
    o << (i ? ", " : "") << "{\"Element\": " << m.Element << ", \"X\": " << m.X
      << ", \"Y\": " << m.Y << ", \"Z\": " << m.Z << ", \"Atom\": " << m.Atom << "}";
  }
  o << "], \"LonePairs\": [";
  for (size_t i = 0; i < s.LonePairs.size(); ++i) {
    const TLonePair& p = *s.LonePairs[i];
    o << (i ? ", " : "") << "{\"Atom\": " << p.Atom << ", \"X\": " << p.X << ", \"Y\": " << p.Y
      << ", \"Z\": " << p.Z << "}";
  }
  // The labels Show|Angles writes, by the structure's atoms.
  o << "], \"AngleLabels\": [";
  const auto labels = view.AngleLabels();
  for (size_t i = 0; i < labels.size(); ++i)
    o << (i ? ", " : "") << "{\"Centre\": " << labels[i].Centre << ", \"A\": " << labels[i].A
      << ", \"B\": " << labels[i].B << ", \"Text\": " << Json(labels[i].Text) << "}";
  o << "], \"ShowAngles\": " << view.ShowAngles << ", \"ShowLonePairs\": " << view.ShowLonePairs
    << ", \"Style\": " << Json(TShapeWindow::StyleName(view.Style));
  // What the last paint put on screen, in view pixels.
  o << ", \"Drawn\": {\"Balls\": [";
  for (size_t i = 0; i < view.Drawn.Balls.size(); ++i) {
    const TShapeWindow::TDrawnBall& b = view.Drawn.Balls[i];
    o << (i ? ", " : "") << "{\"Atom\": " << b.Atom << ", \"X\": " << b.X << ", \"Y\": " << b.Y
      << ", \"R\": " << b.R << "}";
  }
  o << "], \"Sticks\": [";
  for (size_t i = 0; i < view.Drawn.Sticks.size(); ++i) {
    const TShapeWindow::TDrawnStick& s = view.Drawn.Sticks[i];
    o << (i ? ", " : "") << "{\"A\": " << s.A << ", \"B\": " << s.B << ", \"Order\": " << s.Order
      << "}";
  }
  o << "], \"Labels\": [";
  for (size_t i = 0; i < view.Drawn.Labels.size(); ++i) {
    const TShapeWindow::TDrawnLabel& l = view.Drawn.Labels[i];
    o << (i ? ", " : "") << "{\"Text\": " << Json(l.Text) << ", \"Left\": " << l.Left
      << ", \"Top\": " << l.Top << ", \"Right\": " << l.Right << ", \"Bottom\": " << l.Bottom
      << "}";
  }
  o << "]}}";
  return o.str();
}

// What a screen reader hears of a window: its accessible name and description.
std::string AccessibleJson(const TScriptedSystem& ws, const TWindow& w) {
  return "{\"name\": " + Json(ws.AccessibleName(w)) +
         ", \"description\": " + Json(ws.AccessibleDescription(w)) + "}";
}

std::string StateJson(const TFrame& f, const TScriptedSystem& ws) {
  const TBondWindow* mode = f.ModeWindow();
  const char* window = f.OrganicMode() ? "organic" : f.PracticeMode() ? "lab" : "builder";
  const char* focus = ws.ToolBoxFocused() ? "toolbox" : f.ShapeMode() ? "view" : "board";
  const TPoint* cursor = mode->Hand().Shown ? &mode->Hand().At : nullptr;
  std::ostringstream o;
  o << "{\"menu\": " << Json(ws.Menu() ? ws.Menu()->Name : "")
    << ", \"caption\": " << Json(ws.Caption()) << ", \"hint\": " << Json(ws.Hint())
    << ", \"PracticeMode\": " << f.PracticeMode() << ", \"OrganicMode\": " << f.OrganicMode()
    << ", \"ShapeMode\": " << f.ShapeMode() << ", \"window\": " << Json(window)
    << ", \"focus\": " << Json(focus) << ", \"cursor\": "
    << (cursor
            ? "{\"X\": " + std::to_string(cursor->X) + ", \"Y\": " + std::to_string(cursor->Y) + "}"
            : std::string("null"))
    << ", \"structure\": " << StructureJson(*mode) << ", \"shape\": " << ShapeJson(*f.ShapeWin())
    << ", \"language\": " << Json(Language())
    << ", \"accessible\": {\"board\": " << AccessibleJson(ws, *mode)
    << ", \"view\": " << AccessibleJson(ws, *f.ShapeWin()) << "}}";
  return o.str();
}

}  // namespace

bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          w += line[i++];
        }
      }
      if (!closed) {
        error = "unterminated quotes";
        return false;
      }
      words.push_back(w);
    } else {
      std::string w;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        w += line[i++];
      words.push_back(w);
    }
  }
  return true;
}

bool ScriptNumber(const std::string& word, int32_t& value) { return ToInt(word, value); }

bool ScriptCommandId(const std::string& word, int32_t& id) { return CommandId(word, id); }

bool ParseScript(std::istream& in, std::vector<TScriptLine>& lines, std::string& error) {
  std::string text;
  int32_t number = 0;
  bool othersSeen = false;
  int32_t opened = 0;
  while (std::getline(in, text)) {
    ++number;
    TScriptLine line{number, {}};
    std::string why;
    if (!Tokenize(text, line.Words, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (line.Words.empty()) continue;
    const std::string& cmd = line.Words[0];
    const TSyntax* syntax = nullptr;
    for (const TSyntax& s : kSyntax)
      if (cmd == s.Name) syntax = &s;
    auto fail = [&](const std::string& msg) {
      error = "line " + std::to_string(number) + ": " + msg;
      return false;
    };
    if (!syntax) return fail("unknown command '" + cmd + "'");
    if (static_cast<int32_t>(line.Words.size()) != syntax->Words)
      return fail("'" + cmd + "' takes " + std::to_string(syntax->Words - 1) + " argument(s)");
    int32_t v = 0;
    if (syntax->Numeric)
      for (size_t i = 1; i < line.Words.size(); ++i)
        if (!ToInt(line.Words[i], v)) return fail("'" + line.Words[i] + "' is not a number");
    if (cmd == "screen" && othersSeen) return fail("'screen' must come before other commands");
    // The command line is read before anything happens, once.
    if (cmd == "open" && othersSeen) return fail("'open' must come before other commands");
    if (cmd == "open" && opened++) return fail("'open' only once");
    if ((cmd == "screen" || cmd == "client") &&
        (!ToInt(line.Words[1], v) || v <= 0 || !ToInt(line.Words[2], v) || v <= 0))
      return fail("sizes must be positive");
    if (cmd == "ratio" && (!ToInt(line.Words[1], v) || v < 1 || v > 4))
      return fail("a ratio is 1 to 4");
    if (cmd == "wait" && (!ToInt(line.Words[1], v) || v < 0 || v > 1000000))
      return fail("wait out of range");
    if (cmd == "tick" && (!ToInt(line.Words[1], v) || v < 0 || v > 100000))
      return fail("tick count out of range");
    if (cmd == "command" && !CommandId(line.Words[1], v))
      return fail("unknown command '" + line.Words[1] + "'");
    if (cmd == "hover" && line.Words[1] != "none" && !CommandId(line.Words[1], v))
      return fail("unknown command '" + line.Words[1] + "'");
    if (cmd == "answer" && line.Words[1] != "yes" && line.Words[1] != "no" &&
        line.Words[1] != "cancel")
      return fail("answer yes, no or cancel");
    if (cmd == "language" &&
        std::find(Languages().begin(), Languages().end(), line.Words[1]) == Languages().end())
      return fail("language en, de, fr or es");
    if (cmd != "screen" && cmd != "open" && cmd != "language") othersSeen = true;
    lines.push_back(std::move(line));
  }
  return true;
}

int RunScript(TScriptedSystem& ws, const std::vector<TScriptLine>& lines, std::ostream& out,
              std::string& error) {
  TMyApp app("Tarvik");
  // A script speaks English unless it says otherwise, whatever the system's.
  SetLanguage("en");
  size_t i = 0;
  // The screen, the file to open and a language before anything else hold
  // from the start.
  for (; i < lines.size() && (lines[i].Words[0] == "screen" || lines[i].Words[0] == "open" ||
                              lines[i].Words[0] == "language");
       ++i) {
    if (lines[i].Words[0] == "open") {
      app.OpenAtStart = lines[i].Words[1];
      continue;
    }
    if (lines[i].Words[0] == "language") {
      SetLanguage(lines[i].Words[1]);
      continue;
    }
    int32_t w = 0, h = 0;
    ToInt(lines[i].Words[1], w);
    ToInt(lines[i].Words[2], h);
    ws.SetScreen(w, h);
  }
  app.InitInstance();
  TFrame& frame = *app.Frame();

  for (; i < lines.size(); ++i) {
    if (ws.Closed()) break;  // the program has ended; the rest is not heard
    const std::vector<std::string>& w = lines[i].Words;
    const std::string& cmd = w[0];
    int32_t a[4] = {0, 0, 0, 0};
    for (size_t k = 1; k < w.size() && k <= 4; ++k) ToInt(w[k], a[k - 1]);
    const int32_t closes = app.CloseRequests();
    TWindow* client = frame.GetClientWindow();

    if (cmd == "language") {
      SetLanguage(w[1]);
    } else if (cmd == "client") {
      ws.SetClientSize(a[0], a[1]);
    } else if (cmd == "ratio") {
      ws.SetPixelRatio(a[0]);
    } else if (cmd == "command") {
      int32_t id = 0;
      CommandId(w[1], id);
      app.RouteCommand(id);
    } else if (cmd == "key") {
      ws.Key(w[1]);
    } else if (cmd == "ldown") {
      ws.LeftDown(a[0], a[1]);
    } else if (cmd == "lup") {
      ws.LeftUp(a[0], a[1]);
    } else if (cmd == "drag") {
      ws.LeftDown(a[0], a[1]);
      ws.LeftUp(a[2], a[3]);
    } else if (cmd == "wait") {
      ws.Wait(a[0]);
    } else if (cmd == "rdown") {
      ws.RightDown(a[0], a[1]);
    } else if (cmd == "move") {
      ws.MoveWithButton(a[0], a[1]);
    } else if (cmd == "dblclick") {
      ws.DoubleClick(a[0], a[1]);
    } else if (cmd == "wheel") {
      ws.Wheel(a[0], a[1], a[2]);
    } else if (cmd == "answer") {
      ws.QueueAnswer(w[1] == "yes" ? TAnswer::Yes : w[1] == "no" ? TAnswer::No : TAnswer::Cancel);
    } else if (cmd == "dialog") {
      ws.QueueDialog(w[1] != "cancel", w[1]);
    } else if (cmd == "hover") {
      int32_t id = 0;
      if (w[1] == "none")
        frame.MenuClosed();
      else if (CommandId(w[1], id))
        frame.MenuSelect(id);
    } else if (cmd == "popup") {
      const TMenuResource* menu = ws.Menu();
      const TMenuItem* found = nullptr;
      if (menu)
        for (const TMenuItem& item : menu->Bar)
          if (item.IsPopup() && (item.Text == w[1] || item.Text == Tr(w[1]))) found = &item;
      if (found) {
        ws.ClearGreyed();
        // A popup within the popup (Show|Style) is written as its title,
        // "popup", and then its own entries.
        auto entries = [&](const std::vector<TMenuItem>& popup, auto& self) -> void {
          for (const TMenuItem& e : popup) {
            if (e.IsSeparator()) {
              out << "separator\n";
              continue;
            }
            if (e.IsPopup()) {
              out << "entry 0 " << Json(e.Text) << " popup\n";
              self(e.Popup, self);
              continue;
            }
            out << "entry " << e.Id << " " << Json(e.Text) << " "
                << (app.CommandEnabled(e.Id) ? "enabled" : "grey");
            if (e.Checkable) out << (frame.IsChecked(e.Id) ? " checked" : " unchecked");
            out << "\n";
          }
        };
        entries(found->Popup, entries);
      }
    } else if (cmd == "tick") {
      for (int32_t n = 0; n < a[0]; ++n) ws.TickTimers();
    } else if (cmd == "dump") {
      out << "state " << StateJson(frame, ws) << "\n";
    } else if (cmd == "png") {
      if (!client) continue;
      if (!ws.SaveWindowPicture(*client, w[1])) {
        error = "line " + std::to_string(lines[i].Number) + ": cannot write " + w[1];
        return 1;
      }
    } else if (cmd == "clipboard") {
      if (!ws.Clipboard()) {
        out << "clipboard empty\n";
      } else if (!ws.SaveClipboardPicture(w[1])) {
        error = "line " + std::to_string(lines[i].Number) + ": cannot write " + w[1];
        return 1;
      }
    } else if (cmd == "close") {
      app.CloseMainWindow(0);
    } else if (cmd == "dropfile") {
      frame.EvDropFile(w[1]);
    }
    if (app.CloseRequests() != closes)
      out << (app.LastCloseRefused() ? "close refused" : "closed") << "\n";
  }
  out.flush();
  return 0;
}
