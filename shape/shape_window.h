// The three-dimensional view: shows the model as balls and sticks, discs or
// space-filling balls ordered by depth, answers the arrow keys and the copy
// command, and runs the animation timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "shape/shape_commands.h"
#include "shape/shape_model.h"

// Show|Style: how the atoms and bonds are drawn.
enum class TDrawStyle {
  BallAndStick,  // smaller balls, a stick for each line of a bond
  Discs,         // balls as large as the model's bond lengths: bonded ones touch
  SpaceFilling,  // balls of the atoms' van der Waals radii
};

class TShapeWindow : public TWindow {
 public:
  explicit TShapeWindow(TWindow* parent);
  ~TShapeWindow() override;

  // Element colours of the discs and the legend.
  static TColor ElementColour(int32_t element);
  // The legend's symbol picture of an element; nullptr outside 0..8.
  static const char* LegendPicture(int32_t element);

  // The model the view shows and turns.
  TShapeModel Shape;
  // Show|Lone Pairs and Show|Angles, off at start; kept while the program runs.
  int32_t ShowLonePairs = 0;
  int32_t ShowAngles = 0;
  // Show|Style, ball and stick at start; kept while the program runs.
  TDrawStyle Style = TDrawStyle::BallAndStick;
  // The style as the dump writes it: "ball and stick", "discs", "space-filling".
  static const char* StyleName(TDrawStyle style);
  void SetStyle(TDrawStyle style);

  // What the last paint of the view put on screen, in view pixels: each
  // ball's centre and radius, and each bond drawn as sticks.
  struct TDrawnBall {
    int32_t Atom = -1;  // builder atom index
    int32_t X = 0, Y = 0, R = 0;
  };
  struct TDrawnStick {
    int32_t A = -1, B = -1;  // builder atom indices
    int32_t Order = 1;       // the number of sticks
  };
  struct TDrawnLabel {
    std::string Text;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // the text's box
  };
  struct TDrawn {
    std::vector<TDrawnBall> Balls;
    std::vector<TDrawnStick> Sticks;
    std::vector<TDrawnLabel> Labels;  // Show|Angles' labels
  };
  TDrawn Drawn;
  // The model as the view shows it, in its style and with what Show adds,
  // without the legend (as Copy), on a picture of the view's size (Export).
  void DrawPicture(TDC& dc);

  int32_t LegendDrawn[ELEMENT_COUNT] = {};
  int32_t ViewWidth = 0;
  int32_t ViewHeight = 0;
  TRect CopyRect{};
  // The off-screen image: the part of the view a drawing renews, so a
  // step of a small model does not clear and copy a whole large window.
  std::unique_ptr<TImageDC> OffscreenDC;
  // The discs' box as last drawn; empty when the next drawing is of all.
  TRect DrawnArea{};
  // The view's zoom: view pixels a model pixel. Fit is the zoom at which
  // the size-1 model's turning sphere spans two thirds of the shorter side
  // (clear of the legend), set for a new model, a new view size and the
  // double click; the wheel goes from half of it to the whole side.
  // Drawing and hit-testing apply it; the model keeps its own coordinates.
  double Zoom = 1;
  double Fit = 1;
  // The model's centre as built: drawn in the middle of the view.
  int32_t AnchorX = 0;
  int32_t AnchorY = 0;

