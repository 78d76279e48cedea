// Saves in a loop until it is killed, the way a player's progress is saved: stage completions
// (and faster replays) through the progress keeper, piece positions through the puzzle's own
// save and the preference file. Each save is announced before it starts ("saving ...") and
// after it returned ("saved ..."), on stdout, so a test that kills the process at a random
// moment knows what must have survived.
//
//     save_loop_driver DATA_DIR SEED [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/log.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/sprite.hpp"
#include "engine/storage/preference_store.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"
#include "tests/reliability/progress_launch.hpp"

namespace {

constexpr int kPieces = 9;
const std::string kPuzzleKey = "Puzzle";

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// A 3 x 3 puzzle of unit pieces beside the progress objects.
PuzzleController* AddPuzzle(reliability::ProgressLaunch& game) {
    static auto texture = std::make_shared<engine::Texture2D>(100, 100);
    auto& root = game.h.object("Puzzle");
    auto* controller = &root.add_component<PuzzleController>();
    for (int id = 0; id < kPieces; ++id) {
        auto& piece = game.h.object("piece", &root.transform());
        piece.transform().set_local_position({static_cast<float>(id % 3), static_cast<float>(-(id / 3)), 0});
        piece.add_component<engine::SpriteRenderer>().sprite =
            engine::Sprite::create(texture, engine::Rect{0, 0, 100, 100}, {0.5f, 0.5f}, 100.0f);
        piece.add_component<PieceInfo>();
    }
    return controller;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR SEED [ROUNDS]\n", argv[0]);
        return 2;
    }
    const long rounds = argc > 3 ? std::atol(argv[3]) : -1;
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    engine::Log::set_console(false);
    engine::LogCapture log;
    try {
        engine::set_data_folder(argv[1]);
        PuzzleController* puzzle = nullptr;
        reliability::ProgressLaunch game(StageInfoConstants::StageCount,
                                         [&](reliability::ProgressLaunch& g) { puzzle = AddPuzzle(g); });
        puzzle->Prepare();
        engine::PreferenceStore& prefs = engine::PreferenceStore::instance();
        Say("ready");
        for (long round = 0; rounds < 0 || round < rounds; ++round) {
            // The first uncompleted stage, or a replay of any stage once all are done.
            const int done = SettingManager::LatestCompleteStageNumber.value();
            const int stage = done < StageInfoConstants::StageCount
                                  ? done
                                  : std::uniform_int_distribution<int>(0, StageInfoConstants::StageCount - 1)(random);
            const float seconds = static_cast<float>(std::uniform_int_distribution<int>(1, 100000)(random)) / 16.0f;
            game.stageManager->currentStageIndex.set_value(stage);
            const std::string completion = std::to_string(stage + 1) + " " + std::to_string(seconds);
            log.clear();
            Say("saving completion " + completion);
            game.Complete(seconds);
            Say((log.count(engine::LogLevel::Error) ? "failed completion " : "saved completion ") + completion);

            const int id = std::uniform_int_distribution<int>(0, kPieces - 1)(random);
            const float x = static_cast<float>(std::uniform_int_distribution<int>(-800, 800)(random)) / 16.0f;
            puzzle->MovePiece(id, {x, x / 2, 0}, false, 0);
            puzzle->SaveProgress(kPuzzleKey);
            const std::string positions = prefs.get_string(kPuzzleKey + "_Positions");
            Say("saving positions " + positions);
            Say((prefs.save() ? "saved positions " : "failed positions ") + positions);
            game.h.frame();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save loop stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}
