// Helpers of the shape tests: structures built by hand as the builder
// leaves them, a device context that records what is drawn, and a small
// window system that records message boxes, timers and the clipboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/backend.h"
#include "platform/window.h"

enum class TSide { Left, Right, Top, Bottom };

// Atoms on the builder's 30-pixel lattice with their tree links, bond
// counts and free electrons as after bonding.
class TStructureMaker {
 public:
  TIArray<TAtom> Atoms;

  // The first atom, cell at (x, y).
  int32_t Start(int32_t element, int32_t x, int32_t y);
  // A new atom on the given side of target, the target's child.
  int32_t Attach(int32_t target, int32_t element, TSide side, int32_t order = 1);
  // Makes a new atom next to a lone first atom, which becomes its child:
  // what a drop onto a lone hydrogen or halogen does.
  int32_t AttachAsParent(int32_t lone, int32_t element, TSide side);
  // A ring template at the builder anchor (300, 150): 6 aromatic,
  // 60 cyclohexane, 5 cyclopentane, 4 cyclobutane. Electrons are as
  // the template gives them; with hydrogens, one goes on every free side.
  void Ring(int32_t kind, bool hydrogens = true);
  // Links parent and child and counts the bond on both; order electrons
  // come off each side.
  void Link(int32_t parent, int32_t child, int32_t order = 1);
  TAtom& operator[](int32_t i) { return *Atoms[i]; }
};

// The usual molecules, first atom's cell at (185, 135) unless said.
TIArray<TAtom> Methane(int32_t x = 185, int32_t y = 135);
TIArray<TAtom> Water();
// The first carbon with the second to its left, hydrogens on the free sides.
TIArray<TAtom> Ethane();
TIArray<TAtom> Ammonia();
// Ring templates with a hydrogen on every free electron.
TIArray<TAtom> Benzene();
TIArray<TAtom> Cyclohexane();
TIArray<TAtom> Cyclopentane();
TIArray<TAtom> Cyclobutane();

// ---------------------------------------------------------------- drawing

class TFakeBitmap : public TBitmap {
 public:
  TFakeBitmap(std::string name, int32_t w, int32_t h) : Name(std::move(name)), W(w), H(h) {}
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  std::string Name;
  int32_t W, H;
};

struct TDrawCall {
  explicit TDrawCall(std::string op, TRect r = {}, TColor colour = {})
      : Op(std::move(op)), R(r), Colour(colour) {}
  std::string
      Op;  // "fill", "disc", "sphere", "lobe", "stick", "bitmap", "copy", "line", "text", "small"
  TRect R{};  // fill, disc; copy: (x, y, x + w, y + h) of the target
  TColor Colour{};
  std::string Picture;
  TPoint Source{};
  const TDC* From = nullptr;
  std::string Text;   // small
  int32_t Width = 0;  // stick, lobe: R is (a.X, a.Y, b.X, b.Y), base to tip
  int32_t Alpha = 255;
};

class TRecordingDC : public TImageDC {
 public:
  TRecordingDC(int32_t w, int32_t h, std::vector<TDrawCall>* sink = nullptr)
      : W(w), H(h), Sink(sink ? sink : &Own) {}
  std::vector<TDrawCall>& Calls() { return *Sink; }
  // The balls drawn, in order.
  std::vector<TDrawCall> Discs() const;

  void FillWhite(const TRect& r) override { Sink->push_back(TDrawCall("fill", r)); }
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override { Sink->push_back(TDrawCall("line")); }
  void Polyline(const std::vector<TPoint>&) override { Sink->push_back(TDrawCall("line")); }
  void TextOut(int32_t, int32_t, const std::string&) override {
    Sink->push_back(TDrawCall("text"));
  }
  bool SetTransparent(bool) override { return false; }
  void Disc(const TRect& r, TColor colour) override {
    Sink->push_back(TDrawCall("disc", r, colour));
  }
  void Sphere(const TRect& r, TColor colour) override {
    Sink->push_back(TDrawCall("sphere", r, colour));
  }
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override {
    Sink->push_back(TDrawCall("stick", {a.X, a.Y, b.X, b.Y}, colour));
    Sink->back().Width = width;
  }
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override {
    Sink->push_back(TDrawCall("lobe", {base.X, base.Y, tip.X, tip.Y}, colour));
    Sink->back().Width = width;
    Sink->back().Alpha = alpha;
  }
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override {
    Sink->push_back(TDrawCall("small", {x, y, x, y}));
    Sink->back().Text = text;
  }
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  void SetOrigin(int32_t x, int32_t y) override { At = {x, y}; }
  TPoint Origin() const override { return At; }
  std::unique_ptr<TBitmap> TakeBitmap() const override {
    return std::make_unique<TFakeBitmap>("image", W, H);
  }

