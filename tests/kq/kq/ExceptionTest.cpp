/*
 * Checks kq::Exception and its ExceptionMessage. The throw macros build a pattern with numbered
 * {n} placeholders and fill typed argument slots, out of ten, with the file, the line and the
 * text. format() substitutes the slots into the pattern, and copying keeps every slot. The thrown
 * type is caught as kq::Throwable, never as std::exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kq/Exception.h"

namespace {

// Holds the line of the throwing macro so the test can compare it with the number stored in the
// exception.
int g_throw_line = 0;

kq::Exception catch_unreachable()
{
    try {
        // __LINE__ + 1 is the line of the macro below, where its own __LINE__ expands.
        g_throw_line = __LINE__ + 1;
        KQ_THROW_UNREACHABLE("Unknown KeyTrackRepeatType!");
    } catch (const kq::Exception& e) {
        return e;
    }
    // Reached only if the macro did not throw; the empty message only satisfies the return type.
    ADD_FAILURE() << "nothing thrown";
    return kq::Exception(kq::ExceptionMessage());
}

} // namespace

TEST(Exception, UnreachablePointCarriesFileLineAndText)
{
    const kq::Exception e = catch_unreachable();
    const int line = g_throw_line;
    const kq::ExceptionMessage& m = e.message();
    // Slot 0 holds the file, slot 1 the line as a number and slot 2 the text, matching {0}, {1}
    // and {2}.
    EXPECT_EQ(m.m_pattern, "UNRECHABLE POINT REACHED AT {0}({1}) : {2}");
    ASSERT_EQ(m.m_count, 3);
    EXPECT_EQ(m.m_arguments[0].m_kind, kq::eak_string);
    EXPECT_NE(m.m_arguments[0].m_text.find("ExceptionTest.cpp"), std::string::npos);
    EXPECT_EQ(m.m_arguments[1].m_kind, kq::eak_number);
    EXPECT_EQ(m.m_arguments[1].m_number, line);
    EXPECT_EQ(m.m_arguments[2].m_kind, kq::eak_string);
    EXPECT_EQ(m.m_arguments[2].m_text, "Unknown KeyTrackRepeatType!");
    // Slots past m_count stay unset.
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(m.m_arguments[i].m_kind, kq::eak_none) << i;
    }
    // The formatted text must contain the file, the line in parentheses, " : " and then the text.
    EXPECT_NE(m.format().find("ExceptionTest.cpp(" + std::to_string(line) + ") : Unknown KeyTrackRepeatType!"), std::string::npos)
        << m.format();
}

TEST(Exception, NotImplementedPointHasNoTextSlot)
{
    try {
        KQ_THROW_NOT_IMPLEMENTED();
        FAIL();
    } catch (const kq::Exception& e) {
        // This pattern has no {2}, so only two slots are filled and slot 2 stays unset.
        EXPECT_EQ(e.message().m_pattern, "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
        EXPECT_EQ(e.message().m_count, 2);
        EXPECT_EQ(e.message().m_arguments[2].m_kind, kq::eak_none);
    }
}

TEST(Exception, WholeTextPatternHasNoArguments)
{
    const kq::Exception e(kq::ExceptionMessage("Zip: File name not found!"));
    EXPECT_EQ(e.message().m_count, 0);
    EXPECT_EQ(e.message().format(), "Zip: File name not found!");
}

TEST(Exception, CopyKeepsEverySlot)
{
    const kq::Exception original = catch_unreachable();
    // Starting from a different message means the assignment must overwrite every slot.
    kq::Exception copy(kq::ExceptionMessage("other"));
    copy = original;
    const kq::Exception constructed(original);
    const kq::Exception* copies[] = {&copy, &constructed};
    for (const kq::Exception* e : copies) {
        EXPECT_EQ(e->message().m_pattern, original.message().m_pattern);
        EXPECT_EQ(e->message().m_count, original.message().m_count);
        for (int i = 0; i < 10; ++i) {
            const kq::ExceptionArgument& a = e->message().m_arguments[i];
            const kq::ExceptionArgument& b = original.message().m_arguments[i];
            EXPECT_EQ(a.m_kind, b.m_kind);
            EXPECT_EQ(a.m_text, b.m_text);
            // Numbers are compared only for set slots, because an unset slot's number is not part
            // of the contract.
            if (a.m_kind != kq::eak_none) {
                EXPECT_EQ(a.m_number, b.m_number);
            }
        }
    }
}

TEST(Exception, ArgumentKindRules)
{
    kq::ExceptionArgument a;
    EXPECT_EQ(a.m_kind, kq::eak_none);
    a.set_number(75.0);
    a.set_text("x");
    EXPECT_EQ(a.m_kind, kq::eak_string);
    EXPECT_EQ(a.m_number, 75.0); // a text leaves the number alone
    // set_number is not symmetric with set_text: it switches the kind back to number and also
    // clears the text.
    a.set_number(439.0);
    EXPECT_EQ(a.m_kind, kq::eak_number);
    EXPECT_TRUE(a.m_text.empty());
}

TEST(Exception, StandardHandlerDoesNotCatchIt)
{
    bool caught_by_throwable = false;
    try {
        try {
            KQ_THROW_UNREACHABLE("x");
        } catch (const std::exception&) {
            FAIL() << "caught as std::exception";
        }
    } catch (const kq::Throwable&) {
        caught_by_throwable = true;
    }
    EXPECT_TRUE(caught_by_throwable);
}
