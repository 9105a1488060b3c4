/*
 * Builds a throwaway program folder under the system's temporary directory, filled from the build
 * folder, and removes it with the object. Tests reach its files by paths relative to that folder.
 */
#include "support/program_dir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "text/cp932.h"

namespace fs = std::filesystem;

ProgramDir::ProgramDir(bool with_pictures) {
  std::string tmpl = (fs::temp_directory_path() / "luminacle3-test-XXXXXX").string();
  // mkdtemp replaces the X's in tmpl itself, so afterwards tmpl holds the real path.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  const fs::path build = LUMINACLE3_BUILD_DIR;
  fs::create_directories(fs::path(path_) / "dat");
  fs::create_directories(fs::path(path_) / "cg");
  // The tables and sounds only: a save, its backup, its leftovers or the lock of a game once
  // played in the build folder are not part of a fresh program folder.
  for (const auto& e : fs::directory_iterator(build / "dat")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("my.dat", 0) == 0 || name == ".lock") continue;
    fs::copy_file(e.path(), fs::path(path_) / "dat" / name);
  }
  if (with_pictures)
    for (const auto& e : fs::directory_iterator(build / "cg"))
      fs::copy_file(e.path(), fs::path(path_) / "cg" / e.path().filename());
}

ProgramDir::~ProgramDir() {
  std::error_code ec;
  // A test may have made dat read-only, which would stop the removal. The error_code overloads
  // keep this destructor from throwing.
  fs::permissions(path_ + "/dat", fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void ProgramDir::write(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ProgramDir::read(const std::string& relative) const {
  std::ifstream in(path_ + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ProgramDir::remove(const std::string& relative) const { fs::remove(path_ + "/" + relative); }

// copy_file throws if the target exists, so this works once for each folder.
void ProgramDir::add_program() const {
  fs::copy_file(std::string(LUMINACLE3_BUILD_DIR) + "/luminacle3", path_ + "/luminacle3");
}

// Makes code page 932 text readable in failure messages.
std::string u8(const std::string& cp932) { return text::to_utf8(cp932); }
