#pragma once
// One call that puts every static the game holds back as a fresh process has it.

namespace game {

void RestoreProcessStatics();

}  // namespace game
