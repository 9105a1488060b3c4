#pragma once
#include <filesystem>
#include <string>

// A scratch copy of the program folder (dat/ with the built tables and sounds, cg/ with the
// built pictures), so a test may write, break or delete files without touching the build.
class ProgramDir {
 public:
  explicit ProgramDir(bool with_pictures = true);
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;

  const std::string& path() const { return path_; }
  std::string dat(const std::string& name) const { return path_ + "/dat/" + name; }
  std::string cg(const std::string& name) const { return path_ + "/cg/" + name; }

  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  void remove(const std::string& relative) const;
  // The built program itself, copied in beside its data, for a test that runs it as a process.
  void add_program() const;

 private:
  std::string path_;
};

// Decodes code page 932 for readable failure messages.
std::string u8(const std::string& cp932);

#include <gtest/gtest.h>

// Compares two code page 932 texts byte for byte and prints both readably when they differ.
inline ::testing::AssertionResult SameText(const char* a_expr, const char* b_expr, const std::string& a,
                                           const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a_expr << " is 「" << u8(a) << "」\n" << b_expr << " is 「" << u8(b) << "」";
}
#define EXPECT_TEXT(a, b) EXPECT_PRED_FORMAT2(SameText, a, b)
