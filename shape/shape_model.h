// The three-dimensional model of a completed structure and everything done
// to it that needs no window: construction, layouts, turning, moving,
// animation steps, size and depth order. TShapeWindow adds the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "model/grid.h"
#include "model/records.h"
#include "shape/model_atom.h"

// An arrow key: the way a rotation or a move goes.
enum class TArrow { Left, Right, Up, Down };
// The axis a turn goes about: Vertical is what Left and Right turn about.
enum class TSpinAxis { Vertical, Horizontal };

class TShapeModel {
 public:
  explicit TShapeModel(uint32_t seed = 1);

  static constexpr int32_t BaseAtomSize[ELEMENT_COUNT] = {30, 16, 30, 30, 34, 32, 34, 36, 28};

  int32_t Animating = 0;
  int32_t TransformsEnabled = 1;
  int32_t SizeFactor = 1;
  TIArray<TAtom> AtomCopies;
  TIArray<TList> Model;
  int32_t AtomSize[ELEMENT_COUNT] = {30, 16, 30, 30, 34, 32, 34, 36, 28};
  int32_t SpinDirection = 0;  // 0 left, 1 up, 2 down, 3 right
  int32_t SpinSteps = 1;
  int32_t StepsPerDirection = 10;
  TBox BuildRect{};
  float YawTurns = 0.0f;
  float PitchTurns = 0.0f;
  int32_t MaxX = 0, MinX = 0, MaxY = 0, MinY = 0, MaxZ = 0, MinZ = 0;
  int32_t CentreX = 0, CentreY = 0, CentreZ = 0;
  int32_t LastSpinYaw = 1;

  // Diameter of an element at the current size; 0 for a code outside 0..8.
  int32_t SizeOf(int32_t element) const;
  // Bonded discs touch.
  int32_t BondLength(const TList& a, const TList& b) const;

  // Construction.
  void BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  // New positions (x, y, z in the model's pixels) for the atoms in the
  // order of the list it was built from; right after BuildModel only, before
  // anything reorders the drawing. False, with nothing moved, on a count
  // that does not match.
  bool PlaceAt(const std::vector<std::array<int32_t, 3>>& positions);
  // The positions came from a force field, not from the layouts.
  int32_t RealGeometry = 0;
  bool SixRingTest() const;
  bool FiveRingTest() const;
  bool FourRingTest() const;

  // Placement.
  void PlaceChildren(TList& atom);
  void ChainLayout();
  void FlatSixRingLayout();
  void PuckeredSixRingLayout();
  void FiveRingLayout();
  void FourRingLayout();

  // Transforms.
  // False when the transforms are off (during the animation): nothing moved.
  bool RotateStep(TArrow direction);
  // A turn by any part of a whole turn; positive is the way Left and Up go.
  // An arrow step is a twentieth.
  bool TurnBy(TSpinAxis axis, double turns);
  void YawStep(TList& atom, TArrow direction);
  void PitchStep(TList& atom, TArrow direction);
  bool MoveStep(TArrow direction);
  void AnimationStep();
  // False, with nothing changed, at the largest or smallest size.
  bool IncreaseSize();
  bool DecreaseSize();
  void ResetView();
  void DepthSort();

  void SeedRandom(uint32_t seed) { Random.seed(seed); }

  // One ring position of a ring layout (defined with the layouts).
  struct TRingRow;

 private:
  void RingPass(const TRingRow* rows, size_t count, size_t first);
  void SetSize(int32_t factor);
  void PlaceSlot(TList& atom, int32_t slot, int32_t k);
  void PlaceFromParent(TList& atom, int32_t k);
  void PlaceRoot(TList& root);
  void ComputeExtent();
  void ComputeSpin(TList& atom) const;
  bool RingAt(const int32_t (*cells)[2], size_t count) const;

  std::minstd_rand Random;
};
