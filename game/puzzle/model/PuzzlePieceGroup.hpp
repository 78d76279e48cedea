#pragma once
// Pieces joined into one draggable group: the join rules, the snap and the group's pose.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/puzzle/model/PuzzlePiece.hpp"

class PuzzleController;

class PuzzlePieceGroup : public engine::Component {
public:
    static constexpr const char* GroupObjectName = "_PieceGroup";

    void on_create() override;

    // The group object a piece belongs to, or the object itself when it is loose.
    static engine::SceneObject* GetGroupObjectIfPossible(engine::SceneObject* _pieceOrGroupObject);

    // Joins the side of piece 1 with the side of piece 2; true when a join took place.
    static bool MergeGroupsOrPieces(PuzzlePiece& _puzzlePiece1, PuzzlePiece& _puzzlePiece2,
                                    PuzzleController& _puzzleController);

    // Members in join order; records of the controller's piece list.
    std::vector<PuzzlePiece*> puzzlePieces;
    engine::Transform* thisTransform = nullptr;

private:
    static bool TryClampPieces(PuzzlePiece& _puzzlePiece1, PuzzlePiece& _puzzlePiece2,
                               PuzzleController& _puzzleController);
    void AddNewPiece(PuzzlePiece& puzzlePiece);
    void RecalculateCenterAndTransformGroup();
};
