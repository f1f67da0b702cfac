/*
 * Checks BaseControl's tree: insertion by z order, refusal of a second parent or a cycle, hit
 * tests in local space, rounding of sizes and positions, lazily composed world transforms and
 * colours, focus and renderable hand-overs on removal and destruction, moves within the child
 * list, update order, disabling and cloning. Most tests use the support header's recording
 * controls and renderables, which log "name.event" and "name:event" entries, so a test can compare
 * the exact notifications one call produces. names_of reads a parent's child order; only filters a
 * log by prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UserInterfaceTestSupport.h"
#include "kq/Exception.h"
#include "kq/user_interface/BaseButtonControlRenderable.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// The child list in its stored order, as names, for comparison with expected orders.
std::vector<std::string> names_of(const BaseControl& parent)
{
    std::vector<std::string> names;
    for (const auto& child : parent.children()) {
        names.push_back(child->m_name);
    }
    return names;
}

// rfind with position 0 only tries a match at the start, so this keeps entries that begin with
// prefix.
std::vector<std::string> only(const Log& log, const std::string& prefix)
{
    std::vector<std::string> result;
    std::copy_if(log.begin(), log.end(), std::back_inserter(result),
                 [&prefix](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
    return result;
}

struct Child
{
    const char* name;
    int32_t z;
};

struct InsertCase
{
    const char* title;
    std::vector<Child> existing;
    Child added;
    const char* before; // a name among the existing, "stranger" for a control that is not a child, or null
    std::vector<std::string> expected;
};

} // namespace

// Without a reference, insertion scans from the end and places the new child after the first child
// whose z is not greater. Adding d with z 3 to a0, c3, b5 passes b5, stops at c3, and lands
// between c and b. With a sibling as reference, the child goes just before it whatever the z
// orders say. A reference that is not a child puts the child last.
TEST(BaseControl, AddChildInsertsByZOrderFromTheEnd)
{
    const InsertCase cases[] = {
        {"between two", {{"a", 0}, {"b", 5}}, {"c", 3}, nullptr, {"a", "c", "b"}},
        {"equal z goes after", {{"a", 0}, {"c", 3}, {"b", 5}}, {"d", 3}, nullptr, {"a", "c", "d", "b"}},
        {"before the first, end in order", {{"a", 0}, {"c", 3}, {"d", 3}, {"b", 5}}, {"e", 10}, "a",
         {"e", "a", "c", "d", "b"}},
        {"smallest moves to the front", {{"a", 1}, {"b", 2}, {"c", 3}}, {"d", 0}, nullptr, {"d", "a", "b", "c"}},
        {"before a sibling of equal z", {{"a", 0}, {"b", 5}}, {"c", 5}, "b", {"a", "c", "b"}},
        {"before a sibling, out of order stays", {{"a", 5}, {"b", 9}}, {"c", 1}, "b", {"a", "c", "b"}},
        {"before a stranger goes last", {{"a", 0}, {"b", 5}}, {"c", 7}, "stranger", {"a", "b", "c"}},
        {"into an empty list", {}, {"a", -4}, nullptr, {"a"}},
        {"negative z at the end", {{"a", 0}, {"b", 0}}, {"c", -1}, nullptr, {"c", "a", "b"}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.title);
        Log log;
        // No context, so the hover and focus paths stay out of these checks.
        BaseControl parent("parent", nullptr);
        for (const Child& child : c.existing) {
            auto control = make_control(child.name, nullptr, &log);
            control->m_z_order = child.z;
            parent.add_child(control);
        }
        auto added = make_control(c.added.name, nullptr, &log);
        added->m_z_order = c.added.z;
        // Stays null for the cases without a reference.
        BaseControl::ControlPtr before;
        if (c.before && std::string(c.before) == "stranger") {
            before = make_control("stranger", nullptr, &log);
        } else if (c.before) {
            for (const auto& child : parent.children()) {
                if (child->m_name == c.before) {
                    before = child;
                }
            }
        }
        // Cleared so that only the events of the insertion under test remain.
        log.clear();
        parent.add_child(added, before);
        EXPECT_EQ(names_of(parent), c.expected);
        // Insertion also sets the child's parent pointer.
        EXPECT_EQ(added->parent(), &parent);
        // Colours are settled before the child hears it was attached.
        EXPECT_EQ(log, (Log{std::string(c.added.name) + ".color_changed", std::string(c.added.name) + ".attached"}));
    }
}

// child already has a parent, so other may not take it. parent is an ancestor of child, so putting
// it under child would close a cycle, and so would adding a control to itself. Each refused call
// leaves the tree as it was, and a null child is ignored without throwing.
TEST(BaseControl, AddChildRefusesAControlInATreeOrACycle)
{
    auto parent = std::make_shared<BaseControl>("parent", nullptr);
    auto child = std::make_shared<BaseControl>("child", nullptr);
    auto other = std::make_shared<BaseControl>("other", nullptr);
    parent->add_child(child);
    EXPECT_THROW(other->add_child(child), kq::Exception);
    EXPECT_THROW(child->add_child(parent), kq::Exception);
    EXPECT_THROW(parent->add_child(parent), kq::Exception);
    EXPECT_EQ(child->parent(), parent.get());
    EXPECT_EQ(parent->children().size(), 1u);
    EXPECT_TRUE(other->children().empty());
    parent->add_child(nullptr);
    EXPECT_EQ(parent->children().size(), 1u);
}

// Points are local: the anchors pick where the rectangle sits around the origin, and the margin
// widens each side. A centred 100 x 40 covers [-50, 50) x [-20, 20): lower edges are inside, upper
// edges outside. A margin of 5 makes that [-55, 55), and a margin of -2 shrinks a 10 x 10 at the
// origin to [2, 8). A zero size misses even the origin.
TEST(BaseControl, HitTestCoversTheAnchoredRectangleWithItsMargin)
{
    struct Point
    {
        float x, y;
        bool hit;
    };
    struct HitCase
    {
        const char* title;
        uint8_t anchors;
        float width, height;
        int32_t margin;
        std::vector<Point> points;
    };
    const HitCase cases[] = {
        {"centred", 0x12, 100, 40, 0,
         {{-50, -20, true}, {49.99f, 19.99f, true}, {50, 0, false}, {0, 20, false}, {-50.01f, 0, false},
          {0, -20.01f, false}}},
        {"centred with margin 5", 0x12, 100, 40, 5,
         {{-55, -25, true}, {54.99f, 24.99f, true}, {55, 0, false}, {0, 25, false}, {-55.01f, 0, false}}},
        {"left top (default)", 0x09, 10, 10, 0, {{0, 0, true}, {9.5f, 9.5f, true}, {10, 5, false}, {-0.1f, 5, false}}},
        {"right bottom", 0x24, 10, 20, 0, {{-10, -20, true}, {-0.01f, -0.01f, true}, {0, -5, false}, {-5, 0, false}}},
        {"centre and right", 0x06, 10, 10, 0, {{-15, 0, true}, {-5.01f, 0, true}, {-5, 0, false}, {-15.01f, 0, false}}},
        {"negative margin shrinks", 0x09, 10, 10, -2,
         {{2, 2, true}, {1.99f, 5, false}, {7.99f, 5, true}, {8, 5, false}}},
        {"empty size hits nothing", 0x09, 0, 0, 0, {{0, 0, false}}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.title);
        BaseControl control("control", nullptr);
        control.m_anchor_flags = c.anchors;
        control.set_size(c.width, c.height);
        control.m_hit_margin = c.margin;
        // The position plays no part: the test is in local space.
        control.set_position(300, 200);
        for (const Point& p : c.points) {
            EXPECT_EQ(control.hit_test(p.x, p.y), p.hit) << p.x << ", " << p.y;
        }
    }
}

TEST(BaseControl, SizesAndPixelPositionsRoundHalfUp)
{
    struct RoundCase
    {
        float in_x, in_y, out_x, out_y;
    };
    const RoundCase cases[] = {
        {10.5f, 10.49f, 11, 10}, {-0.5f, 2.5f, 0, 3}, {-1.5f, -0.51f, -1, -1}, {0.49999f, 1e6f, 0, 1e6f}, {0, 0, 0, 0},
    };
    for (const RoundCase& c : cases) {
        BaseControl control("control", nullptr);
        control.set_size(c.in_x, c.in_y);
        EXPECT_EQ(control.m_width, c.out_x) << c.in_x;
        EXPECT_EQ(control.m_height, c.out_y) << c.in_y;
        control.set_pixel_position(c.in_x, c.in_y);
        // e41 and e42 hold the translation, so pixel positions land there rounded.
        EXPECT_EQ(control.local_transform().e41, c.out_x) << c.in_x;
        EXPECT_EQ(control.local_transform().e42, c.out_y) << c.in_y;
        // With no linear part, the inverse translation is just the negated rounded position.
        EXPECT_EQ(control.inverse_local_transform().e41, -c.out_x) << c.in_x;
    }
}

// A size change tells the renderable first, then the control itself, then each child in list
// order, and the parent last.
TEST(BaseControl, SizeChangeReachesRenderableSelfChildrenThenParent)
{
    Log log;
    auto parent = make_control("parent", nullptr, &log);
    auto control = make_control("control", nullptr, &log);
    parent->add_child(control);
    control->add_child(make_control("a", nullptr, &log));
    control->add_child(make_control("b", nullptr, &log));
    control->set_renderable(std::make_shared<RecordingRenderable>("r", &log));
    log.clear();
    // Also when nothing changes.
    control->set_size(0, 0);
    EXPECT_EQ(log, (Log{"r:size_changed", "control.size_changed", "a.parent_size_changed", "b.parent_size_changed",
                        "parent.child_size_changed"}));
}

// World translation is the leaf's local translation carried through each ancestor: 1 + 10 + 100 =
// 111 and 2 + 20 + 50 = 72. Later reads must reflect ancestor moves without any refresh call.
TEST(BaseControl, WorldTransformFollowsTheParentsLazily)
{
    BaseControl::ControlPtr root = std::make_shared<BaseControl>("root", nullptr);
    auto middle = std::make_shared<BaseControl>("middle", nullptr);
    auto leaf = std::make_shared<BaseControl>("leaf", nullptr);
    root->set_position(100, 50);
    middle->set_position(10, 20);
    leaf->set_position(1, 2);
    root->add_child(middle);
    middle->add_child(leaf);
    EXPECT_EQ(leaf->world_transform().e41, 111);
    EXPECT_EQ(leaf->world_transform().e42, 72);

    root->set_position(0, 0);
    EXPECT_EQ(leaf->world_transform().e41, 11);
    // A scale of the middle scales the leaf's offset, not its own translation.
    middle->set_linear_transform(2, 0, 0, 3);
    EXPECT_EQ(middle->local_transform().e41, 10);
    EXPECT_EQ(leaf->world_transform().e41, 12);
    EXPECT_EQ(leaf->world_transform().e42, 26);
    EXPECT_FLOAT_EQ(middle->inverse_local_transform().e11, 0.5f);
    EXPECT_FLOAT_EQ(middle->inverse_local_transform().e41, -5.0f);

    // Detached, the leaf stands on its own again.
    middle->remove_child(leaf.get());
    // Once removed, the leaf's world transform is its own local one again.
    EXPECT_EQ(leaf->world_transform().e41, 1);
}

TEST(BaseControl, LinearTransformPutsBAndDInTheSecondRow)
{
    BaseControl control("control", nullptr);
    control.set_position(7, 9);
    // The argument order is a, b, c, d. a and c fill the first row (e11, e12), b and d the second,
    // and the translation set before is kept.
    control.set_linear_transform(1, 2, 3, 4);
    const auto& m = control.local_transform();
    EXPECT_EQ(m.e11, 1);
    EXPECT_EQ(m.e12, 3);
    EXPECT_EQ(m.e21, 2);
    EXPECT_EQ(m.e22, 4);
    EXPECT_EQ(m.e41, 7);
    EXPECT_EQ(m.e42, 9);
}

// World colour is the product of the colours from the root down, and the additive colour is their
// sum. For the leaf, r is 0.5 * 0.5 * 0.5 = 0.125 and a is 1 * 0.5 * 1 = 0.5. The added r is 0 +
// 0.25 + 0.25 = 0.5 and b is 0.125.
TEST(BaseControl, ColoursMultiplyAndAddDownTheTree)
{
    Log log;
    auto root = make_control("root", nullptr, &log);
    auto middle = make_control("middle", nullptr, &log);
    auto leaf = make_control("leaf", nullptr, &log);
    root->add_child(middle);
    middle->add_child(leaf);
    leaf->set_renderable(std::make_shared<RecordingRenderable>("r", &log));
    middle->m_color = BaseControl::Color(0.5f, 1, 1, 0.5f);
    middle->m_additive_color = BaseControl::Color(0.25f, 0, 0, 0);
    leaf->m_color = BaseControl::Color(0.5f, 0.5f, 1, 1);
    leaf->m_additive_color = BaseControl::Color(0.25f, 0.5f, 0, 0);
    log.clear();

    root->m_color = BaseControl::Color(0.5f, 1, 0.25f, 1);
    root->m_additive_color = BaseControl::Color(0, 0, 0.125f, 0);
    // Assigning the colour fields notifies nothing; update_world_colors pushes the new values down
    // the tree, root first and the leaf's renderable last.
    root->update_world_colors();
    EXPECT_EQ(log, (Log{"root.color_changed", "middle.color_changed", "leaf.color_changed", "r:color_changed"}));
    const BaseControl::Color& world = leaf->world_color();
    EXPECT_FLOAT_EQ(world.r, 0.125f);
    EXPECT_FLOAT_EQ(world.g, 0.5f);
    EXPECT_FLOAT_EQ(world.b, 0.25f);
    EXPECT_FLOAT_EQ(world.a, 0.5f);
    const BaseControl::Color& added = leaf->world_additive_color();
    EXPECT_FLOAT_EQ(added.r, 0.5f);
    EXPECT_FLOAT_EQ(added.g, 0.5f);
    EXPECT_FLOAT_EQ(added.b, 0.125f);
    EXPECT_FLOAT_EQ(added.a, 0.0f);

    // Detached, a control's world colours are its own.
    root->remove_child(middle.get());
    EXPECT_FLOAT_EQ(middle->world_color().r, 0.5f);
    EXPECT_FLOAT_EQ(middle->world_additive_color().b, 0.0f);
    EXPECT_FLOAT_EQ(leaf->world_color().r, 0.25f);
}

// The focus is dropped only when the focused control itself is removed; an ancestor's removal
// leaves it alone.
TEST(BaseControl, RemovingTheFocusedControlDropsTheFocusFirst)
{
    Log log;
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    auto parent = make_control("parent", &context, &log);
    auto field = make_control("field", &context, &log);
    context.root()->add_child(parent);
    parent->add_child(field);

    context.set_focus(field.get());
    EXPECT_EQ(log.back(), "field.focus");
    log.clear();
    // Removing the parent leaves the focus where it was.
    context.root()->remove_child(parent.get());
    EXPECT_EQ(context.focused_control(), field.get());
    EXPECT_EQ(only(log, "field."), Log{"field.color_changed"});
    log.clear();

    // Removing field itself loses the focus before the colour change and the detach.
    parent->remove_child(field.get());
    EXPECT_EQ(context.focused_control(), nullptr);
    EXPECT_EQ(only(log, "field."), (Log{"field.focus_lost", "field.color_changed", "field.detached"}));
    EXPECT_EQ(field->parent(), nullptr);
}

TEST(BaseControl, DestroyingTheFocusedControlClearsTheFocusSilently)
{
    Log log;
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    auto field = make_control("field", &context, &log);
    context.set_focus(field.get());
    log.clear();
    // field was never added to a tree, so this drops its only owner, and its destruction clears
    // the focus without any focus_lost.
    field.reset();
    EXPECT_EQ(context.focused_control(), nullptr);
    EXPECT_EQ(log, Log{});
}

// Game objects may hold controls past their window's context. The focused
// child then loses nobody's focus (the context would be reached after it was
// freed): it is detached, and both go without a word.
TEST(BaseControl, ControlsMayOutliveTheirContext)
{
    Log log;
    FakeCursorSystem cursors;
    auto context = std::make_unique<UserInterfaceContext>(nullptr, cursors);
    BaseControl::ControlPtr kept = make_control("kept", context.get(), &log);
    BaseControl::ControlPtr child = make_control("child", context.get(), &log);
    kept->add_child(child);
    context->set_focus(child.get());
    EXPECT_EQ(log, (Log{"child.color_changed", "child.attached", "child.focus"}));
    log.clear();

    // Destroying the context while kept still holds child produces no notification.
    context.reset();
    EXPECT_EQ(log, Log{});
    // Removal after the context is gone gives child only the colour change and the detach, and no
    // focus_lost.
    kept->remove_all_children();
    EXPECT_EQ(log, (Log{"child.color_changed", "child.detached"}));
    EXPECT_TRUE(kept->children().empty());
    EXPECT_EQ(child->parent(), nullptr);

    log.clear();
    // The weak_ptr confirms that dropping the last two owners really frees the child.
    std::weak_ptr<BaseControl> gone = child;
    child.reset();
    kept.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(log, Log{});
}

// Swapping renderables detaches the old one before attaching the new, then tells the control.
// Setting null only detaches. owner() follows each step.
TEST(BaseControl, SetRenderableHandsOverInOrder)
{
    Log log;
    auto control = make_control("control", nullptr, &log);
    auto first = std::make_shared<RecordingRenderable>("first", &log);
    auto second = std::make_shared<RecordingRenderable>("second", &log);
    control->set_renderable(first);
    EXPECT_EQ(first->owner(), control.get());
    control->set_renderable(second);
    EXPECT_EQ(first->owner(), nullptr);
    EXPECT_EQ(second->owner(), control.get());
    control->set_renderable(nullptr);
    EXPECT_EQ(log, (Log{"first:attached", "control.renderable_changed", "first:detached", "second:attached",
                        "control.renderable_changed", "second:detached", "control.renderable_changed"}));

    control->set_renderable(first);
    log.clear();
    // Destroying the control detaches its renderable and clears owner, but logs no
    // renderable_changed.
    control.reset();
    EXPECT_EQ(log, Log{"first:detached"});
    EXPECT_EQ(first->owner(), nullptr);
}

// The child outlives its parent, so the parent's destruction must clear the child's parent
// pointer.
TEST(BaseControl, SurvivingChildrenLoseTheirParentWithIt)
{
    auto child = std::make_shared<BaseControl>("child", nullptr);
    {
        auto parent = std::make_shared<BaseControl>("parent", nullptr);
        parent->add_child(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

// move_child_after puts moved just after reference, or at the front when reference is null. A
// reference equal to moved, a reference that is not a child, or a moved control that is not a
// child leaves the list unchanged.
TEST(BaseControl, TreeMovesKeepTheListWhole)
{
    struct MoveCase
    {
        const char* title;
        const char* moved;
        const char* reference; // null for none, "stranger" for a control that is not a child
        std::vector<std::string> expected;
    };
    const MoveCase cases[] = {
        {"after a later sibling", "a", "c", {"b", "c", "a", "d"}},
        {"after an earlier sibling", "d", "a", {"a", "d", "b", "c"}},
        {"to the front", "c", nullptr, {"c", "a", "b", "d"}},
        {"after itself", "b", "b", {"a", "b", "c", "d"}},
        {"after a stranger stays", "b", "stranger", {"a", "b", "c", "d"}},
        {"a stranger is not moved", "stranger", "a", {"a", "b", "c", "d"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.title);
        BaseControl parent("parent", nullptr);
        std::map<std::string, BaseControl::ControlPtr> controls;
        for (const char* name : {"a", "b", "c", "d"}) {
            controls[name] = std::make_shared<BaseControl>(name, nullptr);
            parent.add_child(controls[name]);
        }
        // Z orders that would say otherwise are not consulted by moves.
        int32_t z = 10;
        for (const auto& child : parent.children()) {
            // Counting down from 10 gives a the largest z, against the list order.
            child->m_z_order = z--;
        }
        controls["stranger"] = std::make_shared<BaseControl>("stranger", nullptr);
        // The map lookup also finds "stranger", which has no parent.
        const BaseControl* reference = c.reference ? controls[c.reference].get() : nullptr;
        parent.move_child_after(reference, controls[c.moved].get());
        EXPECT_EQ(names_of(parent), c.expected);
    }
}

TEST(BaseControl, PreviousChildAndBringToFront)
{
    BaseControl parent("parent", nullptr);
    auto a = std::make_shared<BaseControl>("a", nullptr);
    auto b = std::make_shared<BaseControl>("b", nullptr);
    auto c = std::make_shared<BaseControl>("c", nullptr);
    auto stranger = std::make_shared<BaseControl>("stranger", nullptr);
    parent.add_child(a);
    parent.add_child(b);
    parent.add_child(c);
    // previous_child gives the sibling just before, and null for the first child or for a control
    // that is not a child.
    EXPECT_EQ(parent.previous_child(b.get()), a);
    EXPECT_EQ(parent.previous_child(a.get()), nullptr);
    EXPECT_EQ(parent.previous_child(stranger.get()), nullptr);

    // The front is the end of the list: c is already last, so nothing moves, and a goes after c.
    c->bring_to_front();
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"a", "b", "c"}));
    a->bring_to_front();
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"b", "c", "a"}));
    // A control without a parent has nothing to reorder, so this must simply return.
    stranger->bring_to_front();

    BaseControl single("single", nullptr);
    auto only_child = std::make_shared<BaseControl>("only", nullptr);
    single.add_child(only_child);
    // A single child is already in front, and the list keeps exactly one entry.
    only_child->bring_to_front();
    EXPECT_EQ(single.children().size(), 1u);
}

TEST(BaseControl, RemoveAllChildrenAndRemoveFromParent)
{
    Log log;
    auto parent = make_control("parent", nullptr, &log);
    auto a = make_control("a", nullptr, &log);
    auto b = make_control("b", nullptr, &log);
    parent->add_child(a);
    parent->add_child(b);
    log.clear();
    // Children are removed in list order, and each logs its colour change before its detach.
    parent->remove_all_children();
    EXPECT_EQ(log, (Log{"a.color_changed", "a.detached", "b.color_changed", "b.detached"}));
    EXPECT_TRUE(parent->children().empty());

    // The last owner being the parent, the control lives to the end of the call.
    parent->add_child(make_control("c", nullptr, &log));
    log.clear();
    parent->children().front()->remove_from_parent();
    EXPECT_EQ(log, (Log{"c.color_changed", "c.detached"}));
    EXPECT_TRUE(parent->children().empty());
    // a has no parent any more, so this must do nothing.
    a->remove_from_parent();
}

// update_tree updates children before their parent, siblings in list order. A child added during
// the pass is attached at once but first updated on the next pass, where it follows spawner
// because it was appended to root after it.
TEST(BaseControl, UpdateTreeVisitsChildrenFirstAndNewcomersNextFrame)
{
    Log log;
    class Spawner : public RecordingControl
    {
    public:
        using RecordingControl::RecordingControl;
        void update(float dt) override
        {
            RecordingControl::update(dt);
            // Spawns once, and only while in a tree.
            if (parent() && !m_spawned) {
                m_spawned = true;
                parent()->add_child(make_control("newcomer", nullptr, m_spawn_log));
            }
        }
        Log* m_spawn_log = nullptr;
        bool m_spawned = false;
    };
    auto root = make_control("root", nullptr, &log);
    auto spawner = std::make_shared<Spawner>("spawner", nullptr, &log);
    spawner->m_spawn_log = &log;
    root->add_child(spawner);
    auto leaf = make_control("leaf", nullptr, &log);
    spawner->add_child(leaf);
    log.clear();
    root->update_tree(0.016f);
    EXPECT_EQ(log, (Log{"leaf.update", "spawner.update", "newcomer.color_changed", "newcomer.attached",
                        "root.update"}));
    log.clear();
    root->update_tree(0.016f);
    EXPECT_EQ(log, (Log{"leaf.update", "spawner.update", "newcomer.update", "root.update"}));
}

// disable reaches the whole subtree. The hovered and pressed button gets leave and then release,
// each first through its renderable. A second disable finds nothing hovered or pressed and logs
// nothing.
TEST(BaseControl, DisableEndsHoverAndPressAcrossTheSubtree)
{
    Log log;
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    // Both sit at the root's origin, so (5, 5) is over the panel and its button.
    auto panel = make_control("panel", &context, &log, 100, 100);
    auto button = make_control("button", &context, &log, 10, 10);
    context.root()->set_size(640, 480);
    context.root()->add_child(panel);
    panel->add_child(button);
    button->set_renderable(std::make_shared<RecordingRenderable>("r", &log));
    // The move makes the button hovered and the press makes it pressed, which disable must then
    // undo.
    context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_move, 5, 5));
    context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_down, 5, 5));
    ASSERT_TRUE(button->hovered());
    ASSERT_TRUE(button->pressed());
    log.clear();

    panel->disable();
    EXPECT_FALSE(panel->m_enabled);
    EXPECT_FALSE(button->hovered());
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(log, (Log{"r:leave", "button.leave", "r:release", "button.release"}));
    log.clear();
    panel->disable();
    EXPECT_EQ(log, Log{});
}

TEST(BaseControl, CloneCopiesSettingsAndSubtreeButNotState)
{
    Log log;
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    auto source = make_control("source", &context, &log, 30, 20);
    source->m_z_order = 4;
    source->m_anchor_flags = af_horizontal_centre | af_bottom;
    source->m_pass_through = true;
    source->m_catch_all = true;
    source->m_clip_children = true;
    source->m_hit_margin = 3;
    source->m_color = BaseControl::Color(0.5f, 0.5f, 0.5f, 1);
    source->set_position(40, 50);
    source->set_renderable(std::make_shared<RecordingRenderable>("r", &log));
    auto child = make_control("child", &context, &log);
    child->set_renderable(std::make_shared<RecordingRenderable>("c", &log));
    source->add_child(child);
    context.root()->set_size(640, 480);
    context.root()->add_child(source);
    context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_move, 40, 45));
    ASSERT_TRUE(source->hovered());
    log.clear();

    // The clone copies settings, size, position, colour, the subtree and the renderables, and
    // keeps the context. It has no parent and no hover, and each renderable copy is a new object
    // owned by its control's copy. Copied recordings log under their name with a prime added.
    const BaseControl::ControlPtr copy = source->make_clone();
    ASSERT_TRUE(std::dynamic_pointer_cast<RecordingControl>(copy));
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_FALSE(copy->hovered());
    EXPECT_EQ(copy->context(), &context);
    EXPECT_EQ(copy->m_z_order, 4);
    EXPECT_EQ(copy->m_anchor_flags, source->m_anchor_flags);
    EXPECT_TRUE(copy->m_pass_through && copy->m_catch_all && copy->m_clip_children);
    EXPECT_EQ(copy->m_hit_margin, 3);
    EXPECT_EQ(copy->m_width, 30);
    EXPECT_EQ(copy->local_transform().e41, 40);
    EXPECT_FLOAT_EQ(copy->m_color.r, 0.5f);
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_NE(copy->children()[0], child);
    EXPECT_EQ(copy->children()[0]->parent(), copy.get());
    ASSERT_TRUE(copy->renderable());
    EXPECT_NE(copy->renderable(), source->renderable());
    EXPECT_EQ(copy->renderable()->owner(), copy.get());
    EXPECT_EQ(copy->children()[0]->renderable()->owner(), copy->children()[0].get());
    // Each cloned renderable hears of its size once the clone is whole.
    EXPECT_EQ(only(log, "c':"), (Log{"c':attached", "c':size_changed", "c':color_changed"}));
    // Unlike c', r' logs no colour change: the copied child was added under the copy, while the
    // copy itself is attached nowhere.
    EXPECT_EQ(only(log, "r':"), (Log{"r':attached", "r':size_changed"}));

    // A plain control's clone is a plain control; an abstract renderable cannot be copied.
    BaseControl plain("plain", nullptr);
    // The clone has the dynamic type of the source.
    EXPECT_EQ(typeid(*plain.make_clone()), typeid(BaseControl));
    plain.set_renderable(std::make_shared<UncopyableRenderable>());
    // A renderable whose clone cannot be made makes make_clone throw instead of returning a
    // partial copy.
    EXPECT_THROW(plain.make_clone(), kq::Exception);
}

namespace {

// Its copy is a renderable of the render system but cannot serve a control.
class MisfitRenderable : public UncopyableRenderable
{
public:
    // Derives only from the render system's BaseRenderable, so its copy cannot be given to a
    // control.
    class Copy : public kq::render_system::BaseRenderable
    {
    public:
        int32_t type_id() const override { return -1; }
        std::shared_ptr<BaseRenderable> on_clone() const override { return std::make_shared<Copy>(); }
        void render(kq::render_system::RenderParameters&) override {}
        uint32_t render_pass() const override { return 0; }
    };

    std::shared_ptr<kq::render_system::BaseRenderable> on_clone() const override { return std::make_shared<Copy>(); }
};

} // namespace

TEST(BaseControl, CloneRefusesARenderableCopyThatIsNoControlRenderable)
{
    BaseControl control("control", nullptr);
    control.set_renderable(std::make_shared<MisfitRenderable>());
    // make_clone must reject a renderable copy that is not a control renderable.
    EXPECT_THROW(control.make_clone(), kq::Exception);

    // Abstract bases keep the exception of the control renderable.
    class ButtonLook : public BaseButtonControlRenderable
    {
    public:
        int32_t type_id() const override { return -1; }
        void render(kq::render_system::RenderParameters&) override {}
        uint32_t render_pass() const override { return 16; }
    };
    // ButtonLook overrides no on_clone, so cloning reaches the inherited one.
    control.set_renderable(std::make_shared<ButtonLook>());
    try {
        control.make_clone();
        FAIL() << "cloned";
    } catch (const kq::Exception& e) {
        // The message must name BaseControlRenderable::on_clone, so the button renderable base
        // adds no clone of its own.
        EXPECT_NE(e.message().format().find("BaseControlRenderable::on_clone"), std::string::npos)
            << e.message().format();
    }
}

TEST(BaseControl, TypeIdIsSharedByClassesWithoutTheirOwn)
{
    BaseControl plain("plain", nullptr);
    RecordingControl derived("derived", nullptr, nullptr);
    // RecordingControl declares no type id of its own, so it reports the base class's.
    EXPECT_EQ(plain.type_id(), BaseControl::static_type_id());
    EXPECT_EQ(derived.type_id(), BaseControl::static_type_id());
}
