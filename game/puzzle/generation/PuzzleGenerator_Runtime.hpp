#pragma once
// Cuts a picture into a new puzzle object while the game runs: a root with one sprite piece
// per grid cell (random tabs and blanks, flat border) and a prepared PuzzleController. The
// picture is handed over or loaded from a web or file address. The grid size of every puzzle
// made is kept under the root's name + "_X" / "_Y" for the list of generated puzzles.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/net/image_download.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/puzzle/generation/PuzzleElement.hpp"
#include "game/puzzle/model/PuzzleAnchor.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

class PuzzleGenerator_Runtime : public engine::Component {
public:
    PuzzleGenerator_Runtime() = default;

    // Preference keys beside a generated puzzle's name: the size it was cut at.
    static constexpr const char* ColsSuffix = "_X";
    static constexpr const char* RowsSuffix = "_Y";
    static constexpr const char* NamePrefix = "Puzzle_";
    // The root's name, also its preference key: "Puzzle_<picture>_<cols>x<rows>".
    static std::string PuzzleName(const std::string& picture, int cols, int rows);

    // ---- Settings (set with the scene)
    // The tab shape: SW x SH, base on the bottom row.
    std::shared_ptr<engine::Texture2D> subElement;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Material> assembledMaterial;
    std::int32_t cols = 2;
    std::int32_t rows = 2;
    PuzzleAnchor anchoring = PuzzleAnchor::TopLeft;
    float imageScale = 1;
    std::int32_t elementBaseSize = 200;
    std::int32_t pixelsPerUnit = 100;
    bool useShadows = false;
    engine::Vector3 shadowOffset{0.1f, -0.1f, 1};
    engine::Color shadowColor{0, 0, 0, 0.5f};
    float allowedDistance = 0.75f;
    float allowedRotation = 10;
    bool randomizeRotation = false;
    bool decomposeToLeft = false;
    bool decomposeToRight = false;
    bool decomposeToTop = false;
    bool decomposeToBottom = true;
    engine::Vector3 horizontalAreasSize{22, 12, 5};
    bool autoHorizontalAreaOffset = true;
    engine::Vector3 horizontalAreaOffset{1, 0, 1};
    engine::Vector3 verticalAreasSize{5, 5, 5};
    bool autoVerticalAreaOffset = true;
    engine::Vector3 verticalAreaOffset{0, 1, 1};

    // The controller of the last puzzle made; none from the start of a generation or load
    // until the controller exists.
    engine::Ref<PuzzleController> puzzle;

    // Source of the tab layout's seed: the millisecond part (0..999) of the local clock.
    // Empty means the real clock; tests put a fixed one here.
    std::function<std::int32_t()> clockMillisecond;

    // Called with a short reason whenever a generation or an external load yields no puzzle,
    // after the log lines, so a screen can tell its user.
    engine::Event<std::string> onGenerationFailed;
    // Size, pixel and time limits of an external load.
    engine::DownloadOptions downloadLimits;

    // Makes a puzzle from the picture at once; none when nothing could be made.
    PuzzleController* CreatePuzzleFromImage(std::shared_ptr<engine::Texture2D> _image);
    // Starts loading the picture from an http(s):// or file:// address; the puzzle is made
    // when it arrives.
    void CreateFromExternalImage(const std::string& imagePath);
    const std::shared_ptr<engine::Texture2D>& GetSourceImage() const { return image; }

    // The cells of the last generation, index y * cols + x, y counted from the top.
    const std::vector<std::shared_ptr<PuzzleElement>>& Grid() const { return puzzleGrid; }

private:
    void GeneratePuzzlePieces(std::int32_t _cols, std::int32_t _rows, const engine::Texture2D& _subElement,
                              std::int32_t _elementBaseSize, const std::shared_ptr<engine::Texture2D>& _image);
    engine::SceneObject& CreatePuzzleObjects();
    engine::Routine LoadTextureFromWeb(std::string address);
    void CopySettingsTo(PuzzleController& controller) const;
    std::string RootName() const;

    std::string path;
    std::shared_ptr<engine::Texture2D> image;
    std::vector<std::shared_ptr<PuzzleElement>> puzzleGrid;
};
