// The generation screen on the 900 x 1600 design canvas: the play area with its own game
// camera and play controller, a top bar (pieces, time, menu), a bottom bar (previous,
// generate, shuffle, next), the generation panel (column and row sliders, the saved list),
// the "complete" overlay, a message line, and the first-time guide.
#include "content/generation_scene.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ui_art.hpp"
#include "content/puzzles/piece_cutting.hpp"
#include "content/puzzles/stage_layout.hpp"
#include "content/puzzles/stage_puzzles.hpp"
#include "content/scene.hpp"
#include "content/ui_kit.hpp"
#include "engine/anim/animation.hpp"
#include "engine/app/engine.hpp"
#include "engine/image/png.hpp"
#include "engine/net/image_download.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "game/flow/GameManager.hpp"
#include "game/puzzle/generation/GenerationScreen.hpp"
#include "game/puzzle/generation/LoadGeneratedPuzzles.hpp"
#include "game/puzzle/generation/PuzzleGenerator_Runtime.hpp"
#include "game/puzzle/generation/RuntimeGeneration.hpp"
#include "game/puzzle/play/ChoosePuzzleFromList.hpp"
#include "game/puzzle/play/GameController.hpp"
#include "game/puzzle/play/SimpleDialog.hpp"

namespace content {

namespace {

using namespace engine;
using namespace content::kit;
namespace art = content::art;
namespace puzzles = content::puzzles;
namespace names = generation_names;

constexpr Color kBar{0.12f, 0.14f, 0.2f, 0.82f};
// Asked of TabShapes and also given to the generator as elementBaseSize, so the tab picture and
// the base size it is used with cannot drift apart.
constexpr int kTabBase = 160;
constexpr int kPaintingId = 7;
// Shared by the sliders, their value labels and the generator's cols and rows. The sliders start
// without raising an event, so nothing else would bring the three into line.
constexpr int kDefaultGrid = 5;
// The saved list: its content's width (inside the view's margins) and one entry's height.
constexpr float kListWidth = 680;
// Also the side of the square thumbnail. The width of the face beside it is worked out from this
// and kListWidth.
constexpr float kEntryHeight = 120;

// Stretches across the parent: the anchors run from x 0 to 1, so the width of 0 adds nothing to
// the full span. The offset of half the height keeps the bar inside its edge; a top bar of 150
// sits 75 below the top.
SceneObject& Bar(Scene& scene, const std::string& name, Transform& parent, float height, bool top) {
    auto& o = ui(scene, name, parent, {0, top ? -height / 2 : height / 2}, {0, height}, {0.5f, top ? 1.0f : 0.0f});
    auto* rt = o.get_component<RectTransform>();
    rt->anchor_min = {0, top ? 1.0f : 0.0f};
    rt->anchor_max = {1, top ? 1.0f : 0.0f};
    image(o, nullptr, kBar);
    return o;
}

Button& TextButton(Scene& scene, const std::string& name, Transform& parent, Vector2 pos, Vector2 size,
                   const std::string& caption, Color colour) {
    auto& o = ui(scene, name, parent, pos, size);
    image(o, art::make_button(static_cast<int>(size.x), static_cast<int>(size.y), colour));
    // Centred on the face, which sits above the button's lip.
    auto& text = ui(scene, "Label", o.transform(), {0, -size.y * 0.08f}, size);
    // The font is 40 % of the button's height, so 110 gives 44. With wrapping off, a caption stays
    // on one line, so it has to fit the width by itself.
    label(text, caption, size.y * 0.4f, Color::white(), true).word_wrap = false;
    return o.add_component<Button>();
}

// The icon fills the whole box. Callers draw it at the same size as the box, so it is not
// stretched.
Button& IconButton(Scene& scene, const std::string& name, Transform& parent, Vector2 pos, Vector2 size,
                   std::shared_ptr<Texture2D> icon) {
    auto& o = ui(scene, name, parent, pos, size);
    image(o, std::move(icon));
    return o.add_component<Button>();
}

// A caption, the value label and a slider from 2 to 35 under them.
Slider& GridSlider(Scene& scene, const std::string& name, const std::string& valueName, Transform& parent, float y,
                   const std::string& caption, Label** value) {
    // The caption over the track's left end, the value over its right end.
    label(ui(scene, name + "Caption", parent, {-170, y + 45}, {300, 60}), caption, 40, kInk, true).alignment =
        TextAlignment::Left;
    *value = &label(ui(scene, valueName, parent, {240, y + 45}, {160, 60}), std::to_string(kDefaultGrid), 44, kInk, true);
    (*value)->alignment = TextAlignment::Right;
    // The 640 wide track runs from -320 to 320. The caption (300 wide, centred at -170) starts at
    // -320 and the value (160 wide, centred at 240) ends at 320, so a new track width means moving
    // both.
    auto& track = ui(scene, name, parent, {0, y - 20}, {640, 36});
    image(track, art::make_button(640, 36, {0.7f, 0.74f, 0.8f, 1}));
    auto& handle = ui(scene, "Handle", track.transform(), {0, 0}, {56, 84});
    // The Slider sits on the track, so the handle lets presses through to it.
    image(handle, art::make_button(56, 84, kAccent)).raycast_target = false;
    return track.add_component_with<Slider>([&](Slider& s) {
        s.min_value = 2;
        s.max_value = 35;
        s.whole_numbers = true;
        s.handle_rect = handle.get_component<RectTransform>();
        // No event is wanted here, because the value label was already created with this number.
        s.set_value_without_notify(kDefaultGrid);
    });
}

// Either texture or address is filled, not both: a picture in memory needs no loading, and one
// with an address has no texture yet. The name is set in both cases.
struct Picture {
    std::shared_ptr<Texture2D> texture;  // none: loaded from `address`
    std::string address;
    std::string name;
};

// Sorts the source into three cases: empty means the built-in painting, text without "://" is a
// local path decoded at once, and the rest is kept as an address without fetching it. The builder
// must have been given painting kPaintingId, or the empty case has nothing to show.
Picture ChoosePicture(const std::string& image, const puzzles::StageBuilder& builder) {
    Picture p;
    if (image.empty()) {
        p.texture = builder.paintings().of(kPaintingId);
    } else if (image.find("://") == std::string::npos) {
        PngDecodeResult loaded = load_png(image);
        if (loaded) {
            p.texture = loaded.texture;
        } else {
            // Fetched again at the first generation, which tells the user what went wrong.
            std::error_code ec;
            // The path is made absolute now, so a later change of working directory does not alter
            // what it points to. The error_code overload reports failure instead of throwing, and
            // the path is then used as it was given.
            const std::filesystem::path full = std::filesystem::absolute(image, ec);
            p.address = "file://" + (ec ? image : full.string());
            p.name = name_from_address(p.address);
            return p;
        }
    } else {
        p.address = image;
        p.name = name_from_address(image);
    }
    // An address already got its name above, so this covers just the painting and the decoded
    // file.
    if (p.texture) p.name = p.texture->name();
    return p;
}

}  // namespace

// Builds bottom up, since later parts take pointers to earlier ones: pictures and ready-made
// puzzles, then the generator, the UI, the components that use both, and last the listeners. An
// empty image_source selects the built-in painting.
void build_generation_scene(Engine& engine, const std::string& image_source) {
    Scene& scene = engine.scene();
    // Paired with end_load at the end. All objects and the links between them are made between the
    // two calls, so an early return added here would leave the load open.
    scene.begin_load();

    // Only the paintings this screen shows: its own and those of the ready-made puzzles.
    constexpr int kReadyMadeStages[] = {0, 7, 14};
    // Collected from the stage list, so a stage added to kReadyMadeStages gets its painting drawn
    // without another change. The builder has no other paintings than these.
    std::vector<int> painting_ids{kPaintingId};
    for (int stage : kReadyMadeStages) painting_ids.push_back(puzzles::paint_id(stage));
    puzzles::StageBuilder builder({}, puzzles::draw_stage_paintings({}, std::move(painting_ids)));
    const Picture picture = ChoosePicture(image_source, builder);

    Camera& camera = build_game_camera(scene);

    // Ready-made puzzles for the chooser: three stages' cuts, hidden until chosen.
    auto& library = scene.create_object("ReadyMadePuzzles");
    std::vector<ChoosePuzzleFromList::Puzzles> ready;
    for (int stage : kReadyMadeStages) {
        SceneObject& root = builder.build_puzzle(scene, &library.transform(), stage);
        auto* controller = root.get_component<PuzzleController>();
        // Relies on the builder making the background the first child of the puzzle's root.
        // Another child in front of it would be handed to the chooser as the background.
        Renderer* bg = root.transform().child(0).object().get_component<Renderer>();
        // The order here is the order in which the arrow buttons step through the puzzles, as they
        // count on the index.
        ready.push_back({controller, bg});
    }

    // The play area.
    auto& managers = scene.create_object("Managers");
    // Only the status is used: there is no stage flow on this screen.
    managers.add_component<GameManager>().set_enabled(false);
    auto& generator_object = scene.create_object("PuzzleGenerator");
    PuzzleGenerator_Runtime& generator = generator_object.add_component_with<PuzzleGenerator_Runtime>(
        [&](PuzzleGenerator_Runtime& g) {
            puzzles::TabShapes tabs;
            g.subElement = tabs.get(kTabBase).texture;
            g.elementBaseSize = kTabBase;
            g.assembledMaterial = std::make_shared<Material>("assembled");
            // Must equal the sliders' starting value. Their listeners run on a change, so an
            // untouched slider would not correct a different number here.
            g.cols = g.rows = kDefaultGrid;
            g.anchoring = PuzzleAnchor::Center;
            g.pixelsPerUnit = 100;
            g.decomposeToBottom = true;
            // The area for loose pieces uses the same constants as the stage puzzles. The
            // automatic offset is switched off below so that the given one stays in force.
            g.verticalAreasSize = puzzles::kVerticalAreasSize;
            g.verticalAreaOffset = puzzles::kVerticalAreaOffset;
            g.autoVerticalAreaOffset = false;
        });

    // ---- UI
    auto& view = scene.create_object("GenerationView");
    design_canvas(view, 0);
    view.add_component<RectTransform>();
    Transform& v = view.transform();

    auto& top = Bar(scene, "TopBar", v, 150, true);
    // Positions count from the bar's centre on a 900 wide canvas: pieces take -410 to -110, time
    // -90 to 130 and the menu button 205 to 425. Widening one means checking its neighbours.
    auto& pieces_obj = ui(scene, "PiecesLeft", top.transform(), {-260, 0}, {300, 80});
    RichText& pieces_text = pieces_obj.add_component_with<RichText>([](RichText& r) {
        r.text = "0/0";
        r.font_size = 52;
        r.alignment = TextAlignment::Center;
    });
    auto& elapsed_obj = ui(scene, "ElapsedTime", top.transform(), {20, 0}, {220, 80});
    RichText& elapsed_text = elapsed_obj.add_component_with<RichText>([](RichText& r) {
        r.text = "0:00";
        r.font_size = 52;
        r.alignment = TextAlignment::Center;
    });
    Button& menu = TextButton(scene, names::Menu, top.transform(), {315, 0}, {220, 110}, "MENU", kCalm);

    // Hangs from the top edge: centred 200 down and 90 high, it covers 155 to 245, just under the
    // 150 high top bar. It stays empty until GenerationScreen writes to it.
    Label& message = label(ui(scene, "Message", v, {0, -200}, {860, 90}, {0.5f, 1}), "", 34, kInk, true);

    auto& bottom = Bar(scene, "BottomBar", v, 260, false);
    Transform& b = bottom.transform();
    // The four controls cover -430 to -340, -310 to 10, 40 to 320 and 340 to 430, which leaves
    // gaps of 30, 30 and 20 and stays within the canvas's half width of 450.
    Button& previous = IconButton(scene, "PreviousPuzzle", b, {-385, 20}, {90, 140}, art::make_left_arrow(90, 140));
    Button& generate = TextButton(scene, names::Generate, b, {-150, 20}, {320, 130}, "GENERATE", kAccent);
    Button& shuffle = TextButton(scene, names::Shuffle, b, {180, 20}, {280, 130}, "SHUFFLE", kCalm);
    Button& next = IconButton(scene, "NextPuzzle", b, {385, 20}, {90, 140}, art::make_right_arrow(90, 140));
    label(ui(scene, "Hint", b, {0, -95}, {860, 50}), "Drag the pieces onto the picture", 30, {1, 1, 1, 0.8f});

    // The generation panel: sizes and the saved list.
    auto& panel = ui(scene, "GenerationPanel", v, {0, 60}, {820, 1000});
    image(panel, art::make_panel(820, 1000));
    Transform& p = panel.transform();
    label(ui(scene, "PanelTitle", p, {0, 420}, {760, 80}), "New puzzle", 54, kInk, true);
    // Filled by GridSlider through its last parameter. RuntimeGeneration takes both further down,
    // so the sliders have to be built first.
    Label* cols_value = nullptr;
    Label* rows_value = nullptr;
    Slider& cols_slider = GridSlider(scene, names::ColsSlider, names::ColsValue, p, 280, "Columns", &cols_value);
    Slider& rows_slider = GridSlider(scene, names::RowsSlider, names::RowsValue, p, 120, "Rows", &rows_value);
    label(ui(scene, "SavedCaption", p, {0, 0}, {760, 60}), "Saved puzzles", 40, kInk, true);
    auto& list = ui(scene, "SavedList", p, {0, -230}, {720, 400});
    image(list, nullptr, {0.9f, 0.92f, 0.95f, 1});
    // Entries scrolled beyond the 400 high list are clipped here instead of being drawn over the
    // rest of the panel.
    list.add_component<RectMask>();
    auto& content = ui(scene, names::ListContent, list.transform(), {0, 0}, {kListWidth, 400}, {0.5f, 1});
    // Anchor and pivot both lie on the top edge, so content that grows taller extends downward and
    // the first entry stays at the top of the view.
    content.get_component<RectTransform>()->pivot = {0.5f, 1};
    ScrollView& scroll = list.add_component_with<ScrollView>(
        [&](ScrollView& s) { s.content = content.get_component<RectTransform>(); });
    label(ui(scene, "SavedHint", p, {0, -455}, {760, 50}), "A puzzle left unfinished at quit is kept here", 28,
          {kInk.r, kInk.g, kInk.b, 0.7f});
    // The template is the picture's thumbnail at the list's left edge, its face and caption
    // to the right of it; a press on the face reaches the thumbnail's button.
    auto& entry = ui(scene, "SavedEntryTemplate", p, {0, 0}, {kEntryHeight, kEntryHeight}, {0, 1});
    // With the pivot on the left edge and the anchor at the parent's left, an x of 0 puts the
    // thumbnail flush with the list's edge.
    entry.get_component<RectTransform>()->pivot = {0, 0.5f};
    // The box is square but pictures need not be, so the thumbnail is fitted inside it without
    // distortion.
    image(entry, nullptr).preserve_aspect = true;
    entry.add_component<Button>();
    // 680 - 120 - 16 = 544. The 16 is split into a gap of 12 after the thumbnail and 4 left free
    // at the right end.
    constexpr float face_width = kListWidth - kEntryHeight - 16;
    // The x is measured from the thumbnail's centre: 60 to its edge, 12 of gap and half the face,
    // 272, make 344.
    auto& face = ui(scene, "Face", entry.transform(), {kEntryHeight / 2 + 12 + face_width / 2, 0},
                    {face_width, kEntryHeight - 12});
    image(face, art::make_button(static_cast<int>(face_width), static_cast<int>(kEntryHeight - 12), kCalm));
    label(ui(scene, "Label", face.transform(), {0, -6}, {face_width - 30, kEntryHeight - 12}), "", 40, Color::white(),
          true);
    // Just a pattern for LoadGeneratedPuzzles, so the template itself must not show in the panel.
    entry.set_active(false);

    // Created active; GenerationScreen receives it below and is the one to show or hide it.
    auto& overlay = ui(scene, "CompleteOverlay", v, {0, 120}, {900, 220});
    image(overlay, nullptr, {0.05f, 0.06f, 0.1f, 0.6f}).raycast_target = false;
    label(ui(scene, "Label", overlay.transform(), {0, 0}, {860, 200}), "COMPLETE!", 110, {1.0f, 0.85f, 0.35f, 1}, true);

    // ---- Components
    auto& play = scene.create_object("GameController");
    GameController& gc = play.add_component_with<GameController>([&](GameController& g) {
        g.gameCamera = &camera;
        g.piecesLeftUI = &pieces_text;
        g.elapsedTimeUI = &elapsed_text;
    });
    auto& screen_object = scene.create_object("GenerationScreen");
    // Exactly one of image and pathToImage is set, as ChoosePicture fills one or the other. An
    // address is therefore loaded by this component, not during the scene build.
    RuntimeGeneration& runtime = screen_object.add_component_with<RuntimeGeneration>([&](RuntimeGeneration& r) {
        r.image = picture.texture;
        r.pathToImage = picture.address;
        r.puzzleGenerator = &generator;
        r.gameController = &gc;
        r.cols = cols_value;
        r.rows = rows_value;
        r.shuffleButton = &shuffle;
    });
    GenerationScreen& screen = screen_object.add_component_with<GenerationScreen>([&](GenerationScreen& s) {
        s.gameController = &gc;
        s.puzzleGenerator = &generator;
        s.completeOverlay = &overlay;
        s.messageLabel = &message;
    });
    // A picture known just by its address has no pixels yet, so a blank panel stands in for it. It
    // still gets the picture's name on the next line.
    auto thumbnail = picture.texture ? sprite_of(picture.texture) : sprite_of(art::make_panel(64, 64));
    thumbnail->name = picture.name;
    screen_object.add_component_with<LoadGeneratedPuzzles>([&](LoadGeneratedPuzzles& l) {
        l.generationUI = panel.get_component<RectTransform>();
        l.generationProcessor = &runtime;
        l.buttonTemplate = entry.get_component<RectTransform>();
        l.scroll = &scroll;
        l.sourceImages = {thumbnail};
    });
    ChoosePuzzleFromList& chooser = screen_object.add_component_with<ChoosePuzzleFromList>([&](ChoosePuzzleFromList& c) {
        c.gameController = &gc;
        c.puzzlePosition = puzzles::kPuzzleRootPosition;
        c.puzzles = ready;
    });
    // Set late because the chooser is made after the screen. Until this line the screen's chooser
    // is not set, so its setup above must not depend on it.
    screen.chooser = &chooser;

    // Scene wiring of the controls.
    const Ref<RuntimeGeneration> gen_ref(&runtime);
    const Ref<ChoosePuzzleFromList> chooser_ref(&chooser);
    const Ref<GenerationScreen> screen_ref(&screen);
    const Ref<SceneObject> panel_ref(&panel), list_ref(&list);
    cols_slider.on_value_changed.add_listener([gen_ref](float value) {
        if (gen_ref) gen_ref->SetCols(value);
    });
    rows_slider.on_value_changed.add_listener([gen_ref](float value) {
        if (gen_ref) gen_ref->SetRows(value);
    });
    generate.on_click.add_listener([gen_ref] {
        if (gen_ref) gen_ref->GeneratePuzzle();
    });
    // Toggles on the panel's own active flag. Opening also switches the saved list on, since it
    // can be hidden separately from the panel; closing leaves the list's flag alone.
    menu.on_click.add_listener([panel_ref, list_ref] {
        if (!panel_ref || !list_ref) return;
        const bool open = !panel_ref->active_self();
        panel_ref->set_active(open);
        if (open) list_ref->set_active(true);
    });
    // The index is passed on unclamped: at puzzle 0 this asks for -1, and the next button can
    // likewise ask for one past the last. ShowReadyMade has to settle both ends.
    previous.on_click.add_listener([screen_ref, chooser_ref] {
        if (screen_ref && chooser_ref) screen_ref->ShowReadyMade(chooser_ref->activePuzzle - 1);
    });
    next.on_click.add_listener([screen_ref, chooser_ref] {
        if (screen_ref && chooser_ref) screen_ref->ShowReadyMade(chooser_ref->activePuzzle + 1);
    });

    // The guide, for a first-time user only.
    if (!PreferenceStore::instance().has_key(names::GuideShownKey)) {
        auto& guide = ui(scene, "Guide", v, {0, 0}, {0, 0});
        guide.get_component<RectTransform>()->stretch();
        auto& dim = stretched(scene, "GuideBackground", guide.transform());
        image(dim, nullptr, {0.05f, 0.06f, 0.1f, 0.45f});
        auto& window = ui(scene, "GuideWindow", guide.transform(), {0, -330}, {840, 380});
        image(window, art::make_panel(840, 380)).raycast_target = false;
        // Gives the animation one alpha for the window and its children, so text and speaker fade
        // in together with the panel.
        window.add_component<CanvasGroup>();
        auto pop = std::make_shared<AnimationClip>();
        pop->name = "PopIn";
        pop->length = 0.3f;
        // The window grows from 85 % of its size while fading in from fully transparent, over 0.3
        // seconds.
        pop->scale_from = {0.85f, 0.85f, 1};
        pop->alpha_from = 0;
        window.add_component_with<Animation>([&](Animation& a) { a.clip = pop; });
        auto& speaker = ui(scene, "Speaker", window.transform(), {-300, 20}, {170, 210});
        Image& speaker_image = image(speaker, nullptr);
        speaker_image.raycast_target = false;
        speaker_image.preserve_aspect = true;
        Label& text = label(ui(scene, "GuideText", window.transform(), {90, 20}, {590, 300}), "", 36, kInk);
        text.alignment = TextAlignment::Left;
        // A child of the guide, not of the window, so the pop-in does not scale or fade it. It
        // spans y -615 to -505 and overlaps the window's lower edge, at -520, by 15.
        Button& guide_next = TextButton(scene, names::DialogNext, guide.transform(), {290, -560}, {240, 110}, "NEXT", kAccent);
        guide.add_component_with<SimpleDialog>([&](SimpleDialog& d) {
            d.messageWindow = &window;
            d.messageCharacter = &speaker_image;
            d.messageText = &text;
            d.backgroundPanel = &dim;
            d.nextButton = &guide_next;
            // The messages below pick the speaker by position in this list, so their characterId
            // of 0 means the hand.
            d.characters = {sprite_of(art::make_tutorial_hand(128, 160))};
            // The parentheses around the last entry mark two adjacent literals that join into one
            // message; a comma between them would make a fourth.
            const char* lines[] = {
                "Welcome to the puzzle maker! Drag a piece onto the picture: close to its place, it snaps home.",
                "MENU opens the sizes: choose the columns and rows on the sliders, then GENERATE cuts the picture anew.",
                ("SHUFFLE scatters the loose pieces again, the arrows bring ready-made puzzles, and MENU lists "
                 "the puzzles you saved."),
            };
            for (const char* line : lines) {
                SimpleDialog::DialogMessage m;
                m.text = line;
                m.delay = -1;
                m.characterId = 0;
                d.messages.push_back(std::move(m));
            }
            // Has to follow the loop, as back() needs a filled list and must be the final message.
            // Messages added later belong inside the array, or the key is written too early.
            d.messages.back().startAction.add_listener(
                [] { PreferenceStore::instance().set_int(names::GuideShownKey, 1); });
        });
        // Taken after the component was added, since the lookup would find nothing before that.
        const Ref<SimpleDialog> dialog_ref(guide.get_component<SimpleDialog>());
        guide_next.on_click.add_listener([dialog_ref] {
            if (dialog_ref) dialog_ref->NextMessage();
        });
    }

    scene.end_load();
}

}  // namespace content
