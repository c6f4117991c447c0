// Turning, moving, animation steps, size changes and the depth order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "shape/shape_model.h"
#include "shape_test_util.h"

namespace {

struct TMolecule {
  const char* Name;
  TIArray<TAtom> (*Make)();
};

TIArray<TAtom> MethaneAtoms() { return Methane(); }
TIArray<TAtom> AmmoniaAtoms() { return Ammonia(); }
TIArray<TAtom> WaterAtoms() { return Water(); }

const TMolecule kMolecules[] = {{"methane", MethaneAtoms},      {"ammonia", AmmoniaAtoms},
                                {"water", WaterAtoms},          {"ethane", Ethane},
                                {"benzene", Benzene},           {"cyclohexane", Cyclohexane},
                                {"cyclopentane", Cyclopentane}, {"cyclobutane", Cyclobutane}};

struct TPosition {
  int32_t X, Y, Z;
};

std::vector<TPosition> Positions(const TShapeModel& m) {
  std::vector<TPosition> out;
  for (const auto& a : m.Model) out.push_back({a->X, a->Y, a->Z});
  return out;
}

TEST(RotateStep, AccumulatesTheTurnAndStartsOverOnANewAxis) {
  using A = TArrow;
  struct TCase {
    std::vector<TArrow> Steps;
    float Yaw, Pitch;
    int32_t LastSpinYaw;
  };
  const TCase cases[] = {
      {{A::Left}, 0.05f, 0.0f, 1},
      {{A::Left, A::Left}, 0.10f, 0.0f, 1},
      {{A::Right}, -0.05f, 0.0f, 1},
      {{A::Left, A::Right}, 0.0f, 0.0f, 1},
      {{A::Up}, 0.0f, 0.05f, 0},
      {{A::Down, A::Down}, 0.0f, -0.10f, 0},
      {{A::Left, A::Up}, 0.05f, 0.05f, 0},
      {{A::Left, A::Up, A::Up}, 0.05f, 0.10f, 0},
      {{A::Up, A::Left}, 0.05f, 0.05f, 1},
      {{A::Left, A::Left, A::Up, A::Left}, 0.05f, 0.05f, 1},
      {{A::Right, A::Down, A::Down, A::Down}, -0.05f, -0.15f, 0},
      {{A::Up, A::Up, A::Right, A::Down}, -0.05f, -0.05f, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TShapeModel m;
    m.BuildModel(Methane(), 0, 0, 1000, 700);
    int32_t turned = 0;
    for (TArrow a : cases[i].Steps) turned += m.RotateStep(a);
    EXPECT_NEAR(m.YawTurns, cases[i].Yaw, 1e-6) << "case " << i;
    EXPECT_NEAR(m.PitchTurns, cases[i].Pitch, 1e-6) << "case " << i;
    EXPECT_EQ(m.LastSpinYaw, cases[i].LastSpinYaw) << "case " << i;
    EXPECT_EQ(turned, static_cast<int32_t>(cases[i].Steps.size())) << "case " << i;
  }
}

TEST(RotateStep, TwentyStepsMakeAWholeTurn) {
  for (TArrow way : {TArrow::Left, TArrow::Right})
    for (const auto& mol : kMolecules) {
      TShapeModel m;
      m.BuildModel(mol.Make(), 0, 0, 1000, 700);
      const auto start = Positions(m);
      for (int i = 0; i < 20; ++i) m.RotateStep(way);
      const auto end = Positions(m);
      for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_NEAR(end[i].X, start[i].X, 1) << mol.Name << " atom " << i;
        EXPECT_EQ(end[i].Y, start[i].Y) << mol.Name << " atom " << i;
      }
    }
}

TEST(RotateStep, TenStepsMirrorAboutTheVerticalAxis) {
  for (const auto& mol : kMolecules) {
    TShapeModel m;
    m.BuildModel(mol.Make(), 0, 0, 1000, 700);
    const auto start = Positions(m);
    for (int i = 0; i < 10; ++i) m.RotateStep(TArrow::Left);
    const auto end = Positions(m);
    for (size_t i = 0; i < start.size(); ++i)
      EXPECT_NEAR(end[i].X - m.CentreX, m.CentreX - start[i].X, 1) << mol.Name << " atom " << i;
  }
}

// Turning left brings the right half of a flat model towards the viewer
// (negative depth) and takes the left half away; turning right the reverse.
TEST(RotateStep, LeftTurnsTheRightSideTowardsTheViewer) {
  for (TArrow way : {TArrow::Left, TArrow::Right}) {
    TShapeModel m;
    m.BuildModel(Benzene(), 0, 0, 1000, 700);
    const auto start = Positions(m);
    m.RotateStep(way);
    const int32_t sign = way == TArrow::Left ? 1 : -1;
    for (size_t i = 0; i < start.size(); ++i) {
      const int32_t dx = start[i].X - m.CentreX;
      if (dx == 0) continue;
      EXPECT_LT(m.Model[i]->Z * dx * sign, 0) << "atom " << i << (sign > 0 ? " left" : " right");
    }
  }
}

TEST(RotateStep, AtomsOnTheVerticalAxisStayPut) {
  TShapeModel m;
  m.BuildModel(Benzene(), 0, 0, 1000, 700);
  std::vector<size_t> onAxis;
  for (size_t i = 0; i < m.Model.size(); ++i)
    if (m.Model[i]->YawRadius == 0.0f) onAxis.push_back(i);
  // Ring atoms 0 and 3 and their hydrogens.
  ASSERT_EQ(onAxis.size(), 4u);
  const auto start = Positions(m);
  for (int step = 0; step < 20; ++step) {
    m.RotateStep(TArrow::Left);
    for (size_t i : onAxis) {
      EXPECT_EQ(m.Model[i]->X, start[i].X) << "atom " << i << " step " << step;
      EXPECT_EQ(m.Model[i]->Z, start[i].Z) << "atom " << i << " step " << step;
    }
  }
}

// After turning left or right, an up step moves the atoms in front of the
// centre up and those behind it down (a down step the reverse): the depth
// signs that the yaw steps gave agree with the pitch angles they kept.
// Models centred at depth 0 only: an atom a step leaves in place keeps its
// depth from the build, which is not relative to the centre.
TEST(RotateStep, AtomsInFrontMoveUpAfterTurningEitherWay) {
  const TMolecule level[] = {{"methane", MethaneAtoms},
                             {"water", WaterAtoms},
                             {"ethane", Ethane},
                             {"benzene", Benzene},
                             {"cyclobutane", Cyclobutane}};
  for (TArrow way : {TArrow::Left, TArrow::Right})
    for (TArrow tilt : {TArrow::Up, TArrow::Down})
      for (int32_t turns = 1; turns <= 4; ++turns)
        for (const auto& mol : level) {
          TShapeModel m;
          m.BuildModel(mol.Make(), 0, 0, 1000, 700);
          ASSERT_EQ(m.CentreZ, 0) << mol.Name;
          for (int i = 0; i < turns; ++i) m.RotateStep(way);
          const auto before = Positions(m);
          m.RotateStep(tilt);
          int32_t front = 0, back = 0, frontAtoms = 0, backAtoms = 0;
          for (size_t i = 0; i < before.size(); ++i) {
            const int32_t dy = m.Model[i]->Y - before[i].Y;
            EXPECT_EQ(m.Model[i]->X, before[i].X) << mol.Name << " atom " << i;
            if (before[i].Z < 0) front += dy, ++frontAtoms;
            if (before[i].Z > 0) back += dy, ++backAtoms;
          }
          const int32_t up = tilt == TArrow::Up ? 1 : -1;
          SCOPED_TRACE(std::string(mol.Name) + " after " + std::to_string(turns) +
                       (way == TArrow::Left ? " left" : " right") +
                       (tilt == TArrow::Up ? " steps, up" : " steps, down"));
          if (frontAtoms > 0) {
            EXPECT_LT(front * up, 0);
          }
          if (backAtoms > 0) {
            EXPECT_GT(back * up, 0);
          }
        }
}

TEST(RotateStep, AWholeTurnUpComesBack) {
  for (const auto& mol : kMolecules) {
    TShapeModel m;
    m.BuildModel(mol.Make(), 0, 0, 1000, 700);
    for (int i = 0; i < 3; ++i) m.RotateStep(TArrow::Left);
    const auto before = Positions(m);
    for (int i = 0; i < 20; ++i) m.RotateStep(TArrow::Up);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(m.Model[i]->Y, before[i].Y, 1) << mol.Name << " atom " << i;
      EXPECT_EQ(m.Model[i]->X, before[i].X) << mol.Name << " atom " << i;
    }
  }
}

