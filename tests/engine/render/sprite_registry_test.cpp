// The scene's grid of sprite boxes must find exactly the renderers a walk over every sprite
// renderer finds with Bounds::intersects_xy, edges included, through moves, turns, parent
// changes, new sprites and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Holds the sprites under test in a plain list beside the scene, so that the expected answer can
// be worked out without the registry. Each pointer in sprites must be live whenever walk runs.
class SpriteRegistryTest : public ::testing::Test {
protected:
    testkit::Harness h;
    std::vector<SpriteRenderer*> sprites;
    std::vector<SceneObject*> groups;
    // The fixed seed repeats the same scene on each run of a given build. Positions and queries
    // draw from this one sequence, so adding a draw anywhere shifts all the later ones.
    std::mt19937 rng{5};
    std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(8, 8);

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // Unit sprites on whole-number places (so boxes share edges with each other and with the
    // queries), some under turned and scaled groups, a few large ones.
    void build(int count) {
        // Each call adds two fresh groups and parents sprites only to those two. A second call is
        // therefore not affected by an older group having been destroyed.
        for (int g = 0; g < 2; ++g) {
            SceneObject& o = h.object("group" + std::to_string(groups.size()));
            o.transform().set_position({uniform(-3, 3), uniform(-3, 3), 0});
            o.transform().set_rotation(Quaternion::euler(0, 0, uniform(0, 90)));
            groups.push_back(&o);
        }
        for (int i = 0; i < count; ++i) {
            // Every fifth sprite goes under a group, alternating between the two: with two groups,
            // sprite 0 goes to groups[1], 5 to groups[0] and 10 to groups[1].
            Transform* parent = i % 5 == 0 ? &groups[groups.size() - 1 - static_cast<std::size_t>(i) % 2]->transform() : nullptr;
            SceneObject& o = h.object("s" + std::to_string(i), parent);
            o.transform().set_local_position({std::round(uniform(-12, 12)), std::round(uniform(-12, 12)), uniform(-2, 2)});
            auto& r = o.add_component<SpriteRenderer>();
            // The texture is 8 px wide, so 8 pixels per unit gives a 1-unit sprite and 0.5 gives a
            // 16-unit one.
            const float ppu = i % 17 == 0 ? 0.5f : 8.0f;
            r.sprite = Sprite::create(texture, Rect{0, 0, 8, 8}, {0.5f, 0.5f}, ppu);
            sprites.push_back(&r);
        }
    }

    // Does not filter on activity, so a renderer on an inactive object is still expected in the
    // answer. Sorting by address makes the result comparable, since the order of visits is not
    // under test.
    std::vector<SpriteRenderer*> walk(const Bounds& b) const {
        std::vector<SpriteRenderer*> out;
        for (SpriteRenderer* r : sprites)
            if (r->bounds().intersects_xy(b)) out.push_back(r);
        std::sort(out.begin(), out.end());
        return out;
    }

    void expect_same_answers(const std::string& step) {
        std::vector<Bounds> queries;
        // A sprite at x = 3 covers 2.5 to 3.5 and the query at x = 4 covers 3.5 to 4.5, so they
        // meet exactly on an edge.
        for (int y = -14; y <= 14; y += 2)
            for (int x = -14; x <= 14; x += 3) {
                Bounds b;
                b.set_min_max({static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f, 0},
                              {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
                queries.push_back(b);
            }
        for (int i = 0; i < 20; ++i) queries.emplace_back(Vector3{uniform(-14, 14), uniform(-14, 14), 0}, Vector3{uniform(0, 4), uniform(0, 4), 0});
        queries.emplace_back(Vector3{}, Vector3{100, 100, 0});  // wider than the grid
        for (const Bounds& q : queries) {
            std::vector<SpriteRenderer*> got;
            SpriteRegistry::of(h.scene()).for_each_touching_xy(h.scene(), q, [&](SpriteRenderer& r) {
                // The registry may offer renderers whose boxes miss the query, so the exact test
                // is applied here. What it may not do is leave one out or offer a touching one
                // twice.
                if (r.bounds().intersects_xy(q)) got.push_back(&r);
            });
            std::sort(got.begin(), got.end());
            ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << step << ": a renderer found twice";
            ASSERT_EQ(got, walk(q)) << step << " at " << q.center.x << "," << q.center.y;
        }
    }

    // Must be called before the renderer is destroyed, because walk reads the bounds of everything
    // still in the list.
    void forget(SpriteRenderer* r) { std::erase(sprites, r); }
};

}  // namespace

TEST_F(SpriteRegistryTest, FindsWhatAWalkFindsThroughEveryKindOfChange) {
    build(60);
    expect_same_answers("built");
    // Changes accumulate, and each is followed by the full set of queries. Steps that pick sprites
    // by index come before the first removal, which shifts the later entries.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"moved onto an edge", [&] { sprites[3]->transform().set_position({2.5f, 0.5f, 0}); }},
        {"many moved", [&] {
             for (std::size_t i = 10; i < 40; ++i) sprites[i]->transform().set_local_position({std::round(uniform(-12, 12)), std::round(uniform(-12, 12)), 0});
         }},
        {"turned", [&] { sprites[4]->transform().set_rotation(Quaternion::euler(0, 0, 45)); }},
        {"group turned", [&] { groups[0]->transform().rotate_around({0, 0, 0}, {0, 0, 1}, 30); }},
        {"group scaled", [&] { groups[1]->transform().set_local_scale({4, 0.5f, 1}); }},
        {"reparented keeping the world pose", [&] { sprites[6]->transform().set_parent(&groups[1]->transform(), true); }},
        {"reparented keeping the local pose", [&] { sprites[7]->transform().set_parent(&groups[0]->transform(), false); }},
        {"object inactive", [&] { sprites[8]->object().set_active(false); }},
        {"destroyed", [&] {
             SpriteRenderer* gone = sprites[9];
             forget(gone);
             h.scene().destroy(gone->object());
             h.scene().run_destroys();
         }},
        {"group destroyed", [&] {
             // Loops over a copy because forget erases from sprites. The parent check also catches
             // sprite 6, which an earlier step moved under this group.
             for (SpriteRenderer* r : std::vector<SpriteRenderer*>(sprites))
                 if (r->transform().parent() == &groups[1]->transform()) forget(r);
             h.scene().destroy(*groups[1]);
             h.scene().run_destroys();
         }},
        {"added later, many", [&] { build(150); }},
        {"a frame", [&] { h.frame(); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        expect_same_answers(name);
        // A failed ASSERT inside the helper only leaves the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}
