#pragma once
// Interface widgets: a canvas with a reference resolution, layout rectangles, text,
// images, sliders and buttons, and the pointer routing that turns presses into clicks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/jobs.h"

namespace eng {

struct AudioClip;

// A sprite may be handed out before its pixels are made (`making`, in the background);
// its size is known from the start, so nothing laid out around it changes.
struct Sprite {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from the top; read once ready()
  JobRef making;              // null: made from the start
  bool ready() const { return !making || making->done(); }
  // Ready on return: made here if the background has not begun it.
  void Wait() const {
    if (making) making->Finish();
  }
};
using SpriteRef = std::shared_ptr<const Sprite>;
// A sprite of that size handed out at once while `make` draws its pixels in the
// background; what it draws is cut or padded (transparent) to the size.
SpriteRef MakeSpriteLater(std::string name, int width, int height,
                          std::function<std::vector<uint8_t>()> make);
// First sprite of that name in the list, or null.
SpriteRef FindSprite(const std::vector<SpriteRef>& list, const std::string& name);

// A call bound on the scene: the target is a handle, so a copied template calls its
// own copy and a removed target is a missing reference, never a dangling pointer.
struct Listener {
  Ref<Component> target;
  std::function<void(Component&)> call;
};
template <class T, class F>
Listener Bind(const T& target, F f) {
  return Listener{Ref<Component>(target.id()), [f](Component& c) { f(static_cast<T&>(c)); }};
}
struct FloatListener {
  Ref<Component> target;
  std::function<void(Component&, float)> call;
};
template <class T, class F>
FloatListener BindFloat(const T& target, F f) {
  return FloatListener{Ref<Component>(target.id()),
                       [f](Component& c, float v) { f(static_cast<T&>(c), v); }};
}

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // lower-left corner, y up
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Canvas : public Component {
  ENG_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, blended logarithmically
  // The reference width never gets wider than the screen: on a screen taller than the
  // reference the width decides, so what sits side by side at the top never overlaps.
  bool fitWidth = false;
  int sortingOrder = 0;
  float ScaleFactor(Vec2 screen) const;
  void Awake() override;  // joins the pointer routing (and starts it if need be)
};

// Layout: anchors are fractions of the parent rectangle; the offsets are the lower-left
// and upper-right corners' distances from their anchors, in canvas units.
class RectTransform : public Component {
  ENG_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offsetMin{-50, -50}, offsetMax{50, 50};
  void SetSizeAround(Vec2 anchor, Vec2 size);  // fixed-size rectangle centred on one anchor
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  Vec2 sizeDelta() const { return offsetMax - offsetMin; }  // size beyond the anchors' span
  // The rectangle in screen pixels (lower-left origin).
  Rect ScreenRect(Vec2 screen) const;
};

// Keeps its object's rectangle out of the screen's covered edges (Input::safeInsets):
// what must be seen goes below it, what may run under a notch (a backdrop) beside it.
class SafeArea : public Component {
  ENG_COMPONENT(SafeArea)
};

// The screen rectangle an object covers: its RectTransform's, or the whole screen when
// it has none (a root canvas always covers the whole screen).
Rect ScreenRectOf(const Object& o, Vec2 screen);

class Text : public Component {
  ENG_COMPONENT(Text)
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 36;  // canvas units
  Color color{1, 1, 1, 1};
  Align alignment = Align::Center;
};

class Image : public Component {
  ENG_COMPONENT(Image)
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  // Takes the pointer, so what lies beneath receives no click (a panel's backdrop).
  // Off for pure decoration over the game view.
  bool raycastTarget = true;
};

class Slider : public Component {
  ENG_COMPONENT(Slider)
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  void set_minValue(float v);
  void set_maxValue(float v);
  void set_value(float v);  // clamped to the range; listeners hear a change
  // Clamped as set_value, heard by nobody: a panel showing what is saved.
  void SetValueWithoutNotify(float v);
  bool interactable = true;  // the player may drag it
  // The height a finger may press it in, canvas units centred on the bar (a thin bar
  // still takes a thumb); 0: the bar's own.
  float touchHeight = 0;
  std::vector<FloatListener> onValueChanged;
  // The pointer that dragged it let go (a tap on it is a short drag): the change is
  // whole now.
  std::vector<Listener> onEndDrag;
  void EndDrag();
  Color fillColor{1, 1, 1, 1};
  Color backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};

 private:
  void Apply(float v);
  float Clamped(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
  bool notifying_ = false;  // listeners are being called; a nested change waits its turn
  bool changedAgain_ = false;
};

class Button : public Component {
  ENG_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<Listener> onClick;
  Ref<Image> targetGraphic;
  bool pressed() const { return pressed_; }
  void Click();  // calls the listeners (what a click does)

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

// Routes the primary pointer to buttons (and sliders): press and release on the same
// interactable button is a click, delivered in the frame of the release.
//
// Hit targets are enabled buttons (interactable or not: a greyed button still covers
// what lies beneath it), interactable sliders and images that are raycast targets: an
// open panel's backdrop takes the press, so no button hidden under it hears a click.
// Labels let the pointer through.
// "Topmost" is what is drawn last: canvases by sortingOrder, then creation order; inside a
// canvas a depth-first walk in child order, a parent before its children.
class UiSystem : public Service {
 public:
  static UiSystem& Get();  // the service of the current engine (added on first use)
  void AfterInput() override;
  void BeforeSceneUnload() override;
  // The topmost active interactable button under a screen point, or null.
  Ref<Button> ButtonAt(Vec2 screenPoint) const;

  // True from the frame of a press that landed on a hit target up to and including the
  // frame of its release. Game input may use it to ignore gestures that start on a button.
  bool pointerOverUi() const { return overUi_; }
  Ref<Slider> dragging() const { return drag_; }

  // Heard on every click a player makes (press and release on one button), through the
  // effects group; a button's code calling Click() itself makes no sound.
  std::shared_ptr<const AudioClip> clickSound;
  float clickVolume = 1.f;

  // Everything active under the root canvases, in draw order, with its screen rectangle
  // and the scale of its canvas (font sizes are canvas units: pixels = size * scale).
  struct DrawItem {
    ObjectRef object;
    Rect rect;
    float scale = 1;
  };
  std::vector<DrawItem> DrawList(Vec2 screen) const;
  // Where a press reaches the item: its rectangle, a slider's grown to its touch height.
  static Rect TouchArea(const DrawItem& item);

  void Register(const Canvas& c);  // called by Canvas::Awake

 private:
  struct Hit {
    Ref<Button> button;
    Ref<Slider> slider;
    bool any = false;
  };
  Hit HitTest(Vec2 p) const;
  void DragTo(Vec2 p);
  void ReleasePress();

  std::vector<std::pair<Ref<Canvas>, uint64_t>> canvases_;  // with their creation order
  uint64_t nextCanvas_ = 1;
  Ref<Button> pressed_;
  Ref<Slider> drag_;
  bool overUi_ = false;
};

}  // namespace eng