// Whether an atom's circle about the axis passes an end of its swing
// (angle a multiple of pi) within the turn from `from` by `turns`.
bool PassesAnEnd(double from, double turns) {
  const double to = from + 2 * std::numbers::pi * turns;
  return std::floor(std::min(from, to) / std::numbers::pi) !=
         std::floor(std::max(from, to) / std::numbers::pi);
}

// An arrow step split into k equal small turns lands where the step does,
// whichever way, on either axis, after a change of axis too, for every
// layout, within a pixel of rounding. The one difference is the depth
// when a step carries an atom past an end of its swing: the step takes its
// sign from where the atom went over the whole step (and leaves it alone
// when the atom ends where it began), the small turns from where it was
// going at the end, which is the truer of the two; that atom's later turns
// about the other axis follow from it.
TEST(TurnBy, SmallTurnsAddUpToAnArrowStep) {
  using A = TArrow;
  const std::vector<TArrow> sequences[] = {{A::Left},
                                           {A::Right, A::Right},
                                           {A::Up},
                                           {A::Down},
                                           {A::Left, A::Up, A::Up, A::Left},
                                           {A::Down, A::Right, A::Right, A::Up, A::Left}};
  int32_t compared = 0, atoms = 0;
  for (const auto& mol : kMolecules)
    for (const auto& steps : sequences)
      for (int k : {2, 3, 5, 8, 18}) {
        TShapeModel stepped, turned;
        stepped.BuildModel(mol.Make(), 0, 0, 1000, 700);
        turned.BuildModel(mol.Make(), 0, 0, 1000, 700);
        // passed: went past an end before a change of axis; flipped: in the
        // steps since the last change.
        std::vector<bool> passed(stepped.Model.size(), false), flipped = passed;
        for (TArrow a : steps) {
          const bool yaw = a == A::Left || a == A::Right;
          const double step = a == A::Left || a == A::Up ? 0.05 : -0.05;
          const bool sameAxis = stepped.LastSpinYaw == (yaw ? 1 : 0);
          const double before = sameAxis ? (yaw ? stepped.YawTurns : stepped.PitchTurns) : 0.0;
          for (size_t i = 0; i < stepped.Model.size(); ++i) {
            if (!sameAxis) {
              passed[i] = passed[i] || flipped[i];
              flipped[i] = false;
            }
            const TModelAtom& m = *stepped.Model[i];
            const double angle = (yaw ? m.YawAngle : m.PitchAngle) + 2 * std::numbers::pi * before;
            flipped[i] =
                flipped[i] || ((yaw ? m.YawRadius : m.PitchRadius) > 0 && PassesAnEnd(angle, step));
          }
          stepped.RotateStep(a);
          for (int i = 0; i < k; ++i)
            EXPECT_TRUE(turned.TurnBy(yaw ? TSpinAxis::Vertical : TSpinAxis::Horizontal, step / k));
        }
        EXPECT_NEAR(turned.YawTurns, stepped.YawTurns, 1e-5) << mol.Name << " k " << k;
        EXPECT_NEAR(turned.PitchTurns, stepped.PitchTurns, 1e-5) << mol.Name << " k " << k;
        const auto a = Positions(stepped), b = Positions(turned);
        for (size_t i = 0; i < a.size(); ++i) {
          ++atoms;
          if (passed[i]) continue;
          const std::string where = std::string(mol.Name) + " k " + std::to_string(k) + " steps " +
                                    std::to_string(steps.size()) + " atom " + std::to_string(i);
          ++compared;
          EXPECT_NEAR(b[i].X, a[i].X, 1) << where;
          EXPECT_NEAR(b[i].Y, a[i].Y, 1) << where;
          if (!flipped[i]) EXPECT_NEAR(b[i].Z, a[i].Z, 1) << where;
        }
      }
  EXPECT_GT(compared, atoms * 3 / 4);  // the atoms left out are the exception
}

