#pragma once
// The generation screen: its own scene, in which any picture is cut into a new puzzle and
// played, with the saved generated puzzles, a chooser of ready-made puzzles and a short
// guide for a first-time user.
#include <string>

namespace engine {
class Engine;
}

namespace content {

// The index the player registers the generation screen under (the stage game is 0).
inline constexpr int kGenerationSceneIndex = 1;

// `image`: a PNG file path, or a file, http or https address; empty cuts one of the game's
// own paintings.
void build_generation_scene(engine::Engine& engine, const std::string& image);

// Names of the objects a script presses on this screen.
namespace generation_names {
inline constexpr const char* Menu = "MenuButton";
inline constexpr const char* Generate = "GenerateButton";
inline constexpr const char* Shuffle = "ShuffleButton";
inline constexpr const char* ColsSlider = "ColsSlider";
inline constexpr const char* RowsSlider = "RowsSlider";
inline constexpr const char* ColsValue = "ColsValue";
inline constexpr const char* RowsValue = "RowsValue";
inline constexpr const char* DialogNext = "DialogNextButton";
inline constexpr const char* ListContent = "SavedListContent";
inline constexpr const char* GuideShownKey = "GenerationGuideShown";
}  // namespace generation_names

}  // namespace content
