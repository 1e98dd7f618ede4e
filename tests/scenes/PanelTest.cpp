// Panel files: bad ones refused with the file and the JSON pointer of the bad value; a good one
// builds its canvas and widget tree, and a click fires the bound calls with their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/core/Bindings.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "scenes/Panel.h"
#include "scenes/PanelFile.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

// A component with one bindable operation of each argument type; it writes what it was called
// with to a list.
class PanelProbe : public engine::Behaviour {
public:
    // Calls in the order they arrived, each written as name and argument, so one comparison checks
    // order, count and values. Floats go through std::to_string, which prints six decimals: 0.5
    // becomes "Scale(0.500000)".
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset()"); }
    void Pick(int index) { calls.push_back("Pick(" + std::to_string(index) + ")"); }
    void Say(const std::string& key) { calls.push_back("Say(" + key + ")"); }
    void Scale(float factor) { calls.push_back("Scale(" + std::to_string(factor) + ")"); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle(true)" : "Toggle(false)"); }
};

// Ties the names used in panel files to the methods; the argument type each one takes follows from
// the method's signature. Some cases below depend on this list: "Jump" and "Slide" must stay
// unknown, and the refusal of "Jump" must name the operations in alphabetical order, so a new one
// may need that text changed.
const engine::BindableOperations<PanelProbe> probeBindings{{"Reset", &PanelProbe::Reset},
                                                           {"Pick", &PanelProbe::Pick},
                                                           {"Say", &PanelProbe::Say},
                                                           {"Scale", &PanelProbe::Scale},
                                                           {"Toggle", &PanelProbe::Toggle}};

// Parses and reads only, without building anything, so it needs no runtime. Refusals leave it as a
// ContentError that carries the file name given here.
scenes::PanelFile panelFrom(const std::string& json) {
    return scenes::PanelFile::read(engine::ContentDocument::parse(json, "panel.json").root());
}

// A button whose click is bound by `binding`, wrapped in a panel file.
std::string buttonBoundBy(const std::string& binding) {
    // The text goes inside the onClick array as it stands, so it may hold several bindings
    // separated by commas. The button is the first widget, which puts the bindings at
    // /widgets/0/onClick/0, /1 and so on.
    return R"({"widgets": [{"name": "Go", "type": "button", "onClick": [)" + binding + "]}]}";
}

// One refused panel file. The JSON is an owning string because many rows are put together by
// buttonBoundBy at run time, and a plain pointer would outlive the temporary text.
struct BadPanel {
    const char* why;
    std::string json;
    const char* pointer;   // of the refused value
    const char* expected;  // part of what the message says was expected
};

class PanelFileRefuses : public ::testing::TestWithParam<BadPanel> {};

// No runtime exists here, so each of these mistakes has to be found from the file and the
// registered operations alone, before any scene object is looked up.
TEST_P(PanelFileRefuses, WithTheFileAndThePointer) {
    const BadPanel& c = GetParam();
    try {
        // The result is dropped, as only the exception matters. If none comes, FAIL records the
        // case and leaves the test.
        panelFrom(c.json);
        FAIL() << c.why << ": accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), "panel.json");
        // The pointer has to match exactly, while the expected text may be any part of the
        // message.
        EXPECT_EQ(e.pointer(), c.pointer) << c.why << ": " << e.what();
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.why << ": " << e.what();
    }
}

// Names are unique over the whole file: nested widgets and the canvas count too, and the later
// holder is refused. A joystick also claims its own name plus "Handle", so "Stick" clashes with an
// earlier "StickHandle" and is refused at its own name. A missing argument is reported where it
// would have stood, at onClick/0/arg. Argument types are strict: "2" and 1.5 are no int, and 1 is
// no bool. The object "P" exists nowhere, which reading does not mind.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFileRefuses,
    ::testing::Values(
        BadPanel{"unknown widget type", R"({"widgets": [{"name": "A", "type": "dial"}]})",
                 "/widgets/0/type", "one of"},
        BadPanel{"a member of another type",
                 R"({"widgets": [{"name": "A", "type": "image", "text": "hi"}]})",
                 "/widgets/0/text", "no such member"},
        BadPanel{"a name twice, one level down",
                 R"({"widgets": [{"name": "A", "type": "panel",
                                  "children": [{"name": "B", "type": "image"},
                                               {"name": "A", "type": "text"}]}]})",
                 "/widgets/0/children/1/name", "a name no other widget"},
        BadPanel{"the canvas's name on a widget",
                 R"({"canvas": {"name": "Hud"}, "widgets": [{"name": "Hud", "type": "image"}]})",
                 "/widgets/0/name", "a name no other widget"},
        BadPanel{"a joystick whose handle's name is taken",
                 R"({"widgets": [{"name": "StickHandle", "type": "image"},
                                 {"name": "Stick", "type": "joystick"}]})",
                 "/widgets/1/name", "a name no other widget"},
        BadPanel{"a flat rect", R"({"widgets": [{"name": "A", "type": "image",
                                                 "rect": {"size": [100, 0]}}]})",
                 "/widgets/0/rect/size/1", "> 0"},
        BadPanel{"an anchor off the parent", R"({"widgets": [{"name": "A", "type": "image",
                                                             "rect": {"anchor": [0.5, -1]}}]})",
                 "/widgets/0/rect/anchor/1", "from 0 to 1"},
        BadPanel{"a rect of three numbers", R"({"widgets": [{"name": "A", "type": "image",
                                                            "rect": {"position": [1, 2, 3]}}]})",
                 "/widgets/0/rect/position", "an array of 2"},
        BadPanel{"an unknown shape", R"({"widgets": [{"name": "A", "type": "image",
                                                     "look": {"shape": "star"}}]})",
                 "/widgets/0/look/shape", "one of"},
        BadPanel{"an unknown component",
                 buttonBoundBy(R"({"object": "P", "component": "Nobody", "call": "Reset"})"),
                 "/widgets/0/onClick/0/component", "PanelProbe"},
        BadPanel{"an unknown operation",
                 buttonBoundBy(R"({"object": "P", "component": "PanelProbe", "call": "Jump"})"),
                 "/widgets/0/onClick/0/call", "Pick, Reset, Say, Scale, Toggle"},
        BadPanel{"a string where the operation takes an int",
                 buttonBoundBy(
                     R"({"object": "P", "component": "PanelProbe", "call": "Pick", "arg": "2"})"),
                 "/widgets/0/onClick/0/arg", "an int argument for PanelProbe.Pick"},
        BadPanel{"a fraction where the operation takes an int",
                 buttonBoundBy(
                     R"({"object": "P", "component": "PanelProbe", "call": "Pick", "arg": 1.5})"),
                 "/widgets/0/onClick/0/arg", "an int argument"},
        BadPanel{"a number where the operation takes a bool",
                 buttonBoundBy(
                     R"({"object": "P", "component": "PanelProbe", "call": "Toggle", "arg": 1})"),
                 "/widgets/0/onClick/0/arg", "a bool argument"},
        BadPanel{"no argument for an operation that takes one",
                 buttonBoundBy(R"({"object": "P", "component": "PanelProbe", "call": "Say"})"),
                 "/widgets/0/onClick/0/arg", "a string argument for PanelProbe.Say"},
        BadPanel{"a slider bound to an unknown operation",
                 R"({"widgets": [{"name": "S", "type": "slider", "onValueChanged": [
                     {"object": "P", "component": "PanelProbe", "call": "Slide"}]}]})",
                 "/widgets/0/onValueChanged/0/call", "an operation of PanelProbe"},
        BadPanel{
            "switching an object with no flag",
            buttonBoundBy(R"({"object": "P", "component": "SceneObject", "call": "SetActive"})"),
            "/widgets/0/onClick/0/arg", "a bool argument for SceneObject.SetActive"},
        BadPanel{"an argument for an operation that takes none",
                 buttonBoundBy(
                     R"({"object": "P", "component": "PanelProbe", "call": "Reset", "arg": 0})"),
                 "/widgets/0/onClick/0/arg", "no argument"}));

