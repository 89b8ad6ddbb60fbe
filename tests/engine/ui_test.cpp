#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/build.h"
#include "engine/ui/widgets.h"
#include "tests/support/world.h"

using namespace eng;
using testing_support::TestWorld;

namespace {

// Records what listeners were told. Being a component, it can be destroyed to leave a binding
// without a target, or copied along with a template.
class Counter : public Component {
  ENG_COMPONENT(Counter)
 public:
  int clicks = 0;
  std::vector<float> values;
};

bool Logged(const MemorySink& log, const std::string& part) {
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
  return false;
}

void ExpectRect(Rect r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.w, want.w, 1e-3f);
  EXPECT_NEAR(r.h, want.h, 1e-3f);
}

// Each side gives a ratio to the reference, and the match weights their logarithms: 1080 x 960 has
// ratios 1 and 0.5, so match 0.5 gives 2^(0.5 * 0 + 0.5 * -1), about 0.707. At 2160 x 960 the
// ratios 2 and 0.5 cancel to 1. A zero or negative side has no usable logarithm and gives 1.
TEST(UiCanvas, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  TestWorld w;
  Canvas c;  // reference 1080 x 1920
  struct Case {
    Vec2 screen;
    float match, want;
  } cases[] = {
      {{540, 960}, 0.f, 0.5f},
      {{540, 960}, 1.f, 0.5f},
      {{1080, 960}, 0.f, 1.f},
      {{1080, 960}, 1.f, 0.5f},
      {{1080, 960}, 0.5f, std::sqrt(0.5f)},  // geometric, not arithmetic (0.75)
      {{2160, 960}, 0.5f, 1.f},
      {{1080, 1920}, 3.f, 1.f},  // match clamped
      {{0, 960}, 0.5f, 1.f},
      {{540, -1}, 0.5f, 1.f},  // no screen: unscaled
  };
  for (const Case& k : cases) {
    c.matchWidthOrHeight = k.match;
    EXPECT_NEAR(c.ScaleFactor(k.screen), k.want, 1e-5f) << k.screen.x << "x" << k.screen.y;
  }
}

// A canvas with a panel inset by margins and, inside it, a fixed-size box under the top edge
// and a bar stretched along the bottom; then the same tree at another screen size.
TEST(UiLayout, AnchorsAndOffsetsAtTwoScreenSizes) {
  TestWorld w;
  ObjectRef canvas = ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f);
  ObjectRef panel = ui::MakePanel(canvas, "Panel", ui::Fill(40, 100, 40, 100));
  // y grows upwards. At 1080 x 1920 the panel's top edge is at 100 + 1720 = 1820 and its middle at
  // 40 + 500 = 540; 80 below that edge is the box centre, (540, 1740), so a 400 x 100 box starts
  // at (340, 1690).
  Ref<Image> box = ui::MakeImage(panel, "Box", ui::Box({0.5f, 1}, {400, 100}, {0, -80}));
  Ref<Text> bar = ui::MakeLabel(panel, "Bar", ui::Span({0, 0}, {1, 0}, {10, 0}, {-10, 50}), "bar");
  // A plain object breaks the chain: what hangs below it lays out on the whole screen.
  ObjectRef plain = w.engine().NewObject("Plain", panel);
  Ref<Image> loose = ui::MakeImage(plain, "Loose", ui::Fill(0, 0, 0, 0));

  struct Case {
    Vec2 screen;
    Rect panel, box, bar, loose;
  } cases[] = {
      {{1080, 1920},
       {40, 100, 1000, 1720},
       {340, 1690, 400, 100},
       {50, 100, 980, 50},
       {0, 0, 1080, 1920}},
      {{540, 960},  // scale 0.5: offsets halve with the screen
       {20, 50, 500, 860},
       {170, 845, 200, 50},
       {25, 50, 490, 25},
       {0, 0, 540, 960}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.screen.x);
    auto rt = [](ObjectRef o) { return o->GetComponent<RectTransform>(); };
    ExpectRect(rt(canvas)->ScreenRect(k.screen), {0, 0, k.screen.x, k.screen.y});
    ExpectRect(rt(panel)->ScreenRect(k.screen), k.panel);
    ExpectRect(rt(box->gameObject())->ScreenRect(k.screen), k.box);
    ExpectRect(rt(bar->gameObject())->ScreenRect(k.screen), k.bar);
    ExpectRect(rt(loose->gameObject())->ScreenRect(k.screen), k.loose);
  }
  // The draw list agrees with ScreenRect, in depth-first child order.
  auto items = UiSystem::Get().DrawList({540, 960});
  // Plain has no image or text yet still takes a place in the list, so an index counts such
  // objects too: item 2 is Box.
  std::vector<std::string> names;
  for (auto& it : items) names.push_back(it.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Panel", "Box", "Bar", "Plain", "Loose"}));
  ExpectRect(items[2].rect, {170, 845, 200, 50});
  EXPECT_FLOAT_EQ(items[2].scale, 0.5f);
}

