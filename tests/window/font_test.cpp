// The font loader on files that are not whole fonts: refused with a reason, never read
// out of bounds (the sanitizer builds run this too), never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/font.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The system's font, through the same search the game makes.
std::vector<uint8_t> GoodFont(std::string& path) {
  for (const std::string& p : sdlgl::FontCandidates()) {
    std::vector<uint8_t> bytes;
    std::string why;
    sdlgl::Font f;
    if (sdlgl::ReadFontFile(p, bytes, why) && f.Load(bytes, why)) {
      path = p;
      return bytes;
    }
  }
  return {};
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(Font, WhatIsNotAWholeFontIsRefusedWithAReason) {
  testing_support::TempDir d;
  std::string goodPath;
  const std::vector<uint8_t> good = GoodFont(goodPath);
  ASSERT_FALSE(good.empty()) << "no usable system font (install fonts-dejavu-core)";
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  const std::string text = "This is not a font, only a few words of text.\n";
  const struct {
    const char* what;
    std::string path;
    std::vector<uint8_t> bytes;  // written to path when it is not made otherwise
    const char* says;
  } cases[] = {
      {"one byte", d.path() + "/one.ttf", {'x'}, "too short"},
      {"empty", d.path() + "/empty.ttf", {}, "empty"},
      {"text", d.path() + "/text.ttf", {text.begin(), text.end()}, "not a TrueType font"},
      {"the header only", d.path() + "/head.ttf", cut(12), "cut short"},
      {"cut in its tables", d.path() + "/cut1.ttf", cut(1000), "past the end"},
      {"cut in half", d.path() + "/cut2.ttf", cut(good.size() / 2), "past the end"},
      {"a FIFO", d.path() + "/fifo.ttf", {}, "not a regular file"},
      {"a folder", d.path() + "/folder.ttf", {}, "a folder"},
      {"/dev/zero", "/dev/zero", {}, "not a regular file"},
      {"32 MiB", d.path() + "/huge.ttf", {}, "32 MiB"},
  };
  ASSERT_EQ(mkfifo((d.path() + "/fifo.ttf").c_str(), 0644), 0);
  fs::create_directory(d.path() + "/folder.ttf");
  for (const auto& c : cases)
    if (!fs::exists(c.path)) Write(c.path, c.bytes);
  fs::resize_file(d.path() + "/huge.ttf", sdlgl::kMaxFontBytes);  // sparse
  for (const auto& c : cases) {
    sdlgl::Font f;
    std::string why;
    EXPECT_FALSE(f.Load(c.path, why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
  }
  // Damage anywhere in a real font: it loads or is refused, nothing else. Every cut, and
  // bytes changed at random in the table directory and in the tables.
  std::mt19937 rng(7);
  for (size_t n = 0; n < 400; n += 7) {
    sdlgl::Font f;
    std::string why;
    EXPECT_FALSE(f.Load(cut(n), why)) << n;
  }
  for (int i = 0; i < 40; ++i) {
    std::vector<uint8_t> bad = good;
    const size_t span = i < 20 ? std::min<size_t>(bad.size(), 400) : bad.size();
    for (int k = 0; k < 4; ++k) bad[rng() % span] = static_cast<uint8_t>(rng());
    sdlgl::Font f;
    std::string why;
    f.Load(std::move(bad), why);
  }
  sdlgl::Font f;
  std::string why;
  EXPECT_TRUE(f.Load(goodPath, why)) << why;
}

TEST(Font, TheFirstUsableCandidateIsTakenAndNoneIsOneLine) {
  testing_support::TempDir d;
  std::string good;
  ASSERT_FALSE(GoodFont(good).empty());
  Write(d.path() + "/one.ttf", {'x'});
  ASSERT_EQ(mkfifo((d.path() + "/fifo.ttf").c_str(), 0644), 0);
  std::string why;
  EXPECT_NE(sdlgl::LoadFirstUsable({d.path() + "/one.ttf", d.path() + "/fifo.ttf", good}, why),
            nullptr);
  EXPECT_EQ(why, "");
  EXPECT_EQ(sdlgl::LoadFirstUsable({d.path() + "/one.ttf", d.path() + "/fifo.ttf"}, why), nullptr);
  EXPECT_NE(why.find("no usable font"), std::string::npos) << why;
  EXPECT_NE(why.find("one.ttf"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}