  // A new model stops a running animation's timer with it.
  void BuildModel(const TBondStructure& structure, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  // Atoms made by hand, every bond single.
  void BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  // A new model is drawn about its centre in the middle of the view.
  void ModelBuilt();

  // A paint draws the legend and the model afresh, whatever was shown.
  bool PaintsWholePicture() const override { return true; }
  void Paint(TDC& dc, bool erase, const TRect& area) override;
  void DrawModel(TDC& dc);
  void DrawAtom(const TModelAtom& atom);
  void DrawLonePair(const TLonePair& pair);
  // One label of Show|Angles: the angle A-Centre-B (builder atom indices)
  // of the model on screen, as written.
  struct TAngleLabel {
    int32_t Centre = -1, A = -1, B = -1;
    std::string Text;
  };
  // The labels Show|Angles writes: one for each distinct angle of a
  // centre, where it finds room clear of every ball and other label; none
  // while it is off.
  std::vector<TAngleLabel> AngleLabels() const;
  // Where Show|Angles draws: each label's arc between its two bonds as
  // seen (about the centre, from one direction to the other the short way,
  // in radians of the view) and the label's text box.
  struct TAngleMark {
    TAngleLabel Label;
    TPoint Centre;
    double Radius = 0, From = 0, Sweep = 0;
    TRect Box{};
  };
  std::vector<TAngleMark> AngleMarks() const;
  void DrawAngles();
  // Degrees with one decimal in the language's decimal mark and the
  // degree sign: "109.5°", "109,5°".
  static std::string AngleText(double degrees);
  void DrawLegendEntry(int32_t element, int32_t x, int32_t y);
  // Under Real Geometry, where its positions come from, in the user's
  // language ("" otherwise), and where the view writes it: the bottom left.
  std::string GeometryNote() const;
  TRect GeometryNoteRect() const;
  // The line on the view's bottom edge naming the shape of the model's
  // central atom ("Water: tetrahedral electron geometry, bent shape; ideal
  // 109.5°"), set by whoever knows the molecule's name; Real Geometry's
  // note stands on the line above it.
  std::string ShapeText;
  void SetShapeText(const std::string& text);
  TRect ShapeTextRect() const;
  void CopyModel();

  // The arrow keys: the model turns or moves and the view shows it.
  void RotateStep(TArrow direction);
  void MoveStep(TArrow direction);
  // Size|Increase and Decrease; false, after the warning, when refused.
  bool IncreaseSize();
  bool DecreaseSize();

  // Where a point of the model is drawn: at the centre's depth, and at
  // depth z seen from the eye (a gentle perspective), and a ball's square
  // there. Only the drawing sees in perspective; the model's places stay.
  TPoint ViewPoint(double x, double y) const;
  TPoint ViewPoint(double x, double y, double z) const;
  // How much larger than at the centre's depth a place at depth z looks.
  double DepthScale(double z) const;
  TRect BallRect(const TModelAtom& atom) const;
  // A ball's radius in the model's pixels, before the zoom, in the style.
  double BallRadius(int32_t element) const;
  TRect LobeRect(const TLonePair& pair) const;
  // Where a lone pair's lobe is drawn: from base, on its atom's ball, to
  // tip, width pixels across at its widest.
  struct TLobe {
    TPoint Base{}, Tip{};
    int32_t Width = 0;
  };
  TLobe LobeOf(const TLonePair& pair) const;
  // The radius of the sphere the model turns in, balls included.
  double ModelReach() const;
  // The zoom that fits the model as it now stands to the view.
  double FitZoom() const;
  double MaxZoom() const;
  // The legend's key in the top left corner; empty when none is drawn.
  TRect LegendRect() const;
  // The wheel and Ctrl+plus/minus: the zoom times factor, within its range.
  void ZoomBy(double factor);
  // The double click: the model as built, fitted.
  void RestoreView();

  // A left drag turns the model about the axis across the drag.
  void EvLButtonDown(int32_t x, int32_t y) override;
  void EvMouseMove(int32_t x, int32_t y) override;
  void EvLButtonUp(int32_t x, int32_t y) override;
  void EvLButtonDblClk(int32_t x, int32_t y) override;
  void EvMouseWheel(int32_t x, int32_t y, int32_t delta) override;
  void EvSize() override;

  void StartAnimation();
  void StopAnimation();
  void EvTimer(int32_t id) override;

 private:
  static constexpr TColor kLonePairColour{90, 140, 255};
  static constexpr int32_t kLonePairAlpha = 110;

  // Show|Real Geometry's mark as the model stands.
  void ShowRealMark();
  // A Show entry: flips the setting, checks the entry, redraws.
  void Toggle(int32_t& setting, int32_t command);
  // Shows the model's new picture at once.
  void Redraw();
  void Warn(const std::string& text);
  // Clears the area of the off-screen image (or of Target) and draws every
  // part of the model that reaches into it, farthest first.
  void DrawScene(const TRect& area, bool legend);
  // One part of the model's picture: a ball, one stick of a bond or a lone
  // pair, at its depth.
  struct TSceneItem {
    enum TKind { Stick, Ball, Pair } Kind = Ball;
    double Z = 0;
    const TModelAtom* Entry = nullptr;  // a ball's or a lone pair's
    TPoint A{}, B{};                    // a stick's ends
    int32_t Width = 0;
    TRect Box{};
  };
  // Every part, farthest first; at one depth sticks go under the balls.
  std::vector<TSceneItem> SceneItems() const;
  // Where a drawing goes: Target while DrawPicture draws, else the
  // off-screen image.
  TDC* Canvas() const { return Target ? Target : OffscreenDC.get(); }
  TDC* Target = nullptr;

  // The drag: where the pointer was at the last turn, and the axis once
  // the pointer has gone far enough to tell.
  bool Pressed = false;
  bool AxisChosen = false;
  TSpinAxis DragAxis = TSpinAxis::Vertical;
  TPoint DragFrom{};
};
