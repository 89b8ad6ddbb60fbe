#pragma once
// Command-line helpers shared by the simulator and the window: strict numbers and
// typed preference assignments ("6" or "6.0" a float, "1i" an integer).
#include <string>
#include <variant>

namespace headless {

struct PrefAssignment {
  std::string key;
  std::variant<float, int> value;
};

// Returns false with a message such as "--pref needs KEY=VALUE, got 'x'".
bool ParsePrefAssignment(const std::string& text, PrefAssignment& out, std::string& error);
bool ParseInt(const std::string& s, long long& out);
bool ParseDouble(const std::string& s, double& out);

}  // namespace headless
