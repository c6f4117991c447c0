// The three-dimensional model of a completed structure and everything done
// to it that needs no window: construction, layouts, turning, moving,
// animation steps, size and depth order. TShapeWindow adds the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "model/connectivity.h"
#include "model/grid.h"
#include "model/records.h"
#include "shape/directions.h"
#include "shape/model_atom.h"

// An arrow key: the way a rotation or a move goes.
enum class TArrow { Left, Right, Up, Down };
// The axis a turn goes about: Vertical is what Left and Right turn about.
enum class TSpinAxis { Vertical, Horizontal };

class TShapeModel {
 public:
  explicit TShapeModel(uint32_t seed = 1);

  // Each element's ball diameter at size 1, from the element table.
  static constexpr std::array<int32_t, ELEMENT_COUNT> BaseAtomSize =
      ElementValues([](const TElement& e) { return e.BallSize; });

  int32_t Animating = 0;
  int32_t TransformsEnabled = 1;
  int32_t SizeFactor = 1;
  TIArray<TAtom> AtomCopies;
  TIArray<TModelAtom> Model;
  std::array<int32_t, ELEMENT_COUNT> AtomSize = BaseAtomSize;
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
  int32_t BondLength(const TModelAtom& a, const TModelAtom& b) const;

  // The lone pairs of every atom, in atom order; they turn and move with
  // the model but take no part in its extent or depth order.
  TIArray<TLonePair> LonePairs;

  // One angle between two bonds at a centre, of the model as placed (the
  // ideal one, or the one PlaceAt was given): a turn keeps it, and
  // rounding to pixels does not bend it.
  struct TBondAngle {
    int32_t Centre = -1;  // builder atom indices
    int32_t First = -1;
    int32_t Second = -1;
    double Degrees = 0.0;
  };
  // Every angle between two bonds at every centre with two or more bonds,
  // centre by centre.
  std::vector<TBondAngle> Angles;

  // Construction: every atom placed from its centre's electron domains,
  // the model turned to face the viewer as drawn and centred at
  // (right / 2, bottom / 3). The bonds and their orders come from the
  // structure's bond lines and tree links.
  void BuildModel(const TBondStructure& structure, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  // From the tree links alone, every bond single: atoms made by hand.
  void BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  // New positions (x, y, z in the model's pixels, before rounding) for the
  // atoms in the order of the list it was built from; right after
  // BuildModel only, before anything reorders the drawing. The angles are
  // then those of these positions, and each lone pair's lobe turns with
  // the bonds about its atom. False, with nothing moved, on a count that
  // does not match.
  bool PlaceAt(const std::vector<TVec>& positions);
  // The positions are the real geometry, not the layouts': measured ones
  // (MeasuredGeometry set), or computed by a force field.
  int32_t RealGeometry = 0;
  int32_t MeasuredGeometry = 0;
  bool SixRingTest() const;
  bool FiveRingTest() const;
  bool FourRingTest() const;

  // The bonded neighbours of a builder atom (ring closure included), as the
  // last build found them.
  const std::vector<int32_t>& NeighboursOf(int32_t atom) const;
  // The order (1 to 3) of the bond between two builder atoms; 0 if none.
  int32_t BondOrder(int32_t a, int32_t b) const;
  // Every bond with its order; a rebuild from the atoms alone (every bond
  // single) takes back the orders of the bonds it has too.
  std::vector<TBond> Bonds() const;
  void KeepBondOrders(const std::vector<TBond>& bonds);
  // The model entry that holds a builder atom's place now; nullptr if none.
  const TModelAtom* EntryOf(int32_t atom) const;

  // Transforms.
  // False when the transforms are off (during the animation): nothing moved.
  bool RotateStep(TArrow direction);
  // A turn by any part of a whole turn; positive is the way Left and Up go.
  // An arrow step is a twentieth.
  bool TurnBy(TSpinAxis axis, double turns);
  bool MoveStep(TArrow direction);
  void AnimationStep();
  // False, with nothing changed, at the largest or smallest size.
  bool IncreaseSize();
  bool DecreaseSize();
  void ResetView();
  void DepthSort();

  void SeedRandom(uint32_t seed) { Random.seed(seed); }

 private:
  void SetSize(int32_t factor);
  void Build(const TIArray<TAtom>& atoms, const std::vector<TBond>& bonds, int32_t left,
             int32_t top, int32_t right, int32_t bottom);
  void Place(const std::vector<TBond>& bonds, int32_t right, int32_t bottom);
  void ComputeExtent();
  void ComputeSpin(TModelAtom& atom) const;
  bool RingAt(const int32_t (*cells)[2], size_t count) const;

  std::minstd_rand Random;
  std::vector<std::vector<int32_t>> Neighbours;
  std::vector<std::vector<int32_t>> Orders;  // beside Neighbours
};
