#pragma once

#include <cstdint>
#include <vector>

#include "kq/mathematics/BaseKey.h"
#include "kq/mathematics/KeyTrackRepeatType.h"

namespace kq::mathematics {

// The keys of a key-frame track, its repeat types and its cached full time.
// Keys stay in the order they were added; times are expected to ascend.
template <class T, class Key = BaseKey<T>>
class KeyTrackBase
{
public:
    using value_type = T;
    using key_type = Key;

    virtual ~KeyTrackBase() = default;

    virtual void update_full_time()
    {
        m_full_time = m_keys.size() >= 2 ? m_keys.back().m_time - m_keys.front().m_time : 0.0f;
        m_valid = true;
    }

    int32_t add_key(const T& value, float time)
    {
        m_keys.push_back(Key(value, time));
        m_valid = false;
        return static_cast<int32_t>(m_keys.size()) - 1;
    }

    float full_time()
    {
        if (!m_valid) {
            update_full_time();
        }
        return m_full_time;
    }

    const std::vector<Key>& keys() const { return m_keys; }

    KeyTrackRepeatType repeat_type_front() const { return m_repeat_type_front; }
    KeyTrackRepeatType repeat_type_back() const { return m_repeat_type_back; }
    void set_repeat_type_front(KeyTrackRepeatType type) { m_repeat_type_front = type; }
    void set_repeat_type_back(KeyTrackRepeatType type) { m_repeat_type_back = type; }

protected:
    std::vector<Key> m_keys;
    KeyTrackRepeatType m_repeat_type_front = KeyTrackRepeatType::hold;
    KeyTrackRepeatType m_repeat_type_back = KeyTrackRepeatType::hold;
    float m_full_time = 0.0f;
    bool m_valid = false;
};

} // namespace kq::mathematics
