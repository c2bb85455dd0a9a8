// Every playable level can be finished with the jumps the player has: the arcs come from the
// physics step itself (gravity, damping and speed limits of RigidBody::Integrate) with the
// controller's jump force and walking speed, and the surfaces from the level generator.
#include "entities/TransformComponent.h"
#include "levels/Levels.h"
#include "levels/Pieces.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace
{
using content::levels::Course;
using content::levels::kPlayerHalfWidth;
using content::levels::Surface;
using content::levels::SurfaceKind;

constexpr float kJumpForce = 650.0f;       // the controller's jump
constexpr float kWaterStroke = 600.0f;     // the stroke that carries the player out of the water
constexpr float kBoarBounce = 1200.0f;     // a boar in the rain throws the player up this fast
constexpr float kMoveSpeed = 250.0f;       // written again every frame while an arrow is held
constexpr float kStep = 1.0f / 144.0f;     // the physics step
constexpr float kGravityPerStep = -100.0f; // PhysicsSys::m_gravity
constexpr float kPlayerHeight = 112.0f;

// One point of an arc: how far the feet are from where the jump started.
struct ArcPoint
{
    float dx, dy;
};

// A jump (or a walk off a ledge with `launch` 0) holding the arrow the whole way, frames of
// `frameSeconds`: the steps that fit run first in each frame, then the controller sets the
// walking speed again. A body that stood on the ground has its acceleration at the limit.
std::vector<ArcPoint> Arc(float launch, float frameSeconds)
{
    TransformComponent transform;
    RigidBody body;
    body.acceleration.y = -RigidBody::kMaxAcceleration;
    body.velocity = {kMoveSpeed, launch, 0.0f};
    std::vector<ArcPoint> arc;
    float pending = 0.0f;
    while (transform.m_position.y > -1500.0f)
    {
        pending += frameSeconds;
        for (; pending >= kStep; pending -= kStep)
        {
            body.Integrate(transform, kStep, kGravityPerStep);
            arc.push_back({transform.m_position.x, transform.m_position.y});
        }
        body.velocity.x = kMoveSpeed;
    }
    return arc;
}

float Apex(const std::vector<ArcPoint>& arc)
{
    float top = 0.0f;
    for (const ArcPoint& point : arc)
        top = std::max(top, point.dy);
    return top;
}

// Whether a jump from anywhere on `from` can come down onto `to`. The player may start the
// jump standing still or hold back, so any horizontal travel up to the arc's is possible; it
// lands when its feet pass the top of `to` on the way down while its box overlaps it.
bool CanReach(const Surface& from, const Surface& to, const std::vector<ArcPoint>& arc)
{
    const float rise = to.top - from.top;
    for (size_t i = 1; i < arc.size(); ++i)
    {
        const bool descendsThrough = arc[i - 1].dy >= rise && arc[i].dy < rise;
        if (!descendsThrough)
            continue;
        const float travel = arc[i].dx;
        // Landing spans to the right and to the left of `from`.
        const float reachLeft = from.left - travel, reachRight = from.right + travel;
        const float landLeft = to.left - kPlayerHalfWidth, landRight = to.right + kPlayerHalfWidth;
        if (reachRight >= landLeft && reachLeft <= landRight)
            return true;
    }
    return false;
}

struct Arcs
{
    std::vector<ArcPoint> jump, stroke, bounce;
};

// Surfaces reachable from the one the player starts on.
std::vector<bool> Reachable(const Course& course, const Arcs& arcs)
{
    std::vector<Surface> surfaces = course.surfaces;
    const size_t count = surfaces.size();
    std::vector<bool> reached(count, false);
    std::deque<size_t> open;
    for (size_t i = 0; i < count; ++i)
        if (surfaces[i].left <= course.start.x && course.start.x <= surfaces[i].right &&
            std::abs(surfaces[i].top - course.start.y) < 1.0f)
        {
            reached[i] = true;
            open.push_back(i);
        }
    auto usable = [&](const Surface& s) { return s.kind != SurfaceKind::Ice || course.snowAllowed; };
    while (!open.empty())
    {
        const size_t from = open.front();
        open.pop_front();
        const SurfaceKind kind = surfaces[from].kind;
        const auto& arc = kind == SurfaceKind::Water    ? arcs.stroke
                          : kind == SurfaceKind::Bounce ? arcs.bounce
                                                        : arcs.jump;
        for (size_t to = 0; to < count; ++to)
            if (!reached[to] && usable(surfaces[to]) && CanReach(surfaces[from], surfaces[to], arc))
            {
                reached[to] = true;
                open.push_back(to);
            }
    }
    return reached;
}

bool ExitReachable(const Course& course, const Arcs& arcs)
{
    const std::vector<bool> reached = Reachable(course, arcs);
    for (size_t i = 0; i < reached.size(); ++i)
    {
        const Surface& s = course.surfaces[i];
        const bool besideX = s.left - kPlayerHalfWidth <= course.exitCentre.x + course.exitHalfSize.x &&
                             s.right + kPlayerHalfWidth >= course.exitCentre.x - course.exitHalfSize.x;
        const bool besideY = s.top <= course.exitCentre.y + course.exitHalfSize.y &&
                             s.top + kPlayerHeight >= course.exitCentre.y - course.exitHalfSize.y;
        if (reached[i] && besideX && besideY)
            return true;
    }
    return false;
}

Arcs ArcsAt(float frameSeconds)
{
    return {Arc(kJumpForce, frameSeconds), Arc(kWaterStroke, frameSeconds), Arc(kBoarBounce, frameSeconds)};
}

TEST(JumpReach, ArcFollowsThePhysicsStep)
{
    const std::vector<ArcPoint> arc = Arc(kJumpForce, 0.01f);
    // A jump of 650 against an acceleration of 1000 rises a little under 650^2 / 2000 = 211:
    // damping takes some of it.
    EXPECT_GT(Apex(arc), 170.0f);
    EXPECT_LT(Apex(arc), 212.0f);
    // The frame rate changes the arc only a little.
    EXPECT_NEAR(Apex(arc), Apex(Arc(kJumpForce, 1.0f / 60.0f)), 6.0f);
}

// Small courses that show what counts as a reachable jump.
TEST(JumpReach, GapsAndStepsWithinAndBeyondReach)
{
    struct Case
    {
        const char* what;
        std::vector<Surface> surfaces;
        bool snow;
        bool finishable;
    };
    const Surface start{0, 400, 0, SurfaceKind::Solid};
    const Case cases[] = {
        {"a gap of three tiles", {start, {592, 1000, 0, SurfaceKind::Solid}}, false, true},
        {"a gap of eight tiles", {start, {912, 1300, 0, SurfaceKind::Solid}}, false, false},
        {"a step up of two tiles", {start, {400, 1000, 128, SurfaceKind::Solid}}, false, true},
        {"a step up of four tiles", {start, {400, 1000, 256, SurfaceKind::Solid}}, false, false},
        {"up two steps of two tiles",
         {start, {420, 600, 128, SurfaceKind::Solid}, {600, 1000, 256, SurfaceKind::Solid}},
         false,
         true},
        {"a drop far down", {start, {400, 1000, -600, SurfaceKind::Solid}}, false, true},
        {"out of a pool onto its bank",
         {start, {400, 900, -40, SurfaceKind::Water}, {900, 1000, 0, SurfaceKind::Solid}},
         false,
         true},
        {"ice without snow",
         {start, {400, 1300, 0, SurfaceKind::Ice}, {1300, 1400, 0, SurfaceKind::Solid}},
         false,
         false},
        {"ice with snow",
         {start, {400, 1300, 0, SurfaceKind::Ice}, {1300, 1400, 0, SurfaceKind::Solid}},
         true,
         true},
    };
    const Arcs arcs = ArcsAt(0.01f);
    for (const Case& c : cases)
    {
        Course course;
        course.start = {100, 0, 0};
        course.surfaces = c.surfaces;
        course.snowAllowed = c.snow;
        const Surface& last = c.surfaces.back();
        course.exitCentre = {(last.left + last.right) * 0.5f, last.top + 90.0f, 0};
        course.exitHalfSize = {40, 90, 0};
        EXPECT_EQ(ExitReachable(course, arcs), c.finishable) << c.what;
    }
}

TEST(JumpReach, EveryPlayableLevelCanBeFinished)
{
    for (float frame : {0.01f, 1.0f / 60.0f})
    {
        const Arcs arcs = ArcsAt(frame);
        for (const std::string& level : content::levels::PlayableLevels())
        {
            const Course course = content::levels::CourseOf(level);
            ASSERT_FALSE(course.surfaces.empty()) << level;
            EXPECT_TRUE(ExitReachable(course, arcs)) << level << " at frames of " << frame << " s";
        }
    }
}

// Nothing hangs so low over a walkable surface that the player cannot walk beneath it.
TEST(JumpReach, PlatformsLeaveHeadroomAboveTheGround)
{
    for (const std::string& level : content::levels::PlayableLevels())
    {
        const Course course = content::levels::CourseOf(level);
        for (const Surface& floor : course.surfaces)
            for (const Surface& above : course.surfaces)
            {
                const bool overlaps = above.left < floor.right && above.right > floor.left;
                const bool low = above.bottom > floor.top && above.bottom < floor.top + kPlayerHeight + 8.0f;
                EXPECT_FALSE(overlaps && low) << level << ": the underside at " << above.bottom << " over x "
                                              << above.left << " to " << above.right << " stands in the way";
            }
    }
}

// Each level's course needs its own mechanic: without it the exit is out of reach.
TEST(JumpReach, LevelsNeedTheirMechanics)
{
    const Arcs arcs = ArcsAt(0.01f);
    Course level1 = content::levels::CourseOf("Gold_Level1.xml");
    // The bridge over the spike pit is the only way across.
    // Without the bridge over the spikes (the one that ends where the last ground begins).
    const float lastGround = std::max_element(level1.surfaces.begin(), level1.surfaces.end(),
                                              [](const Surface& a, const Surface& b) { return a.left < b.left; })
                                 ->left;
    std::erase_if(level1.surfaces, [&](const Surface& s) { return s.right == lastGround; });
    EXPECT_FALSE(ExitReachable(level1, arcs)) << "only the grown bridge crosses the spikes";
    Course level2 = content::levels::CourseOf("Gold_Level2.xml");
    std::erase_if(level2.surfaces, [](const Surface& s) { return s.kind == SurfaceKind::Bounce; });
    EXPECT_FALSE(ExitReachable(level2, arcs)) << "only a boar throws the player up the cliff";
    Course level3 = content::levels::CourseOf("Gold_Level3.xml");
    level3.snowAllowed = false;
    EXPECT_TRUE(ExitReachable(level3, arcs)) << "the pool can still be swum";
}
} // namespace
