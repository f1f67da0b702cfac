/*
 * Exercises the cache shared by resource contexts, using an in-memory stream manager that counts
 * opens. The first get_resource for an ID opens and loads the resource and caches it, and later
 * requests return that same object. A missing file or a load that throws leaves nothing cached.
 * unload_device, reload_resources, store_resource and uncache each change the cache in their own
 * way. Also covered: the stream_length and stream_size helpers, the segment-size resource and its
 * context, and the dummy context.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>

#include "FakeResourceStreamManager.h"
#include "TestResources.h"
#include "kq/resource_manager/DummyResourceContext.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"
#include "kq/resource_manager/StreamLength.h"

using namespace kq::resource_manager;
using namespace kq::resource_manager::testing;

namespace {

// m_files is declared before m_context, so it is built first. Members initialise in declaration
// order, and m_context needs the shared files at construction. Each test gets a fresh, empty pair.
class ContextCache : public ::testing::Test
{
protected:
    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    TestContext<TextResource> m_context{m_files};
};

// Returns an empty pointer when the resource is not a TextResource, so a wrong type shows up as a
// failed check.
std::shared_ptr<TextResource> text_of(const std::shared_ptr<BaseResource>& resource)
{
    return std::dynamic_pointer_cast<TextResource>(resource);
}

// Fails while loading, after the stream was opened.
class ThrowingResource : public BaseResource
{
public:
    int32_t type_id() const override { return 1003; }
    // Throws after the context has opened the stream, so a load that fails partway can be checked
    // for leaving no cache entry.
    void load(std::istream& /*stream*/) override { throw std::runtime_error("damaged"); }
};

} // namespace

// The second request is served from the cache: the same pointer comes back and only one input is
// opened. The size is the byte count read, 5 for "hello".
TEST_F(ContextCache, SecondRequestReturnsTheSameObjectAndOpensOnce)
{
    m_files->put("rt_text", "a.txt", "hello");
    const ResourceID id("rt_text", "a.txt", 0);
    const auto first = m_context.get_resource(id);
    const auto second = m_context.get_resource(id);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_files->m_input_opens, 1);
    EXPECT_EQ(text_of(first)->m_text, "hello");
    EXPECT_EQ(first->size(), 5u);
    EXPECT_EQ(first->id(), id);
    EXPECT_TRUE(m_context.is_cached(id));
}

// A failed lookup is not remembered, so each request opens again (two requests, two opens). Once
// the file appears, the next request loads it.
TEST_F(ContextCache, MissingFileIsNotCachedAndTriedAgain)
{
    const ResourceID id("rt_text", "missing.txt", 0);
    EXPECT_FALSE(m_context.get_resource(id));
    EXPECT_FALSE(m_context.get_resource(id));
    EXPECT_EQ(m_files->m_input_opens, 2);
    EXPECT_FALSE(m_context.is_cached(id));

    m_files->put("rt_text", "missing.txt", "now");
    EXPECT_TRUE(m_context.get_resource(id));
}

// The exception from load passes straight out of get_resource. The cache gains no half-loaded
// entry.
TEST_F(ContextCache, FailedLoadLeavesNothingCached)
{
    m_files->put("rt_bad", "b", "x");
    TestContext<ThrowingResource> context(m_files);
    const ResourceID id("rt_bad", "b", 0);
    EXPECT_THROW(context.get_resource(id), std::runtime_error);
    EXPECT_FALSE(context.is_cached(id));
}

// The cache key includes the device, so the same names under devices 0, 1 and 255 are separate
// entries. unload_device(0) drops only the device-0 ones. A caller still holding a dropped object
// keeps it alive and usable, but a new request builds a new object.
TEST_F(ContextCache, UnloadDeviceKeepsOtherDevices)
{
    m_files->put("rt_text", "a", "1");
    m_files->put("rt_text", "b", "2");
    const ResourceID kept("rt_text", "a", 1);
    const auto held = m_context.get_resource(ResourceID("rt_text", "a", 0));
    m_context.get_resource(ResourceID("rt_text", "b", 0));
    m_context.get_resource(kept);
    m_context.get_resource(ResourceID("rt_text", "b", 255));

    m_context.unload_device(0);
    EXPECT_FALSE(m_context.is_cached(ResourceID("rt_text", "a", 0)));
    EXPECT_FALSE(m_context.is_cached(ResourceID("rt_text", "b", 0)));
    EXPECT_TRUE(m_context.is_cached(kept));
    EXPECT_TRUE(m_context.is_cached(ResourceID("rt_text", "b", 255)));
    EXPECT_EQ(text_of(held)->m_text, "1"); // holders keep their object

    const auto again = m_context.get_resource(ResourceID("rt_text", "a", 0));
    EXPECT_NE(again, held);
}

