#pragma once

#include <cstdint>
#include <memory>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/low_level_logic/NamedId.h"
#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// One semantic of a shader binding and the first constant register it writes.
class SemanticWithConstantIndex
{
public:
    SemanticWithConstantIndex() = default;
    SemanticWithConstantIndex(int32_t constant_index, std::shared_ptr<BaseEffectSemantic> semantic)
        : m_constant_index(constant_index), m_semantic(std::move(semantic))
    {
    }

    int32_t m_constant_index = 0;
    // The registry's instance.
    std::shared_ptr<BaseEffectSemantic> m_semantic;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const BaseEffectSemantic& semantic = registered_semantic();
        archive << boost::serialization::make_nvp("m_constatnt_index", m_constant_index);
        const low_level_logic::NamedId semantic_id = semantic.name();
        archive << boost::serialization::make_nvp("semantic_id", semantic_id);
        archive << boost::serialization::make_nvp("semantic", semantic);
    }

    // A name that is not registered throws the engine exception.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("m_constatnt_index", m_constant_index);
        low_level_logic::NamedId semantic_id;
        archive >> boost::serialization::make_nvp("semantic_id", semantic_id);
        m_semantic = find_semantic(semantic_id);
        archive >> boost::serialization::make_nvp("semantic", *m_semantic);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // The semantic being written; the engine exception when there is none.
    const BaseEffectSemantic& registered_semantic() const;
    static std::shared_ptr<BaseEffectSemantic> find_semantic(const low_level_logic::NamedId& name);
};

} // namespace kq::render_system
