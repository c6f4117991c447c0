#include "shape/shape_model.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "shape/directions.h"

// What a ring layout does for the atom at one ring position: place it from
// its parent, then its child slots 0, 1, 2 (0 = nothing).
struct TShapeModel::TRingRow {
  int32_t FromParent;
  int32_t Slot[3];
};

namespace {

constexpr double kPi = std::numbers::pi;

enum class TMoved { None, Forwards, Backwards };

float Square(float v) { return v * v; }

// sqrt(|trunc(v)|): the distances of the spin maths are cut to whole
// squared pixels before the root is taken.
float RootOfTrunc(float v) { return std::sqrt(std::fabs(std::trunc(v))); }

// The angle about a spin axis of an atom at offset d from the centre along
// the axis' circle; dz says whether it lies in front of the centre.
float BuildAngle(int32_t d, float radius, int32_t dz) {
  if (d == 0) return static_cast<float>(dz <= 0 ? kPi / 2 : 3 * kPi / 2);
  const float fd = static_cast<float>(d);
  const float g =
      std::abs(d) == RoundToPixel(radius) ? 0.0f : RootOfTrunc(Square(radius) - Square(fd));
  const double a = std::fabs(std::atan(std::fabs(g / fd)));
  double angle = a;
  if (a == 0.0 && d < 0)
    angle = kPi;
  else if (dz < 0 && d < 0)
    angle = kPi - a;
  else if (dz > 0 && d < 0)
    angle = kPi + a;
  else if (dz > 0 && d > 0)
    angle = 2 * kPi - a;
  return static_cast<float>(angle);
}

// The other axis' angle after a step about one axis, from the direction the
// atom moved in; s is its distance from the other axis within the plane.
float StepAngle(float current, int32_t d, float s, TMoved moved) {
  double angle = current;
  if (d == 0) {
    // An atom the step left in place keeps its angle: a small turn often
    // moves an atom near an axis by less than a pixel.
    if (moved != TMoved::None) angle = moved == TMoved::Forwards ? kPi / 2 : 3 * kPi / 2;
  } else if (moved != TMoved::None) {
    const double t = std::fabs(std::atan(std::fabs(s / static_cast<float>(d))));
    if (t == 0.0 && d < 0)
      angle = kPi;
    else if (moved == TMoved::Forwards && d < 0)
      angle = kPi - t;
    else if (moved == TMoved::Backwards && d < 0)
      angle = kPi + t;
    else if (moved == TMoved::Backwards && d > 0)
      angle = 2 * kPi - t;
    else
      angle = t;
  }
  float result = static_cast<float>(angle);
  // An angle a hair below pi on the far side of the axis starts over at 0,
  // and 0 on the near side is pi.
  static const double kPiMilli = std::ceil(1000.0 * kPi);
  if (std::ceil(1000.0 * static_cast<double>(result)) == kPiMilli && d > 0)
    result = 0.0f;
  else if (result == 0.0f && d < 0)
    result = static_cast<float>(kPi);
  return result;
}

TMoved MovedAlong(int32_t from, int32_t to, bool forwardsIsSmaller) {
  if (to == from) return TMoved::None;
  return (to < from) == forwardsIsSmaller ? TMoved::Forwards : TMoved::Backwards;
}

int32_t NewDepth(int32_t z, float distance, int32_t dx, int32_t dy, TMoved moved) {
  const int32_t m = RoundToPixel(RootOfTrunc(Square(distance) - Square(static_cast<float>(dx)) -
                                             Square(static_cast<float>(dy))));
  if (moved == TMoved::Forwards) return -m;
  if (moved == TMoved::Backwards) return m;
  return z;
}

// One step of an atom about one spin axis: its coordinate pos on that
// axis' circle comes from the accumulated turn; the depth's sign from the
// way it moved; the other axis' radius and angle are brought up to date
// from pos and the fixed offset along the other axis.
void SpinAbout(TList& atom, float turns, float radius, float angle, int32_t& pos, int32_t centre,
               int32_t fixed, bool forwardsIsSmaller, float& otherRadius, float& otherAngle) {
  const double turn = 2 * kPi * static_cast<double>(turns) + angle;
  const int32_t next = RoundToPixel(radius * std::cos(turn)) + centre;
  const TMoved moved = MovedAlong(pos, next, forwardsIsSmaller);
  pos = next;
  const int32_t along = pos - centre;
  atom.Z = NewDepth(atom.Z, atom.Distance, along, fixed, moved);
  otherRadius = RootOfTrunc(Square(atom.Distance) - Square(static_cast<float>(along)));
  const float s = std::abs(fixed) == RoundToPixel(otherRadius)
                      ? 0.0f
                      : RootOfTrunc(Square(otherRadius) - Square(static_cast<float>(fixed)));
  otherAngle = StepAngle(otherAngle, fixed, s, moved);
}

// The ring template cells, relative to the anchor (300, 150) of the builder.
constexpr int32_t kSixRing[6][2] = {{0, 0}, {30, 30}, {30, 60}, {0, 90}, {-30, 60}, {-30, 30}};
constexpr int32_t kFiveRing[5][2] = {{0, 0}, {30, 30}, {30, 60}, {-30, 60}, {-30, 30}};
constexpr int32_t kFourRing[4][2] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};

