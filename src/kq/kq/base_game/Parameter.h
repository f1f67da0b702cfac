#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::base_game {

// A node of saved state without a class of its own: a name, a value kept as
// text and ordered children. Level states and play-throughs are stored as
// trees of these inside the profile.
class Parameter
{
    KQ_TYPE_ID_DECLARE_ROOT()

public:
    Parameter();
    explicit Parameter(const std::string& name);
    Parameter(const std::string& name, const std::string& value);
    Parameter(const std::string& name, const char* value);
    Parameter(const std::string& name, bool value);
    Parameter(const std::string& name, float value);
    Parameter(const std::string& name, int value);
    virtual ~Parameter() = default;

    // The first child of exactly that name, or empty.
    std::shared_ptr<Parameter> find_child(const std::string& name) const;

    // The text forms every writer uses, whatever the global locale.
    static std::string bool_text(bool value);
    static std::string float_text(float value);
    static std::string int_text(int value);
    // Reads a float text the C library's way; a value that is not finite or
    // does not fit a float reads as 0.
    static float float_from_text(const std::string& text);

    std::string m_name;
    std::string m_value;
    std::vector<std::shared_ptr<Parameter>> m_parameters;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("m_name", m_name);
        archive << boost::serialization::make_nvp("m_value", m_value);
        system_tools::save_collection(archive, "m_parameters", m_parameters);
    }

    // Profiles can be edited by hand: the children grow as they are read.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("m_name", m_name);
        archive >> boost::serialization::make_nvp("m_value", m_value);
        system_tools::load_collection(archive, "m_parameters", m_parameters);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::base_game

BOOST_CLASS_EXPORT_KEY2(kq::base_game::Parameter, "kq::base_game::Parameter")
