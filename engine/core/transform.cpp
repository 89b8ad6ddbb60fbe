// Object placement: the one place world transforms are worked out (from the parent's,
// kept until the object or something above it moves), and the setters that turn world
// values back into local ones.
#include "engine/core/engine.h"

namespace eng {

void Object::RefreshWorld() const {
  const Object* p = LookupObject(parent_);
  if (!p) {
    world_ = {localPos_, localRot_, localScale_};
  } else {
    const WorldTransform& pw = p->world();
    if (worldDirty_ & kMovedPosition)
      world_.position = pw.position + pw.rotation * Scale(pw.scale, localPos_);
    if (worldDirty_ & kMovedTurnOrSize) {
      world_.rotation = (pw.rotation * localRot_).Normalized();
      world_.scale = Scale(pw.scale, localScale_);
    }
  }
  worldDirty_ = 0;
}

void Object::MarkSubtreeMoved(uint8_t what) {
  worldDirty_ |= what;
  const uint8_t below = (what & kMovedTurnOrSize) ? kMovedAll : kMovedPosition;
  for (Id ch : children_)
    if (Object* c = LookupObject(ch)) c->MarkMoved(below);
}

void Object::SetPosition(Vec3 p) {
  Object* par = LookupObject(parent_);
  if (!par) {
    localPos_ = p;
  } else {
    localPos_ = SafeDivide(par->rotation().Inverse() * (p - par->position()), par->lossyScale());
  }
  MarkMoved(kMovedPosition);
}

void Object::SetRotation(Quat q) {
  Object* par = LookupObject(parent_);
  localRot_ = par ? (par->rotation().Inverse() * q).Normalized() : q.Normalized();
  MarkMoved(kMovedTurnOrSize);
}

void Object::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

Vec3 Object::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  return SafeDivide(rotation().Inverse() * (world - position()), lossyScale());
}

}  // namespace eng
