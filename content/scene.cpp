// The one scene of the game: managers, the game camera, the play controller, the tutorial
// hand, the stage-clear effect, the 40 stage puzzles, the three screens and the consent
// popup. Screens are laid out on the 900 x 1600 design canvas.
#include "content/scene.hpp"

#include "content/ui_kit.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/art/paintings.hpp"
#include "content/art/ui_art.hpp"
#include "content/puzzles/stage_layout.hpp"
#include "content/puzzles/stage_puzzles.hpp"
#include "content/scene_pages.hpp"
#include "engine/app/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/GameSettings.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/ads/SocialSDK.hpp"
#include "game/consent/FitTextHeight.hpp"
#include "game/consent/HyperLink.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/FingerGuide.hpp"
#include "game/flow/screens/BackHomeButton.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/NextStageButton.hpp"
#include "game/flow/screens/PreviousStageButton.hpp"
#include "game/flow/screens/ResultNextButton.hpp"
#include "game/flow/screens/ResultView.hpp"
#include "game/flow/screens/SafeAreaAdjuster.hpp"
#include "game/flow/screens/SettingButton.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "game/flow/screens/TitleView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/puzzle/model/PuzzleController.hpp"
#include "game/puzzle/play/CameraController.hpp"
#include "game/puzzle/play/CameraControllerCommon.hpp"
#include "game/puzzle/play/GameController.hpp"