 private:
  int32_t W, H;
  TPoint At;
  std::vector<TDrawCall> Own;
  std::vector<TDrawCall>* Sink;
};

// ---------------------------------------------------------------- system

class TFakeSystem : public TWindowSystem {
 public:
  TFakeSystem() { SetWindowSystem(this); }
  ~TFakeSystem() override { SetWindowSystem(nullptr); }

  struct TMessage {
    std::string Text, Caption;
    TMessageKind Kind;
  };
  struct TTimer {
    TWindow* Window;
    int32_t Id, Milliseconds;
  };
  TRect Window{0, 0, 1000, 700};
  std::vector<TMessage> Messages;
  std::vector<TTimer> Timers;   // running
  std::vector<int32_t> Killed;  // ids, in order
  // What was drawn into every image made, in order of making; the log
  // outlives the image.
  struct TImageLog {
    int32_t Width, Height;
    std::vector<TDrawCall> Calls;
  };
  std::vector<std::unique_ptr<TImageLog>> Images;
  std::vector<TDrawCall> WindowCalls;  // drawn through client contexts
  std::unique_ptr<TBitmap> Clipboard;
  bool ClipboardOpens = true;

  void CreatePeer(TWindow&) override {}
  void DestroyPeer(TWindow&) override {}
  void ShowWindow(TWindow&, bool) override {}
  TRect ClientRect(const TWindow&) override { return {0, 0, Window.Width(), Window.Height()}; }
  TRect WindowRect(const TWindow&) override { return Window; }
  void Invalidate(TWindow&, bool) override {}
  std::unique_ptr<TDC> ClientDC(TWindow&) override {
    return std::make_unique<TRecordingDC>(Window.Width(), Window.Height(), &WindowCalls);
  }
  TRect ScreenRect() override { return {0, 0, 1024, 768}; }
  void SetFrameGeometry(TFrameWindow&, const TRect&) override {}
  void SetClientWindow(TFrameWindow&, TWindow*) override {}
  void SetCaption(TFrameWindow&, const std::string&) override {}
  void SetHintText(TFrameWindow&, const std::string&) override {}
  void SetIcon(TFrameWindow&, const std::string&) override {}
  void AssignMenu(TFrameWindow&, const TMenuResource&) override {}
  void GreyMenuEntry(TFrameWindow&, int32_t) override {}
  void AddToolButton(TFrameWindow&, int32_t, const std::string&) override {}
  TAnswer MessageBox(TWindow*, const std::string& text, const std::string& caption,
                     TMessageKind kind) override {
    Messages.push_back({text, caption, kind});
    return TAnswer::Ok;
  }
  bool FileDialog(TWindow&, bool, TFileDialogData&) override { return false; }
  std::unique_ptr<TBitmap> LoadPicture(const std::string& name) override {
    return std::make_unique<TFakeBitmap>(name, 20, 20);
  }
  std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) override {
    Images.push_back(std::make_unique<TImageLog>(TImageLog{width, height, {}}));
    return std::make_unique<TRecordingDC>(width, height, &Images.back()->Calls);
  }
  int32_t LoadCursor(const std::string&) override { return 0; }
  int32_t SetCursor(int32_t) override { return 0; }
  void DestroyCursor(int32_t) override {}
  void SetCapture(TWindow&) override {}
  void ReleaseCapture() override {}
  bool SetTimer(TWindow& w, int32_t id, int32_t ms) override {
    Timers.push_back({&w, id, ms});
    return true;
  }
  void KillTimer(TWindow& w, int32_t id) override;
  bool SetClipboardBitmap(TWindow&, std::unique_ptr<TBitmap> picture) override {
    if (!ClipboardOpens) return false;
    Clipboard = std::move(picture);
    return true;
  }
  void Help(TWindow&, const std::string&, THelpRequest) override {}
  void ShowSplash(const std::string&) override {}
  void HideSplash() override {}
  void Sleep(int32_t) override {}
  int64_t NowSeconds() override { return 1234; }
  void SetAccelerators(const std::vector<TAccelerator>&) override {}
  int Run(TApplication&) override { return 0; }
  void Quit(int) override {}
};