// A fitted canvas never lays the reference width out wider than the screen; a safe area
// keeps its rectangle out of the covered edges, and what hangs below it follows.
TEST(UiLayout, FitWidthAndSafeArea) {
  TestWorld w;
  Canvas c;
  c.fitWidth = true;
  struct Scale {
    Vec2 screen;
    float want;
  } scales[] = {
      {{540, 960}, 0.5f},              // 9:16: as the blend
      {{1080, 2340}, 1.f},             // 9:19.5: the width decides
      {{1080, 960}, std::sqrt(0.5f)},  // wider: as the blend
  };
  for (const Scale& k : scales) EXPECT_NEAR(c.ScaleFactor(k.screen), k.want, 1e-5f) << k.screen.y;

  ObjectRef canvas = ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f);
  ObjectRef safe = ui::MakePanel(canvas, "Safe", ui::Fill());
  safe->AddComponent<SafeArea>();
  Ref<Image> top = ui::MakeImage(safe, "Top", ui::Box({0.5f, 1}, {400, 100}, {0, -50}));
  auto rect = [](ObjectRef o) { return o->GetComponent<RectTransform>()->ScreenRect({540, 960}); };
  ExpectRect(rect(safe), {0, 0, 540, 960});  // nothing covered: the whole screen
  w.engine().input.SetSafeInsets({.left = 10, .right = 20, .top = 60, .bottom = 30});
  ExpectRect(rect(safe), {10, 30, 510, 870});
  ExpectRect(rect(top->gameObject()), {165, 850, 200, 50});  // 60 px lower than before
  w.engine().input.SetSafeInsets({.top = 2000});  // more than the screen: empty, not negative
  ExpectRect(rect(safe), {0, 0, 540, 0});
}

TEST(UiLayout, SetSizeAroundUsesThePivot) {
  TestWorld w;
  RectTransform rt;
  // The offsets run from -pivot * size to (1 - pivot) * size: with the pivot in the middle, 200 x
  // 60 gives (-100, -30) to (100, 30). With pivot (0, 0) the whole size lies above and to the
  // right of the anchor.
  rt.SetSizeAround({1, 0}, {200, 60});
  EXPECT_EQ(rt.offsetMin, Vec2(-100, -30));
  EXPECT_EQ(rt.offsetMax, Vec2(100, 30));
  rt.pivot = {0, 0};
  rt.SetSizeAround({1, 0}, {200, 60});
  EXPECT_EQ(rt.offsetMin, Vec2(0, 0));
  EXPECT_EQ(rt.offsetMax, Vec2(200, 60));
  EXPECT_EQ(rt.sizeDelta(), Vec2(200, 60));
}

// ------------------------------------------------------------------ slider

struct SliderFixture {
  // Members are initialised in the order declared, so the world must come first, then the host,
  // then the components added to it.
  TestWorld w;
  ObjectRef host = w.engine().NewObject("Host");
  Counter& counter = host->AddComponent<Counter>();
  Slider& slider = host->AddComponent<Slider>();
  SliderFixture() {
    slider.onValueChanged.push_back(
        BindFloat(counter, [](Counter& c, float v) { c.values.push_back(v); }));
  }
};

