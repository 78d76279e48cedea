#pragma once
// One piece of a puzzle: where it belongs, how it looks when placed, and its glide.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/transform.hpp"

class PuzzlePiece {
public:
    PuzzlePiece();
    PuzzlePiece(engine::Transform& _transform, std::shared_ptr<engine::Material> _materialAssembled);
    // A copy is a record of its own: glides started on the original never steer it.
    PuzzlePiece(const PuzzlePiece& other);
    PuzzlePiece& operator=(const PuzzlePiece& other);
    ~PuzzlePiece();

    // From the pivot to the centre of the drawn picture, in world x and y.
    engine::Vector2 GetPieceCenterOffset() const;

    // Glides toward the target with critically damped smoothing until within 0.1, then
    // lands exactly on it. Start it on the controller; it steers toward `targetPosition`
    // read afresh each frame, so a later move of the same piece redirects it.
    engine::Routine Move(engine::Vector3 _targetPosition, bool _inLocalSpace, float _movementTime);

    void Assemble();
    void Disassemble();

    engine::Ref<engine::Transform> transform;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Vector3 targetPosition;
    engine::Ref<engine::Renderer> renderer;
    engine::Vector3 size;
    std::shared_ptr<engine::Material> materialAssembled;
    std::shared_ptr<engine::Material> materialDefault;
    bool isEmbedded = false;

private:
    // Expires with this record, so a glide outliving it stops instead of touching freed memory.
    std::shared_ptr<char> life_;
};
