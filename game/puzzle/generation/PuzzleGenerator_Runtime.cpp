/*
 * Scales the picture if asked, cuts it into a grid of interlocking masked pieces, and builds a
 * root object whose children are those pieces. A picture handed over is cut at once, while an
 * address is first awaited in a routine that then enters the same path. Grid, picture and clamped
 * settings pass between the steps as member fields: the grid is sized first, filled by the worker
 * pool, then read to make the scene objects. Listeners learn of a failed run through
 * onGenerationFailed, and the finished controller is published in `puzzle`.
 */
#include "game/puzzle/generation/PuzzleGenerator_Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/worker_pool.hpp"
#include "engine/net/image_download.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/preference_store.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PieceOutline.hpp"

using engine::Log;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values no picture
// could have (NaN, negative, huge) become 0, which the scaling refuses with its warning.
int RoundHalfEven(float v) {
    // Written as !(v > 0) because every comparison with NaN is false, so NaN is refused along with
    // zero and negatives. The upper bound keeps the cast within int.
    if (!(v > 0) || v > 1.0e9f) return 0;
    return static_cast<int>(std::nearbyint(v));
}

// Largest distance, in picture pixels, of a collider outline from the traced edge.
constexpr float kColliderTolerancePixels = 1.25f;

// typeid on the reference gives the class actually thrown, not std::exception.
std::string FailureText(const std::exception& e) {
    return engine::demangled_type_name(typeid(e)) + ": " + e.what();
}

}  // namespace

// The cut works on the member fields, so settings are clamped in place and the grid is resized
// before any piece is made. Exceptions from cutting and building are caught here and logged.
PuzzleController* PuzzleGenerator_Runtime::CreatePuzzleFromImage(std::shared_ptr<Texture2D> _image) {
    std::shared_ptr<Texture2D> picture = _image;
    // At scale 1 the caller's texture is shared, not copied. A null picture then passes this block
    // and is refused by GeneratePuzzlePieces, whose exception is caught below.
    if (imageScale != 1) {
        if (!_image) {
            Log::error("<b>PuzzleGenerator_Runtime</b>: no picture to scale; nothing is generated", &object());
            onGenerationFailed.invoke("there is no picture to cut");
            return nullptr;
        }
        // A 1001 pixel side at scale 0.5 gives 500.5, which rounds to 500.
        const float w = static_cast<float>(_image->width()) * imageScale;
        const float h = static_cast<float>(_image->height()) * imageScale;
        picture = TextureUtility::Scale(*_image, RoundHalfEven(w), RoundHalfEven(h));
    }

    // Set before the cut because CreatePuzzleObjects takes the cell sizes and the root's name from
    // this field, so both follow the scaled picture.
    image = picture;
    puzzle = nullptr;

    // Seeding here, before any edge is drawn, makes the tab layout repeatable for one clock value
    // and grid size.
    engine::Random::seed(clockMillisecond ? clockMillisecond() : PuzzleController::LocalClockMillisecond());

    if (!subElement) {
        Log::error("<b>PuzzleGenerator_Runtime</b>: no tab shape (<i>subElement</i>) is set; nothing is generated",
                   &object());
        onGenerationFailed.invoke("there is no tab shape to cut with");
        return nullptr;
    }
    const std::int32_t sw = subElement->width();
    // Keeps the square two to four tab widths wide: with a 30 pixel tab, 200 becomes 120. Only the
    // width is considered; the tab's height is checked by PuzzleElement's constructor.
    elementBaseSize = std::clamp(elementBaseSize, 2 * sw, 4 * sw);
    pixelsPerUnit = std::clamp(pixelsPerUnit, 10, 1024);
    // The clamped counts replace the settings, so the name, the saved size and the piece ids all
    // agree with the grid really cut.
    cols = std::clamp(cols, 2, 35);
    rows = std::clamp(rows, 2, 35);

    // Sized before the workers start, so each can store into its own slot without the vector
    // moving. After a failed cut, slots can still be null.
    puzzleGrid.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), nullptr);

    PuzzleController* controller = nullptr;
    engine::SceneObject* root = nullptr;
    std::string failure;
    try {
        GeneratePuzzlePieces(cols, rows, *subElement, elementBaseSize, picture);
        root = &CreatePuzzleObjects();
        controller = &root->add_component<PuzzleController>();
        puzzle = controller;
        controller->pieceMaterial_assembled = assembledMaterial;
        controller->anchoring = anchoring;
        controller->Prepare();
    } catch (const std::exception& e) {
        Log::warning("<color=red>SOMETHING WENT WRONG!</color> \n" + FailureText(e), &object());
        failure = e.what();
    }
    // Tests the controller rather than the failure text: an exception from Prepare comes after it
    // was stored, so that puzzle is logged about but still returned.
    if (!controller) {
        onGenerationFailed.invoke("the picture could not be cut: " + failure);
        return nullptr;
    }

    CopySettingsTo(*controller);

    const std::string name = root->name();
    try {
        auto& store = engine::PreferenceStore::instance();
        // A 4 by 3 cut of a picture named cat stores 4 under Puzzle_cat_4x3_X and 3 under
        // Puzzle_cat_4x3_Y.
        store.set_int(name + ColsSuffix, cols);
        store.set_int(name + RowsSuffix, rows);
    } catch (const std::exception& e) {
        // The puzzle stands; only the list of generated puzzles will not know its size.
        Log::warning("<b>PuzzleGenerator_Runtime</b>: the grid size of " + name + " is not kept: " + e.what(),
                     &object());
    }
    return controller;
}

