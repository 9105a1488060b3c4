#pragma once
// What the player saw and heard and what was drawn in a transcript, in order, without the times:
// the part of two transcripts of one game that must agree, in the window and without one.
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> story(const std::string& jsonl) {
  std::vector<std::string> out;
  std::istringstream in(jsonl);
  for (std::string l; std::getline(in, l);) {
    for (const char* k : {"\"text\":", "\"sound\":", "\"draw\":", "\"refused\":"})
      if (l.find(k) != std::string::npos) {
        const auto ms = l.find("\"ms\":");
        l.erase(ms, l.find_first_of(",}", ms) - ms);
        out.push_back(l);
        break;
      }
  }
  return out;
}
