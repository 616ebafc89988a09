#pragma once
// How many times a log tells of a line: the line itself, or a count of it
// held back as a repeat ("<line> ... said N more times").
#include <sstream>
#include <string>

inline unsigned times_told(const std::string& out, const std::string& line) {
  unsigned told = 0;
  std::istringstream in(out);
  const std::string counted = line + " ... said ";
  for (std::string l; std::getline(in, l);) {
    if (l == line) ++told;
    if (l.rfind(counted, 0) == 0) told += static_cast<unsigned>(std::stoul(l.substr(counted.size())));
  }
  return told;
}