constexpr TShapeModel::TRingRow kFlatSixRows[6] = {
    {0, {0, 0, 0}},  {0, {0, 43, 0}},  {6, {0, 44, 0}},
    {42, {0, 6, 0}}, {41, {0, 42, 0}}, {2, {41, 0, 0}},
};
constexpr TShapeModel::TRingRow kPuckeredSixRows[6] = {
    {0, {44, 39, 40}}, {0, {0, 19, 20}},  {33, {0, 23, 24}},
    {42, {0, 33, 34}}, {41, {0, 21, 22}}, {40, {17, 18, 0}},
};
constexpr TShapeModel::TRingRow kFiveRows[5] = {
    {0, {44, 39, 40}}, {0, {0, 19, 20}}, {29, {0, 23, 24}}, {1, {0, 21, 22}}, {26, {17, 18, 0}},
};
constexpr TShapeModel::TRingRow kFourRows[4] = {
    {0, {5, 25, 26}},
    {0, {0, 27, 28}},
    {6, {0, 31, 32}},
    {1, {29, 30, 0}},
};

}  // namespace

TShapeModel::TShapeModel(uint32_t seed) : Random(seed) {}

int32_t TShapeModel::SizeOf(int32_t element) const {
  return IsElement(element) ? AtomSize[element] : 0;
}

int32_t TShapeModel::BondLength(const TList& a, const TList& b) const {
  return (SizeOf(a.Element) + SizeOf(b.Element)) / 2;
}

// ---------------------------------------------------------------- construction

void TShapeModel::BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
  BuildRect = {left, top, right, bottom};
  YawTurns = 0.0f;
  PitchTurns = 0.0f;
  Model.clear();
  AtomCopies.clear();
  SpinSteps = 1;
  StepsPerDirection = 10;
  LastSpinYaw = 1;
  Animating = 0;
  TransformsEnabled = 1;
  RealGeometry = 0;

  for (const auto& a : atoms) AtomCopies.push_back(std::make_unique<TAtom>(*a));

  // A link outside the list (only a damaged file has one) counts as none.
  const int32_t n = static_cast<int32_t>(AtomCopies.size());
  auto link = [n](int32_t i) { return i >= 0 && i < n ? i : -1; };
  for (const auto& c : AtomCopies) {
    auto m = std::make_unique<TList>();
    m->Element = c->Element;
    const int32_t half = SizeOf(c->Element) / 2;
    m->X = c->X + half;
    m->Y = c->Y + half;
    m->Parent = link(c->Parent);
    for (int s = 0; s < 4; ++s) m->Children[s] = link(c->Children[s]);
    m->Domains = c->BondCount == 1 ? 1 : c->BondCount + c->FreeElectrons / 2;
    Model.push_back(std::move(m));
  }

  const bool six = SixRingTest();
  const bool five = FiveRingTest();
  const bool four = FourRingTest();

  // The root; a structure without one (never made by the builder) is laid
  // out from its first atom.
  TList* root = nullptr;
  for (auto& m : Model)
    if (m->Parent == -1) {
      root = m.get();
      break;
    }
  if (!root && !Model.empty()) root = Model.front().get();
  if (root) {
    root->X = right / 2;
    root->Y = bottom / 3;
  }

  if (six && Model[0]->Children[2] == -1)
    FlatSixRingLayout();
  else if (six)
    PuckeredSixRingLayout();
  else if (five)
    FiveRingLayout();
  else if (four)
    FourRingLayout();
  else
    ChainLayout();

  ComputeExtent();
  for (auto& m : Model) ComputeSpin(*m);
}

