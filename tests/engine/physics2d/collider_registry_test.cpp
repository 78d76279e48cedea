// The point and ray queries keep a registry of colliders with cached world boxes; their
// answers must stay those of a plain walk over every collider of the scene, through moves,
// shape changes, disabling, deactivation and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// What the queries answered before they had a registry: every enabled collider tested.
std::vector<RaycastHit2D> walk(Vector2 origin, Vector2 direction, float distance) {
    struct Ranked {
        RaycastHit2D hit;
        float z;
        std::size_t created;
    };
    std::vector<Ranked> hits;
    std::size_t i = 0;
    for (Collider2D* c : Scene::current()->find_all_of_type<Collider2D>()) {
        if (!c->is_active_and_enabled()) continue;
        const std::size_t created = i++;
        const auto h = shape2d::raycast(c->world_paths(), origin, direction, distance > 0 ? distance : 0);
        if (h) hits.push_back({{c, h->point, h->normal, h->distance}, c->world_z(), created});
    }
    std::sort(hits.begin(), hits.end(), [](const Ranked& a, const Ranked& b) {
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        if (a.z != b.z) return a.z < b.z;
        return a.created > b.created;
    });
    std::vector<RaycastHit2D> out;
    for (const Ranked& r : hits) out.push_back(r.hit);
    return out;
}

class ColliderRegistryTest : public ::testing::Test {
protected:
    testkit::Harness h;
    std::vector<Collider2D*> colliders;
    std::vector<SceneObject*> groups;
    std::mt19937 rng{11};

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // Boxes and tab-like polygons on a few depths (so ties of z and of distance occur), some
    // under turned and scaled group objects.
    void build(int count) {
        for (int g = 0; g < 3; ++g) {
            SceneObject& o = h.object("group" + std::to_string(g));
            o.transform().set_position({uniform(-5, 5), uniform(-5, 5), 0});
            o.transform().set_rotation(Quaternion::euler(0, 0, uniform(0, 360)));
            o.transform().set_local_scale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
            groups.push_back(&o);
        }
        for (int i = 0; i < count; ++i) {
            Transform* parent = i % 4 == 0 ? &groups[static_cast<std::size_t>(i) % 3]->transform() : nullptr;
            SceneObject& o = h.object("c" + std::to_string(i), parent);
            o.transform().set_local_position({uniform(-20, 20), uniform(-20, 20), static_cast<float>(i % 3)});
            if (i % 3 == 0) {
                auto& p = o.add_component<PolygonCollider2D>();
                p.set_points({{-1, -1}, {1, -1}, {1, 0}, {0.3f, 0.2f}, {1, 0.5f}, {1, 1}, {-1, 1}});
                colliders.push_back(&p);
            } else {
                auto& b = o.add_component<BoxCollider2D>();
                b.size = {uniform(0.5f, 4), uniform(0.5f, 4)};
                colliders.push_back(&b);
            }
        }
    }

    // Probes on a lattice (which lands on shared edges and corners) and at random points;
    // rays along the camera's axis (a point test), sideways with a limit, and unbounded.
    void expect_same_answers(const std::string& step) {
        std::vector<Vector2> probes;
        for (int y = -24; y <= 24; y += 6)
            for (int x = -24; x <= 24; x += 6) probes.push_back({static_cast<float>(x), static_cast<float>(y)});
        for (int i = 0; i < 30; ++i) probes.push_back({uniform(-24, 24), uniform(-24, 24)});
        const struct {
            Vector2 direction;
            float distance;
        } rays[] = {{{0, 0}, 100}, {{1, 0.5f}, 6}, {{-0.2f, 1}, Physics2D::kInfinity},
                    {{0, 1}, -1}};
        for (const Vector2 p : probes)
            for (const auto& r : rays) {
                const auto want = walk(p, r.direction, r.distance);
                const RaycastHit2D got = Physics2D::raycast(p, r.direction, r.distance);
                ASSERT_EQ(got.collider, want.empty() ? nullptr : want.front().collider)
                    << step << " at " << p.x << "," << p.y << " along " << r.direction.x << "," << r.direction.y;
                const auto all = Physics2D::raycast_all(p, r.direction, r.distance);
                ASSERT_EQ(all.size(), want.size()) << step;
                for (std::size_t k = 0; k < all.size(); ++k) {
                    ASSERT_EQ(all[k].collider, want[k].collider) << step;
                    ASSERT_EQ(all[k].distance, want[k].distance) << step;
                }
            }
        for (const Vector2 p : probes) {
            const auto want = walk(p, {}, 0);
            ASSERT_EQ(Physics2D::overlap_point(p), want.empty() ? nullptr : want.front().collider) << step;
        }
    }
};

}  // namespace

TEST_F(ColliderRegistryTest, AnswersAsAWalkOverEveryColliderThroughEveryKindOfChange) {
    build(40);
    expect_same_answers("built");

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"moved", [&] { colliders[5]->transform().set_position({0.5f, 0.5f, 1}); }},
        {"moved onto another at its depth",
         [&] { colliders[7]->transform().set_position(colliders[8]->transform().position()); }},
        {"local moves",
         [&] {
             for (int i = 10; i < 30; ++i) colliders[static_cast<std::size_t>(i)]->transform().set_local_position({uniform(-20, 20), uniform(-20, 20), 1});
         }},
        {"group turned", [&] { groups[0]->transform().rotate_around({0, 0, 0}, {0, 0, 1}, 33); }},
        {"group scaled", [&] { groups[1]->transform().set_local_scale({3, 0.5f, 1}); }},
        {"reparented keeping the world pose", [&] { colliders[13]->transform().set_parent(&groups[2]->transform(), true); }},
        {"reparented keeping the local pose", [&] { colliders[14]->transform().set_parent(&groups[2]->transform(), false); }},
        {"box resized", [&] { static_cast<BoxCollider2D*>(colliders[16])->size = {9, 9}; }},
        {"offset", [&] { colliders[17]->offset = {3, -2}; }},
        {"outline replaced", [&] { static_cast<PolygonCollider2D*>(colliders[18])->set_points({{-6, -6}, {6, -6}, {0, 6}}); }},
        {"outline emptied", [&] { static_cast<PolygonCollider2D*>(colliders[21])->set_path_count(0); }},
        {"disabled", [&] { colliders[22]->set_enabled(false); }},
        {"object inactive", [&] { colliders[23]->object().set_active(false); }},
        {"group inactive", [&] { groups[1]->set_active(false); }},
        {"destroy pending", [&] { h.scene().destroy(colliders[25]->object()); }},
        {"destroyed", [&] { h.scene().run_destroys(); }},
        {"component destroyed",
         [&] {
             h.scene().destroy(*colliders[26]);
             h.scene().run_destroys();
         }},
        {"enabled again", [&] { colliders[22]->set_enabled(true); }},
        {"active again", [&] { groups[1]->set_active(true); }},
        {"added later, many", [&] { build(80); }},
        {"a frame", [&] { h.frame(); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        expect_same_answers(name);
        if (HasFatalFailure()) return;
    }
}

TEST_F(ColliderRegistryTest, TheNearestOfCollidersAtOneDepthIsTheLaterCreatedOne) {
    auto& a = h.object("a").add_component<BoxCollider2D>();
    auto& b = h.object("b").add_component<BoxCollider2D>();
    auto& c = h.object("c").add_component<BoxCollider2D>();
    c.transform().set_position({0, 0, 1});
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &b);
    b.set_enabled(false);
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &a);
    a.transform().set_position({0, 0, 2});
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &c);
}
