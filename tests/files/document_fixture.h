// A builder document on the headless window system, inside a frame so the
// caption can be seen, with a folder of its own for files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/document_window.h"
#include "platform/headless/headless_system.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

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

  // The structure as the builder would hold it after building m.
  void Show(const TMolecule& m, bool modified = true) {
    Doc.Atoms = CopyList(m.Atoms);
    Doc.Bonds = CopyList(m.Bonds);
    Doc.Brackets = CopyList(m.Brackets);
    Doc.LastBonded = m.Flags.LastBonded;
    Doc.RingLock = m.Flags.RingLock;
    Doc.Completed = m.Flags.Completed;
    Doc.Modified = modified;
  }
  TMolecule Held() const {
    TMolecule m;
    m.Atoms = CopyList(Doc.Atoms);
    m.Bonds = CopyList(Doc.Bonds);
    m.Brackets = CopyList(Doc.Brackets);
    m.Flags = {Doc.LastBonded, Doc.RingLock, Doc.Completed};
    return m;
  }
  bool BoardIsEmpty() const {
    return Doc.Atoms.empty() && Doc.Bonds.empty() && Doc.Brackets.empty() && Doc.History.empty();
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
  TDocumentWindow Doc{&Frame};
  TTempFolder Folder;
};