// A panel with a nested tree and a button bound to the probe on an object built after it.
constexpr const char* goodPanel = R"({
  "canvas": { "name": "Menu", "sortOrder": 3 },
  "widgets": [
    { "name": "Backdrop", "type": "panel", "color": "#102030c0",
      "rect": { "anchor": [0, 1], "pivot": [0, 1], "position": [20, -20], "size": [400, 300] },
      "children": [
        { "name": "Title", "type": "text", "text": "GARAGE", "fontSize": 40,
          "alignment": "topLeft", "color": [1, 0.5, 0],
          "rect": { "anchor": [0, 1], "pivot": [0, 1], "size": [300, 50] } },
        { "name": "Fader", "type": "group", "alpha": 0.5, "active": false,
          "children": [{ "name": "Hint", "type": "text", "text": "tap" }] },
        { "name": "Go", "type": "button", "look": { "shape": "circle", "icon": "arrow-right" },
          "rect": { "anchor": [1, 0], "pivot": [1, 0], "size": [100, 100] },
          "onClick": [
            { "object": "Probe", "component": "PanelProbe", "call": "Reset" },
            { "object": "Probe", "component": "PanelProbe", "call": "Pick", "arg": 2 },
            { "object": "Probe", "component": "PanelProbe", "call": "Say", "arg": "Play" },
            { "object": "Probe", "component": "PanelProbe", "call": "Scale", "arg": 0.5 },
            { "object": "Probe", "component": "PanelProbe", "call": "Toggle", "arg": true },
            { "object": "Fader", "component": "SceneObject", "call": "SetActive", "arg": true } ] },
        { "name": "Volume", "type": "slider", "minValue": 0, "maxValue": 10, "value": 4,
          "rect": { "anchor": [0, 0], "pivot": [0, 0], "size": [200, 30] },
          "onValueChanged": [{ "object": "Probe", "component": "PanelProbe", "call": "Pick",
                               "arg": 7 }] }
      ] }
  ] })";

