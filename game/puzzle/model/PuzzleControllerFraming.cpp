// Placing a prepared puzzle in its surroundings: background picture, origin convention,
// camera framing. None of these recompute `puzzleBounds`.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

// Returns the renderer of a new child object of the root, so the caller can keep adjusting it. The
// two flags are independent: one picks the sprite's pivot, the other the stretch to the puzzle's
// size, and neither reads `anchoring`.
engine::SpriteRenderer* PuzzleController::GenerateBackground(std::shared_ptr<engine::Texture2D> _image,
                                                             bool _adjustToPuzzle, bool _centerAnchoring) {
    if (!_image) {
        engine::Log::info("There's no source image passed (or puzzle generated)", &object());
        return nullptr;
    }
    engine::Transform& root = RootTransform();
    engine::SceneObject& background = scene().create_object(_image->name() + "_background");
    background.transform().set_parent(&root, true);
    // SetAnchor looks for the background at child 0 only, so this order has to hold for the
    // picture to move with the pieces.
    background.transform().set_as_first_sibling();

    auto& renderer = background.add_component<engine::SpriteRenderer>();
    const engine::Vector2 pivot = _centerAnchoring ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0.0f, 1.0f};
    renderer.sprite = engine::Sprite::create(
        _image, engine::Rect{0, 0, static_cast<float>(_image->width()), static_cast<float>(_image->height())}, pivot,
        100.0f);

    // Width and height are stretched separately, so the picture's proportions may change: a
    // picture 4 wide and 2 high behind a 10 by 10 puzzle gets scale 2.5 by 5.
    if (_adjustToPuzzle) {
        const engine::Vector3 natural = renderer.bounds().size();
        const engine::Vector3 wanted = puzzleBounds.size();
        engine::Transform& t = background.transform();
        const engine::Vector3 scale = t.local_scale();
        // A zero-sized picture cannot be stretched; it keeps its scale rather than turn infinite.
        t.set_local_scale({natural.x != 0.0f ? wanted.x / natural.x : scale.x,
                           natural.y != 0.0f ? wanted.y / natural.y : scale.y, scale.z});
        t.set_local_position({0, 0, 0.2f});
    }
    background.set_tag(BackgroundTag);
    return &renderer;
}

PuzzleAnchor PuzzleController::SetAnchor(PuzzleAnchor _anchor) {
    // Leaving early keeps a repeated call from shifting the pieces twice.
    if (_anchor == anchoring) return anchoring;
    const engine::Vector3 size = puzzleBounds.size();
    if (engine::Vector3::approximately(size, engine::Vector3{})) {
        engine::Log::info(
            "<b>PuzzleController: </b> <i> Can't set puzzle anchor</i>. Please ensure that you've called "
            "<i>Prepare</i> function heretofore.</br> Or just press 'RECALCULATE'",
            &object());
        return anchoring;
    }
    const float s = _anchor == PuzzleAnchor::Center ? 0.5f : -0.5f;
    // For a puzzle 4 wide and 2 high, Center shifts by (-2, 1) and the opposite change by (2, -1),
    // so switching there and back restores the positions.
    const engine::Vector3 shift{-s * size.x, s * size.y, 0};
    // World positions are shifted, so pieces inside a group move exactly as far as loose ones.
    for (PuzzlePiece& piece : pieces)
        if (piece.transform) piece.transform->set_position(piece.transform->position() + shift);
    engine::Transform& root = RootTransform();
    if (root.child_count() > 0) {
        engine::Transform& first = root.child(0);
        // Without the tag check, a piece standing as child 0 would be shifted a second time.
        if (first.object().compare_tag(BackgroundTag)) first.set_position(first.position() + shift);
    }
    anchoring = _anchor;
    return _anchor;
}

void PuzzleController::AlignWithCameraCenter(engine::Camera* _camera, bool _centerAnchoring, bool changeCameraSize,
                                             float _cameraSizeTuner) {
    engine::Camera* camera = _camera ? _camera : engine::Camera::main();
    if (!camera) {
        engine::Log::info("Please ensure that <i>_camera</i> exists", &object());
        return;
    }
    const engine::Vector3 p = camera->viewport_to_world_point({0.5f, 0.5f, camera->near_clip_plane});
    engine::Transform& root = RootTransform();
    if (_centerAnchoring) {
        root.set_position({p.x, p.y, 0});
    } else {
        // Subtracting the centre offset brings the puzzle's middle, not the root's origin, to the
        // view's middle: with centre (2, -1) and view point (0, 0) the root goes to (-2, 1).
        const engine::Vector3 c = puzzleBounds.center;
        root.set_position({p.x - c.x, p.y - c.y, root.position().z});
    }
    if (camera->orthographic && changeCameraSize) {
        // Rounding up comes before the tuner, which may thus be fractional or negative. A width of
        // 10 with area size 5 and offset 1 gives 22 * 0.25 = 5.5, so 6 plus the tuner.
        camera->orthographic_size =
            std::ceil((puzzleBounds.size().x + 2.0f * (horizontalAreasSize.x + horizontalAreaOffset.x)) * 0.25f) +
            _cameraSizeTuner;
    }
}

void PuzzleController::FitToScreen(engine::Camera* _camera, ScreenAnchor _anchor) {
    if (_anchor == ScreenAnchor::None || !_camera) return;
    const engine::Vector3 size = puzzleBounds.size();
    // Empty bounds would divide by zero below and send the camera to infinity.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    engine::Transform& cam = _camera->transform();
    const engine::Vector3 c = puzzleBounds.center;
    // The size formula below holds only with the puzzle centred, so this move must come first.
    cam.set_position({c.x, c.y, cam.position().z});

    const engine::Vector3 v = _camera->world_to_viewport_point(puzzleBounds.max());
    // At size 5, a right edge at viewport x 0.75 means the puzzle fills half the width, and 5 + 10
    // * -0.25 = 2.5 makes it fill all of it.
    _camera->orthographic_size = _camera->orthographic_size + 2.0f * _camera->orthographic_size * (v.x - 1.0f);

    // Measured after the resize, since the new size changes where the bottom edge falls.
    const engine::Vector3 u = _camera->world_to_viewport_point(puzzleBounds.min());
    const float f = _anchor == ScreenAnchor::TopLeft ? 1.0f : _anchor == ScreenAnchor::Center ? 0.5f : 0.0f;
    const float divisor = 0.5f - u.y;
    if (divisor == 0.0f) return;
    const engine::Vector3 at = cam.position();
    // With the puzzle's top at y 0, height 4 and a view 8 high, u.y and divisor are both 0.25.
    // TopLeft lowers the camera by 2, so the top edges meet; Center leaves it; otherwise it rises
    // by 2 and the bottom edges meet.
    cam.set_position({at.x, at.y - u.y * (c.y - f * puzzleBounds.min().y) / divisor, at.z});
}
