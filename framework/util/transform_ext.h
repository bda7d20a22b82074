/*
 * Changes one coordinate of a RectTransform by reading the whole vector, replacing one component
 * and writing the vector back. The setters for position, local position, local scale and local
 * angles differ only in the getter, the setter and the axis they give to one shared template. The
 * functions at the end call the transform directly and read nothing first.
 */
#pragma once
// Shortcuts that replace one coordinate of a placement and keep the others.

#include "runtime/core/rect_transform.h"

namespace xq {

namespace transform_detail {
using RT = rt::RectTransform;
// Get and Set are fixed at compile time and must belong to the same property, while axis points to
// the member to replace. With a current value of (1, 2, 3), the axis &rt::Vec3::y and the value 9,
// the vector written back is (1, 9, 3).
template <rt::Vec3 (RT::*Get)() const, void (RT::*Set)(rt::Vec3)>
void Replace(RT& t, float rt::Vec3::*axis, float value) {
  rt::Vec3 v = (t.*Get)();
  v.*axis = value;
  (t.*Set)(v);
}
}  // namespace transform_detail

// clang-format off
inline void SetPositionX(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::position, &rt::RectTransform::set_position>(t, &rt::Vec3::x, v); }
inline void SetPositionY(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::position, &rt::RectTransform::set_position>(t, &rt::Vec3::y, v); }
inline void SetPositionZ(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::position, &rt::RectTransform::set_position>(t, &rt::Vec3::z, v); }
// Local and world placement each need their own matching pair: a world getter with the local
// setter would store the other two coordinates in the wrong space.
inline void SetLocalPositionX(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localPosition, &rt::RectTransform::set_localPosition>(t, &rt::Vec3::x, v); }
inline void SetLocalPositionY(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localPosition, &rt::RectTransform::set_localPosition>(t, &rt::Vec3::y, v); }
inline void SetLocalPositionZ(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localPosition, &rt::RectTransform::set_localPosition>(t, &rt::Vec3::z, v); }
inline void SetLocalScaleX(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localScale, &rt::RectTransform::set_localScale>(t, &rt::Vec3::x, v); }
inline void SetLocalScaleY(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localScale, &rt::RectTransform::set_localScale>(t, &rt::Vec3::y, v); }
inline void SetLocalScaleZ(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localScale, &rt::RectTransform::set_localScale>(t, &rt::Vec3::z, v); }
// The angles are written as a full triple, so the other two go back as the getter reported them.
inline void SetLocalEulerAngleX(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localEulerAngles, &rt::RectTransform::set_localEulerAngles>(t, &rt::Vec3::x, v); }
inline void SetLocalEulerAngleY(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localEulerAngles, &rt::RectTransform::set_localEulerAngles>(t, &rt::Vec3::y, v); }
inline void SetLocalEulerAngleZ(rt::RectTransform& t, float v) { transform_detail::Replace<&rt::RectTransform::localEulerAngles, &rt::RectTransform::set_localEulerAngles>(t, &rt::Vec3::z, v); }
// clang-format on

// The scene is flat: the one world angle is the one about z.
inline void SetEulerAngleZ(rt::RectTransform& t, float degrees) {
  t.set_rotationZ(degrees);
}
// Overwrites all three axes, z included, so different scales set per axis before are lost.
inline void SetUniformLocalScale(rt::RectTransform& t, float scale) {
  t.set_localScale({scale, scale, scale});
}
// Destroys the object of every child.
inline void DestroyAllChildren(rt::RectTransform& t) {
  t.DestroyChildren();
}

}  // namespace xq
