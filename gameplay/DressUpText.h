// The printf-style text the dress-up screen builds its picture names and labels with.
#pragma once

#include <cstdio>
#include <string>

// A picture name, stored key or label text from its printf pattern: "DP_SubThumb_%d_%d.png".
template <class... Args>
std::string printfText(const char* pattern, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}
