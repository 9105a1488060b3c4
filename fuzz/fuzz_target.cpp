// One libFuzzer target; LUMINACLE3_FUZZ_ENTRY names the reader it feeds.
#include <cstdlib>

#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::LUMINACLE3_FUZZ_ENTRY(data, size)) std::abort();
  return 0;
}
