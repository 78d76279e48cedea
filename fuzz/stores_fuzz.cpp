// The preference file and the save file as the player may find them (damaged, hand-edited,
// hostile), through the real stores, a real progress load and one stage completion. Nothing
// may escape a load, and whatever the game writes afterwards must read back as written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/json_file.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/flow/stages/StageSaveData.hpp"
#include "tests/reliability/progress_launch.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "jg-fuzz-stores-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void Put(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file the game wrote is either absent or one JSON object the store reads as it is.
void CheckWritten(const fs::path& file) {
    if (!fs::exists(file)) return;
    const engine::JsonFileLoad again = engine::load_json_object_file(file, {"file", "values"});
    FUZZ_CHECK(again.state == engine::JsonFileState::Loaded, "what the game wrote reads back");
}

// An unreadable file is kept, byte for byte, under a set-aside name.
void CheckKept(const std::string& original, std::string_view stem) {
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename().string().rfind(std::string(stem) + ".corrupt-", 0) == 0 &&
            Slurp(entry.path()) == original)
            return;
    FUZZ_CHECK(false, "an unreadable file is set aside with its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_log();
    fuzz::Input in(data, size);
    const std::uint8_t knobs = in.byte();
    const int stages = 1 + (knobs & 3);
    const bool withPreferences = !(knobs & 4), withSave = !(knobs & 8);
    const float seconds = static_cast<float>(in.byte()) * 0.5f;
    const std::string preferences(in.part('\0'));
    const std::string save(in.rest());

    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const fs::path prefsFile = Folder() / engine::kPreferenceFileName;
    const fs::path saveFile = Folder() / engine::kSaveDataFileName;
    if (withPreferences) Put(prefsFile, preferences);
    if (withSave) Put(saveFile, save);
    const engine::ScopedDataFolder scope(Folder());

    std::vector<StageSaveData> records;
    std::int32_t count = 0;
    {
        reliability::ProgressLaunch game(stages);
        // Every stored value read with every type, as any part of the game may ask.
        engine::PreferenceStore& prefs = engine::PreferenceStore::instance();
        for (const std::string key : {"Puzzle", "Puzzle_Positions", "Stage1_timer", "_latestAgreedVersion"}) {
            (void)prefs.get_int(key, 1);
            (void)prefs.get_float(key, 1);
            (void)prefs.get_string(key, "x");
        }
        game.Complete(seconds);
        prefs.set_int("_latestAgreedVersion", 1);
        prefs.save();
        records = game.achievements->stageSaves;
        count = engine::SaveData::instance().load<std::int32_t>(AchievementManager::CountKey, -1);
        FUZZ_CHECK(game.Index() >= 0 && game.Index() < stages, "the stage index names a stage");
    }

    CheckWritten(prefsFile);
    CheckWritten(saveFile);
    const engine::SaveData reread(saveFile);
    const auto stored = reread.try_load<std::vector<StageSaveData>>(AchievementManager::ListKey);
    FUZZ_CHECK(stored.has_value(), "a completion leaves a readable stage list");
    FUZZ_CHECK(*stored == records, "the stage list in the file is the one in memory");
    FUZZ_CHECK(reread.load<std::int32_t>(AchievementManager::CountKey, -1) == count, "the count in the file is kept");

    // A file the stores could not read is never lost.
    const auto readable = [](const std::string& bytes) {
        try {
            return nlohmann::json::parse(bytes).is_object();
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    };
    if (withPreferences && !readable(preferences)) CheckKept(preferences, engine::kPreferenceFileName);
    if (withSave && !readable(save)) CheckKept(save, engine::kSaveDataFileName);
    return 0;
}