namespace content {

namespace {

using namespace engine;
using namespace content::kit;
namespace art = content::art;
namespace puzzles = content::puzzles;

// Handed to image() with no picture, so this colour alone fills the whole title screen.
constexpr Color kTitleBackdrop{0.98f, 0.95f, 0.89f, 1};

// Layout sizes in design units, shared by the title and result screens.
constexpr int kPictureSide = 600;       // the stage picture
// The picture plus a border on both sides: 600 + 2 * 40 = 680. Change it together with
// kPictureSide and kFrameBorder, because frames() sizes its objects with this one but draws the
// frame art from the other two.
constexpr int kFrameSide = 680;         // the frame around it
constexpr int kFrameBorder = 40;
constexpr int kStarSide = 110;          // result stars
constexpr int kIconSide = 110;          // the in-game home icon
// Between star centres: 110-wide stars at -130, 0 and 130 leave 20 units between neighbours.
constexpr float kStarSpacing = 130;
// At x -395 and 395 an arrow 90 wide reaches from 350 to 440 units off centre, which fits between
// the frame's edge at 340 and the design view's edge at 450.
constexpr Vector2 kArrowSize{90, 140};  // the title's stage arrows
constexpr Vector2 kMainButtonSize{440, 150};

// Adds a RichText to an existing object and returns it, so a caller can keep its address for
// wiring or change it further, as build_popup does for the main text.
RichText& rich(SceneObject& o, const std::string& text, float size, Color c,
               TextAlignment align = TextAlignment::Center) {
    return o.add_component_with<RichText>([&](RichText& r) {
        r.text = text;
        r.font_size = size;
        r.color = c;
        r.alignment = align;
    });
}

// Makes a top-level canvas object. The enabled flag switches only the Canvas component; the object
// itself stays active. Callers pass false for all four canvases and hand the pointer received
// through out to a manager or the popup. A null out is allowed and skipped.
SceneObject& canvas(Scene& scene, const std::string& name, int order, bool enabled, Canvas** out) {
    auto& o = scene.create_object(name);
    Canvas& c = design_canvas(o, order);
    c.set_enabled(enabled);
    o.add_component<RectTransform>();
    if (out) *out = &c;
    return o;
}

// A rounded button with a caption, its behaviour B animating its press.
template <class B>
SceneObject& button(Scene& scene, const std::string& name, Transform& parent, Vector2 pos, Vector2 size,
                    const std::string& caption, Color colour) {
    // The art is drawn at the button's own size, cut to whole pixels, so it is not scaled. The
    // caption is a child of the same size with its font at 0.42 of the height: 63 for a main
    // button 150 high. B needs nothing but a default constructor here, as no fields are set on it.
    auto& o = ui(scene, name, parent, pos, size);
    image(o, art::make_button(static_cast<int>(size.x), static_cast<int>(size.y), colour));
    o.add_component<CanvasGroup>();
    o.add_component<B>();
    auto& text = ui(scene, "Label", o.transform(), {0, 0}, size);
    label(text, caption, size.y * 0.42f, Color::white(), true);
    return o;
}

// The four frames stacked on one spot, drawn in the order given.
std::vector<Image*> frames(Scene& scene, const std::string& prefix, Transform& parent, Vector2 pos,
                           std::initializer_list<art::FrameStyle> styles) {
    // The result keeps the order of styles, not of the enum, and callers pick frames by position.
    // A change to a caller's list must be matched where it indexes the result.
    std::vector<Image*> out;
    for (art::FrameStyle style : styles) {
        // Indexed by the enum's value, so the names must stay in the order in which
        // art::FrameStyle declares its styles, and a new style needs an entry here.
        static const char* const kNames[] = {"Gold", "Silver", "Bronze", "Empty"};
        auto& o = ui(scene, prefix + kNames[static_cast<int>(style)], parent, pos, {kFrameSide, kFrameSide});
        Image& i = image(o, art::make_frame(style, kPictureSide, kPictureSide, kFrameBorder));
        // The frame is larger than the picture and lies over it, so it must not catch pointer
        // hits.
        i.raycast_target = false;
        out.push_back(&i);
    }
    return out;
}

// Three filled stars, each over an empty slot, in an arc.
std::vector<Ref<Image>> stars(Scene& scene, const std::string& prefix, Transform& parent, float y) {
    // Only the filled stars are returned, left to right. The empty slots get no reference and stay
    // as they are, so a view that hides a filled star uncovers the slot beneath it.
    std::vector<Ref<Image>> out;
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the parent: i = 0, 1, 2 gives x = -130, 0, 130. The middle star sits
        // 20 units lower, so for y = -260 the three heights are -260, -280, -260.
        const float x = (static_cast<float>(i) - 1) * kStarSpacing;
        const float dy = i == 1 ? -20.0f : 0.0f;
        auto& slot = ui(scene, prefix + "Slot" + std::to_string(i + 1), parent, {x, y + dy}, {kStarSide, kStarSide});
        image(slot, art::make_empty_star(kStarSide, kStarSide)).raycast_target = false;
        auto& star = ui(scene, prefix + std::to_string(i + 1), parent, {x, y + dy}, {kStarSide, kStarSide});
        Image& s = image(star, art::make_filled_star(kStarSide, kStarSide));
        s.raycast_target = false;
        out.emplace_back(&s);
    }
    return out;
}

// What the screen builders leave for build_game_scene to wire into managers and controllers. The
// pointers own nothing; they refer to components held by scene objects. Each is null until its
// builder has run, so read them only after that.
struct Screens {
    Canvas* title = nullptr;
    Canvas* in_game = nullptr;
    Canvas* result = nullptr;
    CanvasGroup* title_panel = nullptr;
    CanvasGroup* home_group = nullptr;
    Label* stage_number = nullptr;
    RichText* pieces_left = nullptr;
    RichText* elapsed = nullptr;
    SettingButton* setting_button = nullptr;
};

// Builds the stage selection screen. Elements come first and TitleView last, because its fields
// point at them. The settings button stays without its target here, since the settings page is
// built later; build_game_scene fills that in.
void build_title(Scene& scene, Screens& s, const std::shared_ptr<Sprite>& first_picture) {
    auto& root = canvas(scene, "StageSelectView", 0, false, &s.title);
    auto& backdrop = stretched(scene, "Backdrop", root.transform());
    image(backdrop, nullptr, kTitleBackdrop);
    // The safe area and all it holds hang under the backdrop, so this one group covers the entire
    // screen. UIManager receives it as titlePanelCanvasGroup.
    s.title_panel = &backdrop.add_component<CanvasGroup>();
    auto& safe = stretched(scene, "SafeArea", backdrop.transform());
    safe.add_component<SafeAreaAdjuster>();
    auto& t = safe.transform();

    label(ui(scene, "Title", t, {0, -140}, {860, 140}, {0.5f, 1}), std::string(GameSettings::ProductName), 84, kInk, true);
    auto& picture = ui(scene, "StagePicture", t, {0, 130}, {kPictureSide, kPictureSide});
    Image& painting = image(picture, nullptr);
    painting.sprite = first_picture;
    painting.raycast_target = false;
    // Gold comes last and so is drawn on top. The indices 0 to 3 used for the TitleView fields
    // below follow this list.
    const std::vector<Image*> frame = frames(scene, "PictureFrame", t, {0, 130},
                                             {art::FrameStyle::Empty, art::FrameStyle::Bronze,
                                              art::FrameStyle::Silver, art::FrameStyle::Gold});
    std::vector<Ref<Image>> star = stars(scene, "Star", t, -260);
    auto& prev = ui(scene, "PrevArrow", t, {-395, 130}, kArrowSize);
    image(prev, art::make_left_arrow(static_cast<int>(kArrowSize.x), static_cast<int>(kArrowSize.y)));
    prev.add_component<CanvasGroup>();
    prev.add_component<PreviousStageButton>();
    auto& next = ui(scene, "NextArrow", t, {395, 130}, kArrowSize);
    image(next, art::make_right_arrow(static_cast<int>(kArrowSize.x), static_cast<int>(kArrowSize.y)));
    next.add_component<CanvasGroup>();
    next.add_component<NextStageButton>();
    Label& stage = label(ui(scene, "StageLabel", t, {0, -400}, {600, 90}), "STAGE1", 60, kInk, true);
    button<StageSelectButton>(scene, "PlayButton", t, {0, -560}, kMainButtonSize, "PLAY", kAccent);
    // Anchored to the top-right corner: an offset of -80 with a side of 100 leaves 30 units to
    // both edges.
    auto& settings = ui(scene, "SettingsButton", t, {-80, -80}, {100, 100}, {1, 1});
    image(settings, art::make_gear_icon(100, 100, kInk));
    settings.add_component<CanvasGroup>();
    s.setting_button = &settings.add_component<SettingButton>();

    // The callback captures locals by reference and moves star out, so star must not be used after
    // this call.
    root.add_component_with<TitleView>([&](TitleView& v) {
        v.backgroundCanvas = s.title_panel;
        v.puzzleImage = &painting;
        v.currentStageTMP = &stage;
        v.emptyFrame = frame[0];
        v.bronzeFrame = frame[1];
        v.silverFrame = frame[2];
        v.goldFrame = frame[3];
        v.stargather = std::move(star);
    });
}

// Builds the bar and gauge above the board. The design view has 100 units per world unit, so the
// bar's height of 150 matches kLabelStripHeight, 1.5 world units, and ends at world y 8.0, above
// the picture's top at 7.7.
void build_in_game(Scene& scene, Screens& s) {
    auto& root = canvas(scene, "InGameView", 1, false, &s.in_game);
    auto& safe = stretched(scene, "SafeArea", root.transform());
    safe.add_component<SafeAreaAdjuster>();
    auto& t = safe.transform();

    // The anchors set below replace the single top-centre one and span the parent's width, so the
    // width of 0 means exactly as wide as the parent. The offset of -75 is half the height, which
    // puts the bar's upper edge on the parent's.
    auto& bar = ui(scene, "TopBar", t, {0, -75}, {0, 150}, {0.5f, 1});
    bar.get_component<RectTransform>()->anchor_min = {0, 1};
    bar.get_component<RectTransform>()->anchor_max = {1, 1};
    image(bar, nullptr, {0.12f, 0.14f, 0.2f, 0.78f}).raycast_target = true;
    auto& b = bar.transform();

    label(ui(scene, "StageCaption", b, {-340, 28}, {180, 50}), "STAGE", 34, {1, 1, 1, 0.75f});
    s.stage_number = &label(ui(scene, "StageNumber", b, {-340, -22}, {180, 64}), "1", 56, Color::white(), true);
    s.pieces_left = &rich(ui(scene, "PiecesLeft", b, {-60, 0}, {280, 80}), "0/0", 56, Color::white());
    s.elapsed = &rich(ui(scene, "ElapsedTime", b, {170, 0}, {220, 80}), "00:00", 52, Color::white());
    auto& home = ui(scene, "HomeButton", b, {360, 0}, {kIconSide, kIconSide});
    image(home, art::make_home_icon(kIconSide, kIconSide));
    s.home_group = &home.add_component<CanvasGroup>();
    home.add_component<BackHomeButton>();

    // Stretched like the bar. Centred 162 units down and 18 high, it covers 153 to 171, between
    // the bar's end at 150 and the picture's top at 180 when the safe area is the full view.
    auto& track = ui(scene, "GaugeTrack", t, {0, -162}, {0, 18}, {0.5f, 1});
    track.get_component<RectTransform>()->anchor_min = {0, 1};
    track.get_component<RectTransform>()->anchor_max = {1, 1};
    image(track, nullptr, {0.12f, 0.14f, 0.2f, 0.35f}).raycast_target = false;
    auto& gauge = stretched(scene, "PieceGauge", track.transform());
    // No pointer to the gauge is kept in Screens; the tag is what identifies it, so it must stay
    // on the object that carries the filled image.
    gauge.set_tag(PuzzleController::GaugeTag);
    Image& g = image(gauge, nullptr, kAccent);
    g.filled = true;
    g.fill_method = ImageFill::Horizontal;
    g.raycast_target = false;
    // Horizontal fill starts at nothing, matching a puzzle with no piece placed.
    g.set_fill_amount(0);
}

// Builds the stage-clear screen in the same order as the title: elements first, then the
// ResultView that points at them. The dimming layer hangs on the canvas rather than the safe area,
// so it also covers the margins outside it.
void build_result(Scene& scene, Screens& s, const std::shared_ptr<Sprite>& first_picture) {
    auto& root = canvas(scene, "ResultView", 2, false, &s.result);
    auto& dim = stretched(scene, "Dim", root.transform());
    image(dim, nullptr, {0.05f, 0.06f, 0.1f, 0.55f});
    auto& safe = stretched(scene, "SafeArea", root.transform());
    safe.add_component<SafeAreaAdjuster>();
    auto& t = safe.transform();
    label(ui(scene, "Clear", t, {0, -250}, {800, 140}, {0.5f, 1}), "STAGE CLEAR!", 80, Color::white(), true);
    auto& picture = ui(scene, "ResultPicture", t, {0, 90}, {kPictureSide, kPictureSide});
    Image& painting = image(picture, nullptr);
    painting.sprite = first_picture;
    painting.raycast_target = false;
    // There is no empty frame here, so index 0 is bronze, whereas on the title screen index 0 is
    // the empty one.
    const std::vector<Image*> frame = frames(scene, "ResultFrame", t, {0, 90},
                                             {art::FrameStyle::Bronze, art::FrameStyle::Silver, art::FrameStyle::Gold});
    std::vector<Ref<Image>> star = stars(scene, "ResultStar", t, -300);
    button<ResultNextButton>(scene, "NextButton", t, {0, -520}, kMainButtonSize, "NEXT", kAccent);

    root.add_component_with<ResultView>([&](ResultView& v) {
        v.resultPuzzlePainting = &painting;
        v.bronzeFrame = frame[0];
        v.silverFrame = frame[1];
        v.goldFrame = frame[2];
        v.stargather = std::move(star);
    });
}

// Builds the consent popup on canvas order 10, above the three screens at 0 to 2. Its text objects
// start blank and are handed to the Popup component, which also receives the canvas.
void build_popup(Scene& scene) {
    Canvas* view = nullptr;
    auto& root = canvas(scene, "PrivacyPolicyView", 10, false, &view);
    auto& overlay = stretched(scene, "Background", root.transform());
    Image& background = image(overlay, nullptr, {0.05f, 0.06f, 0.1f, 0.6f});
    auto& panel = ui(scene, "Panel", root.transform(), {0, 0}, {800, 980});
    image(panel, art::make_panel(800, 980)).raycast_target = false;
    CanvasGroup& group = panel.add_component<CanvasGroup>();
    auto& p = panel.transform();

    auto& main = ui(scene, "MainText", p, {0, 250}, {680, 380});
    RichText& main_text = rich(main, "", 38, kInk, TextAlignment::Left);
    // HyperLink sits on this object, so the text has to receive pointer hits.
    main_text.raycast_target = true;
    main.add_component<HyperLink>();
    RichText& sub_text = rich(ui(scene, "SubText", p, {0, -150}, {680, 110}), "", 32, kInk);
    auto& agree = ui(scene, "NextButton", p, {0, -370}, {440, 140});
    image(agree, art::make_button(440, 140, kAccent));
    Button& agree_button = agree.add_component<Button>();
    RichText& agree_label = rich(ui(scene, "Label", agree.transform(), {0, 0}, {440, 140}), "", 46, Color::white());

    // A separate top-level object, not a child of the popup's canvas, so the component does not
    // depend on that canvas being enabled.
    auto& holder = scene.create_object("Popup");
    holder.add_component_with<PrivacyAgreement::Popup>([&](PrivacyAgreement::Popup& popup) {
        popup.background = &background;
        popup.canvasGroup = &group;
        popup.mainText = &main_text;
        popup.subText = &sub_text;
        popup.nextButtonLabel = &agree_label;
        popup.nextButton = &agree_button;
        popup.privacyPolicyView = view;
    });
}

}  // namespace

