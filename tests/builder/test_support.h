// Test doubles for the builder's drawing: a device context that writes
// down every call, and a headless window system whose pictures and
// cursors are known by name, so the drawing can be checked call by call
// without the program's picture files.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_system.h"
#include "platform/window.h"

// A picture that remembers which resource it stands for.
class TNamedBitmap : public TBitmap {
 public:
  TNamedBitmap(std::string name, int32_t w, int32_t h) : Name(std::move(name)), W(w), H(h) {}
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  std::string Name;
  int32_t W, H;
};

struct TSegment {
  int32_t X1, Y1, X2, Y2;
  bool operator==(const TSegment&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TSegment& s) {
  return os << "(" << s.X1 << "," << s.Y1 << ")-(" << s.X2 << "," << s.Y2 << ")";
}

// Every call as one line of text, e.g. "bitmap electron 117 106",
// "move 1 2", "line 3 4", "polyline 1,2 3,4", "text 5 6 4", "transparent 1".
class TRecordingDC : public TDC {
 public:
  explicit TRecordingDC(std::shared_ptr<std::vector<std::string>> log = nullptr)
      : Log(log ? std::move(log) : std::make_shared<std::vector<std::string>>()) {}

  void FillWhite(const TRect& r) override {
    Add("fill " + Num(r.Left) + " " + Num(r.Top) + " " + Num(r.Right) + " " + Num(r.Bottom));
  }
  void MoveTo(int32_t x, int32_t y) override {
    Pen = {x, y};
    Add("move " + Num(x) + " " + Num(y));
  }
  void LineTo(int32_t x, int32_t y) override {
    Segments.push_back({Pen.X, Pen.Y, x, y});
    Pen = {x, y};
    Add("line " + Num(x) + " " + Num(y));
  }
  void Polyline(const std::vector<TPoint>& points) override {
    std::string s = "polyline";
    for (const TPoint& p : points) s += " " + Num(p.X) + "," + Num(p.Y);
    Add(s);
  }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    Add("text " + Num(x) + " " + Num(y) + " " + text);
  }
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override {
    Add("small " + Num(x) + " " + Num(y) + " " + text);
  }
  bool SetTransparent(bool transparent) override {
    const bool was = Transparent;
    Transparent = transparent;
    Add(std::string("transparent ") + (transparent ? "1" : "0"));
    return was;
  }
  void Disc(const TRect& r, TColor) override {
    Add("disc " + Num(r.Left) + " " + Num(r.Top) + " " + Num(r.Right) + " " + Num(r.Bottom));
  }
  void Sphere(const TRect& r, TColor) override {
    Add("sphere " + Num(r.Left) + " " + Num(r.Top) + " " + Num(r.Right) + " " + Num(r.Bottom));
  }
  void Stick(TPoint a, TPoint b, int32_t width, TColor) override {
    Add("stick " + Num(a.X) + " " + Num(a.Y) + " " + Num(b.X) + " " + Num(b.Y) + " " + Num(width));
  }
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor, int32_t alpha) override {
    Add("lobe " + Num(base.X) + " " + Num(base.Y) + " " + Num(tip.X) + " " + Num(tip.Y) + " " +
        Num(width) + " " + Num(alpha));
  }
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override {
    const auto* named = dynamic_cast<const TNamedBitmap*>(&picture);
    Add("bitmap " + (named ? named->Name : std::string("?")) + " " + Num(x) + " " + Num(y));
  }
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC&, int32_t sx,
                 int32_t sy) override {
    Add("copy " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " from " + Num(sx) + " " +
        Num(sy));
  }

  const std::vector<std::string>& Calls() const { return *Log; }
  // The calls that start with the given word.
  std::vector<std::string> CallsOf(const std::string& word) const {
    std::vector<std::string> out;
    for (const std::string& c : *Log)
      if (c.rfind(word + " ", 0) == 0) out.push_back(c);
    return out;
  }

  std::shared_ptr<std::vector<std::string>> Log;
  std::vector<TSegment> Segments;
  bool Transparent = false;

 private:
  static std::string Num(int32_t v) { return std::to_string(v); }
  void Add(std::string s) { Log->push_back(std::move(s)); }
  TPoint Pen;
};

// The headless system with pictures and cursors by name. Window device
// contexts (the drag context), the capture and the cursor calls all write
// into Events, in the order they happen.
class TNamedSystem : public THeadlessSystem {
 public:
  TNamedSystem() : THeadlessSystem(nullptr) {}

  bool PicturesMissing = false;
  std::shared_ptr<std::vector<std::string>> Events = std::make_shared<std::vector<std::string>>();
  std::vector<std::string> LoadedCursors;
  int32_t Current = 0;      // the cursor in use
  int32_t CursorCalls = 0;  // SetCursor calls

  std::unique_ptr<TBitmap> LoadPicture(const std::string& name) override {
    if (PicturesMissing) return nullptr;
    if (name == "electron") return std::make_unique<TNamedBitmap>(name, 3, 3);
    if (name == "bitmap_2") return std::make_unique<TNamedBitmap>(name, 14, 14);
    return std::make_unique<TNamedBitmap>(name, 20, 20);
  }
  std::unique_ptr<TDC> ClientDC(TWindow&) override {
    Events->push_back("dc");
    return std::make_unique<TRecordingDC>(Events);
  }
  int32_t LoadCursor(const std::string& name) override {
    LoadedCursors.push_back(name);
    Events->push_back("load " + name);
    return 100 + static_cast<int32_t>(LoadedCursors.size());
  }
  int32_t SetCursor(int32_t cursor) override {
    ++CursorCalls;
    Events->push_back("cursor " + std::to_string(cursor));
    const int32_t was = Current;
    Current = cursor;
    return was;
  }
  void DestroyCursor(int32_t cursor) override {
    Events->push_back("destroy " + std::to_string(cursor));
  }
  void SetCapture(TWindow& w) override {
    Events->push_back("capture");
    THeadlessSystem::SetCapture(w);
  }
  void ReleaseCapture() override {
    Events->push_back("release");
    THeadlessSystem::ReleaseCapture();
  }
};
