#include "resources/tables.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

TMenuItem Cmd(int32_t id, const char* text, const char* shortcut = "") {
  return {.Id = id, .Text = text, .Shortcut = shortcut};
}
TMenuItem Sep() { return {}; }
// An entry that shows a check mark while its state is on.
TMenuItem Check(int32_t id, const char* text) {
  return {.Id = id, .Text = text, .Checkable = true};
}
TMenuItem Pop(const char* title, std::vector<TMenuItem> entries) {
  return {.Id = 0, .Text = title, .Popup = std::move(entries)};
}

TMenuItem MoleculeShort() {
  return Pop("&Molecule",
             {Cmd(CM_FILENEW, "&New", "Ctrl+N"), Cmd(CM_FILEOPEN, "&Open ...  F3", "Ctrl+O"), Sep(),
              Cmd(CM_EXIT, "E&xit...Alt-X", "Ctrl+Q")});
}
TMenuItem PracticePopup() {
  return Pop("&Practice", {Cmd(CM_STARTLAB, " &Start Lab"), Cmd(CM_ORGANIC, "&Organic Chemistry")});
}
TMenuItem HelpPopup() {
  return Pop("&Help", {Cmd(CM_HELPINDEX, "&Index", "F1"), Sep(), Cmd(CM_HELPUSING, "&Using Help")});
}

TMenuItem FormalChargesEntry() { return Check(CM_FORMALCHARGES, "&Formal Charges"); }
// The 3-D view's extras, on both of its menu bars.
TMenuItem ShowPopup() {
  return Pop("S&how", {Check(CM_SHOWLONEPAIRS, "&Lone Pairs"), Check(CM_SHOWANGLES, "&Angles"),
                       Check(CM_REALGEOMETRY, "&Real Geometry")});
}

const std::vector<TMenuResource>& Menus() {
  static const std::vector<TMenuResource> menus = {
      {"500", {MoleculeShort(), PracticePopup(), HelpPopup()}},
      {"100",
       {Pop("&Molecule",
            {Cmd(CM_FILENEW, "&New", "Ctrl+N"), Cmd(CM_FILEOPEN, "&Open ...  F3", "Ctrl+O"),
             Cmd(CM_FILESAVE, "&Save ... F2", "Ctrl+S"),
             Cmd(CM_FILESAVEAS, "Save &as ...", "Ctrl+Shift+S"), Cmd(CM_EXPORT, "&Export..."),
             Cmd(CM_PRINT, "&Print..."), Sep(), Cmd(CM_EXIT, "E&xit...Alt-X", "Ctrl+Q")}),
        Pop("&Edit",
            {Cmd(CM_UNDO, "&Undo-Back", "Ctrl+Z"), Cmd(CM_REDO, "&Redo", "Ctrl+Y"),
             Cmd(CM_ADDELECTRON, "&Add Electron"), Cmd(CM_SUBELECTRON, "&Subtract Electron"),
             Cmd(CM_ABBREVIATE, "Abbreviate &H's"), Cmd(CM_COPYMOLECULE, "&Copy to Clipboard"),
             FormalChargesEntry()}),
        Pop("&View", {Cmd(CM_VIEW3D, "&3-D Model...End")}), PracticePopup(), HelpPopup()}},
      {"660",
       {Cmd(CM_QUITPRACTICE, "&Quit Practice/Organic"),
        Pop("&View", {Cmd(CM_VIEW3D, "&3-D Model...End")}),
        Pop("&Edit", {Cmd(CM_ABBREVIATE, "&Abbreviate H's"), FormalChargesEntry()}),
        Cmd(CM_NEXT, "&Next"), Cmd(CM_STARTAGAIN, "&Start Again"), Cmd(CM_PREVIOUS, "&Previous")}},
      {"MENU_2",
       {Cmd(CM_RETURN, "&Return to Tarvik"), Cmd(CM_COPY3D, "&Copy to Clipboard"),
        Cmd(CM_EXPORT3D, "&Export..."),
        Pop("&Size", {Cmd(CM_SIZEUP, "&Increase"), Cmd(CM_SIZEDOWN, "&Decrease")}), ShowPopup(),
        Cmd(CM_ANIMATE, "&Animate")}},
      {"650",
       {Cmd(CM_RETURN, "&Return to Tarvik"), Cmd(CM_STOPANIMATE, "S&top Animate"), ShowPopup()}},
  };
  return menus;
}

}  // namespace

const TMenuResource* FindMenu(const std::string& name) {
  for (const TMenuResource& m : Menus())
    if (m.Name == name) return &m;
  return nullptr;
}

