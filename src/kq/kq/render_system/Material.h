#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/render_system/Effect.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/NamedIdNameLess.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

namespace kq::render_system {

// A shared, cached material ("rt_material", a ".rm" XML archive in the
// materials folder): effects by effect id. Drawing uses the effect whose id
// name comes first byte by byte; the others are loaded and kept.
class Material : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    using EffectMap = std::map<low_level_logic::NamedId, std::shared_ptr<Effect>, resource_manager::NamedIdNameLess>;

    // The effect of the first key, or empty for a material without effects.
    std::shared_ptr<Effect> first_effect() const;

    // Root "_this"; the effects are fetched with the material's device index.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    EffectMap effects;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        const int32_t effects_count = int32_t(effects.size());
        archive << boost::serialization::make_nvp("effects_count", effects_count);
        for (const auto& entry : effects) {
            archive << boost::serialization::make_nvp("effect_id", entry.first);
            archive << boost::serialization::make_nvp("resource_id", effect_id_of(entry.second));
        }
    }

    // A later pair with the same effect id replaces the earlier one. No pair,
    // or an effect that cannot be had, throws the engine exception.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        int32_t effects_count = 0;
        archive >> boost::serialization::make_nvp("effects_count", effects_count);
        EffectMap loaded;
        for (int32_t i = 0; i < effects_count; ++i) {
            low_level_logic::NamedId effect_id;
            archive >> boost::serialization::make_nvp("effect_id", effect_id);
            resource_manager::ResourceID resource_id(resource_manager::archive_device_index(archive));
            archive >> boost::serialization::make_nvp("resource_id", resource_id);
            loaded[effect_id] = find_effect(resource_id);
        }
        if (loaded.empty()) {
            refuse_empty();
        }
        effects = std::move(loaded);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static const resource_manager::ResourceID& effect_id_of(const std::shared_ptr<Effect>& effect);
    static std::shared_ptr<Effect> find_effect(const resource_manager::ResourceID& id);
    [[noreturn]] void refuse_empty() const;
};

} // namespace kq::render_system
