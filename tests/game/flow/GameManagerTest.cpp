#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/async_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"

// The state loop on a small scene: the manager, the popup it waits on (with the agreement
// stored) and probes that write what happens into one ordered journal with frame numbers. The
// launches themselves are played on the game's own scene (tests/content).
namespace {

// 1/64 s is exact in binary, so frames and times line up.
constexpr float kDt = 1.0f / 64.0f;

// Ordered record of what happened, each line "what@frame".
struct Journal {
    std::vector<std::string> lines;
    void Write(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(engine::time().frame_count()));
    }
};

// Writes "start:<object>" when it runs its before-first-frame step.
class StartProbe : public engine::Component {
public:
    Journal* journal = nullptr;
    int order = 0;
    int execution_order() const override { return order; }
    void on_start() override { journal->Write("start:" + object().name()); }
};

// Adds one handler to each state action of the GameManager and writes "<State>" when it runs.
// moveOnFromInitialize stands in for the play controller, which moves straight on to InGame.
class StateRecorder : public engine::Component {
public:
    Journal* journal = nullptr;
    bool moveOnFromInitialize = false;
    void on_start() override {
        GameManager& game = *GameManager::Instance();
        game.OnTitleAction.add_listener([this] { journal->Write("Title"); });
        game.OnInitializeAction.add_listener([this] {
            journal->Write("Initialize");
            if (moveOnFromInitialize) GameManager::Instance()->MoveTo(GameStatus::InGame);
        });
        game.OnInGameAction.add_listener([this] { journal->Write("InGame"); });
        game.OnResultAction.add_listener([this] { journal->Write("Result"); });
    }
};

// Makes one more probe during its first update, so that component starts a frame later.
class LateSpawner : public engine::Component {
public:
    Journal* journal = nullptr;
    void on_update() override {
        if (spawned) return;
        spawned = true;
        auto& late = scene().create_object("LateComponent");
        late.add_component_with<StartProbe>([this](StartProbe& p) { p.journal = journal; });
    }

private:
    bool spawned = false;
};

// A launch that goes straight to Title: the agreement and the tutorial are stored.
void StoreAgreedLaunch() {
    engine::PreferenceStore::instance().set_int("PrivacyAgreement", 1);
    engine::PreferenceStore::instance().save();
    engine::SaveData::instance().save("IsTutorialCompleted", true);
}

bool IsStart(const std::string& line) { return line.rfind("start:", 0) == 0; }

TEST(GameManagerStart, NoStateActionRunsBeforeEveryComponentHasStarted) {
    engine::TemporaryDataFolder data;
    StoreAgreedLaunch();
    engine::testkit::Harness h(kDt);
    Journal journal;
    const auto probe = [&](engine::SceneObject& o, int order) {
        o.add_component_with<StartProbe>([&](StartProbe& p) {
            p.journal = &journal;
            p.order = order;
        });
    };
    h.scene().begin_load();
    // The manager first, on purpose: nothing may depend on the order objects are made in.
    auto& manager = h.object("GameManager");
    manager.add_component<GameManager>();
    probe(manager, 0);
    probe(h.object("Early"), -100);
    probe(h.object("Late"), 100);
    h.object("Recorder").add_component_with<StateRecorder>([&](StateRecorder& r) { r.journal = &journal; });
    h.object("Spawner").add_component_with<LateSpawner>([&](LateSpawner& s) { s.journal = &journal; });
    auto& popup = h.object("Popup");
    popup.add_component<PrivacyAgreement::Popup>();
    probe(popup, 0);
    h.scene().end_load();
    h.frames(3);

    const auto& lines = journal.lines;
    const auto firstAction = std::find_if_not(lines.begin(), lines.end(), IsStart);
    ASSERT_NE(firstAction, lines.end());
    EXPECT_EQ(*firstAction, "Title@2");
    EXPECT_EQ(std::count_if(lines.begin(), firstAction, IsStart), 5);
    EXPECT_NE(std::find(lines.begin(), firstAction, "start:LateComponent@2"), firstAction)
        << "the component made during the first frame's updates started first";
    EXPECT_TRUE(std::none_of(firstAction, lines.end(), IsStart));
}

// ---------------------------------------------------------------- the state loop

// A GameManager that has reached Title (agreement and tutorial stored), with a recorder
// of its state actions, driven by MoveTo between frames.
class StateLoop : public ::testing::Test {
protected:
    void SetUp() override {
        StoreAgreedLaunch();
        h.scene().begin_load();
        game = &h.object("GameManager").add_component<GameManager>();
        h.object("Popup").add_component<PrivacyAgreement::Popup>();
        recorder = &h.object("Recorder").add_component_with<StateRecorder>(
            [this](StateRecorder& r) { r.journal = &journal; });
        h.scene().end_load();
        h.frames(2);
        ASSERT_EQ(journal.lines, std::vector<std::string>{"Title@2"});
        journal.lines.clear();
    }
    // Journal lines with frames counted from `base`.
    std::vector<std::string> Since(std::uint64_t base) const {
        std::vector<std::string> out;
        for (const auto& l : journal.lines) {
            const auto at = l.find('@');
            out.push_back(l.substr(0, at + 1) + "+" + std::to_string(std::stoull(l.substr(at + 1)) - base));
        }
        return out;
    }
    void Move(GameStatus s) { game->MoveTo(s); }