TEST(TurnBy, NoTurnChangesNothingAndTheAnimationBlocksIt) {
  TShapeModel m;
  m.BuildModel(Benzene(), 0, 0, 1000, 700);
  m.RotateStep(TArrow::Left);
  const auto start = Positions(m);
  EXPECT_TRUE(m.TurnBy(TSpinAxis::Horizontal, 0.0));
  EXPECT_EQ(m.LastSpinYaw, 1);
  EXPECT_NEAR(m.YawTurns, 0.05f, 1e-6);
  m.TransformsEnabled = 0;
  EXPECT_FALSE(m.TurnBy(TSpinAxis::Vertical, 0.01));
  const auto end = Positions(m);
  for (size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(end[i].X, start[i].X);
    EXPECT_EQ(end[i].Z, start[i].Z);
  }
}

TEST(Transforms, DoNothingWhileDisabled) {
  for (TArrow a : {TArrow::Left, TArrow::Right, TArrow::Up, TArrow::Down}) {
    TShapeModel m;
    m.BuildModel(Ethane(), 0, 0, 1000, 700);
    m.TransformsEnabled = 0;
    const auto before = Positions(m);
    EXPECT_FALSE(m.RotateStep(a));
    EXPECT_FALSE(m.MoveStep(a));
    const auto after = Positions(m);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].X, before[i].X);
      EXPECT_EQ(after[i].Y, before[i].Y);
      EXPECT_EQ(after[i].Z, before[i].Z);
    }
    EXPECT_EQ(m.YawTurns, 0.0f);
    EXPECT_EQ(m.PitchTurns, 0.0f);
  }
}

