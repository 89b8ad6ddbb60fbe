/*
 * Reads numbers and typed key/value pairs from text, refusing any with leftover characters after
 * the number. ParsePrefAssignment cuts at the first '=' and lets a final i on the value choose
 * ParseInt, with ParseDouble for the rest. Failure comes back as false, and ParsePrefAssignment
 * adds a message.
 */
#include "platform/headless/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace headless {

bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // strtoll stops at the first character it can't use, so "12x" leaves end on the x and fails.
  return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod accepts "inf" and "nan" without setting errno, so isfinite has to refuse them.
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParsePrefAssignment(const std::string& text, PrefAssignment& out, std::string& error) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) {
    error =
        "--pref needs KEY=VALUE (VALUE a number, or an integer followed by i), got '" + text + "'";
    return false;
  }
  out.key = text.substr(0, eq);
  std::string v = text.substr(eq + 1);
  if (v.back() == 'i') {
    long long n;
    // "3i" is parsed as "3"; a lone "i" leaves an empty string, which ParseInt refuses. The range
    // test comes before the narrowing to int.
    if (!ParseInt(v.substr(0, v.size() - 1), n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max()) {
      error = "--pref " + out.key + ": '" + v + "' is not an integer (write it as 1i)";
      return false;
    }
    out.value = static_cast<int>(n);
    return true;
  }
  double d;
  if (!ParseDouble(v, d)) {
    error = "--pref " + out.key + ": '" + v + "' is not a number";
    return false;
  }
  out.value = static_cast<float>(d);
  return true;
}

}  // namespace headless
