#include "fuzz/molecule_drawing.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "builder/bond_window.h"
#include "builder/export_drawing.h"
#include "platform/headless/headless_system.h"
#include "shape/shape_window.h"
#include "shell/export.h"
#include "tests/reliability/invariants.h"

namespace {

// One program's worth of windows, made once and used for every input.
struct TStage {
  TStage() {
    Frame.Create();
    System.SetClientSize(600, 400);
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    Folder = std::filesystem::is_directory(shm, ec) && ::access("/dev/shm", W_OK) == 0
                 ? shm
                 : std::filesystem::temp_directory_path();
    Path = (Folder / ("tarvik-drawing-" + std::to_string(::getpid()) + ".bnd")).string();
  }
  ~TStage() {
    std::error_code ec;
    std::filesystem::remove(Path, ec);
  }
  THeadlessSystem System{nullptr};
  TFrameWindow Frame{nullptr};
  TBondWindow Builder{&Frame};
  TShapeWindow Shape{&Frame};
  std::filesystem::path Folder;
  std::string Path;
};

TStage& Stage() {
  static TStage stage;
  return stage;
}

bool Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::string Faults(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& f : list) s += f + "\n";
  return s;
}

void Turn(TShapeWindow& shape) {
  for (int i = 0; i < 12; ++i) shape.RotateStep(TArrow::Left);
  for (int i = 0; i < 7; ++i) shape.RotateStep(TArrow::Up);
  for (int i = 0; i < 3; ++i) shape.RotateStep(TArrow::Right);
  for (int i = 0; i < 3; ++i) shape.RotateStep(TArrow::Down);
  for (TArrow a : {TArrow::Left, TArrow::Up, TArrow::Right, TArrow::Down}) shape.MoveStep(a);
  shape.StartAnimation();
  for (int i = 0; i < 25; ++i) shape.EvTimer(kAnimationTimer);
  shape.StopAnimation();
}

// What Export writes, into memory: the structure in each of its formats
// when something is drawn, then the model in each of its own, ideal and
// with Real Geometry on (as the view shows it); the view is rebuilt ideal.
bool Exports(TStage& s, std::string& fault) {
  std::vector<uint8_t> bytes;
  if (DrawingArea(s.Builder.Structure, s.Builder.ColumnX()).Width() > 0) {
    for (const char* name : {"m.mol", "m.sdf", "m.smi", "m.inchi", "m.png", "m.svg"})
      StructureExportBytes(s.Builder, name, bytes);
  }
  if (s.Shape.Shape.Model.empty()) return true;
  for (const bool real : {false, true}) {
    if (real) {
      ShowRealGeometry(s.Shape, s.Builder, true);
      fault = Faults(ModelFaults(s.Shape.Shape));
      if (!fault.empty()) return false;
      s.System.PaintWindow(s.Shape);
    }
    for (const char* name : {"m.mol", "m.sdf", "m.xyz", "m.png", "m.svg"})
      ModelExportBytes(s.Shape, s.Builder, name, bytes);
  }
  ShowRealGeometry(s.Shape, s.Builder, false);
  fault = Faults(ModelFaults(s.Shape.Shape));
  return fault.empty();
}

}  // namespace

bool UseMoleculeFile(const uint8_t* data, size_t size, std::string& fault) {
  TStage& s = Stage();
  TBondWindow& b = s.Builder;
  TBondStructure& st = b.Structure;
  s.System.ClearMessages();  // the log would grow without end
  st.MarkSaved();            // nothing to ask about: New empties the board
  b.NewMolecule();
  s.Shape.Shape.ResetView();
  if (!Write(s.Path, data, size)) return true;
  if (b.Document.Open(s.Path, st) != TReadOutcome::Read) return true;

  // As it appears, on the clipboard, and in 3-D.
  s.System.PaintWindow(b);
  b.CopyStructure();
  const TRect r = b.GetClientRect();
  s.Shape.BuildModel(st, r.Left, r.Top, r.Right, r.Bottom);
  fault = Faults(ModelFaults(s.Shape.Shape));
  if (!fault.empty()) return false;
  s.System.PaintWindow(s.Shape);
  Turn(s.Shape);
  if (s.Shape.IncreaseSize()) {
    s.Shape.BuildModel(st, r.Left, r.Top, r.Right, r.Bottom);
    s.System.PaintWindow(s.Shape);
    Turn(s.Shape);
  }
  s.Shape.CopyModel();
  fault = Faults(ModelFaults(s.Shape.Shape));
  if (!fault.empty()) return false;

  // Exported in every format, and the model with Real Geometry on.
  if (!Exports(s, fault)) return false;
  s.Shape.Shape.ResetView();

  // Edited as a student would go on with it.
  for (size_t i = 0; i < st.Bonds().size(); ++i) {
    const TBondLine& bond = st.Bonds()[i];
    b.EvRButtonDown((bond.X1 + bond.X2) / 2, (bond.Y1 + bond.Y2) / 2);
  }
  if (!st.Atoms().empty()) {
    const TAtom first = st.Atoms().front();
    b.ArmElectronChange(TElectronChange::Gain);
    b.EvRButtonDown(first.X + 10, first.Y + 10);
    b.ArmElectronChange(TElectronChange::Lose);
    b.EvRButtonDown(first.X + 10, first.Y + 10);
    b.DisarmElectronChange();
  }
  b.AbbreviateHydrogens();
  // The first loose atom dropped onto the first atom.
  for (size_t i = 0; i < st.Atoms().size(); ++i) {
    if (st.Atoms()[i].Bonded) continue;
    const TAtom loose = st.Atoms()[i], target = st.Atoms().front();
    b.EvLButtonDown(loose.X + 10, loose.Y + 10);
    b.EvLButtonUp(target.X + 15, target.Y + 15);
    break;
  }
  s.System.PaintWindow(b);
  while (st.HistorySize() > 0) b.UndoStep();
  s.System.PaintWindow(b);
  return true;
}
