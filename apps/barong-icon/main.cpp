// barong-icon OUTDIR: the web app's icons drawn from the game's own art, as PNG files
// (icon-192.png, icon-512.png and the maskable icon-maskable-512.png).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/art/library.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: barong-icon OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const struct {
    const char* file;
    int size;
    bool maskable;
  } icons[] = {{"icon-192.png", 192, false},
               {"icon-512.png", 512, false},
               {"icon-maskable-512.png", 512, true}};
  for (const auto& i : icons) {
    const std::string path = (dir / i.file).string();
    const auto rgba = content::art::AppIcon(i.size, i.maskable);
    if (!stbi_write_png(path.c_str(), i.size, i.size, 4, rgba.data(), i.size * 4)) {
      std::fprintf(stderr, "barong-icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