TEST(MoveStep, ShiftsTheModelFivePixels) {
  struct TCase {
    TArrow Way;
    int32_t Dx, Dy;
  };
  const TCase cases[] = {
      {TArrow::Left, -5, 0}, {TArrow::Right, 5, 0}, {TArrow::Up, 0, -5}, {TArrow::Down, 0, 5}};
  for (const auto& c : cases) {
    TShapeModel m;
    m.BuildModel(Cyclohexane(), 0, 0, 1000, 700);
    ASSERT_TRUE(m.RotateStep(TArrow::Left));
    TShapeModel before;
    before.BuildModel(Cyclohexane(), 0, 0, 1000, 700);
    ASSERT_TRUE(before.RotateStep(TArrow::Left));
    EXPECT_TRUE(m.MoveStep(c.Way));
    EXPECT_EQ(m.MaxX, before.MaxX + c.Dx);
    EXPECT_EQ(m.MinX, before.MinX + c.Dx);
    EXPECT_EQ(m.CentreX, before.CentreX + c.Dx);
    EXPECT_EQ(m.MaxY, before.MaxY + c.Dy);
    EXPECT_EQ(m.MinY, before.MinY + c.Dy);
    EXPECT_EQ(m.CentreY, before.CentreY + c.Dy);
    EXPECT_EQ(m.CentreZ, before.CentreZ);
    for (size_t i = 0; i < m.Model.size(); ++i) {
      const TModelAtom& a = *m.Model[i];
      const TModelAtom& b = *before.Model[i];
      EXPECT_EQ(a.X, b.X + c.Dx) << i;
      EXPECT_EQ(a.Y, b.Y + c.Dy) << i;
      EXPECT_EQ(a.Z, b.Z) << i;
      EXPECT_EQ(a.YawAngle, b.YawAngle) << i;
      EXPECT_EQ(a.PitchAngle, b.PitchAngle) << i;
      EXPECT_EQ(a.YawRadius, b.YawRadius) << i;
      EXPECT_EQ(a.PitchRadius, b.PitchRadius) << i;
    }
  }
}

TEST(MoveStep, TurningAfterAMoveTurnsAboutTheMovedCentre) {
  TShapeModel moved, still;
  moved.BuildModel(Ethane(), 0, 0, 1000, 700);
  still.BuildModel(Ethane(), 0, 0, 1000, 700);
  moved.MoveStep(TArrow::Right);
  moved.MoveStep(TArrow::Down);
  for (int i = 0; i < 4; ++i) {
    moved.RotateStep(TArrow::Left);
    still.RotateStep(TArrow::Left);
  }
  moved.RotateStep(TArrow::Up);
  still.RotateStep(TArrow::Up);
  for (size_t i = 0; i < moved.Model.size(); ++i) {
    EXPECT_EQ(moved.Model[i]->X, still.Model[i]->X + 5) << i;
    EXPECT_EQ(moved.Model[i]->Y, still.Model[i]->Y + 5) << i;
  }
}

