#pragma once
#include <string>
#include <vector>

namespace app {

// One thing wrong with a data folder. `line` is 0 when the file as a whole is at fault.
struct DataProblem {
  std::string file;
  int line = 0;
  std::string what;
};

// Reads a data folder (one holding dat/ and cg/) the way the game does: the six tables, the save
// when there is one, every picture of cg/, with the game's own readers, and lists each problem.
struct DataCheck {
  std::vector<DataProblem> problems;
  int files = 0;  // files read
};
DataCheck check_data(const std::string& dir);

// "FILE:LINE: what" (or "FILE: what"), one problem a line.
std::string format_problems(const DataCheck& c);

}  // namespace app
