#include "tests/chem/chem_builder.h"

#include <cstdlib>
#include <sstream>

#include "files/molecule_format.h"
#include "resources/commands.h"
#include "tests/chem/lesson_files.h"

TChemBuilder::TChemBuilder(const std::vector<TMoleculeSetUp>& list) : Window(nullptr, list, "") {
  Window.Create();
}

void TChemBuilder::SetUp(int32_t n) {
  Window.Lessons.SetUp(n, Window.Structure, Window.ColumnX());
  for (const TAtom& a : Window.Structure.Atoms()) Atoms.push_back(&a);
}

int TChemBuilder::Supply(int32_t element) {
  Window.AddAtom(element);
  Atoms.push_back(&Window.Structure.Atoms().back());
  return static_cast<int>(Atoms.size()) - 1;
}

bool TChemBuilder::Drop(const TAtom* atom, int32_t x, int32_t y, std::string& why) {
  const size_t messages = Sys.Messages.size();
  Window.EvLButtonDown(atom->X + 10, atom->Y + 10);
  if (!Window.Drag.Dragging) {
    why = "the atom could not be picked up";
    return false;
  }
  Window.EvLButtonUp(x, y);
  for (size_t i = messages; i < Sys.Messages.size(); ++i)
    if (Sys.Messages[i].Caption == "Warning") {
      why = Sys.Messages[i].Text;
      return false;
    }
  return true;
}

const TAtom* TChemBuilder::AtLineEnd(int32_t x, int32_t y) const {
  for (const TAtom& a : Window.Structure.Atoms())
    if (std::abs(a.X + 10 - x) < 12 && std::abs(a.Y + 10 - y) < 12) return &a;
  return nullptr;
}

bool TChemBuilder::Run(const std::string& recipe, std::string& why) {
  std::istringstream in(recipe);
  std::string step;
  auto atom = [&](const std::string& text) -> const TAtom* {
    const size_t i = std::stoul(text);
    return i < Atoms.size() ? Atoms[i] : nullptr;
  };
  while (in >> step) {
    why = step + ": ";
    if (step == "H") {
      for (const TAtom* target : Atoms) {
        if (target->Element == ELEMENT_H || Window.Structure.InColumn(*target, Window.ColumnX()))
          continue;
        while (target->ElectronsNeeded > 0) {
          const TAtom* h = nullptr;
          for (const TAtom* a : Atoms)
            if (a->Element == ELEMENT_H && !a->Bonded) h = h ? h : a;
          if (!h) {
            why += "no hydrogen left";
            return false;
          }
          std::string sub;
          if (!Drop(h, target->X + 10, target->Y + 10, sub)) {
            why += sub;
            return false;
          }
        }
      }
    } else if (step == "A") {
      Window.Dispatch(CM_ABBREVIATE);
    } else if (step[0] == 'p') {
      const TAtom* a = atom(step.substr(1));
      if (!a || !Drop(a, 300, 200, why)) return false;
    } else if (step[0] == 'e') {
      const TAtom* a = atom(step.substr(2));
      if (!a) return false;
      Window.Dispatch(step[1] == '+' ? CM_ADDELECTRON : CM_SUBELECTRON);
      Window.EvRButtonDown(a->X + 10, a->Y + 10);
    } else if (const size_t at = step.find_first_of(">="); at != std::string::npos) {
      const TAtom* a = atom(step.substr(0, at));
      const TAtom* b = atom(step.substr(at + 1));
      if (!a || !b) return false;
      if (step[at] == '>') {
        std::string sub;
        if (!Drop(a, b->X + 10, b->Y + 10, sub)) {
          why += sub;
          return false;
        }
      } else {
        const TBondLine* line = nullptr;
        for (const TBondLine& l : Window.Structure.Bonds()) {
          const TAtom* e1 = AtLineEnd(l.X1, l.Y1);
          const TAtom* e2 = AtLineEnd(l.X2, l.Y2);
          if ((e1 == a && e2 == b) || (e1 == b && e2 == a)) line = &l;
        }
        if (!line) {
          why += "no line between the atoms";
          return false;
        }
        const size_t messages = Sys.Messages.size();
        Window.EvRButtonDown((line->X1 + line->X2) / 2, (line->Y1 + line->Y2) / 2);
        for (size_t i = messages; i < Sys.Messages.size(); ++i)
          if (Sys.Messages[i].Caption == "Warning") {
            why += Sys.Messages[i].Text;
            return false;
          }
      }
    } else {
      why += "unknown step";
      return false;
    }
  }
  why.clear();
  return true;
}

TChemSource TChemBuilder::Source() const { return TChemSource{Window.Structure, Window.ColumnX()}; }

std::vector<uint8_t> TChemBuilder::FileBytes() const {
  std::vector<uint8_t> bytes;
  const TBondStructure& s = Window.Structure;
  EncodeMolecule({s.LastBonded(), s.RingLock(), s.Completed()}, s.Atoms().Owned(),
                 s.Bonds().Owned(), s.Brackets().Owned(), bytes);
  return bytes;
}

std::vector<uint8_t> LessonFileBytes(bool organic, int32_t step, const std::string& recipe) {
  TChemBuilder b(organic ? OrganicMolecules() : LabMolecules());
  b.SetUp(step);
  std::string why;
  if (!b.Run(recipe, why)) return {};
  return b.FileBytes();
}
