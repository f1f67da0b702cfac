#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/serialization/nvp.hpp>

#include "kq/Exception.h"
#include "kq/mathematics/KeyTrackRepeatType.h"
#include "kq/mathematics/Matrix4x4.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::mathematics {

// What a track without keys writes: the default value (transparent black,
// invisible), except that a transform is left as the caller passed it.
template <class T>
void write_value_without_keys(T& out)
{
    out = T();
}

template <class T>
void write_value_without_keys(Matrix4x4<T>& /*out*/)
{
}

// A key-frame track: the value at any time, with its interpolator between
// keys and its repeat types outside the key range.
template <class T, class Interpolator>
class KeyTrack : public Interpolator
{
public:
    void value_at(T& out, float time)
    {
        if (!this->m_valid) {
            this->update_full_time();
        }
        const auto& keys = this->m_keys;
        if (keys.empty()) {
            write_value_without_keys(out);
            return;
        }
        if (keys.size() == 1) {
            out = keys.front().m_value;
            return;
        }

        const float first = keys.front().m_time;
        const float last = keys.back().m_time;
        const float full = this->full_time();
        float x = time;

        if (x < first) {
            switch (this->m_repeat_type_front) {
            case KeyTrackRepeatType::hold:
                out = keys.front().m_value;
                return;
            case KeyTrackRepeatType::loop:
            case KeyTrackRepeatType::ping_pong: {
                int32_t d = 0;
                if (!periods_passed(first - x, full, d)) {
                    out = keys.back().m_value;
                    return;
                }
                x = x + full * static_cast<float>(d + 1);
                if (this->m_repeat_type_front == KeyTrackRepeatType::ping_pong && d % 2 == 0) {
                    x = 2.0f * first + full - x;
                }
                break;
            }
            default:
                KQ_THROW_UNREACHABLE("Unknown KeyTrackRepeatType!");
            }
        } else if (x > last) {
            switch (this->m_repeat_type_back) {
            case KeyTrackRepeatType::hold:
                out = keys.back().m_value;
                return;
            case KeyTrackRepeatType::loop:
            case KeyTrackRepeatType::ping_pong: {
                int32_t d = 0;
                if (!periods_passed(x - last, full, d)) {
                    out = keys.back().m_value;
                    return;
                }
                x = x - full * static_cast<float>(d + 1);
                if (this->m_repeat_type_back == KeyTrackRepeatType::ping_pong && d % 2 == 0) {
                    x = 2.0f * first + full - x;
                }
                break;
            }
            default:
                KQ_THROW_UNREACHABLE("Unknown KeyTrackRepeatType!");
            }
        }

        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            if (keys[i].m_time <= x && x < keys[i + 1].m_time) {
                this->interpolate(out, x, static_cast<int32_t>(i));
                return;
            }
        }
        // x is the last key's time, or the keys are out of order.
        out = keys.back().m_value;
    }

private:
    friend class boost::serialization::access;

    // Whole periods of the full time within the distance outside the key
    // range. False when there is no usable period (a zero, negative or
    // non-finite full time, e.g. all keys at one time or a value read from a
    // file) or the count does not fit an integer: the caller then gives the
    // last key's value.
    static bool periods_passed(float distance, float full, int32_t& d)
    {
        if (!(full > 0.0f) || !std::isfinite(full)) {
            return false;
        }
        const double quotient = static_cast<double>(distance) / static_cast<double>(full);
        if (!(quotient < static_cast<double>(std::numeric_limits<int32_t>::max()))) {
            return false;
        }
        d = static_cast<int32_t>(quotient);
        return true;
    }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // A stored full time is used as it is while m_valid is set. The keys
        // grow as they are read, never to the stored count.
        system_tools::ArchiveCollection<typename KeyTrack::key_type> keys(this->m_keys);
        archive& boost::serialization::make_nvp("m_keys", keys);
        archive& boost::serialization::make_nvp("m_repeat_type_front", this->m_repeat_type_front);
        archive& boost::serialization::make_nvp("m_repeat_type_back", this->m_repeat_type_back);
        archive& boost::serialization::make_nvp("m_full_time", this->m_full_time);
        archive& boost::serialization::make_nvp("m_valid", this->m_valid);
    }
};

} // namespace kq::mathematics
