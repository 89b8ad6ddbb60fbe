#pragma once
// Text from outside (command lines, scripts, saved files) made safe to show: control
// bytes and broken UTF-8 never reach a terminal or a log raw, and nothing shown is
// longer than a line.
#include <string>

namespace eng {

// Valid UTF-8 without control characters.
bool IsPlainText(const std::string& s);
// `s` with control bytes and bytes that are not UTF-8 written as \xNN, cut after about
// maxBytes with "..." on the end.
std::string Printable(const std::string& s, size_t maxBytes = 200);

}  // namespace eng
