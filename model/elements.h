// The element table: one row per element the builder offers, and the only
// place an element is described. Every other list of elements in the
// program is made from these rows or checked against them when compiled
// (the rows are constexpr for that), and resources/pictures/make_pictures.py
// reads its pictures from the rows below; keep each row's fields one per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Element codes, in the order of the rows (and of the element buttons). The
// code is what a molecule file and an undo step store: a new element takes
// the next code, never an existing one's.
enum : int32_t {
  ELEMENT_C = 0,
  ELEMENT_H = 1,
  ELEMENT_O = 2,
  ELEMENT_N = 3,
  ELEMENT_S = 4,
  ELEMENT_CL = 5,
  ELEMENT_P = 6,
  ELEMENT_BR = 7,
  ELEMENT_F = 8,
  ELEMENT_COUNT = 9
};

// The full shell an atom of the element fills by sharing, taking or giving
// pairs: two electrons (hydrogen) or eight.
enum class TShellKind : int32_t { Duet = 2, Octet = 8 };

// A colour as red, green and blue.
struct TElementColour {
  uint8_t R = 0, G = 0, B = 0;
};

// The element's tool button: a ball with the element's symbol, as
// "#RRGGBB" colours of the ball, its rim and the letters.
struct TToolFace {
  const char* Ball;
  const char* Rim;
  const char* Ink;
};

struct TElement {
  int32_t Code;
  const char* Symbol;
  const char* Name;    // the English name, marked for the catalogue ("Carbon")
  const char* Noun;    // as a description says it ("carbon")
  const char* Plural;  // and of more than one ("carbons", "phosphorus atoms")
  int32_t ValenceElectrons;
  int32_t Period;
  double Electronegativity;  // Pauling scale
  TShellKind Shell;
  bool ExpandsOctet;    // may hold more than its shell (10 or 12 electrons)
  bool BelowOctet;      // may stay satisfied below its shell
  const char* Picture;  // the builder's atom picture
  const char* Cursor;   // the drag cursor
  const char* Legend;   // the 3-D view's legend picture
  const char* ToolPicture;
  TToolFace ToolFace;
  int32_t ToolCommand;  // the command its tool button sends; fixed for good
  const char* ToolHint;
  int32_t BallSize;  // the 3-D ball's diameter at size 1
  TElementColour BallColour;
};

// Marks a literal for the translation catalogue (as resources/translate.h
// does); the text is looked up where it is shown.
#ifndef N_
#define N_(text) text
#endif

