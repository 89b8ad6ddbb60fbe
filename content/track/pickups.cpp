// Coins, gong pieces and the two pickup helpers placed in the scene.
#include <string>

#include "content/art/library.h"
#include "content/art/shadow.h"
#include "content/track/track_templates.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/tags.h"
#include "game/track/coin.h"
#include "game/track/power_up.h"

namespace content::track {

namespace {

constexpr float kPickupHeight = 0.6f;  // above the lane point: a running or sliding hero takes it

struct GongText {
  const char* name;
  const char* keterangan;
};

// The seven pieces a player discovers, in the order the saved count reveals them.
constexpr GongText kGongTexts[7] = {
    {"Gong Ageng",
     "Gong Ageng adalah gong gantung terbesar dalam gamelan Bali. Pukulannya yang dalam dan "
     "panjang menandai akhir setiap putaran lagu."},
    {"Kempur",
     "Kempur adalah gong gantung berukuran sedang, lebih kecil dari gong ageng. Bunyinya "
     "menandai bagian-bagian penting di tengah putaran lagu."},
    {"Kemong",
     "Kemong adalah gong gantung kecil yang bernada tinggi. Pukulannya membagi putaran lagu "
     "menjadi bagian-bagian yang lebih pendek."},
    {"Reyong",
     "Reyong adalah deretan dua belas gong kecil berpencu di atas rancak kayu yang dimainkan "
     "bersama oleh empat orang. Pukulan mereka saling mengisi dan menghiasi melodi."},
    {"Trompong",
     "Trompong adalah deretan gong kecil berpencu yang dimainkan oleh satu orang. Pemain "
     "trompong membawakan melodi dan sering membuka sebuah lagu."},
    {"Gangsa",
     "Gangsa adalah metalofon berbilah perunggu yang dipukul dengan panggul kayu. Gangsa "
     "dimainkan berpasangan dengan pola kotekan yang cepat dan saling mengisi."},
    {"Ceng-ceng",
     "Ceng-ceng adalah simbal perunggu kecil yang dipasang di atas dudukan kayu dan dipukul "
     "dengan sepasang simbal lain. Bunyinya yang gemerincing menjaga irama dan semangat "
     "gamelan."},
};

eng::ObjectRef PickupVisual(eng::ObjectRef root, const std::string& mesh,
                            eng::Renderer::Motion motion) {
  eng::ObjectRef v = eng::Eng().NewPrototype("Visual", root);
  v->layer = root->layer;
  v->tag = root->tag;
  v->SetLocalPosition({0, kPickupHeight, 0});
  auto& r = v->AddComponent<eng::Renderer>();
  r.mesh = art::GetMesh(mesh);
  r.motion = motion;
  return v;
}

void PickupTrigger(eng::ObjectRef root, float radius) {
  auto& s = root->AddComponent<eng::SphereCollider>();
  s.isTrigger = true;
  s.radius = radius;
  s.center = {0, kPickupHeight, 0};
}

}  // namespace

eng::ObjectRef BuildCoin() {
  eng::ObjectRef root = eng::Eng().NewPrototype("Coin");
  root->layer = kCoinLayer;
  root->tag = game::tags::kCollectibles;
  PickupVisual(root, "coin", eng::Renderer::Motion::SpinBob);
  art::AddShadow(root, {}, {0.4f, 0.3f}, true);
  PickupTrigger(root, 0.3f);
  root->AddComponent<game::PowerUp>();
  root->AddComponent<game::Coin>();
  return root;
}

std::vector<eng::ObjectRef> BuildGongPieces() {
  std::vector<eng::ObjectRef> pieces;
  for (int i = 0; i < 7; ++i) {
    std::string key = "gong_" + std::to_string(i);
    eng::ObjectRef root = eng::Eng().NewPrototype("Gong_" + std::to_string(i));
    root->layer = kGongLayer;
    root->tag = game::tags::kCollectibles;
    PickupVisual(root, key, eng::Renderer::Motion::Glint);
    art::AddShadow(root, {}, {0.8f, 0.45f}, true);
    PickupTrigger(root, 0.4f);
    auto& g = root->AddComponent<game::GongPowerUp>();
    g.id = i;
    g.objectName = kGongTexts[i].name;
    g.objectKeterangan = kGongTexts[i].keterangan;
    g.objectSprite = art::GetSprite(key);
    pieces.push_back(root);
  }
  return pieces;
}

// Across the hero's spot, as wide as the component's own box: every collectible that
// reaches the hero passes through it, so its log line traces what the hero meets.
// The body makes it a mover, so its contacts with the (static) pickups are tested.
eng::ObjectRef BuildMagnet() {
  eng::ObjectRef o = eng::Eng().NewObject("Magnet");
  o->SetPosition({0, kPickupHeight, 0});
  auto& box = o->AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  box.size = game::Magnet::k_HalfExtentsBox * 2.f;
  o->AddComponent<eng::Rigidbody>().isKinematic = true;
  o->AddComponent<game::Magnet>().p = o;
  return o;
}

// The spawner has no say in the game's shields (the hero's own shield effect does
// that), so it sits at the hero's spot and puts one idle shield glow under the road,
// where its fixed spawn point (0, -0.608, 0) lies: nothing to collide with, nothing
// drawn until someone plays it.
eng::ObjectRef BuildInvicibility() {
  auto& e = eng::Eng();
  eng::ObjectRef glow = e.NewPrototype("ShieldGlow");
  auto& ps = glow->AddComponent<eng::ParticleSystem>();
  ps.effect = art::GetEffect("shield");
  ps.startColor = eng::Color::RGBA8(170, 209, 108, 160);
  ps.playOnAwake = false;

  eng::ObjectRef o = e.NewObject("InvicibilitySpawner");
  auto& spawner = o->AddComponent<game::Invicibility>();
  game::Invicibility::ItemtoSpawn item;
  item.amountToPool = 1;
  item.objectToPool = glow;
  item.lengthSpawn = 1;
  item.isSpawn = true;
  spawner.ItemSpawn.push_back(item);
  return o;
}

}  // namespace content::track
