/*
 * Evaluates a tree of key-framed tracks to pose a user-interface control. apply builds one world
 * matrix from three parts: the chain of first unnamed children below this track, the track's own
 * keyed transform shifted by its pivot, and the ancestors' transforms. Each part is evaluated at
 * the time shifted by the child offsets along the way. The matrix then sets the control's size,
 * position and linear part, while the colour and visibility tracks are read directly. Parent
 * pointers, set by add_child and by loading, let the upward walk find each ancestor and its
 * offset.
 */
#include "kq/base_game/HierarchyAnimationTrack.h"

#include <cmath>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/user_interface/BaseControl.h"

// Defines the export whose key the header declares; Boost needs the pair to save and load the
// class through pointers.
BOOST_CLASS_EXPORT_IMPLEMENT(kq::base_game::HierarchyAnimationTrack)

namespace kq::base_game {

namespace {

using Matrix = HierarchyAnimationTrack::Matrix;

Matrix translation(float x, float y)
{
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1);
}

// The child entry of the first unnamed child, or null.
const HierarchyAnimationTrack::Child* first_unnamed_child(const HierarchyAnimationTrack& track)
{
    for (const HierarchyAnimationTrack::Child& entry : track.m_tracks) {
        if (entry.first && entry.first->m_name.empty()) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

HierarchyAnimationTrack::HierarchyAnimationTrack()
{
    m_diffuse_color.add_key(Color(1, 1, 1, 1), -1.0f);
    m_ambient_color.add_key(Color(0, 0, 0, 0), -1.0f);
    m_visibility.add_key(false, -1.0f);
}

HierarchyAnimationTrack::~HierarchyAnimationTrack() = default;

void HierarchyAnimationTrack::add_child(const TrackPtr& child, float offset)
{
    child->m_parent = this;
    m_tracks.emplace_back(child, offset);
}

void HierarchyAnimationTrack::add_diffuse_key(const Color& color, float time)
{
    m_diffuse_color.add_key(color, time);
    // Only diffuse keys raise the own life time here; keys added directly to the other tracks do
    // not.
    if (time > m_own_life_time) {
        m_own_life_time = time;
    }
}

float HierarchyAnimationTrack::life_time() const
{
    float result = m_own_life_time;
    for (const Child& entry : m_tracks) {
        if (entry.first) {
            const float child = entry.first->life_time();
            if (child > result) {
                result = child;
            }
        }
    }
    return result;
}

std::string HierarchyAnimationTrack::full_name() const
{
    std::string result = m_name;
    for (const HierarchyAnimationTrack* parent = m_parent; parent; parent = parent->m_parent) {
        result += "-";
        result += parent->m_name;
    }
    return result;
}

HierarchyAnimationTrack::TrackPtr HierarchyAnimationTrack::find(const std::string& name) const
{
    for (const Child& entry : m_tracks) {
        const TrackPtr& child = entry.first;
        if (!child) {
            continue;
        }
        if (!m_name.empty() && child->full_name() == name) {
            return child;
        }
        if (TrackPtr found = child->find(name)) {
            return found;
        }
    }
    return nullptr;
}

HierarchyAnimationTrack::TrackPtr HierarchyAnimationTrack::child(int32_t index) const
{
    // Negative indices are rejected before the cast, since -1 as a size_t would become the largest
    // value.
    if (index < 0 || size_t(index) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[size_t(index)].first;
}

void HierarchyAnimationTrack::apply(user_interface::BaseControl& control, float time, int32_t channels, float x,
                                    float y)
{
    if (channels & (ch_transform | ch_rotation_scale | ch_size)) {
        // The pivot offset points away from the side the control is anchored to.
        const uint8_t anchor = control.m_anchor_flags;
        // The centre and far-side flags are tested in turn, so a control carrying both gets -1
        // from the later test.
        float dx = 1.0f;
        if (anchor & user_interface::af_horizontal_centre) {
            dx = 0.0f;
        }
        if (anchor & user_interface::af_right) {
            dx = -1.0f;
        }
        float dy = 1.0f;
        if (anchor & user_interface::af_vertical_centre) {
            dy = 0.0f;
        }
        if (anchor & user_interface::af_bottom) {
            dy = -1.0f;
        }
        // Multiplied in the order unnamed-child chain, own transform, ancestors.
        const Matrix world =
            Matrix::multiply(Matrix::multiply(unnamed_child_transform(time, dx, dy), local_transform(time, dx, dy)),
                             parent_transform(time, dx, dy));

        if (channels & ch_size) {
            const mathematics::Dimensions2<float>& size = dimension_source().m_dimensions;
            // Each axis is scaled by the length of its basis column: with e11 = 0.6 and e21 = 0.8
            // that length is 1, so a 50-wide track stays 50 wide at any rotation.
            control.set_size(size.width * std::sqrt(world.e11 * world.e11 + world.e21 * world.e21),
                             size.height * std::sqrt(world.e12 * world.e12 + world.e22 * world.e22));
        }
        if (channels & ch_transform) {
            control.set_transform(world);
            float px = world.e41;
            float py = world.e42;
            if (channels & ch_whole_pixels) {
                // trunc rounds toward zero, so -2.7 becomes -2; the offset (x, y) is added after
                // rounding and may itself be fractional.
                px = std::trunc(px);
                py = std::trunc(py);
            }
            control.set_position(px + x, py + y);
        }
        if (channels & ch_rotation_scale) {
            // The control's linear part becomes the pose's: rows (e11, e12) and (e21, e22).
            control.set_linear_transform(world.e11, world.e21, world.e12, world.e22);
        }
    }
    if (channels & ch_colors) {
        m_diffuse_color.value_at(control.m_color, time);
        control.update_world_colors();
        m_ambient_color.value_at(control.m_additive_color, time);
        control.update_world_colors();
    }
    if (channels & ch_visibility) {
        bool visible = false;
        m_visibility.value_at(visible, time);
        control.m_visible = visible;
    }
}

Matrix HierarchyAnimationTrack::local_transform(float time, float dx, float dy)
{
    Matrix keyed(1.0f);
    m_transformation.value_at(keyed, time);
    // With a pivot offset of (10, 4), dx = -1 and dy = 1, the shift is translation(-10, 4).
    return Matrix::multiply(translation(m_pivot_offset.x * dx, m_pivot_offset.y * dy), keyed);
}

Matrix HierarchyAnimationTrack::parent_transform(float time, float dx, float dy)
{
    Matrix result(1.0f);
    const HierarchyAnimationTrack* track = this;
    // Time gathers every offset on the way up: with offsets 0.5 and 1.0, a child time of 2 is read
    // as 2.5 in the parent and 3.5 in the grandparent.
    while (HierarchyAnimationTrack* parent = track->m_parent) {
        // A child's time runs from its start within the parent's.
        for (const Child& entry : parent->m_tracks) {
            // The offset is found by matching the child's address among the parent's entries; a
            // track missing from that list leaves the time unchanged.
            if (entry.first.get() == track) {
                time += entry.second;
                break;
            }
        }
        result = Matrix::multiply(result, parent->local_transform(time, dx, dy));
        track = parent;
    }
    return result;
}

Matrix HierarchyAnimationTrack::unnamed_child_transform(float time, float dx, float dy)
{
    Matrix result(1.0f);
    const HierarchyAnimationTrack* track = this;
    while (const Child* entry = first_unnamed_child(*track)) {
        // Going down, the child's offset is subtracted: a track time of 3 reads a child that
        // starts at 2 at its time 1.
        time -= entry->second;
        result = Matrix::multiply(entry->first->local_transform(time, dx, dy), result);
        track = entry->first.get();
    }
    return result;
}

const HierarchyAnimationTrack& HierarchyAnimationTrack::dimension_source() const
{
    const HierarchyAnimationTrack* track = this;
    // Sizing follows an unnamed child only when it is the sole child, unlike the transform chain,
    // so a second child of any kind stops the descent.
    while (track->m_tracks.size() == 1 && track->m_tracks.front().first &&
           track->m_tracks.front().first->m_name.empty()) {
        track = track->m_tracks.front().first.get();
    }
    return *track;
}

} // namespace kq::base_game
