// Saves that cannot complete must leave the old file as it was, keep the
// molecule marked as changed and say so; reads of things that are no
// molecule file must fail at once.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/file_access.h"
#include "tests/files/document_fixture.h"
#include "tests/files/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class SaveFaultTest : public DocumentTest {
 protected:
  // A named document read from old.bnd, then changed.
  SaveFaultTest() {
    Old = OpenFile("old.bnd", Methane());
    OldBytes = ReadBytes(Old);
    Show(Benzene());
    System.ClearMessages();
  }
  void ExpectNothingLost(const std::vector<std::string>& names) {
    EXPECT_EQ(ReadBytes(Old), OldBytes);
    EXPECT_EQ(Folder.Names(), names);  // no temporary file left behind
    EXPECT_EQ(Doc.Structure.Modified(), 1);
    EXPECT_TRUE(SameMolecule(Held(), Benzene()));
    EXPECT_EQ(System.Caption(), Old);
  }
  std::string Old;
  std::vector<uint8_t> OldBytes;
};

TEST_F(SaveFaultTest, AFullDiskKeepsTheOldFile) {
  for (rlim_t room : {rlim_t{0}, rlim_t{100}, rlim_t{1000}}) {
    SCOPED_TRACE(room);
    System.ClearMessages();
    {
      TFileSizeLimit limit(room);
      ASSERT_TRUE(limit.Active);
      EXPECT_EQ(Doc.Document.Save(Doc.Structure), TSaveOutcome::NotWritten);
      Doc.SaveMolecule();
    }
    ExpectWarning("File cannot be written!");
    ExpectNothingLost({"old.bnd"});
  }
  // With room again the same save goes through.
  Doc.SaveMolecule();
  EXPECT_EQ(ReadBytes(Old), Encode(Benzene()));
  EXPECT_EQ(Doc.Structure.Modified(), 0);
}

TEST_F(SaveFaultTest, AFullDiskDuringTheQuestionKeepsTheMolecule) {
  System.QueueAnswer(TAnswer::Yes);
  bool dropped = true;
  {
    TFileSizeLimit limit(10);
    ASSERT_TRUE(limit.Active);
    dropped = Doc.NewMolecule();
  }
  EXPECT_FALSE(dropped);
  ExpectWarning("File cannot be written!");
  ExpectNothingLost({"old.bnd"});
}

TEST_F(SaveFaultTest, PlacesWhereNoFileCanBeMadeAreNotFound) {
  fs::create_directory(Folder / "folder.bnd");
  const struct {
    const char* Name;
    std::string Path;
  } cases[] = {
      {"a folder in the way", Folder / "folder.bnd"},
      {"a missing folder", Folder / "missing/new.bnd"},
      {"a file used as a folder", Folder / "old.bnd/new.bnd"},
      {"a folder of the kernel's", "/proc/tarvik-save-test.bnd"},
      {"a device", "/dev/full"},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    System.ClearMessages();
    System.QueueDialog(true, c.Path);
    Doc.SaveMoleculeAs();
    if (!c.Path.empty()) {
      ExpectWarning("File cannot be found!");
      EXPECT_EQ(Doc.Document.FileName, c.Path);
    } else {
      EXPECT_TRUE(System.Messages().empty());  // no name chosen: as a cancel
    }
    ExpectNothingLost({"folder.bnd", "old.bnd"});
  }
  EXPECT_TRUE(fs::is_directory(Folder / "folder.bnd"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_FALSE(fs::exists("/proc/tarvik-save-test.bnd"));
}

TEST_F(SaveFaultTest, ALinkIsFollowedAndThePermissionsKept) {
  ASSERT_EQ(chmod(Old.c_str(), 0640), 0);
  fs::create_symlink("old.bnd", Folder / "link.bnd");
  System.QueueDialog(true, Folder / "link.bnd");
  Doc.SaveMoleculeAs();
  EXPECT_TRUE(System.Messages().empty());
  EXPECT_TRUE(fs::is_symlink(Folder / "link.bnd"));
  EXPECT_EQ(ReadBytes(Old), Encode(Benzene()));
  struct stat st {};
  ASSERT_EQ(stat(Old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"link.bnd", "old.bnd"}));
}

TEST_F(DocumentTest, ThingsThatAreNoFileAreNotFoundAndNeverWaitedFor) {
  const std::string pipe = Folder / "pipe.bnd";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // opening it for reading would wait for a writer
  fs::create_directory(Folder / "folder.bnd");
  for (const std::string& path : {pipe, Folder / "folder.bnd", std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    System.ClearMessages();
    System.QueueDialog(true, path);
    EXPECT_FALSE(Doc.OpenMolecule());
    ExpectWarning("File cannot be found!");
    EXPECT_TRUE(BoardIsEmpty());
  }
}

TEST_F(DocumentTest, OnlyTheStartOfAHugeFileIsRead) {
  std::vector<uint8_t> bytes = Encode(Water());
  bytes.resize(kMaxMoleculeFileSize + (1 << 20), 0x5A);
  const std::string path = Folder / "huge.bnd";
  WriteBytes(path, bytes);
  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadFilePrefix(path, kMaxMoleculeFileSize, read));
  EXPECT_EQ(read.size(), kMaxMoleculeFileSize);
  ASSERT_TRUE(ReadFilePrefix(path, 10, read));
  EXPECT_EQ(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));

  System.QueueDialog(true, path);
  ASSERT_TRUE(Doc.OpenMolecule());
  EXPECT_TRUE(SameMolecule(Held(), Water()));
}

}  // namespace