// Copies values, so changing the generator later does not alter a puzzle already made.
void PuzzleGenerator_Runtime::CopySettingsTo(PuzzleController& c) const {
    c.allowedDistance = allowedDistance;
    c.allowedRotation = allowedRotation;
    c.randomizeRotation = randomizeRotation;
    c.decomposeToLeft = decomposeToLeft;
    c.decomposeToRight = decomposeToRight;
    c.decomposeToTop = decomposeToTop;
    c.decomposeToBottom = decomposeToBottom;
    c.horizontalAreasSize = horizontalAreasSize;
    c.autoHorizontalAreaOffset = autoHorizontalAreaOffset;
    c.horizontalAreaOffset = horizontalAreaOffset;
    c.verticalAreasSize = verticalAreasSize;
    c.autoVerticalAreaOffset = autoVerticalAreaOffset;
    c.verticalAreaOffset = verticalAreaOffset;
}

void PuzzleGenerator_Runtime::GeneratePuzzlePieces(std::int32_t _cols, std::int32_t _rows,
                                                   const Texture2D& _subElement, std::int32_t _elementBaseSize,
                                                   const std::shared_ptr<Texture2D>& _image) {
    if (!_image) throw std::invalid_argument("there is no picture to cut");
    // Picture pixels per mask pixel: 800 pixels over 4 columns with a base size of 100 gives 2.
    // The axes are computed apart, so cells need not be square.
    const float ratioX = static_cast<float>(_image->width()) / static_cast<float>(_cols) /
                         static_cast<float>(_elementBaseSize);
    const float ratioY = static_cast<float>(_image->height()) / static_cast<float>(_rows) /
                         static_cast<float>(_elementBaseSize);
    const Vector2 ratio{ratioX, ratioY};

    // Read and turned once per generation, not per piece.
    const std::vector<engine::Color> topPixels = _subElement.get_pixels();
    const std::vector<engine::Color> leftPixels =
        TextureUtility::Rotate90(topPixels, _subElement.width(), _subElement.height(), false);

    // The edges are drawn here in grid order, as before; only the pixels and the outlines go to
    // the cores, each piece into its own slot.
    struct Edges { std::int32_t top, left, bottom, right; };
    std::vector<Edges> edges(static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rows));
    auto at = [&](int x, int y) -> Edges& { return edges[static_cast<std::size_t>(y * _cols + x)]; };
    // -1 or +1 with equal chance.
    auto draw = [] { return engine::Random::range(-1, 1) * 2 + 1; };
    for (int y = 0; y < _rows; ++y) {
        for (int x = 0; x < _cols; ++x) {
            // A cell takes the negated code of its upper and left neighbours, so a tab (+1) always
            // faces a blank (-1). This needs the row by row order, which has those neighbours
            // filled already. Drawing bottom before right is part of the layout a seed yields.
            const std::int32_t top = y == 0 ? 0 : -at(x, y - 1).bottom;
            const std::int32_t left = x == 0 ? 0 : -at(x - 1, y).right;
            const std::int32_t bottom = y == _rows - 1 ? 0 : draw();
            const std::int32_t right = x == _cols - 1 ? 0 : draw();
            at(x, y) = {top, left, bottom, right};
        }
    }

    // Workers share the inputs read-only and write only slot i. With 4 columns, i = 6 is column 2
    // of row 1.
    engine::WorkerPool::shared().parallel_for(edges.size(), [&](std::size_t i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(_cols));
        const int y = static_cast<int>(i / static_cast<std::size_t>(_cols));
        const Edges& e = edges[i];
        auto element = std::make_shared<PuzzleElement>(e.top, e.left, e.bottom, e.right, _elementBaseSize,
                                                       _subElement, topPixels, leftPixels, false);
        // The order matters: cutting records the square's corner in the element, GetPivot reads it
        // back, and the outline is traced about that pivot.
        element->texture = PuzzleElement::ExtractFromImage(*_image, *element, x, y, _elementBaseSize, ratio);
        element->pivot = element->GetPivot(*element->texture, ratio);
        element->outline =
            PieceOutline(*element->texture, element->pivot, static_cast<float>(pixelsPerUnit), kColliderTolerancePixels);
        puzzleGrid[i] = std::move(element);
    });
}