TEST(AnimationStep, TurnsTenStepsEachWay) {
  TShapeModel m;
  m.SeedRandom(7);
  m.BuildModel(Ethane(), 0, 0, 1000, 700);
  m.TransformsEnabled = 0;  // as while the timer runs
  m.SpinDirection = 0;
  for (int i = 0; i < 9; ++i) {
    m.AnimationStep();
    EXPECT_EQ(m.SpinSteps, i + 2);
    EXPECT_EQ(m.TransformsEnabled, 0);
  }
  EXPECT_NEAR(m.YawTurns, 0.45f, 1e-5);  // nine steps left
  m.AnimationStep();
  EXPECT_EQ(m.SpinSteps, 1);
  EXPECT_GE(m.SpinDirection, 0);
  EXPECT_LE(m.SpinDirection, 3);
  // The tenth step draws a new direction and turns that way at once.
  const float yaw[4] = {0.50f, 0.45f, 0.45f, 0.40f};
  const float pitch[4] = {0.0f, 0.05f, -0.05f, 0.0f};
  EXPECT_NEAR(m.YawTurns, yaw[m.SpinDirection], 1e-5) << m.SpinDirection;
  EXPECT_NEAR(m.PitchTurns, pitch[m.SpinDirection], 1e-5) << m.SpinDirection;
}

TEST(AnimationStep, DrawsEveryDirectionAboutEquallyOften) {
  TShapeModel m;
  m.SeedRandom(1234);
  m.BuildModel(Methane(), 0, 0, 1000, 700);
  int32_t counts[4] = {};
  for (int draw = 0; draw < 400; ++draw) {
    m.SpinSteps = m.StepsPerDirection;
    m.AnimationStep();
    ASSERT_GE(m.SpinDirection, 0);
    ASSERT_LE(m.SpinDirection, 3);
    ++counts[m.SpinDirection];
  }
  for (int d = 0; d < 4; ++d) {
    EXPECT_GT(counts[d], 60) << "direction " << d;
    EXPECT_LT(counts[d], 140) << "direction " << d;
  }
}

TEST(AnimationStep, DirectionsMapToTheArrows) {
  // 0 left, 1 up, 2 down, 3 right: read off the accumulated turns.
  struct TCase {
    int32_t Direction;
    float Yaw, Pitch;
  };
  const TCase cases[] = {{0, 0.05f, 0.0f}, {1, 0.0f, 0.05f}, {2, 0.0f, -0.05f}, {3, -0.05f, 0.0f}};
  for (const auto& c : cases) {
    TShapeModel m;
    m.BuildModel(Methane(), 0, 0, 1000, 700);
    m.SpinDirection = c.Direction;
    m.AnimationStep();
    EXPECT_NEAR(m.YawTurns, c.Yaw, 1e-6) << c.Direction;
    EXPECT_NEAR(m.PitchTurns, c.Pitch, 1e-6) << c.Direction;
  }
}

TIArray<TAtom> Carbons(int32_t n) {
  TIArray<TAtom> atoms;
  for (int32_t i = 0; i < n; ++i) atoms.push_back(std::make_unique<TAtom>(30 * i, 0, ELEMENT_C));
  return atoms;
}

TEST(Size, IncreaseDoublesUpToTwelveAtoms) {
  struct TCase {
    int32_t Atoms, StartFactor;
    bool Changes;
  };
  const TCase cases[] = {
      {12, 1, true}, {1, 1, true}, {13, 1, false}, {26, 1, false}, {3, 2, false}};
  for (const auto& c : cases) {
    TShapeModel m;
    if (c.StartFactor == 2) {
      ASSERT_TRUE(m.IncreaseSize());
    }
    m.BuildModel(Carbons(c.Atoms), 0, 0, 1000, 700);
    const bool changed = m.IncreaseSize();
    EXPECT_EQ(changed, c.Changes) << c.Atoms << " atoms at size " << c.StartFactor;
    if (c.Changes) {
      EXPECT_EQ(m.SizeFactor, 2);
      for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
        EXPECT_EQ(m.AtomSize[e], 2 * TShapeModel::BaseAtomSize[e]);
      EXPECT_TRUE(m.Model.empty());
      EXPECT_TRUE(m.AtomCopies.empty());
    } else {
      // Refused with nothing changed; the window tells the user.
      EXPECT_EQ(m.SizeFactor, c.StartFactor);
      EXPECT_EQ(m.Model.size(), static_cast<size_t>(c.Atoms));
      EXPECT_EQ(m.AtomSize[ELEMENT_C], c.StartFactor * TShapeModel::BaseAtomSize[ELEMENT_C]);
    }
  }
}