TEST(UiSlider, ClampsIntoTheRangeAndReportsRealChanges) {
  SliderFixture f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  f.slider.set_maxValue(10);
  struct Step {
    const char* what;
    int op;  // 0 value, 1 min, 2 max
    float arg;
    float value;
  } steps[] = {
      {"inside", 0, 4, 4},
      {"same value: no call", 0, 4, 4},
      {"above max", 0, 25, 10},
      {"below min", 0, -3, 0},
      {"NaN reads as min", 0, nan, 0},
      {"min raised past value", 1, 2, 2},
      {"max lowered", 0, 8, 8},
      {"", 2, 5, 5},
      {"min ignores NaN", 1, nan, 5},
      {"max ignores NaN", 2, nan, 5},
  };
  // The rows share one slider, so each starts from the value the row before left. NaN arrives when
  // the value is already 0 and makes no call; raising min to 2 pushes 0 up to 2, and lowering max
  // to 5 pulls 8 down, both reported like a direct change. Ten rows give six calls.
  for (const Step& s : steps) {
    if (s.op == 0) f.slider.set_value(s.arg);
    if (s.op == 1) f.slider.set_minValue(s.arg);
    if (s.op == 2) f.slider.set_maxValue(s.arg);
    EXPECT_EQ(f.slider.value(), s.value) << s.what;
  }
  EXPECT_EQ(f.counter.values, (std::vector<float>{4, 10, 0, 2, 8, 5}));
  EXPECT_EQ(f.slider.minValue(), 2);
  EXPECT_EQ(f.slider.maxValue(), 5);
}

TEST(UiSlider, ListenerThatMovesTheSliderDoesNotReenter) {
  SliderFixture f;
  int depth = 0, maxDepth = 0;
  // Snaps every change to 0.5, as a "reset" binding might.
  f.slider.onValueChanged.push_back(BindFloat(f.counter, [&](Counter&, float) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // The first round carries 0.9, and this sets 0.5 while it is still running. The change is not
    // reported from inside this call but in a second round, where setting 0.5 again changes
    // nothing and so ends the chain.
    f.slider.set_value(0.5f);
    --depth;
  }));
  f.slider.set_value(0.9f);
  EXPECT_EQ(f.slider.value(), 0.5f);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(f.counter.values, (std::vector<float>{0.9f, 0.5f}));
}

TEST(UiSlider, MissingListenerTargetIsLoggedAndTheOthersStillHear) {
  SliderFixture f;
  ObjectRef gone = f.w.engine().NewObject("Gone");
  Counter& goneCounter = gone->AddComponent<Counter>();
  // Put in front of the recording listener, so a missing target that ended the round early would
  // leave the counter empty.
  f.slider.onValueChanged.insert(f.slider.onValueChanged.begin(),
                                 BindFloat(goneCounter, [](Counter&, float) {}));
  f.w.engine().DestroyImmediate(gone);
  f.slider.set_value(0.3f);
  EXPECT_EQ(f.counter.values, (std::vector<float>{0.3f}));
  EXPECT_TRUE(Logged(f.w.log(), "Slider.onValueChanged on 'Host'"));
}

// ------------------------------------------------------------------ routing

// Two buttons where "Over" (the later child) covers the right half of "Under", and a
// second canvas created first but sorted above.
struct Screen {
  TestWorld w;
  ObjectRef canvas = ui::MakeCanvas("Canvas", {540, 960});
  Counter& counter = canvas->AddComponent<Counter>();
  Ref<Button> under = ui::MakeButton(canvas, "Under", ui::Box({0.5f, 0.5f}, {200, 100}));
  Ref<Button> over =
      ui::MakeButton(canvas, "Over", ui::Box({0.5f, 0.5f}, {100, 100}, {50, 0}), "label");
  std::vector<std::string> clicks;
  // With screen and reference both 540 x 960 the scale is 1. Under spans x 170 to 370 and Over x
  // 270 to 370, both y 430 to 530, so x 200 hits Under alone and x 320 hits both.
  static constexpr Vec2 kUnderOnly{200, 480}, kOverlap{320, 480}, kOutside{20, 20};