std::string PuzzleGenerator_Runtime::PuzzleName(const std::string& picture, int cols, int rows) {
    return NamePrefix + picture + "_" + std::to_string(cols) + "x" + std::to_string(rows);
}

std::string PuzzleGenerator_Runtime::RootName() const {
    // Without a picture the name part is empty, as in Puzzle__2x2.
    return PuzzleName(image ? image->name() : std::string(), cols, rows);
}

// Needs a completely filled grid and a non-null image, since both are dereferenced unchecked.
engine::SceneObject& PuzzleGenerator_Runtime::CreatePuzzleObjects() {
    const float ppu = static_cast<float>(pixelsPerUnit);
    // World size of a cell: 800 pixels over 4 columns at 100 pixels per unit is 2 units.
    const float cellW = static_cast<float>(image->width()) / static_cast<float>(cols) / ppu;
    const float cellH = static_cast<float>(image->height()) / static_cast<float>(rows) / ppu;
    const Vector2 o = anchoring == PuzzleAnchor::Center
                          ? Vector2{cellW * static_cast<float>(cols) * 0.5f, cellH * static_cast<float>(rows) * 0.5f}
                          : Vector2{0, 0};

    auto& scene = object().scene();
    engine::SceneObject& root = scene.create_object(RootName());

    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const PuzzleElement& element = *puzzleGrid[static_cast<std::size_t>(y * cols + x)];
            const std::string pieceName = "piece_" + std::to_string(x) + "x" + std::to_string(y);
            engine::SceneObject& piece = scene.create_object(pieceName);
            piece.transform().set_parent(&root.transform(), true);
            // Places the square's top-left corner, which is the sprite's pivot, so tabs spill past
            // the cell. Rows descend from the top. Centred, 4 columns of 2 units start at x = -4,
            // and the last, at 2, ends at 4.
            piece.transform().set_position(
                Vector3{cellW * static_cast<float>(x) - o.x, o.y - cellH * static_cast<float>(y), 0});

            auto& renderer = piece.add_component<engine::SpriteRenderer>();
            const engine::Rect whole{0, 0, static_cast<float>(element.texture->width()),
                                     static_cast<float>(element.texture->height())};
            renderer.sprite = engine::Sprite::create(element.texture, whole, element.pivot, ppu);

            if (useShadows) {
                // Copied while the piece holds little more than its sprite, then made its child so
                // that it follows the piece when dragged.
                engine::SceneObject& shadow = scene.instantiate(piece);
                shadow.transform().set_parent(&piece.transform(), true);
                shadow.transform().set_local_position(shadowOffset);
                shadow.set_name(pieceName + "_Shadow");
                if (auto* r = shadow.get_component<engine::SpriteRenderer>()) {
                    r->color = shadowColor;
                    r->sorting_order = -1;
                }
            }
            // After the copy, so the shadow keeps the default sprite material.
            if (material) renderer.set_material(material);
            // After the copy too: a shadow is never picked.
            piece.add_component_with<engine::PolygonCollider2D>([&](engine::PolygonCollider2D& col) {
                col.set_points(element.outline);
            });
            // The id equals the piece's index in puzzleGrid. Added after the shadow was copied, so
            // the shadow carries none.
            piece.add_component_with<PieceInfo>([&](PieceInfo& info) { info.pieceId = y * cols + x; });
        }
    }
    return root;
}

void PuzzleGenerator_Runtime::CreateFromExternalImage(const std::string& imagePath) {
    // Cleared before the load starts, so code waiting for `puzzle` cannot pick up the previous
    // one. The 1x1 stand-by texture keeps GetSourceImage non-null meanwhile.
    puzzle = nullptr;
    image = std::make_shared<Texture2D>(1, 1);
    path = imagePath;
    start_routine(LoadTextureFromWeb(path));
}

// Takes the address by value, so the routine's frame keeps its own copy while suspended.
engine::Routine PuzzleGenerator_Runtime::LoadTextureFromWeb(std::string address) {
    engine::DownloadOptions options = downloadLimits;
    options.log_failures = false;  // reported below, with the hint about addresses
    const std::shared_ptr<engine::ImageRequest> request = engine::request_image(address, options);
    // Named first: g++ 12 mishandles a capturing temporary inside the co_await expression.
    const engine::ImageRequest* pending = request.get();
    // The raw pointer in the predicate stays valid because `request`, held in the same frame, owns
    // the download across the wait.
    engine::WaitUntilTrue arrived{[pending] { return pending->done(); }};
    co_await std::move(arrived);
    if (request->ok()) {
        // The result can be ignored, since CreatePuzzleFromImage sets `puzzle` and reports its own
        // failures.
        CreatePuzzleFromImage(request->texture());
        co_return;
    }
    // This routine's own address: a later load may have replaced `path` meanwhile.
    TextureUtility::ReportLoadFailure(address, request->error());
    onGenerationFailed.invoke("the picture could not be loaded: " + request->error());
}
