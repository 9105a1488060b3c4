// Every file of the fuzz corpus, fed to the same entry points as the fuzz targets: what the
// fuzzer once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "entry_points.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryReaderKeepsItsPromisesOnEveryCorpusFile) {
  for (const auto& target : fuzz::targets) {
    SCOPED_TRACE(target.name);
    const fs::path folder = fs::path(LUMINACLE3_FUZZ_CORPUS) / target.name;
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
          << e.path();
      ++files;
    }
    EXPECT_GT(files, 0) << "no corpus in " << folder;
  }
}