  Screen() {
    w.engine().input.SetScreenSize({540, 960});
    for (auto* b : {&under, &over}) {
      std::string name = (*b)->object().name;
      (*b)->onClick.push_back(Bind(counter, [this, name](Counter& c) {
        ++c.clicks;
        clicks.push_back(name);
      }));
    }
  }
  // A queued event is handled in the next step, so a press and its release take a frame each.
  void Press(Vec2 p) {
    w.engine().input.QueuePointerDown(p);
    w.Step();
  }
  void Release(Vec2 p) {
    w.engine().input.QueuePointerUp(p);
    w.Step();
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }
};

// A click needs press and release on the same button, and comes with the release. A greyed Over
// still covers Under and swallows the press, whereas an inactive one is passed over. Each row
// builds a new Screen, so no state is carried across.
TEST(UiRouting, ClickGoesToTheTopmostInteractableButton) {
  struct Case {
    const char* what;
    Vec2 press, release;
    bool overInteractable, overActive;
    std::vector<std::string> want;
  } cases[] = {
      {"uncovered part", Screen::kUnderOnly, Screen::kUnderOnly, true, true, {"Under"}},
      {"overlap: later child wins", Screen::kOverlap, Screen::kOverlap, true, true, {"Over"}},
      {"greyed button still covers", Screen::kOverlap, Screen::kOverlap, false, true, {}},
      {"hidden button lets through", Screen::kOverlap, Screen::kOverlap, true, false, {"Under"}},
      {"press on one, release on another", Screen::kUnderOnly, Screen::kOverlap, true, true, {}},
      {"release off the button", Screen::kOverlap, Screen::kOutside, true, true, {}},
      {"nothing under the press", Screen::kOutside, Screen::kOutside, true, true, {}},
  };
  for (const Case& k : cases) {
    Screen s;
    s.over->interactable = k.overInteractable;
    s.over->object().SetActive(k.overActive);
    s.Press(k.press);
    EXPECT_TRUE(s.clicks.empty()) << k.what << ": no click before the release";
    s.Release(k.release);
    EXPECT_EQ(s.clicks, k.want) << k.what;
  }
}

// A settings panel opened over a full-screen tap-to-play button: its backdrop takes the
// press, its own button still works, and closing it gives the screen back.
TEST(UiRouting, AnOpenPanelTakesTheClicksAimedAtIt) {
  Screen s;
  // Added to the canvas after both buttons, so its contents lie over them. The panel object itself
  // takes no press, as the row with the shade's raycastTarget off shows.
  ObjectRef panel = ui::MakePanel(s.canvas, "SettingsPanel", ui::Fill());
  Ref<Image> shade = ui::MakeImage(panel, "Shade", ui::Fill(), {0, 0, 0, 0.5f});
  // Made after the shade, so it lies above it. Its anchor puts the centre at (270, 96), the point
  // its row taps.
  Ref<Button> close = ui::MakeButton(panel, "Close", ui::Box({0.5f, 0.1f}, {200, 80}));
  close->onClick.push_back(Bind(s.counter, [&s](Counter&) { s.clicks.push_back("Close"); }));
  ui::MakeLabel(s.canvas, "Caption", ui::Fill(), "over everything");  // labels let through
  struct Case {
    const char* what;
    bool open, shadeTakesPointer;
    Vec2 at;
    std::vector<std::string> want;
    bool overUi;
  } cases[] = {
      {"backdrop over a button", true, true, Screen::kOverlap, {}, true},
      {"backdrop over nothing", true, true, Screen::kOutside, {}, true},
      {"the panel's own button", true, true, {270, 96}, {"Close"}, true},
      {"decoration lets through", true, false, Screen::kOverlap, {"Over"}, true},
      {"closed panel", false, true, Screen::kOverlap, {"Over"}, true},
  };
  // The rows use one Screen, so both flags are set and the clicks cleared on every pass.
  // pointerOverUi is read between press and release, while the pointer is still down.
  for (const Case& k : cases) {
    panel->SetActive(k.open);
    shade->raycastTarget = k.shadeTakesPointer;
    s.clicks.clear();
    s.Press(k.at);
    EXPECT_EQ(UiSystem::Get().pointerOverUi(), k.overUi) << k.what;
    s.Release(k.at);
    EXPECT_EQ(s.clicks, k.want) << k.what;
  }
}

