#include "resources/tables.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

TMenuItem Cmd(int32_t id, const char* text) { return {id, text, {}}; }
TMenuItem Sep() { return {}; }
TMenuItem Pop(const char* title, std::vector<TMenuItem> entries) {
  return {0, title, std::move(entries)};
}

TMenuItem MoleculeShort() {
  return Pop("&Molecule", {Cmd(CM_FILENEW, "&New"), Cmd(CM_FILEOPEN, "&Open ...  F3"), Sep(),
                           Cmd(CM_EXIT, "E&xit...Alt-X")});
}
TMenuItem PracticePopup() {
  return Pop("&Practice", {Cmd(CM_STARTLAB, " &Start Lab"), Cmd(CM_ORGANIC, "&Organic Chemistry")});
}
TMenuItem HelpPopup() {
  return Pop("&Help", {Cmd(CM_HELPINDEX, "&Index"), Sep(), Cmd(CM_HELPUSING, "&Using Help")});
}

const std::vector<TMenuResource>& Menus() {
  static const std::vector<TMenuResource> menus = {
      {"500", {MoleculeShort(), PracticePopup(), HelpPopup()}},
      {"100",
       {Pop("&Molecule", {Cmd(CM_FILENEW, "&New"), Cmd(CM_FILEOPEN, "&Open ...  F3"),
                          Cmd(CM_FILESAVE, "&Save ... F2"), Cmd(CM_FILESAVEAS, "Save &as ..."),
                          Cmd(CM_EXPORT, "&Export..."), Cmd(CM_PRINT, "&Print..."), Sep(),
                          Cmd(CM_EXIT, "E&xit...Alt-X")}),
        Pop("&Edit",
            {Cmd(CM_UNDO, "&Undo-Back"), Cmd(CM_ADDELECTRON, "&Add Electron"),
             Cmd(CM_SUBELECTRON, "&Subtract Electron"), Cmd(CM_ABBREVIATE, "Abbreviate &H's"),
             Cmd(CM_COPYMOLECULE, "&Copy to Clipboard")}),
        Pop("&View", {Cmd(CM_VIEW3D, "&3-D Model...End")}), PracticePopup(), HelpPopup()}},
      {"660",
       {Cmd(CM_QUITPRACTICE, "&Quit Practice/Organic"),
        Pop("&View", {Cmd(CM_VIEW3D, "&3-D Model...End")}),
        Pop("&Edit", {Cmd(CM_ABBREVIATE, "&Abbreviate H's")}), Cmd(CM_NEXT, "&Next"),
        Cmd(CM_STARTAGAIN, "&Start Again"), Cmd(CM_PREVIOUS, "&Previous")}},
      {"MENU_2",
       {Cmd(CM_RETURN, "&Return to Tarvik"), Cmd(CM_COPY3D, "&Copy to Clipboard"),
        Cmd(CM_EXPORT3D, "&Export..."),
        Pop("&Size", {Cmd(CM_SIZEUP, "&Increase"), Cmd(CM_SIZEDOWN, "&Decrease")}),
        Pop("S&how", {Cmd(CM_REALGEOMETRY, "&Real Geometry")}), Cmd(CM_ANIMATE, "&Animate")}},
      {"650", {Cmd(CM_RETURN, "&Return to Tarvik"), Cmd(CM_STOPANIMATE, "S&top Animate")}},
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
      {"Home", CM_RETURN},        {"Alt+x", CM_EXIT},          {"End", CM_VIEW3D},
      {"Backspace", CM_UNDO},     {"F2", CM_FILESAVE},         {"F3", CM_FILEOPEN},
      {"Left", CM_ROTATELEFT},    {"Right", CM_ROTATERIGHT},   {"Up", CM_ROTATEUP},
      {"Down", CM_ROTATEDOWN},    {"Shift+Left", CM_MOVELEFT}, {"Shift+Right", CM_MOVERIGHT},
      {"Shift+Up", CM_MOVEUP},    {"Shift+Down", CM_MOVEDOWN}, {"Ctrl+plus", CM_ZOOMIN},
      {"Ctrl+minus", CM_ZOOMOUT},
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
      {202, "Adds an electron to the atom chosen with the right mouse button."},
      {203, "Takes an electron from the atom chosen with the right mouse button"},
      {205, "Makes an abbreviated structural formula"},
      {206, "Copies the molecule to the clipboard for pasting in another application"},
      {301, "Shows a 3-dimensional view of a completed molecule"},
      {450, "Provides practice with a predetermined list of compounds"},
      {451, "Returns to Tarvik"},
      {455, "Provides practice with organic compounds"},
      {456, "Goes back to the previous molecule"},
      {457, "Goes to the next molecule"},
      {458, "Starts the present molecule again"},
      {501, "Goes back to Tarvik"},
      {625, "Copies the molecule to the Clipboard for pasting in another Windows application"},
      {626, "Saves the 3-D model as a chemistry file or a picture"},
      {632, "Shows the model at the angles a force field gives it"},
      {651, "Increases the size of the atoms"},
      {652, "Decreases the size of the atoms"},
      {709, "Rotates the molecule in 3-dimensions automatically"},
      {710, "Stops the automatic molecule rotation"},
      {901, "Gives the Help Index for Tarvik"},
      {902, "Explains how to use Windows Help"},
      {24340, "Exits the program"},
  };
  auto it = hints.find(command);
  return it == hints.end() ? std::string() : std::string(it->second);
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
      {"CM_HELPINDEX", CM_HELPINDEX},
      {"CM_HELPUSING", CM_HELPUSING},
      {"CM_EXIT", CM_EXIT},
  };
  auto it = names.find(name);
  return it == names.end() ? 0 : it->second;
}
