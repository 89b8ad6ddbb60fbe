// Outside text made safe to log or show.
#include "engine/core/text.h"

#include <cstdio>

namespace eng {

namespace {

// Length of the UTF-8 sequence at s[i]; 0 when it is not valid (overlong, a surrogate,
// beyond U+10FFFF, cut short).
size_t Utf8Length(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  if (c < 0x80) return 1;
  const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
  if (c == 0xED && b(i + 1) >= 0xA0) return 0;
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;
  if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
  return n;
}

bool Control(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

bool IsPlainText(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Length(s, i);
    if (n == 0 || (n == 1 && Control(static_cast<unsigned char>(s[i])))) return false;
    i += n;
  }
  return true;
}

std::string Printable(const std::string& s, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < s.size() && out.size() < maxBytes) {
    const size_t n = Utf8Length(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 0 || (n == 1 && Control(c))) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
      ++i;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  if (i < s.size()) out += "...";
  return out;
}

}  // namespace eng
