/*
 * Tests how RenderParameters marks and recomputes the combined world and projection matrix, how it
 * refuses to draw without a device or a material context, and how BaseRenderable is copied through
 * a minimal subclass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kq/Exception.h"
#include "kq/render_system/BaseRenderable.h"
#include "kq/render_system/RenderParameters.h"

using kq::mathematics::Matrix4x4;
using kq::render_system::BaseRenderable;
using kq::render_system::RenderParameters;

namespace {

// Fixed type id 12345 and pass 16 let a clone be recognised; on_clone copy-constructs, and render
// only counts calls.
class CountingRenderable : public BaseRenderable
{
public:
    int32_t type_id() const override { return 12345; }
    std::shared_ptr<BaseRenderable> on_clone() const override { return std::make_shared<CountingRenderable>(*this); }
    void render(RenderParameters& /*parameters*/) override { ++m_renders; }
    uint32_t render_pass() const override { return 16; }

    int m_renders = 0;
};

} // namespace

TEST(RenderParameters, WorldChangesMarkTheCombinedMatrixForRecomputing)
{
    RenderParameters parameters;
    // A new set starts with three flag bits set (7). set_world sets bits 0 and 1, and computing
    // world_projection clears bit 0: from 7 that leaves 6, and from 0 set_world gives 3.
    EXPECT_EQ(parameters.m_dirty_flags, 7u);
    parameters.m_projection = Matrix4x4<float>(2.0f);
    parameters.set_world(Matrix4x4<float>(3.0f));
    // Projection 2 times world 3 gives 6; after the world changes to 5, the recomputed entry is
    // 10.
    EXPECT_FLOAT_EQ(parameters.world_projection().e11, 6.0f);
    EXPECT_EQ(parameters.m_dirty_flags, 6u);
    parameters.m_dirty_flags = 0;
    parameters.set_world(Matrix4x4<float>(5.0f));
    EXPECT_EQ(parameters.m_dirty_flags, 3u);
    EXPECT_FLOAT_EQ(parameters.world_projection().e44, 10.0f);

    // Drawing needs a device and a bound material context.
    EXPECT_THROW(parameters.device(), kq::Exception);
    EXPECT_THROW(parameters.material_context(), kq::Exception);
}

TEST(BaseRenderable, ClonesCopyTransformAndFlagButNotTheLink)
{
    CountingRenderable source;
    // Defaults are an identity transform, the flag set and no link.
    EXPECT_FLOAT_EQ(source.m_transform.e11, 1.0f);
    EXPECT_FLOAT_EQ(source.m_transform.e12, 0.0f);
    EXPECT_TRUE(source.m_flag);
    EXPECT_EQ(source.m_link, nullptr);
    source.m_transform = Matrix4x4<float>(4.0f);
    source.m_flag = false;
    int linked = 0;
    source.m_link = &linked;
    source.on_hook(&linked);

    std::shared_ptr<BaseRenderable> copy;
    // The clone copies the transform and the cleared flag, but m_link comes back null, while the
    // subclass's type id and pass carry over.
    kq::render_system::clone_renderable(source, copy);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &source);
    EXPECT_FLOAT_EQ(copy->m_transform.e33, 4.0f);
    EXPECT_FALSE(copy->m_flag);
    EXPECT_EQ(copy->m_link, nullptr);
    EXPECT_EQ(copy->type_id(), 12345);
    EXPECT_EQ(copy->render_pass(), 16u);
}
