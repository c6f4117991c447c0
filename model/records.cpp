#include "model/records.h"

#include <cstring>

namespace {

const TElementInfo kElements[ELEMENT_COUNT] = {
    {"C", 4, 4, "carbonatom", "carboncursor"}, {"H", 1, 1, "bitmap_2", "hydrocursor"},
    {"O", 6, 2, "oxygenatom", "oxygencursor"}, {"N", 5, 3, "nitrogenatom", "nitrogencursor"},
    {"S", 6, 2, "sulfuratom", "sulfurcursor"}, {"Cl", 7, 1, "chlorineatom", "chlorinecursor"},
    {"P", 5, 3, "phosphorus", "phoscursor"},   {"Br", 7, 1, "bromine", "brominecursor"},
    {"F", 7, 1, "fluorine", "fluorinecursor"},
};

const TElementInfo kNoElement = {"", 0, 8, nullptr, nullptr};

template <class T>
TIArray<T> DeepCopy(const TIArray<T>& from) {
  TIArray<T> to;
  to.reserve(from.size());
  for (const auto& r : from) to.push_back(std::make_unique<T>(*r));
  return to;
}

}  // namespace

bool IsElement(int32_t element) { return element >= 0 && element < ELEMENT_COUNT; }

const TElementInfo& ElementInfo(int32_t element) {
  return IsElement(element) ? kElements[element] : kNoElement;
}

TAtom::TAtom(int32_t x, int32_t y, int32_t element)
    : X(x),
      Y(y),
      FreeElectrons(ElementInfo(element).FreeElectrons),
      ElectronsNeeded(ElementInfo(element).ElectronsNeeded),
      Element(element) {}

TBonds::TBonds(int32_t x1, int32_t x2, int32_t y1, int32_t y2) : X1(x1), X2(x2), Y1(y1), Y2(y2) {}

bool TBonds::IsKind(const char* kind) const { return std::strncmp(Kind, kind, sizeof Kind) == 0; }

void TBonds::SetKind(const char* kind) {
  std::memset(Kind, 0, sizeof Kind);
  std::strncpy(Kind, kind, sizeof Kind - 1);
}

TIArray<TAtom> CopyList(const TIArray<TAtom>& from) { return DeepCopy(from); }
TIArray<TBonds> CopyList(const TIArray<TBonds>& from) { return DeepCopy(from); }
TIArray<TBrackett> CopyList(const TIArray<TBrackett>& from) { return DeepCopy(from); }