// Electronegativities on the Pauling scale as the CRC Handbook of Chemistry
// and Physics lists them (A. L. Allred's 1961 revision of Pauling's 1960
// values in "The Nature of the Chemical Bond"). In the program's rules none
// of the nine expands its octet or stays satisfied below it.
inline constexpr TElement kElements[ELEMENT_COUNT] = {
    {.Code = ELEMENT_C,
     .Symbol = "C",
     .Name = N_("Carbon"),
     .Noun = N_("carbon"),
     .Plural = N_("carbons"),
     .ValenceElectrons = 4,
     .Period = 2,
     .Electronegativity = 2.55,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "carbonatom",
     .Cursor = "carboncursor",
     .Legend = "carbonatom",
     .ToolPicture = "599",
     .ToolFace = {"#303030", "#000000", "#FFFFFF"},
     .ToolCommand = 250,
     .ToolHint = N_("Puts a carbon atom in the supply column"),
     .BallSize = 30,
     .BallColour = {0, 0, 0}},
    {.Code = ELEMENT_H,
     .Symbol = "H",
     .Name = N_("Hydrogen"),
     .Noun = N_("hydrogen"),
     .Plural = N_("hydrogens"),
     .ValenceElectrons = 1,
     .Period = 1,
     .Electronegativity = 2.20,
     .Shell = TShellKind::Duet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "bitmap_2",
     .Cursor = "hydrocursor",
     .Legend = "hydrogenatom",
     .ToolPicture = "598",
     .ToolFace = {"#FFFF00", "#808000", "#000000"},
     .ToolCommand = 251,
     .ToolHint = N_("Puts a hydrogen atom in the supply column"),
     .BallSize = 16,
     .BallColour = {255, 255, 0}},
    {.Code = ELEMENT_O,
     .Symbol = "O",
     .Name = N_("Oxygen"),
     .Noun = N_("oxygen"),
     .Plural = N_("oxygens"),
     .ValenceElectrons = 6,
     .Period = 2,
     .Electronegativity = 3.44,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "oxygenatom",
     .Cursor = "oxygencursor",
     .Legend = "oxygenatom",
     .ToolPicture = "602",
     .ToolFace = {"#FF0000", "#800000", "#FFFFFF"},
     .ToolCommand = 252,
     .ToolHint = N_("Puts an oxygen atom in the supply column"),
     .BallSize = 30,
     .BallColour = {255, 0, 0}},
    {.Code = ELEMENT_N,
     .Symbol = "N",
     .Name = N_("Nitrogen"),
     .Noun = N_("nitrogen"),
     .Plural = N_("nitrogens"),
     .ValenceElectrons = 5,
     .Period = 2,
     .Electronegativity = 3.04,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "nitrogenatom",
     .Cursor = "nitrogencursor",
     .Legend = "nitrogenatom",
     .ToolPicture = "603",
     .ToolFace = {"#0000FF", "#000080", "#FFFFFF"},
     .ToolCommand = 253,
     .ToolHint = N_("Puts a nitrogen atom in the supply column"),
     .BallSize = 30,
     .BallColour = {0, 0, 255}},
    {.Code = ELEMENT_S,
     .Symbol = "S",
     .Name = N_("Sulfur"),
     .Noun = N_("sulfur"),
     .Plural = N_("sulfurs"),
     .ValenceElectrons = 6,
     .Period = 3,
     .Electronegativity = 2.58,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "sulfuratom",
     .Cursor = "sulfurcursor",
     .Legend = "sulfuratom",
     .ToolPicture = "604",
     .ToolFace = {"#00FFFF", "#008080", "#000000"},
     .ToolCommand = 254,
     .ToolHint = N_("Puts a sulfur atom in the supply column"),
     .BallSize = 34,
     .BallColour = {0, 255, 255}},
    {.Code = ELEMENT_CL,
     .Symbol = "Cl",
     .Name = N_("Chlorine"),
     .Noun = N_("chlorine"),
     .Plural = N_("chlorines"),
     .ValenceElectrons = 7,
     .Period = 3,
     .Electronegativity = 3.16,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "chlorineatom",
     .Cursor = "chlorinecursor",
     .Legend = "chlorineatom",
     .ToolPicture = "605",
     .ToolFace = {"#00FF00", "#008000", "#000000"},
     .ToolCommand = 255,
     .ToolHint = N_("Puts a chlorine atom in the supply column"),
     .BallSize = 32,
     .BallColour = {0, 255, 0}},
    {.Code = ELEMENT_P,
     .Symbol = "P",
     .Name = N_("Phosphorus"),
     .Noun = N_("phosphorus"),
     .Plural = N_("phosphorus atoms"),
     .ValenceElectrons = 5,
     .Period = 3,
     .Electronegativity = 2.19,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "phosphorus",
     .Cursor = "phoscursor",
     .Legend = "phosphorus",
     .ToolPicture = "606",
     .ToolFace = {"#007DFF", "#004080", "#FFFFFF"},
     .ToolCommand = 256,
     .ToolHint = N_("Puts a phosphorus atom in the supply column"),
     .BallSize = 34,
     .BallColour = {0, 125, 255}},
    {.Code = ELEMENT_BR,
     .Symbol = "Br",
     .Name = N_("Bromine"),
     .Noun = N_("bromine"),
     .Plural = N_("bromines"),
     .ValenceElectrons = 7,
     .Period = 4,
     .Electronegativity = 2.96,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "bromine",
     .Cursor = "brominecursor",
     .Legend = "bromine",
     .ToolPicture = "607",
     .ToolFace = {"#FF00FF", "#800080", "#000000"},
     .ToolCommand = 257,
     .ToolHint = N_("Puts a bromine atom in the supply column"),
     .BallSize = 36,
     .BallColour = {255, 0, 255}},
    {.Code = ELEMENT_F,
     .Symbol = "F",
     .Name = N_("Fluorine"),
     .Noun = N_("fluorine"),
     .Plural = N_("fluorines"),
     .ValenceElectrons = 7,
     .Period = 2,
     .Electronegativity = 3.98,
     .Shell = TShellKind::Octet,
     .ExpandsOctet = false,
     .BelowOctet = false,
     .Picture = "fluorine",
     .Cursor = "fluorinecursor",
     .Legend = "fluorine",
     .ToolPicture = "608",
     .ToolFace = {"#FF7D00", "#804000", "#000000"},
     .ToolCommand = 258,
     .ToolHint = N_("Puts a fluorine atom in the supply column"),
     .BallSize = 28,
     .BallColour = {255, 125, 0}},
};

constexpr bool IsElement(int32_t element) { return element >= 0 && element < ELEMENT_COUNT; }

// The row of an element code; nullptr for any other code.
constexpr const TElement* FindElement(int32_t element) {
  return IsElement(element) ? &kElements[element] : nullptr;
}

// The electrons an atom of the element lacks for its full shell.
constexpr int32_t ElectronsMissing(const TElement& e) {
  return static_cast<int32_t>(e.Shell) - e.ValenceElectrons;
}

// The code of the element with this symbol ("Cl"), or -1.
constexpr int32_t ElementBySymbol(std::string_view symbol) {
  for (const TElement& e : kElements)
    if (symbol == e.Symbol) return e.Code;
  return -1;
}

// The English name as a word in a sentence ("carbon"); empty for any other
// code.
std::string ElementNoun(int32_t element);

// One value for each element, in code order: ElementValues([](const
// TElement& e) { return e.BallSize; }).
template <class F>
constexpr auto ElementValues(F value) {
  std::array<decltype(value(kElements[0])), ELEMENT_COUNT> values{};
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e) values[e] = value(kElements[e]);
  return values;
}

// The table holds together: each row stands at its own code, and no two
// rows share a symbol, a picture, a cursor or a tool command.
constexpr bool ElementTableHolds() {
  for (int32_t a = 0; a < ELEMENT_COUNT; ++a) {
    const TElement& e = kElements[a];
    if (e.Code != a || e.ValenceElectrons < 1 || e.ValenceElectrons > static_cast<int32_t>(e.Shell))
      return false;
    for (int32_t b = a + 1; b < ELEMENT_COUNT; ++b) {
      const TElement& f = kElements[b];
      if (std::string_view(e.Symbol) == f.Symbol || std::string_view(e.Picture) == f.Picture ||
          std::string_view(e.Cursor) == f.Cursor || std::string_view(e.Legend) == f.Legend ||
          std::string_view(e.ToolPicture) == f.ToolPicture || e.ToolCommand == f.ToolCommand)
        return false;
    }
  }
  return true;
}
static_assert(ElementTableHolds(), "two element rows clash, or a row is not at its code");
