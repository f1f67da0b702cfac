#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/graphics/DeviceTexture.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Matrix4x4.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

namespace kq::render_system {

// What differs from one drawable to the next: the textures of five channels
// (the samplers of a pass bind them by channel), a texture matrix per
// channel and four colours. Always held by shared pointer.
class MaterialContext
{
public:
    static constexpr int32_t channel_count = 5;

    MaterialContext();

    // A copy: colours and matrices copied, textures shared with this one.
    std::shared_ptr<MaterialContext> clone() const;

    std::array<std::shared_ptr<graphics::DeviceTexture>, channel_count> textures;
    std::array<mathematics::Matrix4x4<float>, channel_count> texture_matrices;
    image::Color4<float> additive_color;
    image::Color4<float> color;
    image::Color4<float> secondary_color;
    image::Color4<float> secondary_additive_color;

private:
    friend class boost::serialization::access;

    // Only the channel textures are stored: "channels", then "channel" and
    // "texture_id" for each bound channel in ascending order.
    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        int32_t count = 0;
        for (const auto& texture : textures) {
            count += texture ? 1 : 0;
        }
        archive << boost::serialization::make_nvp("channels", count);
        for (int32_t channel = 0; channel < channel_count; ++channel) {
            if (const auto& texture = textures[size_t(channel)]) {
                archive << boost::serialization::make_nvp("channel", channel);
                archive << boost::serialization::make_nvp("texture_id", texture->id());
            }
        }
    }

    // Reading sets the stored channels and leaves the others as they are.
    // A channel outside 0 to 4 throws the engine exception.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        int32_t count = 0;
        archive >> boost::serialization::make_nvp("channels", count);
        for (int32_t i = 0; i < count; ++i) {
            int32_t channel = 0;
            archive >> boost::serialization::make_nvp("channel", channel);
            resource_manager::ResourceID texture_id(resource_manager::archive_device_index(archive));
            archive >> boost::serialization::make_nvp("texture_id", texture_id);
            set_texture_from_archive(channel, texture_id);
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // Checks the channel, then fetches the texture (empty when it cannot be found).
    void set_texture_from_archive(int32_t channel, const resource_manager::ResourceID& texture_id);
};

} // namespace kq::render_system