    engine::TemporaryDataFolder data;
    engine::LogCapture log;
    engine::testkit::Harness h{kDt};
    Journal journal;
    GameManager* game = nullptr;
    StateRecorder* recorder = nullptr;
};

struct LoopCase {
    const char* what;
    std::function<void(GameManager&, engine::testkit::Harness&, StateRecorder&)> script;
    std::vector<std::string> expected;  // relative to the frame before the script
};

TEST_F(StateLoop, EachEntryRunsItsHandlersOnceInTheFirstPassThatSeesIt) {
    using GS = GameStatus;
    const std::vector<LoopCase> cases = {
        {"forward: Title to InGame passes Initialize over in the same pass",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             g.MoveTo(GS::InGame);
             h.frames(3);
         },
         {"InGame@+1"}},
        {"backward: InGame to Initialize (restart) passes Result and Title over",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             g.MoveTo(GS::InGame);
             h.frame();
             g.MoveTo(GS::Initialize);
             h.frames(2);
         },
         {"InGame@+1", "Initialize@+2"}},
        {"a handler that moves on at once: the next state a frame later",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             r.moveOnFromInitialize = true;
             g.MoveTo(GS::Initialize);
             h.frames(3);
         },
         {"Initialize@+1", "InGame@+2"}},
        {"the same state again runs nothing",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             g.MoveTo(GS::Title);
             h.frames(3);
         },
         {}},
        {"a change and a change back within one frame is not seen",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             g.MoveTo(GS::Result);
             g.MoveTo(GS::Title);
             h.frames(3);
         },
         {}},
        {"the whole road: Title, Initialize, InGame, Result and round to Title",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             for (GS s : {GS::Initialize, GS::InGame, GS::Result, GS::Title}) {
                 g.MoveTo(s);
                 h.frame();
             }
         },
         {"Initialize@+1", "InGame@+2", "Result@+3", "Title@+4"}},
        {"a status outside the loop waits a frame at a time, then the loop goes on",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] StateRecorder& r) {
             g.MoveTo(GS::Loading);
             h.frames(3);
             g.MoveTo(GS::Result);
             h.frames(2);
         },
         {"Result@+4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to a settled Title with no pending change.
        recorder->moveOnFromInitialize = false;
        if (!game->Equals(GS::Title)) {
            Move(GS::Title);
            h.frames(2);
        }
        journal.lines.clear();
        const std::uint64_t base = h.time().frame_count();
        c.script(*game, h, *recorder);
        EXPECT_EQ(Since(base), c.expected);
    }
}

TEST_F(StateLoop, AHandlerAddedDuringAnEntryTakesPartFromTheNextEntryOn) {
    // Each InGame entry adds one more listener. The first entry adds one that does not run yet;
    // the second runs it and adds another, which stays silent, so exactly one "added" line
    // appears. A third entry would write two.
    game->OnInGameAction.add_listener([this] {
        game->OnInGameAction.add_listener([this] { journal.Write("added"); });
    });
    Move(GameStatus::InGame);
    h.frame();
    Move(GameStatus::Title);
    h.frame();
    Move(GameStatus::InGame);
    h.frame();
    EXPECT_EQ(Since(2), (std::vector<std::string>{"InGame@+1", "Title@+2", "InGame@+3", "added@+3"}));
}

TEST_F(StateLoop, AFailingHandlerEndsTheFlowWithALoggedError) {
    // The recorder registered its handler earlier, so its InGame line is written before this one
    // throws.
    game->OnInGameAction.add_listener([] { throw std::runtime_error("handler failed"); });
    Move(GameStatus::InGame);
    h.frame();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "handler failed"));
    EXPECT_EQ(game->Get(), GameStatus::InGame);
    // The status still changes, but the flow has ended, so no pass sees it and no Title line
    // follows.
    Move(GameStatus::Title);
    h.frames(3);
    EXPECT_EQ(Since(2), std::vector<std::string>{"InGame@+1"});
}

TEST_F(StateLoop, DestroyingTheManagerStopsTheFlowQuietly) {
    // The flow's asynchronous work has to end with its manager, leaving neither a pending task nor
    // an error in the log.
    h.scene().destroy(game->object());
    h.frames(2);
    EXPECT_EQ(engine::AsyncSystem::get().pending(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(journal.lines.empty());
}

TEST(GameManagerFlow, AMissingPopupEndsTheFlowWithAnErrorInsteadOfACrash) {
    engine::TemporaryDataFolder data;
    engine::LogCapture log;
    engine::testkit::Harness h(kDt);
    GameManager& game = h.object("GameManager").add_component<GameManager>();
    h.frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the scene holds no Popup"));
    EXPECT_EQ(game.Get(), GameStatus::Loading);
}

}  // namespace