// Reloading loads into the cached instances themselves, so pointers handed out earlier see the new
// text. m_loads goes to 2, and the size becomes 13 for "a longer text". An entry whose file was
// removed is skipped: its text and a load count of 1 stay.
TEST_F(ContextCache, ReloadUpdatesObjectsInPlace)
{
    m_files->put("rt_text", "a", "old");
    m_files->put("rt_text", "gone", "stays");
    const auto a = text_of(m_context.get_resource(ResourceID("rt_text", "a", 0)));
    const auto gone = text_of(m_context.get_resource(ResourceID("rt_text", "gone", 0)));
    ASSERT_TRUE(a && gone);

    m_files->put("rt_text", "a", "a longer text");
    m_files->remove("rt_text", "gone");
    m_context.reload_resources();

    EXPECT_EQ(a->m_text, "a longer text");
    EXPECT_EQ(a->size(), 13u);
    EXPECT_EQ(a->m_loads, 2);
    EXPECT_EQ(m_context.get_resource(ResourceID("rt_text", "a", 0)), a);
    // An entry whose file cannot be opened stays as it was.
    EXPECT_EQ(gone->m_text, "stays");
    EXPECT_EQ(gone->m_loads, 1);
    EXPECT_EQ(m_context.get_resource(ResourceID("rt_text", "gone", 0)), gone);
}

// Storing writes through an output stream and sets the size to the bytes written (8). It also
// caches the object, so the next get_resource opens no input at all.
TEST_F(ContextCache, StoreWritesCachesAndSizes)
{
    auto resource = std::make_shared<TextResource>();
    resource->set_id(ResourceID("rt_text", "saved", 0));
    resource->m_text = "12345678";
    EXPECT_TRUE(m_context.store_resource(resource));
    EXPECT_EQ(m_files->content("rt_text", "saved"), "12345678");
    EXPECT_EQ(resource->size(), 8u);
    EXPECT_EQ(m_context.get_resource(resource->id()), resource);
    EXPECT_EQ(m_files->m_input_opens, 0);
}

// With m_writable false no output opens, so store_resource returns false and the size stays 0. The
// object is still cached and served to later requests.
TEST_F(ContextCache, StoreThatCannotOpenReportsFailureAndStillCaches)
{
    m_files->m_writable = false;
    auto resource = std::make_shared<TextResource>();
    resource->set_id(ResourceID("rt_text", "saved", 0));
    resource->m_text = "x";
    EXPECT_FALSE(m_context.store_resource(resource));
    EXPECT_FALSE(m_files->has("rt_text", "saved"));
    EXPECT_EQ(resource->size(), 0u);
    EXPECT_TRUE(m_context.is_cached(resource->id()));
    EXPECT_EQ(m_context.get_resource(resource->id()), resource);
}

// A stored object takes the place of one already loaded under the same ID.
TEST_F(ContextCache, StoreReplacesTheCachedEntry)
{
    m_files->put("rt_text", "a", "file");
    const auto loaded = m_context.get_resource(ResourceID("rt_text", "a", 0));
    auto replacement = std::make_shared<TextResource>();
    replacement->set_id(ResourceID("rt_text", "a", 0));
    replacement->m_text = "new";
    EXPECT_TRUE(m_context.store_resource(replacement));
    EXPECT_EQ(m_context.get_resource(ResourceID("rt_text", "a", 0)), replacement);
    EXPECT_NE(loaded, replacement);
}

// uncache returns true only when an entry was removed, so a second call on the same ID returns
// false.
TEST_F(ContextCache, UncacheReportsWhetherThereWasAnEntry)
{
    m_files->put("rt_text", "a", "1");
    const ResourceID id("rt_text", "a", 0);
    m_context.get_resource(id);
    EXPECT_TRUE(m_context.uncache(id));
    EXPECT_FALSE(m_context.uncache(id));
    EXPECT_FALSE(m_context.is_cached(id));
}

// Reports the whole stream length no matter where reading stands. After two get calls the position
// is still 2, so the next character read is '2'.
TEST(StreamLength, InputLengthKeepsThePosition)
{
    std::istringstream empty("");
    EXPECT_EQ(stream_length(empty), 0u);

    std::istringstream text("0123456789");
    char c = 0;
    text.get(c);
    text.get(c);
    EXPECT_EQ(stream_length(text), 10u);
    EXPECT_EQ(text.tellg(), 2);
    text.get(c);
    EXPECT_EQ(c, '2');
}

