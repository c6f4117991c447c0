// The engine as a module the program loads on first use: TChemEngine over
// TChemMolecule, and the C entry point that hands it out.
#include <cmath>
#include <cstdio>
#include <memory>

#include "chem/engine.h"

namespace {

// XYZ: the atom count, a title line, then each atom's symbol and position.
std::string XyzText(const TChemMolecule& m, const TPositions& at, const std::string& title) {
  std::string text = std::to_string(m.Atoms().size()) + "\n" + title + "\n";
  for (const TChemAtom& a : m.Atoms()) {
    const TVec3& p = at[a.Source];
    char line[96];
    std::snprintf(line, sizeof line, "%-2s %12.6f %12.6f %12.6f\n", a.Symbol.c_str(), p.X, p.Y,
                  p.Z);
    text += line;
  }
  return text;
}

class TRdkitEngine : public TChemEngine {
 public:
  bool Write(const TChemSource& source, TChemFormat format, const std::string& title,
             std::string& text, std::string& error) override {
    TChemMolecule m;
    if (!Molecule(source, m, error)) return false;
    switch (format) {
      case TChemFormat::Molfile:
        text = m.MolBlock(title);
        break;
      case TChemFormat::Sdf:
        text = m.MolBlock(title) + "$$$$\n";
        break;
      case TChemFormat::Smiles:
        text = m.Smiles() + (title.empty() ? "" : " " + title) + "\n";
        break;
      case TChemFormat::InChI: {
        std::string inchi, key;
        if (!m.InChI(inchi, key, error)) return false;
        text = inchi + "\n";
        break;
      }
      case TChemFormat::Xyz:
        error = "XYZ needs 3-D positions";
        return false;
    }
    if (text.empty() || text == "\n") {
      error = "the molecule could not be written";
      return false;
    }
    return true;
  }

  bool Formula(const TChemSource& source, std::string& formula, std::string& error) override {
    TChemMolecule m;
    if (!Molecule(source, m, error)) return false;
    formula = m.Formula();
    return true;
  }

  bool Geometry(const TChemSource& source, const TPositions& model, bool real, TPositions& angstrom,
                TGeometryNote& note, std::string& error) override {
    note = TGeometryNote();
    note.Failure = TGeometryFailure::Other;
    TChemMolecule m;
    if (!Molecule(source, m, error)) return false;
    if (model.size() != source.Structure.Atoms().size()) {
      error = "one model position per atom is needed";
      return false;
    }
    TPositions in;
    for (const TChemAtom& a : m.Atoms()) in.push_back(model[a.Source]);
    TPositions out = m.AtTypicalBondLengths(in);
    TPositions measured;
    if (real && m.MeasuredGeometry(out, measured)) {
      out = measured;
      note.Source = TGeometrySource::Measured;
    } else if (real && m.Atoms().size() > 2) {
      // Two atoms have no angle to relax. MMFF94's angles are kept, its
      // lengths are not: for small inorganic molecules (N2, CO2) they are
      // far from the measured ones, and the model's bonds are typical
      // lengths.
      TPositions relaxed;
      if (!m.RelaxWithMmff(out, relaxed, error)) {
        if (!m.HasMmffParameters()) note.Failure = TGeometryFailure::NoParameters;
        return false;
      }
      out = m.AtTypicalBondLengths(relaxed);
      note.Source = TGeometrySource::Computed;
    }
    note.Failure = TGeometryFailure::None;
    // About the origin, as other programs expect a molecule.
    TVec3 c{};
    for (const TVec3& p : out)
      c = {c.X + p.X / out.size(), c.Y + p.Y / out.size(), c.Z + p.Z / out.size()};
    for (TVec3& p : out) p = {p.X - c.X, p.Y - c.Y, p.Z - c.Z};
    angstrom.assign(model.size(), TVec3{});
    for (size_t i = 0; i < m.Atoms().size(); ++i) angstrom[m.Atoms()[i].Source] = out[i];
    return true;
  }

  bool Write3D(const TChemSource& source, const TPositions& angstrom, TChemFormat format,
               const std::string& title, std::string& text, std::string& error) override {
    TChemMolecule m;
    if (!Molecule(source, m, error)) return false;
    if (angstrom.size() != source.Structure.Atoms().size()) {
      error = "one position per atom is needed";
      return false;
    }
    TPositions at;
    for (const TChemAtom& a : m.Atoms()) at.push_back(angstrom[a.Source]);
    if (format == TChemFormat::Xyz) {
      text = XyzText(m, angstrom, title);
      return true;
    }
    if (format != TChemFormat::Molfile && format != TChemFormat::Sdf) {
      error = "only Molfile, SDF and XYZ carry 3-D positions";
      return false;
    }
    text = m.MolBlock(at, title);
    if (text.empty()) {
      error = "the molecule could not be written";
      return false;
    }
    if (format == TChemFormat::Sdf) text += "$$$$\n";
    return true;
  }

 private:
  static bool Molecule(const TChemSource& source, TChemMolecule& m, std::string& error) {
    if (!BuildChemMolecule(source, m, error)) return false;
    if (m.Atoms().empty()) {
      error = "there is no molecule on the board";
      return false;
    }
    return true;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TChemEngine* TarvikChemEngine() {
  static TRdkitEngine engine;
  return &engine;
}
