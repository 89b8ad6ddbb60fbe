#pragma once
// The audio settings panel: the main menu's and the in-game one are the same panel,
// the in-game one without the data reset.
#include <string>

#include "engine/core/engine.h"

namespace content {

// Built hidden, under `parent`; the panel object carries the SettingsAudio.
eng::ObjectRef BuildSettingsPanel(eng::ObjectRef parent, const std::string& name,
                                  bool withDeleteData);

}  // namespace content
