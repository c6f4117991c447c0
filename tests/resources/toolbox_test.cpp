// The element table and the tool box made from it: every element has its
// button, every button its command, name, picture and hint, and the lists
// kept elsewhere agree with the table.
#include "resources/toolbox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "model/elements.h"
#include "model/records.h"
#include "platform/picture_face.h"
#include "resources/commands.h"
#include "resources/tables.h"

namespace {

// The seam draws the element pictures as letters from a list of its own (it
// knows no elements): when compiled, the list holds exactly the builder's
// and the legend's picture of every element, each with the symbol.
constexpr const char* LettersOf(std::string_view picture) {
  for (const TLetterPicture& p : kLetterPictures)
    if (picture == p.Name) return p.Letters;
  return nullptr;
}
constexpr bool LetterPicturesAreTheTables() {
  for (const TElement& e : kElements)
    for (const char* picture : {e.Picture, e.Legend}) {
      const char* letters = LettersOf(picture);
      if (!letters || std::string_view(letters) != e.Symbol) return false;
    }
  for (const TLetterPicture& p : kLetterPictures) {
    bool found = false;
    for (const TElement& e : kElements)
      found =
          found || p.Name == std::string_view(e.Picture) || p.Name == std::string_view(e.Legend);
    if (!found) return false;
  }
  return true;
}
static_assert(LetterPicturesAreTheTables(),
              "platform/picture_face.h's letter pictures differ from the element table's");

TEST(ElementTable, RecordsTakeEachRow) {
  for (const TElement& e : kElements) {
    const TElementInfo& info = ElementInfo(e.Code);
    EXPECT_STREQ(info.Symbol, e.Symbol);
    EXPECT_EQ(info.FreeElectrons, e.ValenceElectrons) << e.Symbol;
    EXPECT_EQ(info.FreeElectrons + info.ElectronsNeeded, static_cast<int32_t>(e.Shell)) << e.Symbol;
    EXPECT_STREQ(info.Picture, e.Picture);
    EXPECT_STREQ(info.Cursor, e.Cursor);
    EXPECT_EQ(ElementBySymbol(e.Symbol), e.Code);
    const TAtom atom(0, 0, e.Code);
    EXPECT_EQ(atom.FreeElectrons, info.FreeElectrons) << e.Symbol;
    EXPECT_EQ(atom.ElectronsNeeded, info.ElectronsNeeded) << e.Symbol;
    EXPECT_EQ(ElementNoun(e.Code).size(), std::string_view(e.Name).size());
  }
  for (int32_t other : {-1, static_cast<int32_t>(ELEMENT_COUNT), 1000}) {
    EXPECT_FALSE(IsElement(other));
    EXPECT_STREQ(ElementInfo(other).Symbol, "");
    EXPECT_EQ(ElementInfo(other).FreeElectrons, 0);
    EXPECT_EQ(ElementInfo(other).ElectronsNeeded, 8);
    EXPECT_EQ(ElementInfo(other).Picture, nullptr);
    EXPECT_EQ(ElementNoun(other), "");
  }
  EXPECT_EQ(ElementBySymbol("Xx"), -1);
  EXPECT_EQ(ElementBySymbol("c"), -1);  // symbols are matched as written
}

// A Pauling electronegativity lies between caesium's 0.79 and fluorine's
// 3.98 (CRC Handbook); the period follows from the shell an atom fills.
TEST(ElementTable, FactsAreInRange) {
  for (const TElement& e : kElements) {
    EXPECT_GE(e.Electronegativity, 0.79) << e.Symbol;
    EXPECT_LE(e.Electronegativity, 3.98) << e.Symbol;
    EXPECT_GE(e.Period, 1) << e.Symbol;
    EXPECT_EQ(e.Shell == TShellKind::Duet, e.Period == 1) << e.Symbol;
    EXPECT_FALSE(e.Shell == TShellKind::Duet && e.ExpandsOctet) << e.Symbol;
    EXPECT_FALSE(e.Period == 2 && e.ExpandsOctet) << e.Symbol;  // no d shell to take more
  }
}

TEST(ToolBox, OneButtonPerElementInCodeOrderThenTheRings) {
  const auto& tools = ToolBox();
  ASSERT_GT(tools.size(), static_cast<size_t>(ELEMENT_COUNT));
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
    EXPECT_EQ(tools[e].Element, e);
    EXPECT_EQ(tools[e].Ring, TToolRing::None);
    EXPECT_EQ(tools[e].Command, kElements[e].ToolCommand);
    EXPECT_STREQ(tools[e].Picture, kElements[e].ToolPicture);
    EXPECT_STREQ(tools[e].Name, kElements[e].Name);
    EXPECT_STREQ(tools[e].Hint, kElements[e].ToolHint);
  }
  std::set<TToolRing> rings;
  for (size_t i = ELEMENT_COUNT; i < tools.size(); ++i) {
    EXPECT_EQ(tools[i].Element, -1) << tools[i].Name;
    EXPECT_NE(tools[i].Ring, TToolRing::None) << tools[i].Name;
    rings.insert(tools[i].Ring);
  }
  EXPECT_EQ(rings.size(), tools.size() - ELEMENT_COUNT) << "a ring has two buttons";
}

// Each button's command leads back to its row, by its number and by the
// name a scenario gives it, and its texts are the ones the tables show.
TEST(ToolBox, EveryCommandFindsItsRow) {
  std::set<int32_t> commands;
  std::set<std::string> pictures, names;
  for (const TTool& tool : ToolBox()) {
    EXPECT_TRUE(commands.insert(tool.Command).second) << tool.Name;
    EXPECT_TRUE(pictures.insert(tool.Picture).second) << tool.Name;
    EXPECT_TRUE(names.insert(tool.Name).second) << tool.Name;
    EXPECT_EQ(ToolFor(tool.Command), &tool) << tool.Name;
    EXPECT_EQ(CommandByName(tool.CommandName), tool.Command) << tool.CommandName;
    EXPECT_EQ(ToolButtonName(tool.Command), tool.Name);
    EXPECT_EQ(HintFor(tool.Command), tool.Hint);
  }
  EXPECT_EQ(CommandByName("CM_TOOL_" + std::string(kElements[ELEMENT_CL].Symbol)), 0)
      << "command names are upper case";
  EXPECT_EQ(CommandByName("CM_TOOL_CL"), CM_TOOL_CL);
  for (int32_t other : {0, CM_FILENEW, CM_VIEW3D, CM_EXIT}) {
    EXPECT_EQ(ToolFor(other), nullptr) << other;
    EXPECT_EQ(ToolButtonName(other), "") << other;
  }
}

}  // namespace
