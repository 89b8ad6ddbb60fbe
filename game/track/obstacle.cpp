/*
 * Each Spawn asks the segment for the point and rotation at t, copies its own template there and
 * hangs the copy under objectRoot. Lanes -1, 0 and 1 become a sideways shift in MoveToLane.
 * SpawnProjectile and Fly hold what Missile and Bullet share.
 */
#include "game/track/obstacle.h"

#include "game/track/track_segment.h"

namespace game {

namespace {

// The lane point: the path point moved sideways along the copy's own right direction.
void MoveToLane(eng::Object& copy, int lane, float laneOffset) {
  // With a laneOffset of 1.5, lane -1 moves the copy 1.5 against its right direction and lane 0
  // leaves it on the path.
  copy.SetPosition(copy.position() + copy.right() * (static_cast<float>(lane) * laneOffset));
}

}  // namespace

namespace detail {

// Missiles and bullets place themselves alike: a random lane, turned to face the hero.
eng::ObjectRef SpawnProjectile(eng::Component& self, const eng::Ref<TrackSegment>& segment,
                               eng::ObjectRef objectRoot, float t) {
  // The upper bound is exclusive, so this gives -1, 0 or 1.
  int lane = eng::Rng().Range(-1, 2);
  eng::Vec3 pos;
  eng::Quat rot;
  segment->GetPointAt(t, pos, rot);
  eng::ObjectRef copy = eng::Eng().Instantiate(self.gameObject(), pos, rot);
  copy->SetParent(objectRoot, true);
  // The shift comes before the turn: once the copy faces backwards its right direction is reversed
  // and the lanes would be mirrored.
  MoveToLane(*copy, lane, segment->laneOffset);
  copy->SetForward(-copy->forward());
  return copy;
}

void Fly(eng::Object& o, float speed) {
  o.SetPosition(o.position() + o.forward() * (speed * eng::Clock().deltaTime));
}

}  // namespace detail

void Obstacle::Impacted() {
  if (auto clip = GetComponentInChildren<eng::Animation>()) clip->Play();
  auto source = GetComponent<eng::AudioSource>();
  if (source && impactedSound) {
    // The source may still be looping another sound; it is stopped and its loop cleared so the
    // impact plays once.
    source->Stop();
    source->loop = false;
    source->clip = impactedSound;
    source->Play();
  }
}

void SimpleBarricade::Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
                            int maxObstacleCount) {
  int count = eng::Rng().Range(k_MinObstacleCount, maxObstacleCount + 1);
  int startLane = eng::Rng().Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
  eng::Vec3 pos;
  eng::Quat rot;
  segment->GetPointAt(t, pos, rot);
  auto& e = eng::Eng();
  for (int i = 0; i < count; ++i) {
    // Start lane 1 with count 2 gives lanes 1 and -1. The lanes are distinct for counts up to 2.
    int lane = startLane + i;
    if (lane > k_RightMostLaneIndex) lane = k_LeftMostLaneIndex;  // wraps to the left
    eng::ObjectRef copy = e.Instantiate(gameObject(), pos, rot);
    MoveToLane(*copy, lane, segment->laneOffset);
    copy->SetParent(objectRoot, true);
  }
}

void AllLaneObstacle::Spawn(eng::Ref<TrackSegment> segment, eng::ObjectRef objectRoot, float t,
                            int /*maxObstacleCount*/) {
  eng::Vec3 pos;
  eng::Quat rot;
  segment->GetPointAt(t, pos, rot);
  eng::ObjectRef copy = eng::Eng().Instantiate(gameObject(), pos, rot);
  copy->SetParent(objectRoot, true);
}

}  // namespace game