bool TShapeModel::PlaceAt(const std::vector<std::array<int32_t, 3>>& positions) {
  if (positions.size() != Model.size()) return false;
  for (size_t i = 0; i < Model.size(); ++i) {
    Model[i]->X = positions[i][0];
    Model[i]->Y = positions[i][1];
    Model[i]->Z = positions[i][2];
  }
  ComputeExtent();
  for (auto& m : Model) ComputeSpin(*m);
  return true;
}

// A ring layout fits only a structure whose first atoms stand on the
// template's cells, every one of them in both coordinates.
bool TShapeModel::RingAt(const int32_t (*cells)[2], size_t count) const {
  if (AtomCopies.size() < count) return false;
  const int32_t ax = BuildRect.Left + kRingAnchorX;
  const int32_t ay = BuildRect.Top + kRingAnchorY;
  for (size_t i = 0; i < count; ++i)
    if (AtomCopies[i]->X != ax + cells[i][0] || AtomCopies[i]->Y != ay + cells[i][1]) return false;
  return true;
}

bool TShapeModel::SixRingTest() const { return RingAt(kSixRing, 6); }
bool TShapeModel::FiveRingTest() const { return RingAt(kFiveRing, 5); }
bool TShapeModel::FourRingTest() const { return RingAt(kFourRing, 4); }

void TShapeModel::ComputeExtent() {
  if (Model.empty()) {
    MaxX = MinX = MaxY = MinY = MaxZ = MinZ = 0;
  } else {
    MaxX = MinX = Model[0]->X;
    MaxY = MinY = Model[0]->Y;
    MaxZ = MinZ = Model[0]->Z;
    for (const auto& m : Model) {
      MaxX = std::max(MaxX, m->X);
      MinX = std::min(MinX, m->X);
      MaxY = std::max(MaxY, m->Y);
      MinY = std::min(MinY, m->Y);
      MaxZ = std::max(MaxZ, m->Z);
      MinZ = std::min(MinZ, m->Z);
    }
  }
  // The whole difference goes on each side of the narrower extent.
  const int32_t dx = MaxX - MinX;
  const int32_t dy = MaxY - MinY;
  if (dx > dy) {
    MaxY += dx - dy;
    MinY -= dx - dy;
  } else {
    MaxX += dy - dx;
    MinX -= dy - dx;
  }
  CentreX = (MaxX + MinX) / 2;
  CentreY = (MaxY + MinY) / 2;
  CentreZ = (MaxZ + MinZ) / 2;
}

void TShapeModel::ComputeSpin(TList& atom) const {
  const int32_t dx = atom.X - CentreX;
  const int32_t dy = atom.Y - CentreY;
  const int32_t dz = atom.Z - CentreZ;
  const float fx = static_cast<float>(dx), fy = static_cast<float>(dy), fz = static_cast<float>(dz);
  atom.Distance = std::fabs(std::sqrt(Square(fx) + Square(fy) + Square(fz)));
  atom.YawRadius = std::sqrt(std::fabs(Square(atom.Distance) - Square(fy)));
  atom.PitchRadius = std::sqrt(std::fabs(Square(atom.Distance) - Square(fx)));
  atom.YawAngle = BuildAngle(dx, atom.YawRadius, dz);
  atom.PitchAngle = BuildAngle(dy, atom.PitchRadius, dz);
}

