// Object placement: world position, rotation and scale from the local values up the
// parent chain, and the setters that turn world values back into local ones.
#include "engine/core/engine.h"

namespace eng {

Vec3 Object::position() const {
  Object* p = LookupObject(parent_);
  if (!p) return localPos_;
  return p->position() + p->rotation() * Scale(p->lossyScale(), localPos_);
}

Quat Object::rotation() const {
  Object* p = LookupObject(parent_);
  return p ? (p->rotation() * localRot_).Normalized() : localRot_;
}

Vec3 Object::lossyScale() const {
  Object* p = LookupObject(parent_);
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Object::SetPosition(Vec3 p) {
  Object* par = LookupObject(parent_);
  if (!par) {
    localPos_ = p;
    return;
  }
  localPos_ = SafeDivide(par->rotation().Inverse() * (p - par->position()), par->lossyScale());
}

void Object::SetRotation(Quat q) {
  Object* par = LookupObject(parent_);
  localRot_ = par ? (par->rotation().Inverse() * q).Normalized() : q.Normalized();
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
