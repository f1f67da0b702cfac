/*
 * Maps RenderPassId values to and from their names. A single table is searched linearly in both
 * directions, so each pass needs only one row.
 */
#include "kq/render_system/RenderPassId.h"

#include "kq/Exception.h"

namespace kq::render_system {

namespace {

struct PassName
{
    RenderPassId m_id;
    const char* m_name;
};

constexpr PassName pass_names[] = {
    {rpi_undef, "undef"}, {rpi_mrt, "mrt"},   {rpi_mrt_light, "mrt_light"}, {rpi_decal, "decal"},
    {rpi_transparency, "transparency"}, {rpi_ui, "ui"},
};

} // namespace

std::string to_string(RenderPassId id)
{
    for (const PassName& pass : pass_names) {
        if (pass.m_id == id) {
            return pass.m_name;
        }
    }
    // A combined value such as rpi_mrt | rpi_decal matches no row and lands here.
    KQ_THROW_UNREACHABLE("to_string(const RenderPassId id)");
}

RenderPassId render_pass_id_from_string(const std::string& name)
{
    for (const PassName& pass : pass_names) {
        if (name == pass.m_name) {
            return pass.m_id;
        }
    }
    // The comparison is exact, so "UI" or " ui" is rejected.
    KQ_THROW_UNREACHABLE("render_pass_id_from_string: unknown pass \"" + name + "\"");
}

} // namespace kq::render_system