// ---------------------------------------------------------------- placement

void TShapeModel::PlaceChildren(TList& atom) {
  const int32_t e = atom.Domains;
  if (e < 2 || e > 4) return;
  for (int32_t l = 0; l < e; ++l) {
    const int32_t c = atom.Children[l];
    if (c == -1 || Model[c]->Placed) continue;
    TList& child = *Model[c];
    const int32_t k = NextChildDirection(atom, e);
    if (k != 0) PlaceNeighbour(atom, child, static_cast<float>(BondLength(atom, child)), k);
  }
}

void TShapeModel::PlaceSlot(TList& atom, int32_t slot, int32_t k) {
  const int32_t c = atom.Children[slot];
  if (c == -1 || k == 0) return;
  TList& child = *Model[c];
  PlaceNeighbour(atom, child, static_cast<float>(BondLength(atom, child)), k);
}

void TShapeModel::PlaceFromParent(TList& atom, int32_t k) {
  if (atom.Parent == -1 || k == 0) return;
  TList& parent = *Model[atom.Parent];
  PlaceNeighbour(parent, atom, static_cast<float>(BondLength(parent, atom)), k);
}

void TShapeModel::PlaceRoot(TList& root) {
  static constexpr int32_t kRootSlots[5][4] = {
      {}, {1, 0, 0, 0}, {1, 5, 0, 0}, {3, 4, 5, 0}, {2, 16, 21, 22}};
  if (root.Domains < 1 || root.Domains > 4) return;
  for (int32_t s = 0; s < 4; ++s) PlaceSlot(root, s, kRootSlots[root.Domains][s]);
}

void TShapeModel::ChainLayout() {
  for (auto& m : Model)
    if (m->Parent == -1) PlaceRoot(*m);
  for (auto& m : Model) {
    if (m->Children[0] == -1) continue;
    if (m->Parent != -1)
      PlaceChildren(*m);
    else
      PlaceRoot(*m);
  }
}

// The ring positions from first on get their rows; every other atom goes
// to the dispatcher, in list order.
void TShapeModel::RingPass(const TRingRow* rows, size_t count, size_t first) {
  for (size_t i = 0; i < Model.size(); ++i) {
    TList& atom = *Model[i];
    if (i >= first && i < count) {
      PlaceFromParent(atom, rows[i].FromParent);
      for (int32_t s = 0; s < 3; ++s) PlaceSlot(atom, s, rows[i].Slot[s]);
    } else {
      PlaceChildren(atom);
    }
  }
}

void TShapeModel::FlatSixRingLayout() {
  for (auto& m : Model)
    if (m->Parent == -1) {
      PlaceSlot(*m, 0, 44);
      PlaceSlot(*m, 1, 2);
    }
  RingPass(kFlatSixRows, 6, 1);
}

void TShapeModel::PuckeredSixRingLayout() { RingPass(kPuckeredSixRows, 6, 0); }
void TShapeModel::FiveRingLayout() { RingPass(kFiveRows, 5, 0); }
void TShapeModel::FourRingLayout() { RingPass(kFourRows, 4, 0); }

// ---------------------------------------------------------------- transforms

bool TShapeModel::RotateStep(TArrow direction) {
  const bool yaw = direction == TArrow::Left || direction == TArrow::Right;
  const double step = direction == TArrow::Left || direction == TArrow::Up ? 0.05 : -0.05;
  return TurnBy(yaw ? TSpinAxis::Vertical : TSpinAxis::Horizontal, step);
}