TEST(PanelAssembly, BuildsTheTreeWithRectsColoursTextsLooksAndActiveFlags) {
    engine::Runtime rt;
    const scenes::PanelFile file = panelFrom(goodPanel);
    // Declared outside the lambda so the assembled panel can still be examined once the assembly
    // is done.
    scenes::Panel panel;
    // The probe has to be created within the same assembly, because the panel's bindings name it
    // and an object that cannot be found fails the whole assembly.
    rt.assemble([&] {
        panel = scenes::assemblePanel(file);
        SceneObject::create("Probe").addComponent<PanelProbe>();
    });

    EXPECT_EQ(panel.root->name(), "Menu");
    EXPECT_EQ(panel.canvas->sortOrder, 3);
    ASSERT_NE(panel.fade, nullptr);

    SceneObject& backdrop = *rt.find("Backdrop");
    // Top-level widgets hang directly under the canvas object, which is the panel's root.
    EXPECT_EQ(backdrop.parent(), panel.root);
    const auto& rect = *backdrop.getComponent<engine::UiRect>();
    EXPECT_EQ(rect.anchor, (Vector2{0, 1}));
    EXPECT_EQ(rect.pivot, (Vector2{0, 1}));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{20, -20}));
    EXPECT_EQ(rect.size, (Vector2{400, 300}));
    const engine::Color backdropColour = backdrop.getComponent<engine::Image>()->color;
    // The colour is written as hex pairs for red, green, blue and alpha. In "#102030c0" blue is
    // 0x30, or 48 / 255, about 0.188, and alpha is 0xc0, or 192 / 255, about 0.753. Such fractions
    // have no exact float, hence the small tolerance.
    EXPECT_NEAR(backdropColour.b, 0x30 / 255.0f, 1e-6);
    EXPECT_NEAR(backdropColour.a, 0xc0 / 255.0f, 1e-6);

    const auto& title = *rt.find("Title")->getComponent<engine::TextLabel>();
    EXPECT_EQ(title.text, "GARAGE");
    EXPECT_EQ(title.fontSize, 40);
    EXPECT_EQ(title.alignment, engine::TextAlignment::TopLeft);
    // A colour may also be an array of numbers from 0 to 1. Here 0.5 is exact in binary, so it can
    // be compared without a tolerance.
    EXPECT_EQ(title.color.g, 0.5f);
    EXPECT_EQ(title.sceneObject().parent(), &backdrop);

    // Switched off as authored; a child without a rect fills its parent.
    EXPECT_EQ(rt.find("Fader"), nullptr);
    // The runtime's search passes over objects that are switched off, while the panel finds its
    // widgets by name whether they are active or not. Code that wants to switch on a hidden widget
    // has to go through the panel or keep a pointer.
    SceneObject* fader = panel.object("Fader");
    ASSERT_NE(fader, nullptr);
    EXPECT_FALSE(fader->activeSelf());
    EXPECT_EQ(fader->getComponent<engine::CanvasGroup>()->alpha, 0.5f);
    // Neither Hint nor its parent Fader has a rect, so the size comes down two levels from
    // Backdrop, 400 by 300. Hint is fetched through the panel because its parent is switched off.
    EXPECT_EQ(panel.object("Hint")->getComponent<engine::UiRect>()->size, (Vector2{400, 300}));

    const auto& go = *rt.find("Go")->getComponent<engine::Image>();
    // The look's names in the file, "circle" and "arrow-right", have to arrive as the matching
    // enum values.
    EXPECT_EQ(go.look.shape, engine::ImageShape::Circle);
    EXPECT_EQ(go.look.icon, engine::ImageIcon::ArrowRight);
    EXPECT_EQ(rt.find("Volume")->getComponent<engine::Slider>()->value(), 4);
}

