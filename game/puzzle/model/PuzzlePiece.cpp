/*
 * Records a piece's home pose, size and default material from its transform, then glides the piece
 * and switches its look. Move runs across frames and calls Assemble when it lands on
 * startPosition; Disassemble brings the default look back. Glides of one piece share
 * targetPosition, so the latest call steers those still running. Each glide also holds a weak
 * reference to life_ and ends once the record is gone.
 */
#include "game/puzzle/model/PuzzlePiece.hpp"

#include <limits>

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"

using engine::Vector2;
using engine::Vector3;

PuzzlePiece::PuzzlePiece() : life_(std::make_shared<char>()) {}

PuzzlePiece::PuzzlePiece(engine::Transform& _transform, std::shared_ptr<engine::Material> _materialAssembled)
    : PuzzlePiece() {
    transform = &_transform;
    // Home lies 10 below the starting depth: a piece built at local z 0 has its home at z -10, and
    // that is the point Move compares with before assembling.
    startPosition = _transform.local_position() + Vector3{0, 0, -10};
    startRotation = _transform.local_rotation();
    renderer = _transform.object().get_component<engine::Renderer>();
    materialAssembled = std::move(_materialAssembled);
    if (renderer) {
        materialDefault = renderer->shared_material();
        size = renderer->bounds().size();
    }
    isEmbedded = false;
}

// Declaring the copy operations suppresses the implicit moves, so a std::move of a piece also
// lands here and gets a new token.
PuzzlePiece::PuzzlePiece(const PuzzlePiece& o)
    : transform(o.transform),
      startPosition(o.startPosition),
      startRotation(o.startRotation),
      targetPosition(o.targetPosition),
      renderer(o.renderer),
      size(o.size),
      materialAssembled(o.materialAssembled),
      materialDefault(o.materialDefault),
      isEmbedded(o.isEmbedded),
      life_(std::make_shared<char>()) {}

PuzzlePiece& PuzzlePiece::operator=(const PuzzlePiece& o) {
    // The life token stays: this record keeps its address, so its glides stay valid.
    transform = o.transform;
    startPosition = o.startPosition;
    startRotation = o.startRotation;
    targetPosition = o.targetPosition;
    renderer = o.renderer;
    size = o.size;
    materialAssembled = o.materialAssembled;
    materialDefault = o.materialDefault;
    isEmbedded = o.isEmbedded;
    return *this;
}

PuzzlePiece::~PuzzlePiece() = default;

Vector2 PuzzlePiece::GetPieceCenterOffset() const {
    if (!transform) return {};
    const Vector3 p = transform->position();
    const Vector3 c = renderer ? renderer->bounds().center : p;
    return {c.x - p.x, c.y - p.y};
}

engine::Routine PuzzlePiece::Move(Vector3 _targetPosition, bool _inLocalSpace, float _movementTime) {
    const std::weak_ptr<char> life = life_;
    targetPosition = _targetPosition;
    Vector3 velocity{};
    for (;;) {
        // The token is tested first after each resume, because reading transform from a destroyed
        // record would already be an error.
        if (life.expired() || !transform) co_return;
        engine::Transform& t = *transform;
        const Vector3 c = _inLocalSpace ? t.local_position() : t.position();
        if ((c - targetPosition).sqr_magnitude() > 0.01f) {
            // The velocity lives outside the loop so that it carries over from frame to frame;
            // resetting it would break the smoothing.
            const Vector3 next = engine::smooth_damp(c, targetPosition, velocity, _movementTime,
                                                     std::numeric_limits<float>::infinity(),
                                                     engine::time().delta_time());
            if (_inLocalSpace) {
                t.set_local_position(next);
            } else {
                t.set_position(next);
            }
            co_await engine::NextFrame{};
            continue;
        }
        if (_inLocalSpace) {
            t.set_local_position(targetPosition);
        } else {
            t.set_position(targetPosition);
        }
        if (Vector3::approximately(targetPosition, startPosition)) Assemble();
        co_return;
    }
}

// Changes the look only; isEmbedded is not set here, though Disassemble clears it.
void PuzzlePiece::Assemble() {
    // A puzzle without an assembled material keeps the piece's own look.
    if (renderer && materialAssembled) renderer->set_material(materialAssembled);
}

void PuzzlePiece::Disassemble() {
    if (renderer && materialDefault) renderer->set_material(materialDefault);
    isEmbedded = false;
}