// For an output stream the length is what was written so far. Measuring does not disturb writing,
// which goes on at the end.
TEST(StreamLength, OutputLengthIsWhatWasWritten)
{
    std::ostringstream out;
    EXPECT_EQ(stream_length(out), 0u);
    out << "abcdef";
    EXPECT_EQ(stream_length(out), 6u);
    out << "g";
    EXPECT_EQ(out.str(), "abcdefg");
}

// A stream already in a failed state yields 0xFFFFFFFF rather than a length.
TEST(StreamLength, FailedStreamReportsAllBitsSet)
{
    std::istringstream in("abc");
    in.setstate(std::ios_base::failbit);
    EXPECT_EQ(stream_length(in), 0xFFFFFFFFu);
}

// The caps read the whole size: a sparse file 1 KiB past 4 GiB must not
// pass as its low 32 bits.
TEST(StreamLength, TheWholeSizeOfAFilePastFourGibibytes)
{
    // mkstemp replaces the trailing XXXXXX in place, which is why it is given the string's
    // writable buffer.
    std::string path = (boost::filesystem::temp_directory_path() / "kq_stream_size_XXXXXX").string();
    const int file = mkstemp(path.data());
    ASSERT_GE(file, 0);
    // 4 GiB plus 1024 is 4294968320 bytes. ftruncate extends the file sparsely, so it takes almost
    // no disk. Modulo 2^32 the size is 1024, the value stream_length gives while stream_size gives
    // the full 64-bit size.
    const uint64_t size = (uint64_t(4) << 30) + 1024;
    ASSERT_EQ(ftruncate(file, static_cast<off_t>(size)), 0);
    close(file);
    {
        std::ifstream in(path, std::ios::binary);
        // Reading one byte first lets the check show both helpers put the position back at 1.
        in.get();
        EXPECT_EQ(stream_size(in), size);
        EXPECT_EQ(stream_length(in), 1024u);
        EXPECT_EQ(in.tellg(), 1);
    }
    std::remove(path.c_str());
    // On a failed stream stream_size gives UINT64_MAX, the 64-bit form of the all-bits-set result.
    std::istringstream failed("abc");
    failed.setstate(std::ios_base::failbit);
    EXPECT_EQ(stream_size(failed), UINT64_MAX);
}

// The saved text holds m_size with no "Base" element. A request for device 5 yields a resource
// whose own ID has device 0. The cache keeps it under the requested ID only, so the device-0 ID is
// not cached.
TEST(SegmentSizeResource, RoundTripAndOwnDeviceIsZero)
{
    auto files = std::make_shared<FakeResourceStreamManager>();
    SegmentSizeResource written("chapter_1");
    written.m_size = 123456;
    std::ostringstream out;
    written.save(out);
    EXPECT_NE(out.str().find("<m_size>123456</m_size>"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Base"), std::string::npos) << out.str();
    files->put("rt_segment", "chapter_1", out.str());

    SegmentSizeResourceContext context(files);
    const ResourceID requested("rt_segment", "chapter_1", 5);
    const auto resource = std::dynamic_pointer_cast<SegmentSizeResource>(context.get_resource(requested));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->m_size, 123456u);
    EXPECT_EQ(resource->size(), out.str().size());
    EXPECT_EQ(resource->id(), ResourceID("rt_segment", "chapter_1", 0));
    EXPECT_TRUE(context.is_cached(requested));
    EXPECT_FALSE(context.is_cached(ResourceID("rt_segment", "chapter_1", 0)));
    EXPECT_EQ(resource->type_id(), SegmentSizeResource::static_type_id());

    // A segment name without a file yields an empty pointer.
    EXPECT_FALSE(context.get_resource(ResourceID("rt_segment", "missing", 0)));
}

// The dummy context returns nothing even for a file that exists. It opens no stream and caches
// nothing.
TEST(DummyResourceContext, CreatesNothingAndOpensNothing)
{
    auto files = std::make_shared<FakeResourceStreamManager>();
    files->put("rt_cursor", "arrow.cur", "bytes");
    DummyResourceContext context(files);
    EXPECT_FALSE(context.get_resource(ResourceID("rt_cursor", "arrow.cur", 0)));
    EXPECT_EQ(files->m_input_opens, 0);
    EXPECT_FALSE(context.is_cached(ResourceID("rt_cursor", "arrow.cur", 0)));
}
