#pragma once
// A save file as earlier launches leave it, written before the game starts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game_scene_test {

// One stage's stored progress.
struct Stored {
    bool completed;
    float best;
};

// `tutorialKey` empty leaves the key out of the file, else it is the key's JSON value.
inline void WriteSaveFile(const std::filesystem::path& file, const std::vector<Stored>& progress,
                          const std::string& tutorialKey) {
    std::string list;
    int count = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (progress[i].completed) ++count;
        list += (i ? ", " : "") + std::string("{\"stageNumber\": ") + std::to_string(i + 1) +
                ", \"isCompleted\": " + (progress[i].completed ? "true" : "false") +
                ", \"clearTime\": " + std::to_string(progress[i].best) + "}";
    }
    std::ofstream out(file);
    out << "{\"_completeLatestStageNumber\": " << count << ", \"stageSaves\": [" << list << "]";
    if (!tutorialKey.empty()) out << ", \"IsTutorialCompleted\": " << tutorialKey;
    out << "}";
}

}  // namespace game_scene_test
