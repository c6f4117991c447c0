#include "resources/tables.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

#include "resources/toolbox.h"

namespace {

TMenuItem Cmd(int32_t id, const char* text, const char* shortcut = "") {
  TMenuItem item;
  item.Id = id;
  item.Text = text;
  item.Shortcut = shortcut;
  return item;
}
TMenuItem Sep() { return {}; }
// An entry that shows a check mark while its state is on.
TMenuItem Check(int32_t id, const char* text) {
  TMenuItem item;
  item.Id = id;
  item.Text = text;
  item.Checkable = true;
  return item;
}
// One of a popup's choices, of which the frame says which one is on.
TMenuItem Radio(int32_t id, const char* text) {
  TMenuItem item = Check(id, text);
  item.Radio = true;
  return item;
}
TMenuItem Pop(const char* title, std::vector<TMenuItem> entries) {
  TMenuItem item;
  item.Text = title;
  item.Popup = std::move(entries);
  return item;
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
                       Check(CM_REALGEOMETRY, "&Real Geometry"),
                       Pop("&Style", {Radio(CM_STYLEBALLSTICK, "&Ball and Stick"),
                                      Radio(CM_STYLEDISCS, "&Discs"),
                                      Radio(CM_STYLESPACEFILL, "S&pace-filling")})});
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

const std::vector<THint>& HintTable() {
  static const THint kMenus[] = {
      // Molecule
      {CM_FILENEW, "Starts a new molecule"},
      {CM_FILEOPEN, "Retrieves an existing molecule"},
      {CM_FILESAVE, "Saves a molecule to disk"},
      {CM_FILESAVEAS, "Saves a molecule under a different name"},
      {CM_EXPORT, "Saves the molecule as a chemistry file or a picture"},
      {CM_PRINT, "Prints the molecule with its formula"},
      {CM_EXIT, "Exits the program"},
      // Edit
      {CM_UNDO, "Goes back one step"},
      {CM_REDO, "Does again what Undo-Back took back"},
      {CM_ADDELECTRON, "Adds an electron to the atom chosen with the right mouse button."},
      {CM_SUBELECTRON, "Takes an electron from the atom chosen with the right mouse button"},
      {CM_ABBREVIATE, "Makes an abbreviated structural formula"},
      {CM_COPYMOLECULE, "Copies the molecule to the clipboard for pasting in another application"},
      {CM_FORMALCHARGES, "Shows the formal charge of every atom that has one"},
  };
  static const THint kLater[] = {
      // View, Practice and the practice windows' bar
      {CM_VIEW3D, "Shows a 3-dimensional view of a completed molecule"},
      {CM_STARTLAB, "Provides practice with a predetermined list of compounds"},
      {CM_QUITPRACTICE, "Returns to Tarvik"},
      {CM_ORGANIC, "Provides practice with organic compounds"},
      {CM_PREVIOUS, "Goes back to the previous molecule"},
      {CM_NEXT, "Goes to the next molecule"},
      {CM_STARTAGAIN, "Starts the present molecule again"},
      // The 3-D view
      {CM_RETURN, "Goes back to Tarvik"},
      {CM_COPY3D,
       "Copies the 3-D model to the clipboard as a picture for pasting in another application"},
      {CM_EXPORT3D, "Saves the 3-D model as a chemistry file or a picture"},
      {CM_SIZEUP, "Increases the size of the atoms"},
      {CM_SIZEDOWN, "Decreases the size of the atoms"},
      {CM_ANIMATE, "Rotates the molecule in 3-dimensions automatically"},
      {CM_STOPANIMATE, "Stops the automatic molecule rotation"},
      {CM_SHOWLONEPAIRS, "Shows the lone pairs of electrons around each atom"},
      {CM_SHOWANGLES, "Shows the angle between each pair of bonds"},
      {CM_STYLEBALLSTICK, "Shows the atoms as balls joined by a stick for each bond"},
      {CM_STYLEDISCS, "Shows the atoms as touching discs"},
      {CM_STYLESPACEFILL, "Shows the atoms at the size of the space they fill"},
      {CM_REALGEOMETRY, "Shows the model at the angles a force field gives it"},
      // Help
      {CM_HELPINDEX, "Gives the Help Index for Tarvik"},
      {CM_HELPUSING, "Explains how to use Windows Help"},
  };
  // The tool buttons' hints, from the tool box's rows, come after the Edit
  // menu's.
  static const std::vector<THint> table = [] {
    std::vector<THint> rows(std::begin(kMenus), std::end(kMenus));
    for (const TTool& tool : ToolBox()) rows.push_back({tool.Command, tool.Hint});
    rows.insert(rows.end(), std::begin(kLater), std::end(kLater));
    return rows;
  }();
  return table;
}

std::string HintFor(int32_t command) {
  for (const THint& hint : HintTable())
    if (hint.Command == command) return hint.Text;
  return std::string();
}

std::string ToolButtonName(int32_t command) {
  const TTool* tool = ToolFor(command);
  return tool ? std::string(tool->Name) : std::string();
}

int32_t CommandByName(const std::string& name) {
  static const std::map<std::string, int32_t> names = [] {
    std::map<std::string, int32_t> m = {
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
        {"CM_STYLEBALLSTICK", CM_STYLEBALLSTICK},
        {"CM_STYLEDISCS", CM_STYLEDISCS},
        {"CM_STYLESPACEFILL", CM_STYLESPACEFILL},
        {"CM_HELPINDEX", CM_HELPINDEX},
        {"CM_HELPUSING", CM_HELPUSING},
        {"CM_EXIT", CM_EXIT},
    };
    // The tool buttons' commands by the names their rows give them.
    for (const TTool& tool : ToolBox()) m.emplace(tool.CommandName, tool.Command);
    return m;
  }();
  auto it = names.find(name);
  return it == names.end() ? 0 : it->second;
}
