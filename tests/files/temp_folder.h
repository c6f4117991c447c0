// A fresh folder for one test, removed with everything in it afterwards,
// and whole-file helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return Folder; }
  std::string operator/(const std::string& name) const { return Folder + "/" + name; }
  // Names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string Folder;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Empty when the file cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
