#pragma once

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

namespace kq::mathematics {

// One key of a key-frame track: a value and its time.
template <class T>
class BaseKey
{
public:
    BaseKey()
        : m_value(), m_time(0)
    {
    }

    BaseKey(const T& value, float time)
        : m_value(value), m_time(time)
    {
    }

    T m_value;
    float m_time;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_value", m_value);
        archive& boost::serialization::make_nvp("m_time", m_time);
    }
};

} // namespace kq::mathematics

// Keys are stored with class version 1. BOOST_CLASS_VERSION takes no
// template, so this is its expansion for every BaseKey<T>.
namespace boost::serialization {

template <class T>
struct version<kq::mathematics::BaseKey<T>>
{
    typedef mpl::int_<1> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = version::type::value);
};

} // namespace boost::serialization
