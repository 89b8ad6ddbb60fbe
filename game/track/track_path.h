#pragma once
// The centre line of a stretch of track, a polyline through the children of a path
// object, and the lane search that keeps pickups off obstacles. Every builder that
// lays content along its own path uses these, so they all sample it the same way.
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/core/layers.h"

namespace game::track_path {

constexpr int kObstacleLayer = layers::kObstacle;
constexpr float kLaneProbeRadius = 0.4f;

// Sum of the straight spans between consecutive nodes; 0 with fewer than two.
float WorldLength(const eng::Object& path);

// Position and rotation at fraction t of the path (clamped to [0, 1]), spread over the
// node spans evenly. A path with no nodes answers with owner's own placement.
void PointAt(const eng::Object& path, const eng::Object& owner, float t, eng::Vec3& pos,
             eng::Quat& rot);
// The same at a distance along the path; a path of length 0 gives its start.
void PointAtDistance(const eng::Object& path, const eng::Object& owner, float length, float wt,
                     eng::Vec3& pos, eng::Quat& rot);

// Tries the lanes (0 left, 1 middle, 2 right) from startLane on, each once, for one
// whose point pos + right * laneOffset * (lane - 1) no obstacle volume touches.
// Returns that lane and its point, or -1 when all three are blocked.
int FirstFreeLane(eng::Vec3 pos, eng::Vec3 right, float laneOffset, int startLane,
                  eng::Vec3& point);
// The same answers from one search of the obstacles along a path, for a fill that
// places no obstacle while it probes: open LaneProbes(path) first.
int FirstFreeLane(eng::SphereProbes& probes, eng::Vec3 pos, eng::Vec3 right, float laneOffset,
                  int startLane, eng::Vec3& point);
eng::SphereProbes LaneProbes(const eng::Object& path, float laneOffset);

}  // namespace game::track_path
