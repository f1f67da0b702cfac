/*
 * Builds Parameter nodes and converts values to and from their stored text. Bools become "true" or
 * "false", and ints and floats are written in the classic locale. Reading a float turns any value
 * a float cannot hold into 0. find_child scans the children in their stored order.
 */
#include "kq/base_game/Parameter.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/BinaryInputArchive.h"

// Registers the class under its export key, so shared pointers to it can pass through the binary,
// text and XML archives included above.
BOOST_CLASS_EXPORT_IMPLEMENT(kq::base_game::Parameter)

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(Parameter)

Parameter::Parameter() = default;

Parameter::Parameter(const std::string& name)
    : m_name(name)
{
}

Parameter::Parameter(const std::string& name, const std::string& value)
    : m_name(name)
    , m_value(value)
{
}

Parameter::Parameter(const std::string& name, const char* value)
    : m_name(name)
    , m_value(value)
{
}

Parameter::Parameter(const std::string& name, bool value)
    : m_name(name)
    , m_value(bool_text(value))
{
}

Parameter::Parameter(const std::string& name, float value)
    : m_name(name)
    , m_value(float_text(value))
{
}

Parameter::Parameter(const std::string& name, int value)
    : m_name(name)
    , m_value(int_text(value))
{
}

std::shared_ptr<Parameter> Parameter::find_child(const std::string& name) const
{
    for (const auto& child : m_parameters) {
        // Empty child slots are skipped; among children of the same name the earliest one wins.
        if (child && child->m_name == name) {
            return child;
        }
    }
    return {};
}

std::string Parameter::bool_text(bool value)
{
    return value ? "true" : "false";
}

std::string Parameter::float_text(float value)
{
    std::ostringstream stream;
    // The classic locale writes a "." decimal point and no digit grouping, so 1234.5f always
    // becomes "1234.5", never "1,234.5" or "1234,5".
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string Parameter::int_text(int value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

float Parameter::float_from_text(const std::string& text)
{
    // LC_NUMERIC stays "C" for the whole run, so atof reads a decimal point.
    const double value = std::atof(text.c_str());
    // A double past float range would overflow the cast: "1e40", "inf" and "nan" all read as 0, as
    // does text with no number, since atof gives 0 for it.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

} // namespace kq::base_game
