#include "shell/export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "builder/export_drawing.h"
#include "chem/engine.h"
#include "files/file_access.h"
#include "platform/backend.h"
#include "resources/translate.h"

namespace {

const char* const kExportFilter =
    "MDL Molfile (*.mol)|*.mol|SDF (*.sdf)|*.sdf|SMILES (*.smi)|*.smi|InChI (*.inchi)|*.inchi|"
    "PNG Picture (*.png)|*.png|SVG Picture (*.svg)|*.svg|";
const char* const kExport3DFilter =
    "MDL Molfile (*.mol)|*.mol|SDF (*.sdf)|*.sdf|XYZ (*.xyz)|*.xyz|PNG Picture (*.png)|*.png|"
    "SVG Picture (*.svg)|*.svg|";
// Where there is no engine (the page): the pictures, which need none.
const char* const kPictureFilter = "PNG Picture (*.png)|*.png|SVG Picture (*.svg)|*.svg|";

enum class TTarget { Molfile, Sdf, Smiles, InChI, Xyz, Png, Svg, Unknown };

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

TTarget TargetOf(const std::string& path) {
  const std::string e = Extension(path);
  if (e == "mol") return TTarget::Molfile;
  if (e == "sdf") return TTarget::Sdf;
  if (e == "smi") return TTarget::Smiles;
  if (e == "inchi") return TTarget::InChI;
  if (e == "xyz") return TTarget::Xyz;
  if (e == "png") return TTarget::Png;
  if (e == "svg") return TTarget::Svg;
  return TTarget::Unknown;
}

TChemFormat FormatOf(TTarget t) {
  switch (t) {
    case TTarget::Sdf:
      return TChemFormat::Sdf;
    case TTarget::Smiles:
      return TChemFormat::Smiles;
    case TTarget::InChI:
      return TChemFormat::InChI;
    case TTarget::Xyz:
      return TChemFormat::Xyz;
    default:
      return TChemFormat::Molfile;
  }
}

// The document's name without its folder and extension, for titles.
std::string Title(const TBondWindow& w) {
  std::string name = w.Document.FileName;
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
    name = name.substr(slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
    name = name.substr(0, dot);
  return name;
}

void Warn(TWindow& owner, const std::string& text) {
  WS().MessageBox(&owner, text, Tr("Warning"), TMessageKind::Exclamation);
}

TChemEngine* Engine(TWindow& owner) {
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  if (!engine) Warn(owner, std::string(Tr("The chemistry formats are not available:")) + " " + why);
  return engine;
}

// Writes as safely as Save does; warns on a failure.
bool WriteExport(TWindow& owner, const std::string& path, const std::vector<uint8_t>& bytes) {
  if (ReplaceFile(path, bytes) == TWriteResult::Written) return true;
  Warn(owner, std::string(Tr("This file cannot be written:")) + " " + path);
  return false;
}

// The name to export to, offered among the types this build can write.
bool AskName(TWindow& owner, const char* filter, const std::string& title, std::string& path) {
  const bool chemistry = ChemEngineBuilt();
  TFileDialogData data;
  data.Filter = chemistry ? filter : kPictureFilter;
  data.DefaultExt = chemistry ? "mol" : "png";
  data.FileName = title + "." + data.DefaultExt;
  data.ConfirmOverwrite = true;
  if (!WS().FileDialog(owner, true, data)) return false;
  path = data.FileName;
  return true;
}

// The finished picture's bytes; warns when there is none.
bool PictureBytes(TWindow& owner, TExportDC* picture, std::vector<uint8_t>& bytes) {
  if (!picture) {
    Warn(owner, Tr("This system cannot make pictures."));
    return false;
  }
  if (!picture->Finish()) {
    Warn(owner, Tr("The picture could not be made."));
    return false;
  }
  bytes = picture->Bytes();
  return true;
}

bool HasDrawing(const TBondWindow& w) { return DrawingArea(w.Structure, w.ColumnX()).Width() > 0; }

// ---------------------------------------------------------------- 3-D

// The ideal model's positions in the order of the structure's atoms, y up
// and z towards the viewer: a model built afresh, before any turn.
std::vector<TVec3> Positions(const TShapeModel& model) {
  std::vector<TVec3> out;
  for (const auto& m : model.Model) out.push_back({double(m->X), double(-m->Y), double(-m->Z)});
  return out;
}

std::vector<TVec3> ModelPositions(const TShapeWindow& view, const TBondWindow& source) {
  TShapeModel fresh;
  fresh.BuildModel(source.Structure, view.Shape.BuildRect.Left, view.Shape.BuildRect.Top,
                   view.Shape.BuildRect.Right, view.Shape.BuildRect.Bottom);
  return Positions(fresh);
}

bool Geometry(TWindow& owner, const TShapeWindow& view, const TBondWindow& source, bool real,
              TPositions& angstrom, TGeometryNote& note) {
  TChemEngine* engine = Engine(owner);
  if (!engine) return false;
  std::string why;
  if (!engine->Geometry({source.Structure, source.ColumnX()}, ModelPositions(view, source), real,
                        angstrom, note, why)) {
    if (note.Failure == TGeometryFailure::NoParameters)
      Warn(owner, Tr("The MMFF94 force field has no parameters for this molecule, so its real "
                     "geometry cannot be worked out."));
    else
      // The engine's other reasons are English; those in the catalogue are translated.
      Warn(owner, std::string(Tr("The 3-D geometry could not be worked out:")) + " " + Tr(why));
    return false;
  }
  return true;
}

}  // namespace

int32_t PictureScale(const std::string& path) {
  auto ends = [&](const char* tail) {
    const std::string t = tail;
    if (path.size() < t.size()) return false;
    std::string end = path.substr(path.size() - t.size());
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == t;
  };
  if (ends("@2x.png")) return 2;
  if (ends("@4x.png")) return 4;
  return 1;
}

void ExportStructure(TBondWindow& w) {
  if (!HasDrawing(w)) {
    Warn(w, Tr("There is no molecule to export."));
    return;
  }
  w.CancelDrag();
  std::string path;
  if (!AskName(w, kExportFilter, Title(w), path)) return;
  std::vector<uint8_t> bytes;
  if (StructureExportBytes(w, path, bytes)) WriteExport(w, path, bytes);
}

bool StructureExportBytes(TBondWindow& w, const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const TTarget target = TargetOf(path);
  if (target == TTarget::Png || target == TTarget::Svg) {
    const TRect area = DrawingArea(w.Structure, w.ColumnX());
    auto picture =
        WS().CreatePicture(target == TTarget::Png ? TPictureKind::Png : TPictureKind::Svg, area,
                           PictureScale(path), Title(w));
    if (picture) DrawStructureSharp(*picture, w.Structure, w.ColumnX());
    return PictureBytes(w, picture.get(), bytes);
  }
  if (target == TTarget::Unknown || target == TTarget::Xyz) {
    Warn(w, Tr("Export writes .mol, .sdf, .smi, .inchi, .png and .svg files."));
    return false;
  }
  TChemEngine* engine = Engine(w);
  if (!engine) return false;
  std::string text, why;
  if (!engine->Write({w.Structure, w.ColumnX()}, FormatOf(target), Title(w), text, why)) {
    Warn(w, std::string(Tr("The molecule cannot be written in this format:")) + " " + why);
    return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

void PrintStructure(TBondWindow& w) {
  if (!HasDrawing(w)) {
    Warn(w, Tr("There is no molecule to print."));
    return;
  }
  w.CancelDrag();
  TChemEngine* engine = Engine(w);
  if (!engine) return;
  std::string formula, why;
  if (!engine->Formula({w.Structure, w.ColumnX()}, formula, why)) formula.clear();
  const std::string caption = formula.empty() ? Title(w) : formula + "   " + Title(w);
  TRect area = DrawingArea(w.Structure, w.ColumnX());
  area.Right = std::max(area.Right, area.Left + 8 * static_cast<int32_t>(caption.size()));
  area.Bottom += kCaptionHeight;
  auto page = WS().PrintDialog(w, area, Title(w));
  if (!page) return;
  DrawStructureSharp(*page, w.Structure, w.ColumnX());
  DrawCaption(*page, area, caption);
  if (!page->Finish()) {
    Warn(w, Tr("The molecule could not be printed."));
    return;
  }
  // A print to a file is written as safely as an export.
  if (const std::string file = page->PrintFile(); !file.empty())
    WriteExport(w, file, page->Bytes());
}

void OfferChemistryForms(TBondWindow& w) {
  if (!HasDrawing(w)) return;
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  // Without the engine the picture alone goes, as it always did.
  if (!engine) return;
  std::string smiles, molfile;
  const TChemSource source{w.Structure, w.ColumnX()};
  if (engine->Write(source, TChemFormat::Smiles, "", smiles, why)) {
    while (!smiles.empty() && smiles.back() == '\n') smiles.pop_back();
    WS().AddClipboardForm(w, "text/plain", smiles);
  }
  if (engine->Write(source, TChemFormat::Molfile, Title(w), molfile, why))
    WS().AddClipboardForm(w, "chemical/x-mdl-molfile", molfile);
}

void ExportModel(TShapeWindow& view, TBondWindow& source) {
  if (view.Shape.Model.empty()) return;
  std::string path;
  if (!AskName(view, kExport3DFilter, Title(source), path)) return;
  std::vector<uint8_t> bytes;
  if (ModelExportBytes(view, source, path, bytes)) WriteExport(view, path, bytes);
}

bool ModelExportBytes(TShapeWindow& view, TBondWindow& source, const std::string& path,
                      std::vector<uint8_t>& bytes) {
  bytes.clear();
  const TTarget target = TargetOf(path);
  if (target == TTarget::Png || target == TTarget::Svg) {
    const int32_t w = view.ViewWidth > 0 ? view.ViewWidth : view.GetClientRect().Width();
    const int32_t h = view.ViewHeight > 0 ? view.ViewHeight : view.GetClientRect().Height();
    auto picture =
        WS().CreatePicture(target == TTarget::Png ? TPictureKind::Png : TPictureKind::Svg,
                           {0, 0, w, h}, PictureScale(path), Title(source));
    if (picture) {
      // The model as the view shows it: the balls and sticks of its
      // style and what Show adds, drawn as the view draws them.
      picture->FillWhite({0, 0, w, h});
      view.DrawPicture(*picture);
    }
    return PictureBytes(view, picture.get(), bytes);
  }
  if (target != TTarget::Molfile && target != TTarget::Sdf && target != TTarget::Xyz) {
    Warn(view, Tr("Export writes .mol, .sdf, .xyz, .png and .svg files of the 3-D model."));
    return false;
  }
  TPositions angstrom;
  TGeometryNote note;
  if (!Geometry(view, view, source, view.Shape.RealGeometry != 0, angstrom, note)) return false;
  TChemEngine* engine = Engine(view);
  std::string text, why;
  if (!engine->Write3D({source.Structure, source.ColumnX()}, angstrom, FormatOf(target),
                       Title(source), text, why)) {
    Warn(view, std::string(Tr("The model cannot be written in this format:")) + " " + why);
    return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

void ShowRealGeometry(TShapeWindow& view, TBondWindow& source, bool on) {
  const TBox rect = view.Shape.BuildRect;
  view.BuildModel(source.Structure, rect.Left, rect.Top, rect.Right, rect.Bottom);
  if (on) {
    TPositions ideal, relaxed;
    TGeometryNote note;
    if (!Geometry(view, view, source, false, ideal, note) ||
        !Geometry(view, view, source, true, relaxed, note))
      return;
    // Angstrom to the model's pixels: the ideal model's spread over the
    // ideal geometry's, about the same centre.
    // Read before anything reorders the drawing.
    const std::vector<TVec3> model = Positions(view.Shape);
    const size_t n = std::min(model.size(), relaxed.size());
    TVec3 pc{}, ac{}, rc{};
    for (size_t i = 0; i < n; ++i) {
      pc = {pc.X + model[i].X / n, pc.Y + model[i].Y / n, pc.Z + model[i].Z / n};
      ac = {ac.X + ideal[i].X / n, ac.Y + ideal[i].Y / n, ac.Z + ideal[i].Z / n};
      rc = {rc.X + relaxed[i].X / n, rc.Y + relaxed[i].Y / n, rc.Z + relaxed[i].Z / n};
    }
    double sp = 0, sa = 0;
    for (size_t i = 0; i < n; ++i) {
      sp += std::pow(model[i].X - pc.X, 2) + std::pow(model[i].Y - pc.Y, 2) +
            std::pow(model[i].Z - pc.Z, 2);
      sa += std::pow(ideal[i].X - ac.X, 2) + std::pow(ideal[i].Y - ac.Y, 2) +
            std::pow(ideal[i].Z - ac.Z, 2);
    }
    const double scale = sa > 0 ? std::sqrt(sp / sa) : 1;
    std::vector<TVec> pixels;
    for (size_t i = 0; i < n; ++i) {
      const TVec3 d{relaxed[i].X - rc.X, relaxed[i].Y - rc.Y, relaxed[i].Z - rc.Z};
      pixels.push_back({pc.X + scale * d.X, -(pc.Y + scale * d.Y), -(pc.Z + scale * d.Z)});
    }
    if (view.Shape.PlaceAt(pixels)) {
      view.Shape.RealGeometry = 1;
      view.Shape.MeasuredGeometry = note.Source == TGeometrySource::Measured ? 1 : 0;
    }
  }
  view.Invalidate(true);
}
