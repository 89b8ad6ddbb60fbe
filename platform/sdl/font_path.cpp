// Finding the font is the desktop's business (fontconfig); the browser build ships its
// own copy of the file and skips this.
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "platform/sdl/font.h"

namespace sdlgl {

std::vector<std::string> FontCandidates() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("BARONG_FONT"); env && *env) out.push_back(env);
  if (!FcInit()) {
    out.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return out;
  }
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  // Every font it would fall back to, best first; a damaged one costs only its turn.
  if (FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &res)) {
    for (int i = 0; i < set->nfont && out.size() < 64; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
        out.emplace_back(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pat);
  return out;
}

std::unique_ptr<Font> LoadFirstUsable(const std::vector<std::string>& candidates,
                                      std::string& why) {
  std::vector<std::string> refused;
  for (const std::string& path : candidates) {
    auto font = std::make_unique<Font>();
    std::string reason;
    if (font->Load(path, reason)) {
      for (const std::string& r : refused) LOG_WARN(r);
      return font;
    }
    refused.push_back("font '" + path + "' cannot be used: " + reason);
  }
  why = "no usable font (install fonts-dejavu-core, or set BARONG_FONT to a TrueType file)";
  if (!refused.empty())
    why += "; " + refused.front() +
           (refused.size() > 1 ? " (and " + std::to_string(refused.size() - 1) + " more)" : "");
  return nullptr;
}

}  // namespace sdlgl