const TMenuResource& MenuByName(const std::string& name) {
  const TMenuResource* m = FindMenu(name);
  if (!m) {
    // Only the program's own fixed names are ever asked for.
    std::fprintf(stderr, "tarvik: no menu %s\n", name.c_str());
    std::abort();
  }
  return *m;
}

const std::vector<TAccelerator>& Accelerators() {
  static const std::vector<TAccelerator> table = {
      {"Home", CM_RETURN},
      {"Alt+x", CM_EXIT},
      {"End", CM_VIEW3D},
      {"Backspace", CM_UNDO},
      {"F2", CM_FILESAVE},
      {"F3", CM_FILEOPEN},
      {"Left", CM_ROTATELEFT},
      {"Right", CM_ROTATERIGHT},
      {"Up", CM_ROTATEUP},
      {"Down", CM_ROTATEDOWN},
      {"Shift+Left", CM_MOVELEFT},
      {"Shift+Right", CM_MOVERIGHT},
      {"Shift+Up", CM_MOVEUP},
      {"Shift+Down", CM_MOVEDOWN},
      {"Ctrl+plus", CM_ZOOMIN},
      {"Ctrl+minus", CM_ZOOMOUT},
      // The desktop's usual shortcuts, only where their menu entry is offered.
      {"Ctrl+N", CM_FILENEW, true},
      {"Ctrl+O", CM_FILEOPEN, true},
      {"Ctrl+S", CM_FILESAVE, true},
      {"Ctrl+Shift+S", CM_FILESAVEAS, true},
      {"Ctrl+Z", CM_UNDO, true},
      {"Ctrl+Y", CM_REDO, true},
      {"Ctrl+Shift+Z", CM_REDO, true},
      {"Ctrl+Q", CM_EXIT, true},
      {"F1", CM_HELPINDEX, true},
  };
  return table;
}

std::string HintFor(int32_t command) {
  static const std::map<int32_t, const char*> hints = {
      {101, "Starts a new molecule"},
      {102, "Retrieves an existing molecule"},
      {103, "Saves a molecule to disk"},
      {104, "Saves a molecule under a different name"},
      {105, "Saves the molecule as a chemistry file or a picture"},
      {106, "Prints the molecule with its formula"},
      {201, "Goes back one step"},
      {207, "Does again what Undo-Back took back"},
      {202, "Adds an electron to the atom chosen with the right mouse button."},
      {203, "Takes an electron from the atom chosen with the right mouse button"},
      {205, "Makes an abbreviated structural formula"},
      {206, "Copies the molecule to the clipboard for pasting in another application"},
      {207, "Shows the formal charge of every atom that has one"},
      {250, "Puts a carbon atom in the supply column"},
      {251, "Puts a hydrogen atom in the supply column"},
      {252, "Puts an oxygen atom in the supply column"},
      {253, "Puts a nitrogen atom in the supply column"},
      {254, "Puts a sulfur atom in the supply column"},
      {255, "Puts a chlorine atom in the supply column"},
      {256, "Puts a phosphorus atom in the supply column"},
      {257, "Puts a bromine atom in the supply column"},
      {258, "Puts a fluorine atom in the supply column"},
      {259, "Starts the molecule with a benzene ring"},
      {260, "Starts the molecule with a cyclohexane ring"},
      {261, "Starts the molecule with a cyclopentane ring"},
      {262, "Starts the molecule with a cyclobutane ring"},
      {301, "Shows a 3-dimensional view of a completed molecule"},
      {450, "Provides practice with a predetermined list of compounds"},
      {451, "Returns to Tarvik"},
      {455, "Provides practice with organic compounds"},
      {456, "Goes back to the previous molecule"},
      {457, "Goes to the next molecule"},
      {458, "Starts the present molecule again"},
      {501, "Goes back to Tarvik"},
      {625, "Copies the molecule to the Clipboard for pasting in another application"},
      {626, "Saves the 3-D model as a chemistry file or a picture"},
      {632, "Shows the model at the angles a force field gives it"},
      {651, "Increases the size of the atoms"},
      {652, "Decreases the size of the atoms"},
      {709, "Rotates the molecule in 3-dimensions automatically"},
      {710, "Stops the automatic molecule rotation"},
      {711, "Shows the lone pairs of electrons around each atom"},
      {712, "Shows the angle between each pair of bonds"},
      {901, "Gives the Help Index for Tarvik"},
      {902, "Explains how to use Windows Help"},
      {24340, "Exits the program"},
  };
  auto it = hints.find(command);
  return it == hints.end() ? std::string() : std::string(it->second);
}

