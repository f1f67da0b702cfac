/*
 * Shows that ArchiveCollection, wrapped around a vector inside serialize, writes the same bytes as
 * Boost's own vector serialization in every archive kind kq_test lists, and loads those bytes
 * back. Each pair of structs differs only in which path serializes the vector, so comparing their
 * saved strings compares the two paths. A field after the vector checks that reading stops where
 * the vector ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "kq/system_tools/ArchiveCollection.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"

using kq_test::ArchiveKind;

namespace {

// An element with a class version of its own, so the item version is written.
struct Element
{
    int32_t m_number = 0;
    std::string m_text;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_number", m_number);
        archive& boost::serialization::make_nvp("m_text", m_text);
    }
};

// The same fields, once through the library's vector and once through the collection.
struct WithLibraryVector
{
    std::vector<Element> m_elements;
    int32_t m_after = 0;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_elements", m_elements);
        archive& boost::serialization::make_nvp("m_after", m_after);
    }
};

struct WithCollection
{
    std::vector<Element> m_elements;
    int32_t m_after = 0;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // The collection is made fresh on each call around m_elements, so saving reads from it and
        // loading fills it in place.
        kq::system_tools::ArchiveCollection<Element> elements(m_elements);
        archive& boost::serialization::make_nvp("m_elements", elements);
        archive& boost::serialization::make_nvp("m_after", m_after);
    }
};

// Pairs, one of them holding shared objects: the library's vector against the collection.
using SharedPair = std::pair<std::shared_ptr<Element>, float>;
using TextPair = std::pair<float, std::string>;

// through_collection picks the path at compile time, so Pairs<false> and Pairs<true> share fields
// and names and one can load what the other saved.
template <bool through_collection>
struct Pairs
{
    std::vector<SharedPair> m_shared;
    std::vector<TextPair> m_text;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        if constexpr (through_collection) {
            kq::system_tools::ArchiveCollection<SharedPair> shared(m_shared);
            archive& boost::serialization::make_nvp("m_shared", shared);
            kq::system_tools::ArchiveCollection<TextPair> text(m_text);
            archive& boost::serialization::make_nvp("m_text", text);
        } else {
            archive& boost::serialization::make_nvp("m_shared", m_shared);
            archive& boost::serialization::make_nvp("m_text", m_text);
        }
    }
};

// Element i gets the number 7i - 3 and a text of i x's, e.g. -3 and empty for i 0, and 11 and "xx"
// for i 2, so every element differs.
std::vector<Element> elements(size_t count)
{
    std::vector<Element> result;
    for (size_t i = 0; i < count; ++i) {
        result.push_back(Element{int32_t(i * 7 - 3), std::string(i, 'x')});
    }
    return result;
}

} // namespace

BOOST_CLASS_VERSION(Element, 2)

// Files written before the collection existed read back, and the collection
// writes exactly what the library's vector writes.
TEST(ArchiveCollection, SameBytesAsTheLibraryVectorInEveryArchiveKind)
{
    // Counts 0, 1 and 3 cover an empty vector, a single item and several.
    for (size_t count : {0, 1, 3}) {
        for (ArchiveKind kind : kq_test::all_archive_kinds) {
            SCOPED_TRACE(std::string(kq_test::archive_kind_name(kind)) + ", " + std::to_string(count));
            WithLibraryVector library;
            library.m_elements = elements(count);
            library.m_after = 42;
            WithCollection collection;
            collection.m_elements = library.m_elements;
            collection.m_after = 42;
            // The library's bytes are the reference: the collection must match them exactly, and
            // they are also what the collection then loads.
            const std::string written = kq_test::save_archive(library, kind);
            EXPECT_EQ(kq_test::save_archive(collection, kind), written);

            WithCollection loaded;
            // Five elements beforehand make sure that loading replaces the contents, which the
            // size check then confirms.
            loaded.m_elements = elements(5); // replaced, not appended to
            kq_test::load_archive(written, kind, loaded);
            ASSERT_EQ(loaded.m_elements.size(), count);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(loaded.m_elements[i].m_number, library.m_elements[i].m_number);
                EXPECT_EQ(loaded.m_elements[i].m_text, library.m_elements[i].m_text);
            }
            // m_after reading 42 shows that the collection consumed exactly the vector's part of
            // the archive.
            EXPECT_EQ(loaded.m_after, 42);
        }
    }
}

// Pairs load item by item too; an object shared by two items is written once
// and read back as one.
TEST(ArchiveCollection, PairsAndSharedObjectsInThemReadBackAsWritten)
{
    const auto shared = std::make_shared<Element>(Element{5, "five"});
    Pairs<false> library;
    // The first and third items hold the same Element, so object tracking must write it once and
    // refer back to it.
    library.m_shared = {{shared, 0.5f}, {std::make_shared<Element>(Element{6, "six"}), 1.5f}, {shared, 2.5f}};
    library.m_text = {{0.25f, "a"}, {0.75f, ""}};
    Pairs<true> collection;
    collection.m_shared = library.m_shared;
    collection.m_text = library.m_text;
    for (ArchiveKind kind : kq_test::all_archive_kinds) {
        SCOPED_TRACE(kq_test::archive_kind_name(kind));
        const std::string written = kq_test::save_archive(library, kind);
        EXPECT_EQ(kq_test::save_archive(collection, kind), written);

        Pairs<true> loaded;
        kq_test::load_archive(written, kind, loaded);
        ASSERT_EQ(loaded.m_shared.size(), 3u);
        // On load both items point to one object, and a use_count of 2 shows that no other owner
        // holds it once loading is done.
        EXPECT_EQ(loaded.m_shared[0].first, loaded.m_shared[2].first);
        EXPECT_EQ(loaded.m_shared[0].first.use_count(), 2);
        EXPECT_EQ(loaded.m_shared[0].first->m_text, "five");
        EXPECT_EQ(loaded.m_shared[1].first->m_number, 6);
        EXPECT_EQ(loaded.m_shared[2].second, 2.5f);
        // The plain pairs, including the one with an empty string, compare equal as a whole.
        EXPECT_EQ(loaded.m_text, library.m_text);
    }
}