TEST(UiRouting, PressReleaseStateAndGreyingBetween) {
  Screen s;
  s.Press(Screen::kOverlap);
  EXPECT_TRUE(s.over->pressed());
  EXPECT_TRUE(UiSystem::Get().pointerOverUi());
  s.over->interactable = false;  // e.g. a show-ad button disabled by its own handler
  // Greying the button cancels the click but not the release: pressed has to be cleared all the
  // same, or the button would stay down.
  s.Release(Screen::kOverlap);
  EXPECT_FALSE(s.over->pressed());
  EXPECT_TRUE(s.clicks.empty());
  s.w.Step();
  EXPECT_FALSE(UiSystem::Get().pointerOverUi());

  s.Press(Screen::kOutside);  // a swipe on the game view is not the interface's
  EXPECT_FALSE(UiSystem::Get().pointerOverUi());
  s.Release(Screen::kOutside);

  // Press and release within one frame still clicks.
  s.over->interactable = true;
  s.w.engine().input.QueuePointerDown(Screen::kOverlap);
  s.w.engine().input.QueuePointerUp(Screen::kOverlap);
  s.w.Step();
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Over"}));
}

TEST(UiRouting, CanvasesStackBySortingOrderThenCreation) {
  Screen s;
  // Made after the first canvas but sorted below it: the first canvas stays on top.
  ObjectRef low = ui::MakeCanvas("Low", {540, 960}, 0.5f, -1);
  Ref<Button> lowBtn = ui::MakeButton(low, "LowBtn", ui::Fill());
  EXPECT_TRUE(UiSystem::Get().ButtonAt(Screen::kOverlap) == s.over);
  EXPECT_TRUE(UiSystem::Get().ButtonAt(Screen::kOutside) == lowBtn);
  // Same order, later creation: on top.
  ObjectRef top = ui::MakeCanvas("Top", {540, 960});
  Ref<Button> topBtn = ui::MakeButton(top, "TopBtn", ui::Fill());
  EXPECT_TRUE(UiSystem::Get().ButtonAt(Screen::kOverlap) == topBtn);
  // The order is read when the question is asked, so no step is needed. At -2 Top falls below
  // Low's -1 as well.
  top->GetComponent<Canvas>()->sortingOrder = -2;
  EXPECT_TRUE(UiSystem::Get().ButtonAt(Screen::kOverlap) == s.over);
}

TEST(UiRouting, ListenersRunEachTimeAndAMissingTargetIsNotFatal) {
  Screen s;
  ObjectRef gone = s.w.engine().NewObject("Gone");
  Counter& goneCounter = gone->AddComponent<Counter>();
  // A listener that adds another (one more on every load, as an ad button does) and one
  // bound to a component removed before the click.
  s.over->onClick.insert(s.over->onClick.begin(), Bind(goneCounter, [](Counter&) {}));
  Button& over = *s.over;
  Counter& counter = s.counter;
  // Appends to the list that is being run, which can move a vector's storage; the click in
  // progress must go on with the listeners it started with.
  over.onClick.push_back(Bind(counter, [&over, &counter](Counter&) {
    over.onClick.push_back(Bind(counter, [](Counter& c) { c.clicks += 100; }));
  }));
  s.w.engine().DestroyImmediate(gone);
  s.Tap(Screen::kOverlap);
  EXPECT_EQ(s.counter.clicks, 1);  // the added listener waits for the next click
  EXPECT_TRUE(Logged(s.w.log(), "Button.onClick on 'Over'"));
  s.over->Click();
  // The second click adds 1 from the recording listener and 100 from the one the first click
  // appended: 1 + 1 + 100. The listener appended during this click has not run yet.
  EXPECT_EQ(s.counter.clicks, 102);
}