Camera& build_game_camera(Scene& scene) {
    auto& camera_object = scene.create_object("Main Camera");
    camera_object.set_tag(Camera::kMainCameraTag);
    camera_object.transform().set_position(puzzles::kCameraPosition);
    Camera& camera = camera_object.add_component_with<Camera>([](Camera& c) {
        c.orthographic = true;
        c.orthographic_size = puzzles::kCameraOrthographicSize;
        c.background_color = kWorldBackdrop;
        c.clear_flags = CameraClearFlags::SolidColor;
        // The camera stands at z -300, so the puzzle background at depth 5 is 305 units away and
        // well within range.
        c.far_clip_plane = 1000;
    });
    camera_object.add_component<CameraController>();
    camera_object.add_component<Project::Scripts::Tools::Common::CameraControllerCommon>();
    return camera;
}

// Builds everything between begin_load and end_load. The order follows the references: world
// objects and screens exist before the managers and the play controller that point at them.
void build_game_scene(Engine& engine) {
    Scene& scene = engine.scene();
    scene.begin_load();

    // World: camera, stage puzzles, tutorial hand, clear effect.
    Camera& camera = build_game_camera(scene);
    // Dereferenced unchecked: this relies on build_game_camera having added the CameraController.
    CameraController& camera_script = *camera.object().get_component<CameraController>();

    const puzzles::StageLayout layout;
    // Drawn once here and passed on, so the puzzles and the screen sprites share the same
    // textures. The build_stage_root overload without paintings would draw its own set.
    const puzzles::StagePaintings paintings = puzzles::draw_stage_paintings(layout);
    SceneObject& stage_root = puzzles::build_stage_root(scene, layout, paintings);
    std::vector<std::shared_ptr<Sprite>> pictures;
    // Entry k holds painting k + 1. With paint_id = i mod 20 + 1, stage index 22 shows painting 3,
    // which is pictures[2].
    for (int id = 1; id <= art::kPaintingCount; ++id) pictures.push_back(sprite_of(paintings.of(id)));

    auto& hand = scene.create_object("TutorialHand");
    // The camera looks along +z, so z -10 puts the hand in front of the pieces at z 0.
    hand.transform().set_position({puzzles::kBoardCenter.x, puzzles::kBoardCenter.y, -10});
    // In image pixels. Divided by the image size below, it becomes the sprite's pivot, so the
    // object's position is where the finger points. The size 128 x 160 must agree in all three
    // places.
    const Vector2 tip = art::tutorial_hand_fingertip(128, 160);
    hand.add_component_with<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = sprite_of(art::make_tutorial_hand(128, 160), {tip.x / 128.0f, tip.y / 160.0f});
        r.color = Color::clear();  // invisible until the fade-in
        r.sorting_order = 10;
    });
    hand.add_component<FingerGuide>();

    auto& effect_object = scene.create_object("StageClearEffect");
    effect_object.transform().set_position({puzzles::kBoardCenter.x, puzzles::kBoardCenter.y, -50});
    ParticleEffect& effect = effect_object.add_component_with<ParticleEffect>([](ParticleEffect& e) {
        e.particle_count = 90;
        e.start_speed = 6;
        e.start_color = {1.0f, 0.82f, 0.3f, 1};
        e.end_color = {1.0f, 0.45f, 0.55f, 0};
        e.start_size = 0.32f;
        e.lifetime = 1.6f;
    });
    // Kept inactive until a stage is cleared; the play controller gets a pointer to the effect
    // below.
    effect_object.set_active(false);

    // Screens and the popup.
    Screens screens;
    build_title(scene, screens, pictures.front());
    build_in_game(scene, screens);
    build_result(scene, screens, pictures.front());
    build_popup(scene);
    PagesAndAds pages;
    build_pages_and_ads(scene, &pages);
    // Second half of the settings button's wiring, possible only now that both the title screen
    // and the pages exist.
    screens.setting_button->settingView = pages.settingView;
    screens.setting_button->settingPanelGroup = pages.settingGroup;

    // Managers.
    auto& managers = scene.create_object("Managers");
    managers.add_component<GameManager>();
    managers.add_component_with<StageManager>([&](StageManager& m) {
        // Child i of this transform is the puzzle root of stage i, so nothing else may be parented
        // under it.
        m.stageTransform = &stage_root.transform();
        m.completePuzzleSprite = pictures;
    });
    managers.add_component<AchievementManager>();
    managers.add_component_with<UIManager>([&](UIManager& m) {
        m.stageSelectView = screens.title;
        m.inGameView = screens.in_game;
        m.resultView = screens.result;
        m.titlePanelCanvasGroup = screens.title_panel;
        m.inGameBackButton = screens.home_group;
    });
    managers.add_component<AnalyticsManager>();
    managers.add_component<SocialSDK>();
    // Goes on the in-game canvas's own object, with the number label that build_in_game left in
    // Screens.
    screens.in_game->object().add_component_with<InGameView>(
        [&](InGameView& v) { v.stageNumberTMP = screens.stage_number; });

    auto& play = scene.create_object("GameController");
    // No puzzle is assigned here: findByTag is set instead, and the puzzle roots carry
    // PuzzleController::MainTag. The camera, texts and effect are wired directly.
    play.add_component_with<GameController>([&](GameController& g) {
        g.gameCamera = &camera;
        g.findByTag = true;
        g.piecesLeftUI = screens.pieces_left;
        g.elapsedTimeUI = screens.elapsed;
        g.stageClearEffect = &effect;
        g.cameraScript = &camera_script;
    });

    scene.end_load();
}

}  // namespace content
