/*
 * Finds saved puzzles in the preference store, lists them as buttons and turns a press back into a
 * generation. At the start the scan tries each source image with the grid sizes below the limits;
 * a hit clones the template and appends the stored size to loadDatas. The clone's name is its
 * index in that list and the one link from button to size, so names and list order must stay in
 * step. The cleanup methods work on the store alone and leave buttons and list as they are.
 */
#include "game/puzzle/generation/LoadGeneratedPuzzles.hpp"

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

namespace {
engine::PreferenceStore& Prefs() { return engine::PreferenceStore::instance(); }

std::string SpriteName(const std::shared_ptr<engine::Sprite>& s) { return s ? s->name : std::string(); }
}  // namespace

void LoadGeneratedPuzzles::on_start() { CheckSaves(); }

void LoadGeneratedPuzzles::CheckSaves() {
    if (generationUI)
        generationUI->object().set_active(false);
    else
        engine::Log::warning("Please assign generationUI", &object());
    if (!generationProcessor) engine::Log::warning("Please assign runtimeGeneration", &object());

    for (const std::shared_ptr<engine::Sprite>& sprite : sourceImages) {
        // Both counts start at 2 and stop before the limit, so the default 50 x 50 builds and
        // looks up 48 * 48 = 2304 names per image.
        for (float x = 2; x < maxPuzzleSize.x; ++x)
            for (float y = 2; y < maxPuzzleSize.y; ++y) {
                const std::string key =
                    PuzzleGenerator_Runtime::PuzzleName(SpriteName(sprite), static_cast<int>(x), static_cast<int>(y));
                if (!Prefs().has_key(key)) continue;
                // Every entry needs the template and the list; without them the scan ends here.
                if (!buttonTemplate || !scroll) return;
                // The size shown comes from the counts stored beside the key; x and y serve to
                // build the name.
                GenerateButton(sprite, Prefs().get_int(key + PuzzleGenerator_Runtime::ColsSuffix),
                               Prefs().get_int(key + PuzzleGenerator_Runtime::RowsSuffix));
            }
    }
}

void LoadGeneratedPuzzles::GenerateButton(const std::shared_ptr<engine::Sprite>& _image, std::int32_t _puzzleSizeX,
                                          std::int32_t _puzzleSizeY) {
    if (!buttonTemplate || !scroll) return;
    // Read before the push at the end, so it is the index the new entry will get: the first clone
    // is named 0.
    const std::size_t i = loadDatas.size();
    engine::RectTransform* content = scroll->content.get();
    engine::Transform& holder = content ? content->transform() : scroll->transform();
    engine::SceneObject& clone = scene().instantiate(buttonTemplate->object());
    clone.set_name(std::to_string(i));
    clone.transform().set_parent(&holder, true);
    clone.set_active(true);

    // Entries are stacked downwards by index. With a template 100 high, entry 2 sits at -310 and
    // the content becomes at least 360 high; std::max keeps a taller content as it is.
    const float h = buttonTemplate->size_delta.y;
    if (auto* rt = clone.get_component<engine::RectTransform>())
        rt->anchored_position = {0, -(h * (static_cast<float>(i) + 1.1f))};
    // The list grows with its entries, so the scroll view can reach the last one.
    if (content) content->size_delta.y = std::max(content->size_delta.y, h * (static_cast<float>(i) + 1.6f));

    if (auto* picture = clone.get_component<engine::Image>()) picture->sprite = _image;
    if (auto* caption = clone.get_component_in_children<engine::Label>(true))
        caption->text = SpriteName(_image) + " " + std::to_string(_puzzleSizeX) + "x" + std::to_string(_puzzleSizeY);
    if (auto* button = clone.get_component<engine::Button>()) {
        const engine::Ref<LoadGeneratedPuzzles> self(this);
        const engine::Ref<engine::SceneObject> entry(&clone);
        // The name is read at the press, not captured here, so LoadGenerated has to cope with one
        // changed since.
        button->on_click.add_listener([self, entry] {
            if (self && entry) self->LoadGenerated(entry->name());
        });
    }
    loadDatas.push_back({static_cast<float>(_puzzleSizeX), static_cast<float>(_puzzleSizeY)});
}

void LoadGeneratedPuzzles::LoadGenerated(const std::string& _name) {
    std::size_t i = 0;
    const char* end = _name.data() + _name.size();
    // The whole name must be a number: "3" gives 3, while "3a" leaves ptr short of the end and an
    // empty name sets ec.
    const auto [ptr, ec] = std::from_chars(_name.data(), end, i);
    // A renamed or foreign button names no entry.
    if (ec != std::errc{} || ptr != end || i >= loadDatas.size()) {
        engine::Log::warning("<b>LoadGeneratedPuzzles</b>: no saved puzzle is listed as '" + _name + "'", &object());
        return;
    }
    const engine::Vector2 e = loadDatas[i];
    if (generationProcessor) {
        // The size has to be in the generator before GeneratePuzzle runs below.
        if (PuzzleGenerator_Runtime* gen = generationProcessor->puzzleGenerator.get()) {
            gen->cols = static_cast<std::int32_t>(e.x);
            gen->rows = static_cast<std::int32_t>(e.y);
        }
        generationProcessor->GeneratePuzzle();
    }
    if (generationUI) generationUI->object().set_active(false);
    if (scroll) scroll->object().set_active(false);
}

void LoadGeneratedPuzzles::Cleanup(const std::string& puzzleName) {
    engine::PreferenceStore& prefs = Prefs();
    // The bare name stands for the whole record: without it the positions and the counts are not
    // touched.
    if (!prefs.has_key(puzzleName)) return;
    prefs.delete_key(puzzleName);
    prefs.delete_key(puzzleName + PuzzleController::PositionsSuffix);
    prefs.delete_key(puzzleName + PuzzleGenerator_Runtime::ColsSuffix);
    prefs.delete_key(puzzleName + PuzzleGenerator_Runtime::RowsSuffix);
}

void LoadGeneratedPuzzles::PrepareNewGeneration(const std::shared_ptr<engine::Sprite>& _image) {
    Cleanup(PuzzleGenerator_Runtime::NamePrefix + SpriteName(_image));
}

void LoadGeneratedPuzzles::CleanupCurrent() {
    const std::string name =
        generationProcessor && generationProcessor->image ? generationProcessor->image->name() : std::string();
    Cleanup(name);
    // Asked after the cleanup, so True means that the key is still in the store.
    engine::Log::info(Prefs().has_key(name) ? "True" : "False", &object());
}
