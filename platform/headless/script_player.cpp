#include "platform/headless/script_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/text.h"

#include "engine/ui/widgets.h"

namespace headless {

static bool FindWidget(eng::Engine& e, const eng::Object& o, const std::string& name,
                       eng::Vec2& out) {
  if (!o.activeInHierarchy()) return false;
  if (o.name == name) {
    if (auto rt = o.GetComponent<eng::RectTransform>()) {
      eng::Rect r = rt->ScreenRect(e.input.screenSize());
      out = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
      return true;
    }
  }
  for (eng::Id ch : o.children())
    if (eng::Object* c = e.LookupObject(ch))
      if (FindWidget(e, *c, name, out)) return true;
  return false;
}

bool WidgetCentre(eng::Engine& e, const std::string& name, eng::Vec2& out) {
  for (bool persistent : {false, true})
    for (auto& root : e.SceneRoots(persistent))
      if (FindWidget(e, *root.get(), name, out)) return true;
  return false;
}

ScriptPlayer::ScriptPlayer(std::vector<InputCommand> commands, double dt, const char* program)
    : commands_(std::move(commands)), dt_(dt), program_(program) {}

long long ScriptPlayer::DueFrame(double t) const {
  // Computed in double and capped before the conversion: a time far past any run must not
  // overflow the frame counter (the start-up refuses such scripts; this keeps the player
  // safe on its own).
  const double due = std::ceil(t / dt_ - 1e-9);
  if (!(due < 9e18)) return std::numeric_limits<long long>::max();
  return std::max(1LL, static_cast<long long>(due));
}

void ScriptPlayer::Deliver(eng::Engine& e, long long frame) {
  // Follow-ups scheduled by earlier commands first, so a release precedes a new press.
  // One pass that keeps the rest in order: a million at one instant stay linear.
  std::erase_if(later_, [&](const Later& l) {
    if (l.frame != frame) return false;
    switch (l.kind) {
      case Later::KeyUp:
        e.input.QueueKey(l.key, false);
        break;
      case Later::PointerMove:
        e.input.QueuePointerMove(l.pos);
        break;
      case Later::PointerUp:
        e.input.QueuePointerUp(l.pos);
        break;
    }
    return true;
  });
  while (next_ < commands_.size()) {
    const InputCommand& c = commands_[next_];
    if (DueFrame(c.t) > frame) break;
    ++next_;
    switch (c.kind) {
      case InputCommand::Kind::Key:
        e.input.QueueKey(c.key, true);
        later_.push_back({frame + 1, Later::KeyUp, c.key, {}});
        break;
      case InputCommand::Kind::Down:
        e.input.QueuePointerDown({c.x, c.y});
        break;
      case InputCommand::Kind::Move:
        e.input.QueuePointerMove({c.x, c.y});
        break;
      case InputCommand::Kind::Up:
        e.input.QueuePointerUp();
        break;
      case InputCommand::Kind::Swipe: {
        eng::Vec2 centre = e.input.screenSize() * 0.5f;
        // Up and down lean 2 pixels in 100 to the right, as a thumb does: the game
        // reads a swipe with no sideways travel at all as no direction.
        eng::Vec2 dir = c.arg == "left"    ? eng::Vec2{-1, 0}
                        : c.arg == "right" ? eng::Vec2{1, 0}
                        : c.arg == "up"    ? eng::Vec2{0.02f, 1}
                                           : eng::Vec2{0.02f, -1};
        e.input.QueuePointerDown(centre);
        for (int k = 1; k <= 3; ++k)
          later_.push_back(
              {frame + k, Later::PointerMove, eng::Key::Other, centre + dir * (100.f * k / 3.f)});
        later_.push_back({frame + 4, Later::PointerUp, eng::Key::Other, centre + dir * 100.f});
        break;
      }
      case InputCommand::Kind::Click: {
        eng::Vec2 at;
        if (!WidgetCentre(e, c.arg, at)) {
          std::fprintf(stderr, "%s: input:%d: no active widget named '%s' at %.3f s\n", program_,
                       c.line, eng::Printable(c.arg, 60).c_str(), c.t);
          break;
        }
        e.input.QueuePointerDown(at);
        later_.push_back({frame + 1, Later::PointerUp, eng::Key::Other, at});
        break;
      }
    }
  }
}

}  // namespace headless
