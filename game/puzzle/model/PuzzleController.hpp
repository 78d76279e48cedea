#pragma once
// The puzzle model on a puzzle root: settings, the piece list, the piece-id lists, the
// remaining counter and the held object, with the primitive operations on them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "game/puzzle/model/PuzzleAnchor.hpp"
#include "game/puzzle/model/PuzzlePiece.hpp"
#include "game/puzzle/model/PuzzlePieceGroup.hpp"
#include "game/puzzle/model/PuzzleState.hpp"
#include "game/puzzle/model/ScreenAnchor.hpp"

class PuzzleController : public engine::Component {
public:
    static constexpr const char* MainTag = "Puzzle_Main";
    static constexpr const char* BackgroundTag = "Puzzle_Background";
    static constexpr const char* GaugeTag = "PieceGauge";
    // The piece the first-run hand points at; the scatter keeps it in reach.
    static constexpr const char* TutorialPieceTag = "TutorialPiece";
    // Preference key suffix of the saved piece positions.
    static constexpr const char* PositionsSuffix = "_Positions";
    // The delayed call that joins the groups again after a load.
    static constexpr const char* RegroupMethod = "TryToClampAllGroups";
    // World z of a held object.
    static constexpr std::int32_t minPieceDepth = -289;

    PuzzleController();
    // A copy takes the settings only; it builds its own piece list with Prepare, since the
    // records of the original point at the original's piece objects.
    PuzzleController(const PuzzleController& other);
    ENGINE_CLONEABLE(PuzzleController)

    void on_enable() override;
    void on_start() override;

    // ---- Settings (set with the scene)
    bool enablePositionSaving = true;
    bool enablePiecesGroups = false;
    bool assembleInAnyPlace = false;
    bool randomizeRotation = false;
    bool changeOnlyRotation = false;
    bool fullyIn3D = false;
    PuzzleAnchor anchoring = PuzzleAnchor::TopLeft;
    bool decomposeToLeft = false;
    bool decomposeToRight = false;
    bool decomposeToTop = false;
    bool decomposeToBottom = true;
    engine::Vector3 horizontalAreasSize{5, 5, 5};
    bool autoHorizontalAreaOffset = true;
    engine::Vector3 horizontalAreaOffset{1, 0, 1};
    engine::Vector3 verticalAreasSize{6.6f, 4.7f, 6};
    bool autoVerticalAreaOffset = false;
    engine::Vector3 verticalAreaOffset{0, -4.4f, 1};
    float movementTime = 0.1f;
    float rotationSpeed = 90;
    bool gradualRotation = false;
    float dragOffsetZ = 10;
    float mobileDragOffsetY = 0.5f;
    bool centerDraggedPiece = true;
    bool alternativeDragging = false;
    float allowedDistance = 0.5f;
    float allowedRotation = 10;
    float groupingDistance = 0.5f;
    bool invertedRules = false;
    bool swapPuzzleMode = false;

    // ---- Model data
    // Index = piece id. Records never move once made (group members and overlap
    // candidates point at them), so the list is only ever rebuilt whole by Prepare.
    std::deque<PuzzlePiece> pieces;
    engine::Bounds puzzleBounds;
    std::shared_ptr<engine::Material> pieceMaterial_assembled;
    engine::Transform* thisTransform = nullptr;
    PuzzleState state = PuzzleState::None;

    // ---- Run-time state
    std::int32_t _previouseRemainCount = 0;
    std::int32_t _temporaryRemainPiece = 0;
    engine::Ref<engine::Image> _remainGauge;
    std::vector<std::int32_t> movedPieces;
    std::vector<PuzzlePiece*> overlappedPieces;
    std::vector<std::int32_t> ungroupedPieces;
    engine::Vector3 pieceCenterOffset;
    std::int32_t currentPiece = -1;
    std::int32_t swapPiece = -1;
    engine::Ref<engine::Transform> currentObjectTransform;
    engine::Ref<PuzzlePieceGroup> currentGroup;
    engine::Ref<engine::SceneObject> currentObject;
    float timeToRotate = 0;
    float grabTime = 0;

    // Source of the scatter's seed: the millisecond part (0..999) of the local clock.
    // Empty means the real clock; tests put a fixed one here.
    std::function<std::int32_t()> clockMillisecond;

    // ---- Piece list and tests
    void Prepare();
    void CalculateBounds();
    bool IsPieceInPlace(std::int32_t _id, float _allowedDistance, float _allowedRotation) const;
    bool IsPieceInPlace(const PuzzlePiece& _piece, float _allowedDistance, float _allowedRotation) const;
    bool IsAssembled() const;

    // ---- Moves
    void MovePiece(std::int32_t _id, engine::Vector3 _targetPosition, bool _useLocalSpace, float _movementTime);
    // A negative id picks a random piece that is still off its place.
    void ReturnPiece(std::int32_t _id, float _movementTime);

    // ---- Look-ups
    std::int32_t GetPieceId(const PuzzlePiece& _piece) const;
    PuzzlePiece* GetCurrentPiece();
    std::int32_t remainingPieces() const { return _temporaryRemainPiece; }
    // What the enable step does: every piece counted as remaining, the gauge too. For a puzzle
    // enabled before it had its pieces, or one started afresh while it stays enabled.
    void CountAllPiecesRemaining();

    // ---- Groups
    void UpdateUngroupedPiecesList();
    // After a join: only the dropped piece and the pieces it joined can have left the list.
    void DropJoinedFromUngroupedList();
    void CreateUngroupedPiecesList();
    // Rebuilds groups from overlaps after saved positions are applied; reached by the
    // delayed call "TryToClampAllGroups".
    void TryToClampAllGroups();

