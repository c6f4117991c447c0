// A builder document on the headless window system, inside a frame so the
// caption can be seen, with a folder of its own for files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/bond_window.h"
#include "platform/headless/headless_system.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"
#include "tests/model/structure_peer.h"

// Also keeps what each file dialog was handed, before it answers.
class TRecordingSystem : public THeadlessSystem {
 public:
  TRecordingSystem() : THeadlessSystem(nullptr) {}
  struct TDialog {
    bool Save;
    TFileDialogData Data;
  };
  std::vector<TDialog> DialogLog;
  bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) override {
    DialogLog.push_back({save, data});
    return THeadlessSystem::FileDialog(owner, save, data);
  }
};

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() { Frame.Create(); }

  TIArray<TAtom>& Atoms() { return TStructurePeer::Atoms(Doc.Structure); }
  TIArray<TBondLine>& Bonds() { return TStructurePeer::Bonds(Doc.Structure); }
  TIArray<TBrackett>& Brackets() { return TStructurePeer::Brackets(Doc.Structure); }
  TIArray<TUndoStep>& History() { return TStructurePeer::History(Doc.Structure); }

  // The structure as the builder would hold it after building m.
  void Show(const TMolecule& m, bool modified = true) {
    Atoms() = CopyList(m.Atoms);
    Bonds() = CopyList(m.Bonds);
    Brackets() = CopyList(m.Brackets);
    TStructurePeer::LastBonded(Doc.Structure) = m.Flags.LastBonded;
    TStructurePeer::RingLock(Doc.Structure) = m.Flags.RingLock;
    TStructurePeer::Completed(Doc.Structure) = m.Flags.Completed;
    TStructurePeer::Modified(Doc.Structure) = modified;
  }
  TMolecule Held() const {
    TMolecule m;
    m.Atoms = CopyList(Doc.Structure.Atoms().Owned());
    m.Bonds = CopyList(Doc.Structure.Bonds().Owned());
    m.Brackets = CopyList(Doc.Structure.Brackets().Owned());
    m.Flags = {Doc.Structure.LastBonded(), Doc.Structure.RingLock(), Doc.Structure.Completed()};
    return m;
  }
  bool BoardIsEmpty() const {
    const TBondStructure& s = Doc.Structure;
    return s.Atoms().empty() && s.Bonds().empty() && s.Brackets().empty() && s.HistorySize() == 0;
  }
  // Writes m's file into the folder and opens it through the dialog.
  std::string OpenFile(const std::string& name, const TMolecule& m) {
    const std::string path = Folder / name;
    WriteBytes(path, Encode(m));
    System.QueueDialog(true, path);
    EXPECT_TRUE(Doc.OpenMolecule()) << name;
    return path;
  }
  const THeadlessSystem::TMessageRecord* LastMessage() const {
    return System.Messages().empty() ? nullptr : &System.Messages().back();
  }
  void ExpectWarning(const std::string& text) {
    auto* m = LastMessage();
    ASSERT_NE(m, nullptr) << "no message, expected " << text;
    EXPECT_EQ(m->Caption, "Warning");
    EXPECT_EQ(m->Text, text);
    EXPECT_EQ(m->Kind, TMessageKind::Exclamation);
  }

  TRecordingSystem System;
  TFrameWindow Frame{nullptr};
  TBondWindow Doc{&Frame};
  TTempFolder Folder;
};
