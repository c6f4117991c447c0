// The engine as a module the program loads on first use: TChemEngine over
// TChemMolecule, and the C entry point that hands it out.
#include <cmath>
#include <cstdio>
#include <memory>

#include "chem/engine.h"

namespace {

// A document's name as the title line of a file: one line whatever the
// name holds. Control characters (C0, DEL and C1, line ends among them)
// become spaces. A Molfile's title is its first line, at most 80 columns
// (V2000: "CTfile Formats", BIOVIA), cut at a character's start; and in an
// SDF a line starting "$$$$" ends the record, so such a title loses its
// first dollar.
std::string TitleLine(const std::string& name, bool molfile) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (c1) ++i;
    out += c < 0x20 || c == 0x7F || c1 ? ' ' : name[i];
  }
  if (!molfile) return out;
  if (out.size() > 80) {
    size_t cut = 80;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  if (out.rfind("$$$$", 0) == 0) out[0] = '_';
  return out;
}

// XYZ: the atom count, a title line, then each atom's symbol and position.
std::string XyzText(const TChemMolecule& m, const TPositions& at, const std::string& title) {
  std::string text = std::to_string(m.Atoms().size()) + "\n" + TitleLine(title, false) + "\n";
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
        text = m.MolBlock(TitleLine(title, true));
        break;
      case TChemFormat::Sdf:
        text = m.MolBlock(TitleLine(title, true)) + "$$$$\n";
        break;
      case TChemFormat::Smiles:
        text = m.Smiles() + (title.empty() ? "" : " " + TitleLine(title, false)) + "\n";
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
    text = m.MolBlock(at, TitleLine(title, true));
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