TEST(UiRouting, InteractableSliderFollowsThePointer) {
  Screen s;
  // The value is (x - 70) / 400 along the bar: x 170 gives 0.25, x 1000 is held at 1, and x 370
  // gives 0.75. The press already sets it, and no move is queued to x 370, so the release must
  // apply its own position.
  Ref<Slider> vol = ui::MakeSlider(s.canvas, "Volume", ui::Box({0.5f, 0.2f}, {400, 40}), 0, 1, 1,
                                   true);  // x 70..470, y 172..212
  vol->onValueChanged.push_back(
      BindFloat(s.counter, [](Counter& c, float v) { c.values.push_back(v); }));
  s.Press({170, 190});
  EXPECT_TRUE(UiSystem::Get().dragging() == vol);
  EXPECT_TRUE(UiSystem::Get().pointerOverUi());
  s.w.engine().input.QueuePointerMove({1000, 900});  // beyond the end: full
  s.w.Step();
  s.Release({370, 500});  // released above the bar: the value follows x still
  EXPECT_FLOAT_EQ(vol->value(), 0.75f);
  EXPECT_EQ(s.counter.values, (std::vector<float>{0.25f, 1.f, 0.75f}));
  EXPECT_FALSE(UiSystem::Get().dragging());

  vol->interactable = false;  // a display bar lets the press through to the game
  s.Press({170, 190});
  EXPECT_FALSE(UiSystem::Get().pointerOverUi());
  EXPECT_FLOAT_EQ(vol->value(), 0.75f);
}

TEST(UiRouting, ASliderTakesAPressAnywhereInItsTouchHeight) {
  Screen s;
  Ref<Slider> vol = ui::MakeSlider(s.canvas, "Volume", ui::Box({0.5f, 0.2f}, {400, 40}), 0, 1, 1,
                                   true);  // x 70..470, y 172..212; 100 tall: y 142..242
  vol->touchHeight = 100;
  const struct {
    Vec2 at;
    bool takes;
  } cases[] = {{{90, 145}, true}, {{450, 240}, true}, {{270, 139}, false}, {{270, 245}, false}};
  for (const auto& c : cases) {
    s.Press(c.at);
    EXPECT_EQ(UiSystem::Get().dragging() == vol, c.takes) << c.at.x << ", " << c.at.y;
    s.Release(c.at);
  }
  EXPECT_FLOAT_EQ(vol->value(), 0.95f);  // where the last press inside was let go
}

TEST(UiRouting, TemplateButtonCallsItsOwnCopy) {
  TestWorld w;
  w.engine().input.SetScreenSize({540, 960});
  ObjectRef proto = w.engine().NewPrototype("Menu");
  proto->AddComponent<RectTransform>();
  proto->AddComponent<Canvas>().referenceResolution = {540, 960};
  Counter& protoCounter = proto->AddComponent<Counter>();
  Ref<Button> b = ui::MakeButton(proto, "Btn", ui::Fill(), "ok");
  EXPECT_TRUE(b->object().isPrototype());
  // The binding names the template's Counter, and Instantiate has to point the copy's binding at
  // the copy's Counter. The lambda therefore works on its parameter; capturing protoCounter would
  // keep the copy counting on the template.
  b->onClick.push_back(Bind(protoCounter, [](Counter& c) { ++c.clicks; }));

  ObjectRef copy = w.engine().Instantiate(proto);
  w.engine().input.QueuePointerDown({270, 480});
  w.engine().input.QueuePointerUp({270, 480});
  w.Step();
  EXPECT_EQ(copy->GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(protoCounter.clicks, 0);
}

TEST(UiSprites, FindSpriteTakesTheFirstOfThatName) {
  // The width is the mark that tells same-named sprites apart: 2 for the first shield_green, 3 for
  // the second.
  auto make = [](std::string n, int wdt) {
    return std::make_shared<const Sprite>(Sprite{n, wdt, 1, {}, {}});
  };
  // The null entry sits before the match, so the search has to step over it. Names compare with
  // case, and no match gives null.
  std::vector<SpriteRef> list{make("shield_blue", 1), nullptr, make("shield_green", 2),
                              make("shield_green", 3)};
  EXPECT_EQ(FindSprite(list, "shield_green")->width, 2);
  EXPECT_EQ(FindSprite(list, "shield_Green"), nullptr);
  EXPECT_EQ(FindSprite({}, "shield_blue"), nullptr);
}

}  // namespace