std::string ToolButtonName(int32_t command) {
  static const std::map<int32_t, const char*> names = {
      {CM_TOOL_C, "Carbon"},
      {CM_TOOL_H, "Hydrogen"},
      {CM_TOOL_O, "Oxygen"},
      {CM_TOOL_N, "Nitrogen"},
      {CM_TOOL_S, "Sulfur"},
      {CM_TOOL_CL, "Chlorine"},
      {CM_TOOL_P, "Phosphorus"},
      {CM_TOOL_BR, "Bromine"},
      {CM_TOOL_F, "Fluorine"},
      {CM_TOOL_BENZENE, "Benzene ring"},
      {CM_TOOL_CYCLOHEXANE, "Cyclohexane"},
      {CM_TOOL_CYCLOPENTANE, "Cyclopentane"},
      {CM_TOOL_CYCLOBUTANE, "Cyclobutane"},
  };
  auto it = names.find(command);
  return it == names.end() ? std::string() : std::string(it->second);
}

int32_t CommandByName(const std::string& name) {
  static const std::map<std::string, int32_t> names = {
      {"CM_FILENEW", CM_FILENEW},
      {"CM_FILEOPEN", CM_FILEOPEN},
      {"CM_FILESAVE", CM_FILESAVE},
      {"CM_FILESAVEAS", CM_FILESAVEAS},
      {"CM_UNDO", CM_UNDO},
      {"CM_ADDELECTRON", CM_ADDELECTRON},
      {"CM_SUBELECTRON", CM_SUBELECTRON},
      {"CM_ABBREVIATE", CM_ABBREVIATE},
      {"CM_COPYMOLECULE", CM_COPYMOLECULE},
      {"CM_EXPORT", CM_EXPORT},
      {"CM_PRINT", CM_PRINT},
      {"CM_FORMALCHARGES", CM_FORMALCHARGES},
      {"CM_REDO", CM_REDO},
      {"CM_TOOL_C", CM_TOOL_C},
      {"CM_TOOL_H", CM_TOOL_H},
      {"CM_TOOL_O", CM_TOOL_O},
      {"CM_TOOL_N", CM_TOOL_N},
      {"CM_TOOL_S", CM_TOOL_S},
      {"CM_TOOL_CL", CM_TOOL_CL},
      {"CM_TOOL_P", CM_TOOL_P},
      {"CM_TOOL_BR", CM_TOOL_BR},
      {"CM_TOOL_F", CM_TOOL_F},
      {"CM_TOOL_BENZENE", CM_TOOL_BENZENE},
      {"CM_TOOL_CYCLOHEXANE", CM_TOOL_CYCLOHEXANE},
      {"CM_TOOL_CYCLOPENTANE", CM_TOOL_CYCLOPENTANE},
      {"CM_TOOL_CYCLOBUTANE", CM_TOOL_CYCLOBUTANE},
      {"CM_VIEW3D", CM_VIEW3D},
      {"CM_STARTLAB", CM_STARTLAB},
      {"CM_QUITPRACTICE", CM_QUITPRACTICE},
      {"CM_ORGANIC", CM_ORGANIC},
      {"CM_PREVIOUS", CM_PREVIOUS},
      {"CM_NEXT", CM_NEXT},
      {"CM_STARTAGAIN", CM_STARTAGAIN},
      {"CM_RETURN", CM_RETURN},
      {"CM_COPY3D", CM_COPY3D},
      {"CM_EXPORT3D", CM_EXPORT3D},
      {"CM_REALGEOMETRY", CM_REALGEOMETRY},
      {"CM_SIZEUP", CM_SIZEUP},
      {"CM_SIZEDOWN", CM_SIZEDOWN},
      {"CM_ROTATELEFT", CM_ROTATELEFT},
      {"CM_ROTATERIGHT", CM_ROTATERIGHT},
      {"CM_ROTATEUP", CM_ROTATEUP},
      {"CM_ROTATEDOWN", CM_ROTATEDOWN},
      {"CM_MOVELEFT", CM_MOVELEFT},
      {"CM_MOVERIGHT", CM_MOVERIGHT},
      {"CM_MOVEUP", CM_MOVEUP},
      {"CM_MOVEDOWN", CM_MOVEDOWN},
      {"CM_ANIMATE", CM_ANIMATE},
      {"CM_STOPANIMATE", CM_STOPANIMATE},
      {"CM_ZOOMIN", CM_ZOOMIN},
      {"CM_ZOOMOUT", CM_ZOOMOUT},
      {"CM_SHOWLONEPAIRS", CM_SHOWLONEPAIRS},
      {"CM_SHOWANGLES", CM_SHOWANGLES},
      {"CM_HELPINDEX", CM_HELPINDEX},
      {"CM_HELPUSING", CM_HELPUSING},
      {"CM_EXIT", CM_EXIT},
  };
  auto it = names.find(name);
  return it == names.end() ? 0 : it->second;
}
