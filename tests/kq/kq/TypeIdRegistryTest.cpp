/*
 * Checks the type-id registry. A TypeIdRegistry hands each new name the next id, counting from 0,
 * and the process-wide instance keeps its ids dense and unique. Classes marked with the KQ_TYPE_ID
 * macros answer their own id, and an unmarked subclass answers the id of its nearest marked base.
 */
#include <gtest/gtest.h>

#include <set>

#include "kq/TypeIdRegistry.h"

namespace {

class Root
{
public:
    virtual ~Root() = default;
    KQ_TYPE_ID_DECLARE_ROOT()
};

class Derived : public Root
{
    KQ_TYPE_ID_DECLARE()
};

class Unmarked : public Derived
{
};

class AlsoUnmarked : public Derived
{
};

template <class T>
class Templated : public Root
{
    KQ_TYPE_ID_DECLARE()
};

// Defined by hand instead of through KQ_TYPE_ID_DEFINE: the name is taken from the typeid of the
// nested TypeIdDummy, so each instantiation registers its own name.
template <class T>
int32_t Templated<T>::static_type_id()
{
    // The function-local static registers the name once per instantiation, on the first call.
    static const int32_t id = kq::type_id_of(kq::readable_type_name(typeid(typename Templated<T>::TypeIdDummy)));
    return id;
}

template <class T>
int32_t Templated<T>::type_id() const
{
    return static_type_id();
}

KQ_TYPE_ID_DEFINE(Root)
KQ_TYPE_ID_DEFINE(Derived)

} // namespace

TEST(TypeIdRegistry, FirstNameGetsZeroAndKnownNamesKeepTheirId)
{
    kq::TypeIdRegistry registry;
    EXPECT_EQ(registry.id_of("a"), 0);
    EXPECT_EQ(registry.id_of("b"), 1);
    // A known name returns its existing id and adds no entry, so the count stays 2.
    EXPECT_EQ(registry.id_of("a"), 0);
    EXPECT_EQ(registry.count(), 2);
    EXPECT_EQ(registry.id_of("c"), 2);
}

TEST(TypeIdRegistry, ProcessIdsAreDenseAndUnique)
{
    const kq::TypeIdRegistry& registry = kq::TypeIdRegistry::instance();
    std::set<int32_t> ids;
    for (const auto& entry : registry.names()) {
        ids.insert(entry.second);
    }
    // Equal sizes mean no two names share an id; with the extremes at 0 and count - 1, the ids are
    // also dense.
    ASSERT_EQ(static_cast<int32_t>(ids.size()), registry.count());
    if (!ids.empty()) {
        EXPECT_EQ(*ids.begin(), 0);
        EXPECT_EQ(*ids.rbegin(), registry.count() - 1);
    }
}

TEST(TypeIdRegistry, UnmarkedClassesAnswerTheirNearestIdentifiedBase)
{
    const Unmarked unmarked;
    const AlsoUnmarked also;
    const Derived derived;
    const Root root;
    EXPECT_EQ(unmarked.type_id(), Derived::static_type_id());
    EXPECT_EQ(unmarked.type_id(), also.type_id());
    EXPECT_EQ(derived.type_id(), Derived::static_type_id());
    EXPECT_NE(derived.type_id(), root.type_id());
}

TEST(TypeIdRegistry, TemplateInstancesHaveTheirOwnIds)
{
    EXPECT_NE(Templated<int>::static_type_id(), Templated<float>::static_type_id());
    EXPECT_EQ(Templated<int>().type_id(), Templated<int>::static_type_id());
}