double BondPixels(const TShapeModel& m, size_t a, size_t b) {
  const double dx = m.Model[a]->X - m.Model[b]->X, dy = m.Model[a]->Y - m.Model[b]->Y,
               dz = m.Model[a]->Z - m.Model[b]->Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(Size, DecreaseGoesBackToTheBaseSize) {
  TShapeModel m;
  m.BuildModel(Methane(), 0, 0, 1000, 700);
  EXPECT_FALSE(m.DecreaseSize());
  EXPECT_EQ(m.Model.size(), 5u);
  EXPECT_EQ(m.SizeFactor, 1);

  ASSERT_TRUE(m.IncreaseSize());
  m.BuildModel(Methane(), 0, 0, 1000, 700);
  EXPECT_NEAR(BondPixels(m, 0, 1), 46.0, 1.0);
  EXPECT_TRUE(m.DecreaseSize());
  EXPECT_EQ(m.SizeFactor, 1);
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
    EXPECT_EQ(m.AtomSize[e], TShapeModel::BaseAtomSize[e]);
  EXPECT_TRUE(m.Model.empty());
  m.BuildModel(Methane(), 0, 0, 1000, 700);
  EXPECT_NEAR(BondPixels(m, 0, 1), 23.0, 1.0);
  EXPECT_FALSE(m.DecreaseSize());
}

TEST(Size, ResetViewEmptiesTheModelAtTheBaseSize) {
  TShapeModel m;
  ASSERT_TRUE(m.IncreaseSize());
  m.BuildModel(Water(), 0, 0, 1000, 700);
  m.ResetView();
  EXPECT_TRUE(m.Model.empty());
  EXPECT_TRUE(m.AtomCopies.empty());
  EXPECT_EQ(m.SizeFactor, 1);
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
    EXPECT_EQ(m.AtomSize[e], TShapeModel::BaseAtomSize[e]);
}

TEST(DepthSort, PutsTheFarthestFirstAndKeepsEqualDepthsInOrder) {
  struct TCase {
    std::vector<int32_t> Z;
    std::vector<int32_t> Order;  // former positions, in drawing order
  };
  const TCase cases[] = {
      {{0, 5, -3, 5}, {1, 3, 0, 2}},
      {{1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
      {{5, 4, 3}, {0, 1, 2}},
      {{0, 0, 0}, {0, 1, 2}},
      {{-1, 7}, {1, 0}},
      {{2}, {0}},
      {{}, {}},
  };
  for (size_t t = 0; t < std::size(cases); ++t) {
    TShapeModel m;
    for (size_t i = 0; i < cases[t].Z.size(); ++i) {
      auto a = std::make_unique<TModelAtom>();
      // X the identity; the exact depth a hair off the pixel's.
      a->SetExact(static_cast<double>(i), 100.0 + i, cases[t].Z[i] + 0.25);
      a->Element = static_cast<int32_t>(i % ELEMENT_COUNT);
      a->YawAngle = static_cast<float>(i);
      a->Distance = static_cast<float>(10 * i);
      a->Parent = static_cast<int32_t>(i) - 1;
      a->Domains = static_cast<int32_t>(i);
      m.Model.push_back(std::move(a));
    }
    m.DepthSort();
    for (size_t i = 0; i < cases[t].Order.size(); ++i) {
      const TModelAtom& a = *m.Model[i];
      const int32_t from = cases[t].Order[i];
      EXPECT_EQ(a.X, from) << "case " << t << " entry " << i;
      EXPECT_EQ(a.Y, 100 + from) << "case " << t << " entry " << i;
      EXPECT_EQ(a.ExactX, from) << "case " << t << " entry " << i;
      EXPECT_EQ(a.ExactZ, cases[t].Z[from] + 0.25) << "case " << t << " entry " << i;
      EXPECT_EQ(a.Element, from % ELEMENT_COUNT) << "case " << t << " entry " << i;
      EXPECT_EQ(a.YawAngle, static_cast<float>(from)) << "case " << t << " entry " << i;
      EXPECT_EQ(a.Distance, static_cast<float>(10 * from)) << "case " << t << " entry " << i;
      // The build's links stay with the entry.
      EXPECT_EQ(a.Parent, static_cast<int32_t>(i) - 1) << "case " << t << " entry " << i;
      EXPECT_EQ(a.Domains, static_cast<int32_t>(i)) << "case " << t << " entry " << i;
    }
  }
}

}  // namespace
