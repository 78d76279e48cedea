#pragma once
// The list of generated puzzles with saved progress: scanned once when the screen starts,
// one cloned button per puzzle found in a scroll view; a press generates a new puzzle of
// that entry's size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/puzzle/generation/RuntimeGeneration.hpp"

class LoadGeneratedPuzzles : public engine::Component {
public:
    // ---- Set with the scene
    engine::Ref<engine::RectTransform> generationUI;
    engine::Ref<RuntimeGeneration> generationProcessor;
    // Exclusive upper bounds of the columns (x) and rows (y) scanned.
    engine::Vector2 maxPuzzleSize{50, 50};
    engine::Ref<engine::RectTransform> buttonTemplate;
    engine::Ref<engine::ScrollView> scroll;
    std::vector<std::shared_ptr<engine::Sprite>> sourceImages;

    void GenerateButton(const std::shared_ptr<engine::Sprite>& _image, std::int32_t _puzzleSizeX = 0,
                        std::int32_t _puzzleSizeY = 0);
    void LoadGenerated(const std::string& _name);
    void Cleanup(const std::string& puzzleName);
    void PrepareNewGeneration(const std::shared_ptr<engine::Sprite>& _image);
    void CleanupCurrent();

    // (columns, rows) per listed button, in button order.
    const std::vector<engine::Vector2>& LoadDatas() const { return loadDatas; }

    void on_start() override;

private:
    void CheckSaves();
    std::vector<engine::Vector2> loadDatas;
};