// Builds the good panel and, after it, the probe its bindings call: bindings are resolved once
// the whole assembly is done.
PanelProbe& assembleWithProbe(engine::Runtime& rt, const scenes::PanelFile& file) {
    // Filled in by the lambda, which has run by the time assemble returns. The probe lives in the
    // runtime's scene, so the returned reference must not be used once the runtime is gone.
    PanelProbe* probe = nullptr;
    rt.assemble([&] {
        scenes::assemblePanel(file);
        probe = &SceneObject::create("Probe").addComponent<PanelProbe>();
    });
    return *probe;
}

TEST(PanelAssembly, AClickFiresTheBoundCallsInOrderWithTheirArguments) {
    engine::Runtime rt;
    const scenes::PanelFile file = panelFrom(goodPanel);
    PanelProbe* probe = &assembleWithProbe(rt, file);
    engine::UiTestInput ui(rt);
    // Fader has to be hidden before the tap; otherwise finding it at the end would not prove that
    // the click switched it on.
    ASSERT_EQ(rt.find("Fader"), nullptr);
    ui.tap("Go");
    // Six calls are bound but five are listed: the sixth goes to Fader's own SetActive and never
    // reaches the probe. The order must be that of the file.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Reset()", "Pick(2)", "Say(Play)",
                                                      "Scale(0.500000)", "Toggle(true)"}));
    // A description reads object, component, operation and argument. Index 1 is the second binding
    // in the file, the Pick with 2.
    EXPECT_EQ(rt.find("Go")->getComponent<engine::Button>()->onClick.descriptions()[1],
              "Probe.PanelProbe.Pick(2)");
    EXPECT_NE(rt.find("Fader"), nullptr);  // switched on by its own binding, the last call
}

TEST(PanelAssembly, ASliderFiresItsBoundCallsWhenItsValueChangesOnly) {
    engine::Runtime rt;
    const scenes::PanelFile file = panelFrom(goodPanel);
    PanelProbe* probe = &assembleWithProbe(rt, file);
    auto& volume = *rt.find("Volume")->getComponent<engine::Slider>();
    // Setting the value the slider already has must stay silent, or anything that merely refreshes
    // a slider would set off its bindings.
    volume.setValue(4);  // the authored value: no change
    EXPECT_TRUE(probe->calls.empty());
    engine::UiTestInput ui(rt);
    // The slider runs from 0 to 10, so its centre stands for 5, and a press to the right of it has
    // to give more than 5. The check asks for no exact value, which would depend on how the track
    // is laid out within the rect.
    ui.pressAt(volume.sceneObject().getComponent<engine::UiRect>()->screenCentre() +
               Vector2{60, 0});
    ui.release();
    // Press and release together give a single call, since the value changes only once. The
    // argument is the 7 written in the file, not the slider's new value.
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Pick(7)"});
    EXPECT_GT(volume.value(), 5);
    EXPECT_EQ(volume.onValueChanged.descriptions(),
              std::vector<std::string>{"Probe.PanelProbe.Pick(7)"});
}

// Names that only the finished scene can settle are refused during assembly instead of reading,
// yet the error still carries the file and the pointer of the binding.
TEST(PanelAssembly, ABindingTheSceneCannotResolveFailsTheAssemblyWithItsPointer) {
    struct Case {
        const char* what;
        bool withProbeObject;
        bool withProbeComponent;
        const char* pointer;
    };
    for (const Case& c :
         {Case{"no such object", false, false, "/widgets/0/onClick/1/object"},
          Case{"object without the component", true, false, "/widgets/0/onClick/1/component"}}) {
        SCOPED_TRACE(c.what);
        // A fresh runtime for each case, so that objects left from one cannot satisfy the bindings
        // of the next.
        engine::Runtime rt;
        // Reading happens outside the try block and has to succeed, because the component and
        // operation are known. The first binding can be resolved and the second cannot, so the
        // pointer must show index 1 and not simply the first entry.
        const scenes::PanelFile file = panelFrom(buttonBoundBy(
            R"({"object": "Canvas", "component": "PanelProbe", "call": "Reset"},
               {"object": "Probe", "component": "PanelProbe", "call": "Reset"})"));
        try {
            rt.assemble([&] {
                scenes::Panel panel = scenes::assemblePanel(file);
                // The file names no canvas, so the root has the default name "Canvas" that the
                // first binding asks for. Adding the probe after assemblePanel is early enough, as
                // bindings are resolved at the end of the assembly.
                panel.root->addComponent<PanelProbe>();
                // Without this object the second binding fails at its object member. With it, but
                // with no PanelProbe on it, the search gets one step further and fails at the
                // component member.
                if (c.withProbeObject) SceneObject::create("Probe");
            });
            FAIL() << "assembled";
        } catch (const engine::ContentError& e) {
            // The error has to pass out through assemble unchanged, keeping the file name given
            // when the panel was parsed.
            EXPECT_EQ(e.file(), "panel.json");
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

}  // namespace
