#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

namespace kq {

// Hands out class ids in order of first registration. Written only during
// static initialisation (one thread), read-only afterwards, so it has no lock.
class TypeIdRegistry
{
public:
    int32_t id_of(const std::string& name);
    int32_t count() const { return m_next_id; }
    const std::map<std::string, int32_t>& names() const { return m_names; }

    static TypeIdRegistry& instance();

private:
    std::map<std::string, int32_t> m_names;
    int32_t m_next_id = 0;
};

int32_t type_id_of(const std::string& name);

// The readable name of a type, used as its registry key.
std::string readable_type_name(const std::type_info& type);

} // namespace kq

// In the class body of an identified class: its marker, its id and the override.
#define KQ_TYPE_ID_DECLARE()                                                                                      \
public:                                                                                                            \
    struct TypeIdDummy                                                                                             \
    {                                                                                                              \
    };                                                                                                             \
    static int32_t static_type_id();                                                                               \
    int32_t type_id() const override;

// Same, for the root of a family, which introduces the virtual operation.
#define KQ_TYPE_ID_DECLARE_ROOT()                                                                                 \
public:                                                                                                            \
    struct TypeIdDummy                                                                                             \
    {                                                                                                              \
    };                                                                                                             \
    static int32_t static_type_id();                                                                               \
    virtual int32_t type_id() const;

// In the class's source file. The id is also registered during static
// initialisation, so ids follow the order of the static initialisers.
#define KQ_TYPE_ID_DEFINE(Class)                                                                                  \
    int32_t Class::static_type_id()                                                                                \
    {                                                                                                              \
        static const int32_t id = ::kq::type_id_of(::kq::readable_type_name(typeid(Class::TypeIdDummy)));        \
        return id;                                                                                                 \
    }                                                                                                              \
    int32_t Class::type_id() const { return Class::static_type_id(); }                                             \
    namespace {                                                                                                    \
    const int32_t KQ_TYPE_ID_CONCAT(kq_type_id_registration_, __COUNTER__) = Class::static_type_id();              \
    }

#define KQ_TYPE_ID_CONCAT_INNER(a, b) a##b
#define KQ_TYPE_ID_CONCAT(a, b) KQ_TYPE_ID_CONCAT_INNER(a, b)
