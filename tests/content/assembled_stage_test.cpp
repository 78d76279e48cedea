// An assembled stage drawn by the SDL backend shows the whole picture: with every piece on its
// place, nothing behind the pieces shines through anywhere inside the picture's rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "tests/content/frame_capture.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::FrameCapture;
using game_scene_test::GameScene;

namespace {

// The frame is drawn over two backdrops; where it differs, the backdrop shows through. The
// cut's soft tab edges let up to a quarter through where two pieces meet (one piece's alpha
// over the other's complement); a gap between pieces lets through more than half.
constexpr engine::Color kBackdropA{1, 0, 1, 1}, kBackdropB{0, 1, 0, 1};
constexpr int kMostThrough = 128;

int through(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct ScreenBox {
    int x0, y0, x1, y1;  // whole pixels, ends excluded
};

// The pixels the renderer's bounds fully cover on the main camera's picture.
ScreenBox covered_pixels(const engine::Renderer& r) {
    const engine::Bounds b = r.bounds();
    const engine::Camera& cam = *engine::Camera::main();
    const engine::Vector3 lo = cam.world_to_screen_point(b.min()), hi = cam.world_to_screen_point(b.max());
    return {static_cast<int>(std::ceil(std::min(lo.x, hi.x))), static_cast<int>(std::ceil(std::min(lo.y, hi.y))),
            static_cast<int>(std::floor(std::max(lo.x, hi.x))), static_cast<int>(std::floor(std::max(lo.y, hi.y)))};
}

class AssembledStage : public ::testing::TestWithParam<int> {};

TEST_P(AssembledStage, ShowsNoBackdropInsideThePicture) {
    const int stage = GetParam();
    std::unique_ptr<FrameCapture> capture;
    try {
        capture = std::make_unique<FrameCapture>(450, 800);
    } catch (const engine::FontError& e) {
        GTEST_SKIP() << e.what();
    }
    GameScene g(stage - 1);
    ASSERT_TRUE(g.SettleOnTitle());
    g.Tap(g.Find<StageSelectButton>());
    ASSERT_TRUE(g.h.run_until([&] { return g.Is(GameStatus::InGame); }, 240));
    g.h.frames(60);
    ASSERT_EQ(g.StageIndex(), stage - 1);

    engine::SceneObject* o = g.h.scene().find_with_tag(PuzzleController::MainTag);
    ASSERT_NE(o, nullptr);
    PuzzleController& puzzle = *o->get_component<PuzzleController>();
    ASSERT_GT(puzzle.pieces.size(), 1u);
    engine::SceneObject* background = g.h.scene().find_with_tag(PuzzleController::BackgroundTag);
    ASSERT_NE(background, nullptr);
    const engine::SpriteRenderer& picture = *background->get_component<engine::SpriteRenderer>();

    // Every piece on its place, and only the pieces drawn, over a colour of their own.
    for (PuzzlePiece& piece : puzzle.pieces) {
        piece.transform->set_position(puzzle.thisTransform->transform_point(piece.startPosition));
        piece.transform->set_local_rotation(piece.startRotation);
        ASSERT_TRUE(puzzle.IsPieceInPlace(piece, 1e-3f, 0.1f));
    }
    for (engine::SpriteRenderer* r : g.h.scene().find_all_of_type<engine::SpriteRenderer>()) {
        bool is_piece = false;
        for (const PuzzlePiece& piece : puzzle.pieces) is_piece = is_piece || piece.renderer.get() == r;
        if (!is_piece) r->set_enabled(false);
    }
    const ScreenBox box = covered_pixels(picture);
    ASSERT_GT(box.x1 - box.x0, 100);
    ASSERT_GT(box.y1 - box.y0, 100);

    engine::Camera& cam = *engine::Camera::main();
    cam.background_color = kBackdropA;
    const engine::Texture2D a = capture->Frame(g.h);
    cam.background_color = kBackdropB;
    const engine::Texture2D b = capture->Frame(g.h);
    int seams = 0;
    std::string where;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (through(a.get_pixel32(x, y), b.get_pixel32(x, y)) > kMostThrough && seams++ < 10)
                where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(seams, 0) << "backdrop at" << where << " in x " << box.x0 << ".." << box.x1 << ", y " << box.y0 << ".."
                        << box.y1;
    // The backdrop is there to be seen: right outside the picture.
    const int mid = (box.y0 + box.y1) / 2;
    EXPECT_GT(through(a.get_pixel32(box.x0 - 3, mid), b.get_pixel32(box.x0 - 3, mid)), 250);
}

// The first stage and the one with the most pieces.
INSTANTIATE_TEST_SUITE_P(Stages, AssembledStage, ::testing::Values(1, 40),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