    // ---- Per-frame handling
    // One frame of play: pick up, drag, turn and drop with the pointer in world space.
    PuzzleState ProcessPuzzle(engine::Vector3 _pointerPosition, bool _dragInput, float _rotationDirection);
    // The piece under the primary pointer in the frame it went down, else -1.
    std::int32_t GetPointedPieceId() const;

    // ---- Scatter and shuffle
    // `_filterList` (none: every piece) is read afresh for each id, so the controller's own
    // lists may be passed and grow during the walk.
    void DecomposePuzzle(bool _allowForUnassembled, const std::vector<std::int32_t>* _filterList = nullptr);
    void NonrandomPuzzle();
    void ShufflePuzzle();
    void ChangeHorizontalAreasSize(engine::Vector3 _horizontalAreasSize);
    void ReturnCurrentPiece(float _movementTime);
    void ReturnAll(float _movementTime);

    // ---- Saved progress (preference store)
    void SaveProgress(const std::string& _saveKey) const;
    // Saved texts are outside input: entries that do not parse, or name no piece, are skipped.
    void LoadProgress(const std::string& _saveKey);
    void ResetProgress(const std::string& _saveKey);
    void SetPiecesActive(bool isActive) const;

    // ---- Framing and background
    // A picture behind the pieces as child 0 of the root, tagged BackgroundTag; with
    // `_adjustToPuzzle` it is scaled to cover `puzzleBounds`. Null without an image.
    engine::SpriteRenderer* GenerateBackground(std::shared_ptr<engine::Texture2D> _image, bool _adjustToPuzzle = true,
                                               bool _centerAnchoring = true);
    // Moves the pieces (and a tagged background) between origin conventions; returns the
    // anchoring in force afterwards. Needs a prepared puzzle.
    PuzzleAnchor SetAnchor(PuzzleAnchor _anchor);
    // No camera: the main camera.
    void AlignWithCameraCenter(engine::Camera* _camera, bool _centerAnchoring, bool changeCameraSize = true,
                               float _cameraSizeTuner = 0.0f);
    // Centres the camera on the puzzle and sizes it so the puzzle fills the view's width.
    void FitToScreen(engine::Camera* _camera, ScreenAnchor _anchor);

    // The millisecond part (0..999) of the local clock now.
    static std::int32_t LocalClockMillisecond();

    // The record of an id, or none when the id is outside the list.
    PuzzlePiece* PieceAt(std::int32_t id);
    const PuzzlePiece* PieceAt(std::int32_t id) const;
    // The transform loose pieces hang under.
    engine::Transform& RootTransform() const;

private:
    void RegisterInvokables();

    // ---- The steps of ProcessPuzzle
    // Takes the piece under the pointer, or its group, as the held object.
    void PickPiece(engine::Vector3 pointer);
    // In swap mode: whether a press on a second piece exchanged the places of the two.
    bool SwapWithPointedPiece();
    // A puzzle of turns only, or of swaps, leaves the held object where it lies.
    bool DragsHeldObject() const { return !changeOnlyRotation && !swapPuzzleMode; }
    void DragHeld(const PuzzlePiece& held, engine::Transform& heldTransform, engine::Vector3 pointer, bool touch);
    void TurnHeld(const PuzzlePiece& held, engine::Transform& heldTransform, float direction);
    // Lets go of the held object: its drop depth, the joins, the count, the release.
    void DropHeld(PuzzlePiece& held, engine::Transform& heldTransform);
    // Joins the dropped object with what it touches; a held group in place dissolves.
    void JoinDropped(PuzzlePiece& held);
    void SettleDroppedGroup(PuzzlePieceGroup& group);
    // A single piece dropped: the pulse, the remaining count and gauge, the tutorial hand.
    void CountDroppedPiece(PuzzlePiece& held);

    // The moved pieces whose boxes touch one of the dropped boxes in x and y, into
    // overlappedPieces in the order of movedPieces, once per dropped box touched.
    void GatherOverlaps(const std::vector<engine::Bounds>& dropped, const engine::Transform* heldGroup);
    // Every piece draws with a sprite renderer of its own and carries its index as its id, so
    // the scene's grid of sprite boxes can find the touched pieces (set by Prepare).
    bool _piecesInSpriteGrid = false;
    std::vector<std::uint16_t> _touches;  // per piece id, zero between drops
    std::vector<std::int32_t> _touched;
    // One more touch of a piece; its first lists it for ClearTouched.
    void MarkTouched(std::int32_t id) {
        if (_touches[static_cast<std::size_t>(id)]++ == 0) _touched.push_back(id);
    }
    void ClearTouched() {
        for (const std::int32_t id : _touched) _touches[static_cast<std::size_t>(id)] = 0;
        _touched.clear();
    }
    // The scatter's random turn of one piece about the centre of its picture.
    void TurnPieceRandomly(PuzzlePiece& piece);
    // Sends a placed piece home in the root's frame, also when a join has just put it in a group.
    void ReturnPieceToSolvedPlace(std::int32_t id, float time);
    void StartGaugeTween();
    // Returns whether there was any group. `firstPieceChild` is the child index of piece 0.
    bool DissolveGroups(int firstPieceChild);

    // Whether the object held since the pick-up is a group; the group may be gone by the
    // end of the drop that dissolves it.
    bool _groupHeld = false;
};
