#pragma once
// Animation controllers as data, the animator component and a simple clip player.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct AnimState {
  std::string name;
  float length = 1.f;  // seconds
  bool loop = true;
};

struct AnimParam {
  enum class Type { Bool, Trigger } type = Type::Bool;
  std::string name;
  bool defaultValue = false;
};

struct AnimCondition {
  enum class Mode { If, IfNot } mode = Mode::If;  // a trigger uses If
  std::string param;
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimCondition> conditions;
  std::optional<float> exitTime;  // normalised time the source must reach
};

struct AnimatorController {
  std::string name;
  std::vector<AnimState> states;
  std::vector<AnimParam> params;
  std::vector<AnimTransition> transitions;
  std::string defaultState;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // elapsed / length, grows past 1
  float length = 0;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
  ENG_COMPONENT(Animator)
 public:
  std::shared_ptr<const AnimatorController> controller;  // shared by many animators
  float speed = 1.f;

  static int StringToHash(const std::string& name);
  void SetBool(const std::string& name, bool v);
  void SetBool(int hash, bool v);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name);
  void Play(const std::string& stateName);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
};

// Legacy clip player: plays named clips (used for interface hints and hit wobbles).
class Animation : public Component {
  ENG_COMPONENT(Animation)
 public:
  std::string clip;                 // the default clip
  std::vector<AnimState> clips;     // name, length, loop
  bool playAutomatically = false;
  void Play();
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const;
};

}  // namespace eng
