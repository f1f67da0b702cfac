/*
 * Checks is_valid_resource_name against two fixed lists, names that must be refused and names that
 * must pass, and streams each failing name into the assertion message. Refused names include empty
 * ones, whole '..' segments, backslashes, colons and embedded NUL bytes; dots that are not a whole
 * '..' segment, leading, trailing or doubled slashes, and spaces all pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "kq/resource_manager/ResourceNameValidation.h"

using kq::resource_manager::is_valid_resource_name;

TEST(ResourceNameValidation, RefusedNames)
{
    // Building these with an explicit length keeps the NUL bytes; a plain C string would end at
    // the first NUL and test a different name.
    const std::string refused[] = {
        "",
        "..",
        "../options.dat",
        "a/../../b",
        "a/..",
        "/..",
        "../",
        "..\\x",
        "a\\b",
        "C:x",
        "file:///etc/passwd",
        "zip://x",
        std::string("a\0b", 3),
        std::string(1, '\0'),
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(is_valid_resource_name(name)) << name;
    }
}

TEST(ResourceNameValidation, AcceptedNames)
{
    const char* accepted[] = {
        "user_interface.png", "ui_textured_2d.rm", "/leading_slash", "trailing/", "sub/folder/file.png",
        "...",                "..a",               "a..",            ".hidden",   "./x",
        "a//b",               "profile_1.profile", "default",        "menu numbers",
    };
    for (const char* name : accepted) {
        EXPECT_TRUE(is_valid_resource_name(name)) << name;
    }
}
