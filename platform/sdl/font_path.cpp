// Finding the font is the desktop's business (fontconfig); the browser build ships its
// own copy of the file and skips this.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>

#include "platform/sdl/font.h"

namespace sdlgl {

std::string FindFont() {
  if (const char* env = std::getenv("BARONG_FONT"); env && *env) return env;
  std::string path;
  if (FcInit()) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  if (path.empty()) {
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::ifstream(fallback).good()) path = fallback;
  }
  return path;
}

}  // namespace sdlgl