bool TShapeModel::TurnBy(TSpinAxis axis, double turns) {
  if (!TransformsEnabled) return false;
  if (turns == 0.0) return true;
  // Changing axis starts the accumulated turn over at this turn: the
  // atoms' angles about the new axis were kept current by every step.
  const bool yaw = axis == TSpinAxis::Vertical;
  if (yaw)
    YawTurns = static_cast<float>(LastSpinYaw == 1 ? YawTurns + turns : turns);
  else
    PitchTurns = static_cast<float>(LastSpinYaw == 1 ? turns : PitchTurns + turns);
  const TArrow way =
      yaw ? (turns > 0 ? TArrow::Left : TArrow::Right) : (turns > 0 ? TArrow::Up : TArrow::Down);
  for (auto& m : Model) {
    if (yaw)
      YawStep(*m, way);
    else
      PitchStep(*m, way);
  }
  LastSpinYaw = yaw ? 1 : 0;
  return true;
}

void TShapeModel::YawStep(TList& atom, TArrow direction) {
  SpinAbout(atom, YawTurns, atom.YawRadius, atom.YawAngle, atom.X, CentreX, atom.Y - CentreY,
            direction == TArrow::Left, atom.PitchRadius, atom.PitchAngle);
}

void TShapeModel::PitchStep(TList& atom, TArrow direction) {
  SpinAbout(atom, PitchTurns, atom.PitchRadius, atom.PitchAngle, atom.Y, CentreY, atom.X - CentreX,
            direction == TArrow::Up, atom.YawRadius, atom.YawAngle);
}

bool TShapeModel::MoveStep(TArrow direction) {
  if (!TransformsEnabled) return false;
  // Depth and the spin fields are relative to the centre and stay.
  const int32_t dx = direction == TArrow::Left ? -5 : direction == TArrow::Right ? 5 : 0;
  const int32_t dy = direction == TArrow::Up ? -5 : direction == TArrow::Down ? 5 : 0;
  MaxX += dx;
  MinX += dx;
  CentreX += dx;
  MaxY += dy;
  MinY += dy;
  CentreY += dy;
  for (auto& m : Model) {
    m->X += dx;
    m->Y += dy;
  }
  return true;
}

void TShapeModel::AnimationStep() {
  if (SpinSteps < StepsPerDirection) {
    ++SpinSteps;
  } else {
    SpinDirection = static_cast<int32_t>(Random() % 4);
    SpinSteps = 1;
  }
  static constexpr TArrow kSpin[4] = {TArrow::Left, TArrow::Up, TArrow::Down, TArrow::Right};
  TransformsEnabled = 1;
  RotateStep(kSpin[SpinDirection >= 0 && SpinDirection < 4 ? SpinDirection : 0]);
  TransformsEnabled = 0;
}

void TShapeModel::SetSize(int32_t factor) {
  SizeFactor = factor;
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e) AtomSize[e] = BaseAtomSize[e] * factor;
  AtomCopies.clear();
  Model.clear();
}

bool TShapeModel::IncreaseSize() {
  // Twice the size of a larger molecule would not fit the window.
  if (SizeFactor >= 2 || AtomCopies.size() > 12) return false;
  SetSize(SizeFactor + 1);
  return true;
}

bool TShapeModel::DecreaseSize() {
  if (SizeFactor <= 1) return false;
  SetSize(SizeFactor - 1);
  return true;
}

void TShapeModel::ResetView() { SetSize(1); }

void TShapeModel::DepthSort() {
  // Farthest first; only what drawing and turning use changes places, the
  // build's links stay with their entries.
  const size_t n = Model.size();
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = 0; j + 1 < n - i; ++j) {
      TList& a = *Model[j];
      TList& b = *Model[j + 1];
      if (a.Z < b.Z) {
        std::swap(a.Element, b.Element);
        std::swap(a.X, b.X);
        std::swap(a.Y, b.Y);
        std::swap(a.Z, b.Z);
        std::swap(a.YawRadius, b.YawRadius);
        std::swap(a.PitchRadius, b.PitchRadius);
        std::swap(a.Distance, b.Distance);
        std::swap(a.YawAngle, b.YawAngle);
        std::swap(a.PitchAngle, b.PitchAngle);
      }
    }
}
